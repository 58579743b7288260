/*
 * Finds out what each record refers to, trying the cheapest source first. What the record already
 * holds comes before the host drawing's name, then the host object behind the id, and last the
 * extension. A shared scope remembers objects that gave no file name, so that later passes within
 * it need not open them again. Each fill works on one record and leaves alone a record that has
 * both name and type.
 */
#include "requests/FilenameAndType.h"

#include "hostdb/DataLink.h"
#include "hostdb/PathKinds.h"
#include "hostdb/RasterImage.h"
#include "hostdb/Underlay.h"
#include "hostdb/UnderlayKinds.h"
#include "hostdb/XrefPath.h"
#include "model/Path.h"
#include "requests/SharedGraphScope.h"

using Attachment::FileData;
namespace FileType = Attachment::FileType;

namespace {

// Compared without regard to case and with the dot, so "plan.dwg" matches the first entry. Several
// extensions may lead to one type.
constexpr struct {
    const wchar_t* extension;
    FileType::Enum type;
} kTypesByExtension[] = {
    {L".DWG", FileType::kDwg},          {L".DWF", FileType::kDwf},          {L".DGN", FileType::kDgn},
    {L".PDF", FileType::kPdf},          {L".PCG", FileType::kPointCloud},   {L".ISD", FileType::kPointCloud},
    {L".ZKP", FileType::kPointCloudEx}, {L".ZKS", FileType::kPointCloudEx}, {L".QXD", FileType::kQXModel},
    {L".QXC", FileType::kQXModel},
};

// Answers an empty pointer for a null id or a failed open, so callers need only test the result.
KvDbObjectPointer<KvDbObject> openEvenIfErased(KvDbObjectId id)
{
    if (id.isNull())
        return {};
    try {
        return {id, KvDb::kRead, true};
    } catch (...) {
        return {}; // The record may still be typed by its name.
    }
}

// An image or underlay that was not found has no full name, so its saved path gives it at least a name to show.
void takeDefinitionPath(FileData& record, std::wstring path, bool isLoaded, const wchar_t* savedPath)
{
    if (!path.empty()) {
        // A relative path is dropped: the full name stays empty, and fill then notes the file as
        // missing. Such a path does not lead to the saved path below either.
        if (FvxUtil::IsPathAbsolute(path))
            record.SetFullFileName(std::move(path));
    } else if (!isLoaded && record.DisplayName().empty()) {
        record.SetDisplayName(Util::Path::GetFileNameWithoutExtension(Util::MakeWideString(savedPath)));
    }
}

void fillFromObject(FileData& record, KvDbObject& object, const KvDbDatabase& database)
{
    // Read before anything is changed. The object decides the type in any case, but a name that
    // the record brought along is kept, except that a data link fills the record by its own rules.
    const bool needsName = record.FullFileName().empty();
    if (const auto* block = KvDbBlockTableRecord::cast(&object)) {
        record.SetFileType(FileType::kDwg);
        if (needsName)
            record.SetFullFileName(FvxUtil::GetXrefPath(database, block));
    } else if (auto* image = KvDbRasterImageDef::cast(&object)) {
        record.SetFileType(FileType::kRasterImage);
        if (needsName) {
            std::wstring path = FvxUtil::RasterImageDef::FileName(image);
            takeDefinitionPath(record, std::move(path), image->isLoaded(), image->sourceFileName());
        }
    } else if (const FvxUtil::UnderlayKind* kind = FvxUtil::FindUnderlayKind(object.isA())) {
        const auto* underlay = KvDbUnderlayDefinition::cast(&object);
        record.SetFileType(kind->fileType);
        if (needsName)
            takeDefinitionPath(record, FvxUtil::UnderlayDef::FileName(underlay), underlay->isLoaded(),
                               underlay->getSourceFileName());
    } else if (const auto* link = KvDbDataLink::cast(&object)) {
        FvxUtil::DataLink::GetFileData(link, record);
    }
}

void fillFromExtension(FileData& record, const KvDbDatabase& database)
{
    const std::wstring& name = record.FullFileName();
    const std::wstring extension = Util::Path::GetExtension(name);
    for (const auto& known : kTypesByExtension) {
        if (Util::EqualNoCase(extension, known.extension)) {
            record.SetFileType(known.type);
            return;
        }
    }

    // Images have too many extensions to list.
    const KvDbObjectId imageId = FvxUtil::RasterImageDef::ObjectId(Util::AbsoluteFilePath(name), database);
    // An image definition found by its path also supplies the id, which AttachmentName reads to
    // name the image.
    record.SetFileType(imageId.isNull() ? FileType::kOtherFile : FileType::kRasterImage);
    if (!imageId.isNull())
        record.SetKvdbObjectId(imageId);
}

// The order of the tests matters, since each relies on the ones before. For example,
// "C:\jobs\plan.pdf" without type or id is not finished, is not the host drawing and has no object
// to open, so its extension makes it kPdf.
void fill(FileData& record, const std::wstring& hostFileName, const KvDbDatabase& database,
          const Request::SharedGraphScope& shared)
{
    const bool isNamed = !record.FullFileName().empty();
    if (isNamed && record.IsFileTypeSet())
        return;
    if (record.GetFileType() == FileType::kHostDrawing) {
        record.SetFullFileName(hostFileName);
        return;
    }
    if (isNamed && Util::EqualNoCase(record.FullFileName(), hostFileName)) {
        record.SetFileType(FileType::kHostDrawing);
        return;
    }

    const KvDbObjectId id = record.KvdbObjectId();
    // A typed record that gets this far has no full name. If an earlier pass found none and there
    // is a name to show, opening the object again would gain nothing.
    if (record.IsFileTypeSet() && !record.DisplayName().empty() && shared.isFileMissing(id))
        return;
    if (const auto object = openEvenIfErased(id)) {
        fillFromObject(record, *object, database);
        // Noted only after the object was really opened and asked, so a failed open does not mark
        // the file as missing.
        if (record.FullFileName().empty())
            shared.noteFileMissing(id);
        // An object of this class that got no type stays without one. Otherwise the extension
        // would type it, as kOtherFile if nothing matched.
        if (!record.IsFileTypeSet() && object->isKindOf(KvDbZombieObject::desc()))
            return;
    }
    if (!record.IsFileTypeSet())
        fillFromExtension(record, database);
}

} // namespace

void FilenameAndType::Process(std::vector<FileData>& records, int /*context*/)
{
    const auto [database, document] = GetContext();
    if (!document)
        return;
    // Lives as long as the loop, so all records of the list share what it remembers.
    const Request::SharedGraphScope shared(*document);
    for (FileData& record : records)
        fill(record, document->fileName(), database ? *database : *document->database(), shared);
}

void Request::FilenameAndType(const KvApDocument& document, FileData& record)
{
    FileDataList single(record);
    FilenameAndType(document, single.list);
}

void Request::FilenameAndType(const KvApDocument& document, std::vector<FileData>& records)
{
    ::FilenameAndType(document).Process(records, kContextPalette);
}
