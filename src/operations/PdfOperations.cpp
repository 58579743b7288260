/*
 * Reloads, unloads and relinks PDF underlays, each inside a palette operation. Relinking notes the
 * old path and the unloaded state, tries the new file through loadFrom(), and falls back through
 * goBackTo() when that fails. SetUnderLaySavedPath() adds the message for the person on top of
 * this.
 */
#include "operations/PdfOperations.h"

#include "hostdb/ObjectPointer.h"
#include "hostdb/TextId.h"
#include "hostdb/Underlay.h"
#include "operations/FileChoosers.h"
#include "operations/LocalStrings.h"
#include "operations/PaletteOperation.h"
#include "operations/UnderlayCommands.h"

#include <korvel/Dialogs.h>

namespace {

using OpenUnderlay = FvxUtil::ObjectPointer<KvDbUnderlayDefinition>;

// The file is loaded by its full path first, since only a loaded definition has an item to hand back.
Korv::ErrorStatus loadFrom(KvDbUnderlayDefinition* definition, const KvString& pathToSave, const KvString& fullPath)
{
    // Each step runs only if the one before it succeeded, so the status returned is that of the
    // first failure.
    Korv::ErrorStatus status = FvxUtil::UnderlayDef::SetSourceFileName(definition, fullPath);
    if (status == Korv::kOk)
        status = FvxUtil::UnderlayRef::Reload(definition, /*forceUnload=*/false);
    if (status == Korv::kOk)
        status = definition->setUnderlayItem(pathToSave, fullPath, definition->getUnderlayItem());
    // The definition is already loaded by its full path here, so this reload is forced, to load it
    // anew with the item and the path just set.
    if (status == Korv::kOk)
        status = FvxUtil::UnderlayRef::Reload(definition, /*forceUnload=*/true);
    return status;
}

void goBackTo(KvDbUnderlayDefinition* definition, const KvString& oldPath)
{
    // The reload's status is not passed on; the caller reports why the new file failed, not how
    // the old one fared.
    if (!oldPath.empty() && FvxUtil::UnderlayDef::SetSourceFileName(definition, oldPath) == Korv::kOk)
        FvxUtil::UnderlayRef::Reload(definition, /*forceUnload=*/true);
}

void showError(const KvString& message, TextId caption)
{
    VnHostMessageBox::simple(message, VnHostMessageBox::kInformationIcon, LoadText(caption).c_str());
}

} // namespace

void ReloadPdfUnderlay(const KvDbObjectId& definitionId)
{
    runPaletteOperation([&](KvApDocument&) { FvxUtil::UnderlayRef::Reload(definitionId); });
}

void UnloadPdfUnderlay(const KvDbObjectId& definitionId)
{
    runPaletteOperation([&](KvApDocument&) { Command::UnderlayPdf_CrossOs::subCmdUnload({definitionId}); });
}

bool SetUnderLaySavedPath(const KvDbObjectId& definitionId, const QString& pathToSave, const QString& savedPath)
{
    // This value remains when there is no current document, because the work then does not run. No
    // message appears in that case either.
    Korv::ErrorStatus status = Korv::kNoDocument;
    runPaletteOperation([&](KvApDocument&) {
        // The definition is closed again when this returns, so the handler on the next line can
        // open it for reading.
        status = RelinkPdfUnderlay(definitionId, pathToSave, savedPath);
        handlePDFUnderlayModifyError(status, definitionId);
    });
    return status == Korv::kOk;
}

Korv::ErrorStatus RelinkPdfUnderlay(const KvDbObjectId& definitionId, const QString& pathToSave,
                                    const QString& savedPath)
{
    Korv::ErrorStatus status = Korv::kNoDocument;
    runPaletteOperation([&](KvApDocument&) {
        const OpenUnderlay definition(definitionId, KvDb::kWrite);
        if (!definition) {
            status = definition.openStatus();
            return;
        }
        // Both the path and the unloaded state must be read before loadFrom(), which changes them.
        const CStdStr<wchar_t> oldPath = definition->getSourceFileName();
        const bool unloaded = FvxUtil::UnderlayRef::IsUnloaded(*definition.object());
        status = loadFrom(definition.object(), pathToSave.toStdWString(), savedPath.toStdWString());
        if (status != Korv::kOk)
            goBackTo(definition.object(), oldPath);
        // Only loading a file tells whether it will do; one that the person unloaded is unloaded again either way.
        if (unloaded)
            definition->unload();
    });
    return status;
}

Korv::ErrorStatus RelinkPdfUnderlay(const KvDbObjectId& definitionId)
{
    // The chosen path serves both as the text to store and as the file to load.
    const QString path = SelectSinglePdfFileFromDialog({}, GetLocalString("pdf relink"));
    return path.isEmpty() ? Korv::kNotApplicable : RelinkPdfUnderlay(definitionId, path, path);
}

void handlePDFUnderlayModifyError(Korv::ErrorStatus status, const KvDbObjectId& definitionId)
{
    if (status == Korv::kOk)
        return;
    const OpenUnderlay definition(definitionId, KvDb::kRead);
    // The page message needs the definition for the item's name, so if it cannot be opened the
    // general message is shown instead.
    if (status == Korv::kInvalidInput && definition) {
        CStdStr<wchar_t> message;
        message.FormatMessage(LoadText(TextId::kPageNotFound), definition->getItemName());
        showError(message, TextId::kPageNotFoundCaption);
    } else {
        showError(LoadText(TextId::kUnderlayNotLoaded), TextId::kPathNotChangedCaption);
    }
}
