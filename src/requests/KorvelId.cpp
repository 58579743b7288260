/*
 * Gives each record without a host object id the id that its path leads to. The types are filled
 * first, because the type picks the lookup: drawings go by their full file name, images and
 * underlays by their absolute path. A record that already has an id keeps it.
 */
#include "requests/KorvelId.h"

#include "hostdb/RasterImage.h"
#include "hostdb/Underlay.h"
#include "hostdb/UnderlayKinds.h"
#include "hostdb/XrefPath.h"
#include "requests/FilenameAndType.h"

using Attachment::FileData;
namespace FileType = Attachment::FileType;

namespace {

KvDbObjectId findObject(const FileData& record, const KvDbDatabase& database)
{
    if (record.FileType() == FileType::kDwg)
        return FvxUtil::GetXrefObjectId(database, record.FullFileName());

    // No path at all would match any definition whose file was not found.
    const Util::AbsoluteFilePath path = record.AbsoluteFilePath();
    if (path.str().empty())
        return {};

    switch (record.FileType()) {
    case FileType::kRasterImage:
        return FvxUtil::RasterImageDef::ObjectId(path, database);
    case FileType::kDwf:
    case FileType::kDgn:
    case FileType::kPdf:
        return FvxUtil::UnderlayDef::ObjectId(FvxUtil::UnderlayKindOf(record.FileType()).dictionaryKey, path, database);
    // No lookup by path for the other types, the host drawing and data links among them: their id
    // stays null.
    default:
        return {};
    }
}

} // namespace

void Request::KorvelId(const KvApDocument& document, FileData& record)
{
    FileDataList single(record);
    KorvelId(document, single.list);
}

void Request::KorvelId(const KvApDocument& document, std::vector<FileData>& records)
{
    FilenameAndType(document, records);
    for (FileData& record : records) {
        if (record.KvdbObjectId().isNull())
            record.SetKvdbObjectId(findObject(record, *document.database()));
    }
}
