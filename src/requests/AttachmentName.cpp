/*
 * Gives records the names that the palette shows, after Request::KorvelId has run over the whole
 * list, since most names are read from the host object behind a record's id. Drawings, images and
 * underlays ask their object first and fall back to the file name. Data links are filled by
 * Request::FillFromDataLink. One shared scope spans the list and remembers which files are known
 * to be missing.
 */
#include "requests/AttachmentName.h"

#include "hostdb/BlockTableRecord.h"
#include "hostdb/RasterImage.h"
#include "hostdb/Underlay.h"
#include "hostdb/UnderlayKinds.h"
#include "requests/KorvelId.h"
#include "requests/LinkFacts.h"
#include "requests/SharedGraphScope.h"

using Attachment::FileData;
namespace FileType = Attachment::FileType;

namespace {

std::wstring orFileName(std::wstring name, const FileData& record)
{
    if (name.empty())
        return record.FileNameWithoutExtension();
    return name;
}

std::wstring blockName(const KvDbObjectId& id)
{
    return id.isNull() ? std::wstring() : FvxUtil::BlockTableRecord::Name(id, false);
}

// An id without a database gives an empty name, which sends the caller to the file name. The block
// passed on is that of the definition's own drawing, from which the part before the bar comes, as
// in "Site|Plan".
std::wstring definitionName(const KvDbObjectId& id, FileType::Enum type)
{
    const KvDbDatabase* database = id.database();
    if (!database)
        return {};
    if (type == FileType::kRasterImage)
        return FvxUtil::RasterImage::DisplayName(database->xrefBlockId(), id);
    // Reached with underlay types only, because fill calls this for images and the three underlay
    // types alone.
    return FvxUtil::UnderlayRef::DisplayName(FvxUtil::UnderlayKindOf(type).dictionaryKey, database->xrefBlockId(), id);
}

void fill(FileData& record, const Request::SharedGraphScope& shared)
{
    const KvDbObjectId id = record.KvdbObjectId();
    switch (record.FileType()) {
    case FileType::kHostDrawing:
    case FileType::kOtherFile:
        record.SetDisplayName(record.FileNameWithoutExtension());
        break;
    case FileType::kDwg:
        record.SetDisplayName(orFileName(blockName(id), record));
        break;
    case FileType::kRasterImage:
    case FileType::kDwf:
    case FileType::kDgn:
    case FileType::kPdf:
        if (id.isNull())
            break;
        // An empty result is not written. A definition that was not found may already carry a name
        // taken from its saved path, and that must survive.
        if (std::wstring name = orFileName(definitionName(id, record.FileType()), record); !name.empty())
            record.SetDisplayName(std::move(name));
        break;
    case FileType::kDataLink:
    case FileType::kDataExtractionLink:
        // A link that has a name and whose file is known to be missing is not asked again.
        if (record.DisplayName().empty() || !shared.isFileMissing(id))
            Request::FillFromDataLink(record);
        break;
    default:
        break;
    }
}

} // namespace

void AttachmentName::Process(std::vector<FileData>& records, int /*context*/)
{
    const Request::SharedGraphScope shared(*GetContext().document);
    Request::KorvelId(*GetContext().document, records);
    for (FileData& record : records) {
        // A record with both names is finished. One without a full name is filled even if it has a
        // display name.
        if (record.DisplayName().empty() || record.FullFileName().empty())
            fill(record, shared);
    }
}

void Request::AttachmentName(const KvApDocument& document, FileData& record)
{
    FileDataList single(record);
    AttachmentName(document, single.list);
}

// The leading colons pick the class. Without them the name would mean this function.
void Request::AttachmentName(const KvApDocument& document, std::vector<FileData>& records)
{
    ::AttachmentName(document).Process(records, kContextPalette);
}
