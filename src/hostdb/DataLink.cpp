#include "hostdb/DataLink.h"

#include "hostdb/DatabaseUtil.h"
#include "hostdb/PathKinds.h"

#include <korvel/Files.h>

#include <algorithm>

namespace FvxUtil::DataLink {

namespace {

using LinkPointer = KvDbObjectPointer<KvDbDataLink>;

const std::wstring kExtractionAdapter = L"Vendrosk.Korvel.DataExtraction.DxDataLinkAdapter";
const std::wstring kSourceDateKey = L"KVEXCEL_SOURCEDATE";

// Without both dates to compare, the link counts as current.
bool sourceHasChanged(const KvDbDataLink& link, const std::wstring& path)
{
    const auto dateAtLastUpdate = link.getCustomData(kSourceDateKey);
    CFileStatus file;
    return dateAtLastUpdate && KvUt::GetFileStatus(path.c_str(), file) && file.modificationTime != *dateAtLastUpdate;
}

Pelvo::FileDataStatus::Value statusOfFoundLink(const KvDbDataLink& link, const std::wstring& path)
{
    if (ReferenceCount(&link) == 0)
        return Pelvo::FileDataStatus::kUnreferenced;
    return sourceHasChanged(link, path) ? Pelvo::FileDataStatus::kNeedsReloading : Pelvo::FileDataStatus::kLoaded;
}

Korv::ErrorStatus readPath(const KvDbObjectId& linkId, KvDbDataLink::SourceContext context, std::wstring& path)
{
    const LinkPointer link(linkId, KvDb::kRead);
    return link ? GetFilePath(link.object(), context, path) : link.openStatus();
}

void unlinkFirstRange(KvDbLinkedTableData& cells, const KvDbObjectId& linkId)
{
    for (int row = 0; row < cells.numRows(); ++row)
        for (int column = 0; column < cells.numColumns(); ++column)
            if (cells.getDataLink(row, column) == linkId) {
                cells.removeDataLink(row, column);
                return;
            }
}

void unlinkTarget(const KvDbObjectId& targetId, const KvDbObjectId& linkId)
{
    const KvDbObjectPointer<KvDbObject> target(targetId, KvDb::kWrite);
    const KvDbTable* table = KvDbTable::cast(target.object());
    if (KvDbLinkedTableData* cells = table ? table->content() : KvDbLinkedTableData::cast(target.object()))
        unlinkFirstRange(*cells, linkId);
}

} // namespace

bool GetFileData(const KvDbDataLink* link, Attachment::FileData& record)
{
    if (!link)
        return false;
    record.SetFileType(IsDataExtraction(link) ? Attachment::FileType::kDataExtractionLink
                                              : Attachment::FileType::kDataLink);
    return GetFileStatus(link, record);
}

bool GetFileStatus(const KvDbDataLink* link, Attachment::FileData& record)
{
    std::wstring path;
    switch (GetFilePath(link, KvDbDataLink::kFoundPath, path)) {
    case Korv::kOk:
        record.SetFileDataStatus(statusOfFoundLink(*link, path));
        break;
    case Korv::kSourceMissing:
        record.SetFileDataStatus(Pelvo::FileDataStatus::kNotFound);
        break;
    case Korv::kSourceUnresolved:
        record.SetFileDataStatus(Pelvo::FileDataStatus::kUnresolved);
        break;
    default:
        return false;
    }

    if (link->name().empty())
        return false;
    record.SetDisplayName(link->name());
    record.SetFullFileName(std::move(path));
    record.SetMostRecent(Attachment::kMostRecentInMemory);
    return true;
}

bool IsDataExtraction(const KvDbDataLink* link)
{
    return link && Util::EqualNoCase(link->dataAdapterId(), kExtractionAdapter);
}

bool IsIncludedDataLink(const KvDbDataLink* link)
{
    return link && ((link->option() & KvDbDataLink::kInternalLink) == 0 || IsDataExtraction(link));
}

int ReferenceCount(const KvDbDataLink* link)
{
    // A table's cells are listed beside the table, and are no second user.
    const auto isUser = [](const KvDbObjectId& targetId) {
        const KvRxClass* targetClass = targetId.isValid() ? targetId.objectClass() : nullptr;
        return targetClass && !targetClass->isDerivedFrom(KvDbLinkedTableData::desc());
    };
    return link ? static_cast<int>(std::ranges::count_if(link->getTargets(), isUser)) : 0;
}

Korv::ErrorStatus GetFilePath(const KvDbDataLink* link, KvDbDataLink::SourceContext context, std::wstring& path)
{
    if (!link)
        return Korv::kNullPointer;
    KvArray<KvString> files;
    const Korv::ErrorStatus status = link->getSourceFiles(context, files);
    if (!files.empty())
        path = std::move(files.front());
    return status;
}

Korv::ErrorStatus GetFilePath(const KvDbObjectId& linkId, std::wstring& path)
{
    return readPath(linkId, KvDbDataLink::kFoundPath, path);
}

Korv::ErrorStatus GetSavedFilePath(const KvDbObjectId& linkId, std::wstring& path)
{
    return readPath(linkId, KvDbDataLink::kSavedPath, path);
}

Korv::ErrorStatus SetName(const KvDbObjectId& linkId, const std::wstring& name)
{
    const LinkPointer link(linkId, KvDb::kWrite);
    return link ? link->setName(name) : link.openStatus();
}

Korv::ErrorStatus SetFilePath(const KvDbObjectId& linkId, const std::wstring& pathToSave, const std::wstring& fullPath)
{
    const LinkPointer link(linkId, KvDb::kWrite);
    if (!link)
        return link.openStatus();
    const Korv::ErrorStatus status = link->repathSourceFiles(fullPath, KvDbDataLink::kStoreFullPath);
    if (status != Korv::kOk || IsPathAbsolute(pathToSave))
        return status;
    return link->repathSourceFiles(KvUt::GetPathFromUrl(pathToSave), KvDbDataLink::kStoreAsGiven);
}

Korv::ErrorStatus UpdateDataLink(const KvDbObjectId& linkId, KvDbDataLink::UpdateDirection direction, int option)
{
    const LinkPointer link(linkId, KvDb::kWrite);
    return link ? link->update(direction, option) : link.openStatus();
}

Korv::ErrorStatus DetachDataLink(const KvDbObjectId& linkId)
{
    if (linkId.isNull())
        return Korv::kNullId;
    const KvDbDatabase* working = WorkingDatabase();
    if (!working)
        return Korv::kNullPointer;
    if (linkId.database() != working)
        return Korv::kForeignDatabase;
    KvDbDataLinkManager* manager = working->getDataLinkManager();
    if (!manager)
        return Korv::kNullPointer;

    LinkPointer link(linkId, KvDb::kRead);
    if (!link)
        return link.openStatus();
    const KvDbObjectIdArray targetIds = link->getTargets();
    link.close();

    for (const KvDbObjectId& targetId : targetIds)
        unlinkTarget(targetId, linkId);

    if (const Korv::ErrorStatus status = manager->removeDataLink(linkId); status != Korv::kOk)
        return status;
    link = LinkPointer(linkId, KvDb::kWrite);
    return link ? link->erase() : link.openStatus();
}

} // namespace FvxUtil::DataLink
