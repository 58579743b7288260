#include "operations/XrefOperations.h"

#include "hostdb/BlockTableRecord.h"
#include "hostdb/KrxUtil.h"
#include "hostdb/Kved.h"
#include "hostdb/Xref.h"
#include "operations/FileChoosers.h"
#include "operations/NamedLine.h"
#include "operations/PaletteOperation.h"

#include <korvel/Xrefs.h>

namespace {

const std::wstring kXrefCommand = L"_.-xref ";
constexpr wchar_t kReloadKeyword[] = L"_reload ";
constexpr wchar_t kUnloadKeyword[] = L"_unload ";
constexpr wchar_t kBindKeyword[] = L"_bind ";
constexpr wchar_t kAttachCommand[] = L"_.XATTACH";

enum class XrefState { kUnreadable, kOrdinaryBlock, kUnloaded, kOverlay, kAttachment };

XrefState stateOf(const KvDbObjectId& blockId)
{
    const KvDbObjectPointer<KvDbBlockTableRecord> record(blockId, KvDb::kRead);
    if (!record)
        return XrefState::kUnreadable;
    if (record->isUnloaded())
        return XrefState::kUnloaded;
    if (record->isFromOverlayReference())
        return XrefState::kOverlay;
    return record->isFromExternalReference() ? XrefState::kAttachment : XrefState::kOrdinaryBlock;
}

std::wstring nameOf(const KvDbObjectId& blockId)
{
    return FvxUtil::BlockTableRecord::Name(blockId, /*openErased=*/false);
}

// False when the name is refused; the rest of the action must then be left undone.
bool queueXrefLine(const wchar_t* keyword, const KvDbObjectId& blockId)
{
    const auto line = NamedLine::make(kXrefCommand + keyword, nameOf(blockId));
    if (line)
        line->queue(NamedLine::kNoEcho);
    return line.has_value();
}

void SetXrefIsFromOverlay(const KvDbObjectId& blockId, bool overlay)
{
    // Writing the same value would still modify the drawing.
    const KvDbObjectPointer<KvDbBlockTableRecord> record(blockId, KvDb::kWrite);
    if (record && record->isFromOverlayReference() != overlay)
        record->setIsFromOverlayReference(overlay);
}

void SetXrefIsUnloaded(const KvDbObjectId& blockId)
{
    if (const KvDbObjectPointer<KvDbBlockTableRecord> record(blockId, KvDb::kWrite); record)
        record->setIsUnloaded(true);
}

// Answers as queueXrefLine does; true when no line is needed.
bool ReloadXrefDwgUnloaded(const KvDbObjectId& blockId)
{
    return stateOf(blockId) != XrefState::kUnloaded || queueXrefLine(kReloadKeyword, blockId);
}

// These two show their result at once, and the queued line completes the host's own bookkeeping later.

void reloadAs(const KvDbObjectId& blockId, bool overlay)
{
    if (!ReloadXrefDwgUnloaded(blockId))
        return;
    SetXrefIsFromOverlay(blockId, overlay);
    FvxUtil::Xref::Reload(blockId);
}

void unloadAtOnce(const KvDbObjectId& blockId)
{
    if (queueXrefLine(kUnloadKeyword, blockId))
        SetXrefIsUnloaded(blockId);
}

} // namespace

void ReloadXrefDwg(const KvDbObjectId& blockId)
{
    runPaletteOperation([&](KvApDocument&) { FvxUtil::Xref::Reload(blockId); });
}

void UnloadXrefDwg(const KvDbObjectId& blockId)
{
    // The host runs the line once it is idle, so the row reads "loaded" until the command ends.
    runPaletteOperation([&](KvApDocument&) { queueXrefLine(kUnloadKeyword, blockId); });
}

void DetachXrefDwg(const KvDbObjectId& blockId)
{
    runPaletteOperation([&](KvApDocument&) { kvedXrefDetach(nameOf(blockId), /*quiet=*/false, nullptr); });
}

void BindXrefDwg(const KvDbObjectId& blockId, short bindType)
{
    // The variable is read only when the line runs.
    runPaletteOperation([&](KvApDocument&) {
        if (queueXrefLine(kBindKeyword, blockId))
            kved::SetVar(SysVar::kBindType, bindType);
    });
}

void AttachXrefDwg(const KvDbObjectId& blockId)
{
    runPaletteOperation([&](KvApDocument&) { reloadAs(blockId, /*overlay=*/false); });
}

void OverlayXrefDwg(const KvDbObjectId& blockId)
{
    runPaletteOperation([&](KvApDocument&) { reloadAs(blockId, /*overlay=*/true); });
}

void ToggleXrefDwgState(const KvDbObjectId& blockId)
{
    runPaletteOperation([&](KvApDocument&) {
        const XrefState state = stateOf(blockId);
        if (state == XrefState::kUnreadable)
            return;
        if (state != XrefState::kUnloaded)
            unloadAtOnce(blockId);
        else if (queueXrefLine(kReloadKeyword, blockId))
            FvxUtil::Xref::Reload(blockId);
    });
}

void CycleXrefDwgState(const KvDbObjectId& blockId)
{
    runPaletteOperation([&](KvApDocument&) {
        const XrefState state = stateOf(blockId);
        if (state == XrefState::kOverlay)
            unloadAtOnce(blockId);
        else if (state == XrefState::kUnloaded || state == XrefState::kAttachment)
            reloadAs(blockId, /*overlay=*/state == XrefState::kAttachment);
    });
}

void MakeXrefAttached(const KvDbObjectId& blockId)
{
    runPaletteOperation([&](KvApDocument&) {
        const XrefState state = stateOf(blockId);
        if (state == XrefState::kUnloaded)
            reloadAs(blockId, /*overlay=*/false);
        else if (state == XrefState::kOverlay)
            SetXrefIsFromOverlay(blockId, false);
    });
}

bool SetXrefSavedPath(const KvDbObjectId& blockId, const QString& pathToSave, const QString& /*savedPath*/)
{
    KvApDocument* document = kvapCurrentDocument();
    return document &&
           KrxUtil::ModifyXrefSavedPath(*document, blockId, pathToSave.toStdWString(), paletteOperationLocalName());
}

void RelinkXrefDwg(const KvDbObjectId& blockId)
{
    runPaletteOperation([&](KvApDocument&) {
        const QString path = SelectSingleDwgFileForRelink();
        if (path.isEmpty())
            return;
        KvDbObjectPointer<KvDbBlockTableRecord> record(blockId, KvDb::kWrite);
        if (!record)
            return;
        FvxUtil::BlockTableRecord::SetPathName(*record, path.toStdWString());
        addFolderOfFileToProjectPath(path);
        record.close();
        FvxUtil::Xref::Reload(blockId);
    });
}

bool IsXrefDwgNotFound(const KvDbObjectId& blockId)
{
    return FvxUtil::BlockTableRecord::Status(blockId) == KvDb::kNotFound;
}

void AttachNewXref()
{
    if (KvApDocument* document = kvapCurrentDocument())
        KrxUtil::sendStringToExecute(*document, std::wstring(KrxUtil::kCancelCharacters) + kAttachCommand,
                                     /*echo=*/false);
}
