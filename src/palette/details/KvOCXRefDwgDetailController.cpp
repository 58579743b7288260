/*
 * Reads the details of a drawing reference from its block table record, and carries out renames
 * and path changes on it. Nothing is cached here: the text and picture getters open the block or
 * ask the record on each call, and give null when there is nothing to read. The open drawing's own
 * row is told apart by its record's file type, and has a type but no saved path. A rename changes
 * the block symbol, then the record, then reloads the reference, and refreshes the tree last.
 */
#include "palette/details/KvOCXRefDwgDetailController.h"

#include "hostdb/BlockTableRecord.h"
#include "hostdb/KrxUtil.h"
#include "hostdb/SysVar.h"
#include "hostdb/Xref.h"
#include "model/FileData.h"
#include "operations/FileChoosers.h"
#include "operations/LocalStrings.h"
#include "operations/PaletteOperation.h"
#include "operations/XrefOperations.h"
#include "palette/details/DetailTexts.h"
#include "palette/details/KvOCXRefDetailContainerController.h"
#include "palette/items/KvOCGeneralTreeNodeItem.h"

#include "ui_XRefDwgDetail.h"

#include <korvel/Editor.h>
#include <korvel/ui/Conversions.h>

namespace {

using Block = KvDbObjectPointer<KvDbBlockTableRecord>;

void redraw(KvApDocument& document)
{
    if (document.isQuiescent())
        kvedPrompt(L"");
    else
        KrxUtil::sendStringToExecute(document, L"_.regen", /*echo=*/true);
}

} // namespace

QWidget* KvOCXRefDwgDetailController::loadView()
{
    return viewWith<Ui::XRefDwgDetail>();
}

bool KvOCXRefDwgDetailController::showsOpenDrawing() const
{
    return fileData() && fileData()->FileType() == Attachment::FileType::kHostDrawing;
}

QString KvOCXRefDwgDetailController::type() const
{
    // The open drawing answers from its record, before any block is opened; a block that is no
    // external reference gives null.
    if (showsOpenDrawing())
        return numberedText(TextId::kTypeCurrentDrawing);
    const Block block(objectId(), KvDb::kRead);
    if (!block || !block->isFromExternalReference())
        return {};
    return numberedText(block->isFromOverlayReference() ? TextId::kTypeOverlay : TextId::kTypeAttachment);
}

QString KvOCXRefDwgDetailController::savedPath() const
{
    if (!fileData() || showsOpenDrawing())
        return {};
    return wcharToNSString(FvxUtil::BlockTableRecord::PathName(objectId()));
}

QPixmap KvOCXRefDwgDetailController::preview() const
{
    const Attachment::FileData* record = fileData();
    if (!record || KvFileManager::pathHasReadAccess(wcharToNSString(record->FullFileName())) != 0)
        return {};
    return getImageFromDwgFileWithQuickLook(record->FullFileName(), PreviewWell::kPictureSize.width(),
                                            PreviewWell::kPictureSize.height());
}

bool KvOCXRefDwgDetailController::isNameEditable() const
{
    // The row is looked at only once the base check allows a rename; at depth 0 the name stays
    // fixed even then.
    return KvOCXRefDetailController::isNameEditable() && currentRow()->depth() != 0;
}

std::optional<int> KvOCXRefDwgDetailController::blockInsertUnits() const
{
    const Block block(objectId(), KvDb::kRead);
    return block ? std::optional(block->blockInsertUnits()) : std::nullopt;
}

QString KvOCXRefDwgDetailController::blockUnit() const
{
    const std::optional<int> units = blockInsertUnits();
    return units ? getUnitStrFor(*units) : QString();
}

QString KvOCXRefDwgDetailController::unitFactor() const
{
    const std::optional<int> units = blockInsertUnits();
    return units ? unitFactorText(*units, KvRxVariablesDictionary::getInt16(SysVar::kInsUnits, 0)) : QString();
}

void KvOCXRefDwgDetailController::rename(const std::wstring& oldName, const std::wstring& newName)
{
    // The id is taken before the operation starts, so the reload does not need the record for it.
    runPaletteOperation([&, id = objectId()](KvApDocument& document) {
        if (!id.database())
            return;
        // The reload gives the references inside it their new names. One that the person unloaded has none, and must
        // stay unloaded.
        const bool unloaded = FvxUtil::Xref::IsUnloaded(*fileData());
        // The record takes only a name that the host took, or the next rename would hit the reference that has it.
        if (renameSymbol(id.database(), kBlockSymbol, oldName, newName) == Korv::kOk)
            setDisplayName(newName);
        // The reload is tried even when the host refused the new name.
        if (!unloaded && FvxUtil::Xref::Reload(id) == Korv::kOk)
            redraw(document);
        // This comes last, because a refresh may release the record that the steps above still
        // use.
        container().refreshBriefView();
    });
}

bool KvOCXRefDwgDetailController::performSetSavedPath(const QString& foundPath, const QString& pathToSave)
{
    // Both paths are plain strings, so only their order tells them apart: here the one to store
    // goes first.
    return SetXrefSavedPath(objectId(), pathToSave, foundPath);
}

QString KvOCXRefDwgDetailController::selectFileFromDialog()
{
    return SelectSingleDwgFileFromDialog(savedPath(), GetLocalString("IDS_OPEN_FILE"));
}
