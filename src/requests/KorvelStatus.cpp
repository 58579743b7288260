/*
 * Finds out how each reference stands by asking the host object behind it. KorvelStatus fills
 * types and ids, locks the document, opens the shared graph and lets fill send each typed record
 * to the routine for its kind. Those routines test the possible states in a fixed order and the
 * first match wins, so moving a test changes the result.
 */
#include "requests/KorvelStatus.h"

#include "hostdb/AutoDocLock.h"
#include "hostdb/KrxUtil.h"
#include "hostdb/MechanicalForwarders.h"
#include "hostdb/RasterImage.h"
#include "hostdb/Underlay.h"
#include "requests/KorvelId.h"
#include "requests/LinkFacts.h"
#include "requests/ReferenceGraph.h"
#include "requests/SharedGraphScope.h"

#include <korvel/Files.h>

using Attachment::FileData;
namespace FileType = Attachment::FileType;
namespace Status = Pelvo::FileDataStatus;

namespace Request {

namespace {

constexpr wchar_t kImageSupportService[] = L"UKT";
constexpr wchar_t kImageSupportModule[] = L"uktfvx.fvx";

void setNotInMemory(FileData& record)
{
    record.SetInMemory(false);
    record.SetModified(false);
}

// A read problem noted in the graph outranks everything else. After it, orphaned comes before
// unreferenced: a drawing that is both is reported as orphaned. The block's own status counts only
// when none of these applies. A drawing without a graph node skips the first test.
Status::Value drawingStatus(const KvDbBlockTableRecord& block, ReferenceGraph& graph, int context)
{
    const KvDbObjectId id = block.objectId();
    if (const KvDbXrefGraphNode* node = graph.xrefNode(id); node && node->xrefReadSubstatus() != Korv::kOk)
        return Attachment::GetFileDataStatus(*node);
    if (graph.IsOrphaned(id, context))
        return Status::kOrphaned;
    if (graph.IsUnreferenced(id))
        return Status::kUnreferenced;
    return Attachment::GetFileDataStatus(block.xrefStatus());
}

void fillDrawing(FileData& record, ReferenceGraph& graph, int context)
{
    record.SetInMemory(false);
    if (const KvDbObjectPointer<KvDbBlockTableRecord> block(record.KvdbObjectId(), KvDb::kRead); block) {
        record.SetFileDataStatus(drawingStatus(*block, graph, context));
        // A block can exist while its drawing is not loaded; only an attached database shows that
        // the drawing is in memory.
        record.SetInMemory(block->xrefDatabase() != nullptr);
    }
    // For a drawing reference, modified means that HasLock returns nonzero for its block, whether
    // or not the block could be opened.
    record.SetModified(HasLock(record.KvdbObjectId()) != 0);
}

// The drawing does not reference this one, but it may be open in the host in its own right.
void fillUnattachedDrawing(FileData& record)
{
    bool saved = true;
    if (!KrxUtil::FileIsOpenInGUISaved(record, saved))
        record.SetFileDataStatus(Status::kUnreferenced);
    // Both flags follow the unsaved changes: an open file that has some gets true twice, a saved
    // one false twice.
    record.SetInMemory(!saved);
    record.SetModified(!saved);
}

void setDefinitionStatus(FileData& record, Status::Value status, int context)
{
    // Below an orphaned parent every status becomes orphaned. The memory flag is taken from the
    // final status, so even a loaded image then counts as not in memory.
    record.SetFileDataStatus(context == kContextOrphanedParent ? Status::kOrphaned : status);
    record.SetInMemory(record.FileDataStatus() == Status::kLoaded);
}

// The entity count comes first: an image that nothing in the drawing shows is unreferenced even
// while it is loaded.
Status::Value imageStatus(const FvxUtil::ObjectPointer<KvDbRasterImageDef>& image)
{
    if (image->entityCount() == 0)
        return Status::kUnreferenced;
    if (image->isLoaded())
        return Status::kLoaded;
    if (FvxUtil::RasterImage::IsUnloaded(*image.object()))
        return Status::kUnloaded;
    // Neither loaded nor unloaded on purpose: without an active file name the file was not found,
    // with one it was found but could not be read.
    return FvxUtil::RasterImageDef::ActiveFileName(image).empty() ? Status::kNotFound : Status::kAccessDenied;
}

void fillImage(FileData& record, int context)
{
    // The support module is loaded on demand, before the definition is opened. Once its service is
    // registered, this step is skipped.
    if (!kvrxServiceIsRegistered(kImageSupportService))
        kvrxLoadModule(kImageSupportModule, false, false);

    // Clears both flags first, so that the early return below leaves no old values behind.
    setNotInMemory(record);
    const FvxUtil::ObjectPointer<KvDbRasterImageDef> image(record.KvdbObjectId(), KvDb::kRead);
    if (!image || image->isAZombie()) {
        record.SetFileDataStatus(Status::kUnreferenced);
        return;
    }
    record.SetModified(image->isImageModified());
    setDefinitionStatus(record, imageStatus(image), context);
}

// Tests in the same order as imageStatus; keep the two alike, so that images and underlays in the
// same state get the same status.
Status::Value underlayStatus(const KvDbUnderlayDefinition& underlay)
{
    if (FvxUtil::UnderlayRef::getEntityCount(&underlay) == 0)
        return Status::kUnreferenced;
    if (underlay.isLoaded())
        return Status::kLoaded;
    if (FvxUtil::UnderlayRef::IsUnloaded(underlay))
        return Status::kUnloaded;
    KvString path;
    underlay.getActiveFileName(path);
    return path.empty() ? Status::kNotFound : Status::kAccessDenied;
}

void GetUnderlayStatus(FileData& record, int context, bool isSupported)
{
    setNotInMemory(record);
    const KvDbObjectPointer<KvDbUnderlayDefinition> underlay(record.KvdbObjectId(), KvDb::kRead);
    // A missing or erased definition is unreferenced even when its kind is not supported. An
    // unsupported one is unresolved in any context, since the orphan rule is applied only in the
    // last branch.
    if (!underlay || underlay->isAZombie())
        record.SetFileDataStatus(Status::kUnreferenced);
    else if (!isSupported)
        record.SetFileDataStatus(Status::kUnresolved);
    else
        setDefinitionStatus(record, underlayStatus(*underlay), context);
}

void fill(FileData& record, const SharedGraphScope& shared, int context)
{
    switch (record.FileType()) {
    case FileType::kHostDrawing:
        record.SetInMemory(true);
        record.SetModified(KrxUtil::isDocModified());
        break;
    case FileType::kDwg:
        // KorvelId has already searched by path, so a null id here means that the drawing has no
        // such reference.
        if (record.KvdbObjectId().isNull())
            fillUnattachedDrawing(record);
        else
            fillDrawing(record, *shared.graph(), context);
        break;
    case FileType::kRasterImage:
        fillImage(record, context);
        break;
    case FileType::kDwf:
    case FileType::kPdf:
        GetUnderlayStatus(record, context, true);
        break;
    case FileType::kDgn:
        GetUnderlayStatus(record, context, shared.isDgnSupported());
        break;
    case FileType::kDataLink:
    case FileType::kDataExtractionLink:
        // Reset before the link is asked, because a link that does not open leaves the record as
        // it is.
        setNotInMemory(record);
        FillFromDataLink(record);
        break;
    case FileType::kOtherFile:
        setNotInMemory(record);
        break;
    // Point clouds and models keep whatever the record had.
    default:
        break;
    }
}

} // namespace

void KorvelStatus(const KvApDocument& document, FileData& record, int context)
{
    FileDataList single(record);
    KorvelStatus(document, single.list, context);
}

void KorvelStatus(const KvApDocument& document, std::vector<FileData>& records, int context)
{
    KorvelId(document, records);

    // The lock takes a non-const document, hence the cast. It is declared before the graph scope,
    // so that it is released after it.
    const Pelvo::AutoDocLock lock(const_cast<KvApDocument*>(&document), false);
    const SharedGraphScope shared(document);
    for (FileData& record : records) {
        // An object of a class that the host does not know has no type, and must not pass for the host drawing.
        if (record.IsFileTypeSet())
            fill(record, shared, context);
    }
}

} // namespace Request
