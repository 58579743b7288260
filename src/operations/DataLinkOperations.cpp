/*
 * Works on data links in two ways: by queuing a command line with the link's name for the host, or
 * by opening and changing the link itself. Either way the work is a callback given to
 * runPaletteOperation, and a result comes back through a captured status. GetFiledataStatus stands
 * apart and translates a record's state for the tree.
 */
#include "operations/DataLinkOperations.h"

#include "hostdb/DataLink.h"
#include "model/FileData.h"
#include "operations/LocalStrings.h"
#include "operations/NamedLine.h"
#include "operations/PaletteOperation.h"

#include <korvel/Dialogs.h>

namespace {

void queueLinkLine(const wchar_t* start, const std::wstring& name, NamedLine::Echo echo)
{
    runPaletteOperation([&](KvApDocument&) {
        if (const auto line = NamedLine::make(start, name))
            line->queue(echo);
    });
}

} // namespace

void UpdateDataLink(const std::wstring& name)
{
    queueLinkLine(L"_DATALINKUPDATE _U _D ", name, NamedLine::kEcho);
}

void EditDataLink(const std::wstring& name)
{
    runPaletteOperation([&](KvApDocument&) {
        const auto line = NamedLine::make(L"_DATALINKEDIT ", name);
        if (!line)
            return;
        // The name is checked first, so a name that makes no line loads no module. The module has
        // to be in before the queued command runs.
        if (!kvrxServiceIsRegistered(L"KorvDataLink"))
            kvrxLoadModule(L"KvDataLink.bundle", /*print=*/false, /*asCommand=*/true);
        line->queue(NamedLine::kNoEcho);
    });
}

void InsertTableFromDataLink(const std::wstring& name)
{
    queueLinkLine(L"-TABLE L ", name, NamedLine::kNoEcho);
}

void DeleteDataLink(const KvDbObjectId& linkId)
{
    if (linkId.isNull())
        return;
    runPaletteOperation([&](KvApDocument&) {
        const KvDbObjectPointer<KvDbDataLink> link(linkId, KvDb::kRead);
        if (!link)
            return;
        // Tested before anything changes, so a refused link keeps its place in the manager.
        if (FvxUtil::DataLink::ReferenceCount(link.object()) > 0) {
            VnHostMessageBox::simple(GetLocalString(L"Data link deletion error"), VnHostMessageBox::kWarningIcon,
                                     nullptr);
            return;
        }
        KvDbDataLinkManager* manager = link->database() ? link->database()->getDataLinkManager() : nullptr;
        // The steps hang on each other: the link goes from read to write after the manager has let
        // it go, and it is erased when both have succeeded.
        if (manager && manager->removeDataLink(linkId) == Korv::kOk && link->upgradeOpen() == Korv::kOk)
            link->erase();
    });
}

bool SetDatatLinkFilePath(const KvDbObjectId& linkId, const QString& pathToSave, const QString& savedPath)
{
    // Keeps this value when the callback does not run, so that the answer is then false.
    Korv::ErrorStatus status = Korv::kNoDocument;
    runPaletteOperation([&](KvApDocument&) {
        status = FvxUtil::DataLink::SetFilePath(linkId, pathToSave.toStdWString(), savedPath.toStdWString());
    });
    return status == Korv::kOk;
}

Korv::ErrorStatus SetDatatLinkName(const KvDbObjectId& linkId, const QString& name)
{
    Korv::ErrorStatus status = Korv::kNoDocument;
    runPaletteOperation([&](KvApDocument&) { status = FvxUtil::DataLink::SetName(linkId, name.toStdWString()); });
    return status;
}

XrefTreeNodeStatus GetFiledataStatus(Attachment::FileData& record)
{
    namespace Status = Pelvo::FileDataStatus;
    // The two unloaded states share one row state, and so do the two denied ones. A status without
    // a case of its own shows as not found.
    switch (Attachment::GetFileDataStatus(record, /*alternativeForms=*/false)) {
    case Status::kLoaded:
        return XrefTreeNodeStatus::kLoaded;
    case Status::kUnloaded:
    case Status::kUnloadedAlt:
        return XrefTreeNodeStatus::kUnloaded;
    case Status::kNeedsReloading:
        return XrefTreeNodeStatus::kNeedsReloading;
    case Status::kAccessDenied:
    case Status::kReadAccessDenied:
        return XrefTreeNodeStatus::kAccessDenied;
    case Status::kUnreferenced:
        return XrefTreeNodeStatus::kUnreferenced;
    default:
        return XrefTreeNodeStatus::kNotFound;
    }
}
