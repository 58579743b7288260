// How the host's view of a drawing reference becomes a status, and a status what the palette shows.
#include "model/FileData.h"

#include <korvel/Xrefs.h>

namespace Attachment {

using namespace Pelvo::FileDataStatus;

namespace {

// The host's read substatuses that name a failure; most have no name in its interface.
constexpr struct {
    int substatus;
    Value status;
} kReadFailures[] = {
    {1, kReadFailure16},     {37, kReadFailure17},    {434, kReadFailure17},   {435, kReadFailure17},
    {190, kReadFailure18},   {314, kReadFailure18},   {72, kReadAccessDenied}, {73, kReadAccessDenied},
    {74, kReadAccessDenied}, {75, kReadAccessDenied}, {77, kReadFailure20},    {433, kReadFailure20},
    {500, kReadFailure20},   {501, kReadFailure20},   {502, kReadFailure20},
};

// Statuses without a second form pass through unchanged, so kNeedsReloading stays 3.
Value alternativeFormOf(Value status)
{
    switch (status) {
    case kStatusNone:
        return kStatusNoneAlt;
    case kLoaded:
    case kLoadedOther:
        return kLoadedAlt;
    case kUnloaded:
        return kUnloadedAlt;
    default:
        return status;
    }
}

} // namespace

// Looks at the host's status alone; the overload for graph nodes refines the result.
Value GetFileDataStatus(KvDb::XrefStatus status)
{
    switch (status) {
    case KvDb::kResolved:
        return kLoaded;
    case KvDb::kUnloaded:
        return kUnloaded;
    case KvDb::kUnreferenced:
        return kUnreferenced;
    case KvDb::kNotFound:
        return kNotFound;
    case KvDb::kUnresolved:
        return kUnresolved;
    default:
        return kNotAnXref;
    }
}

Value GetFileDataStatus(const KvDbXrefGraphNode& node)
{
    const Value status = GetFileDataStatus(node.xrefStatus());
    if (status == kLoaded && node.xrefNotificationStatus() == KvDbXrefGraphNode::kNewerFileAvailable)
        return kNeedsReloading;
    // Only an unreferenced node can become orphaned; the mark has no effect on other statuses.
    if (status == kUnreferenced && node.isMarkedAs(KvDbXrefGraphNode::kUnresolvedTree))
        return kOrphaned;
    // The read substatus is consulted only for these two. An unresolved node with substatus 434
    // becomes kReadFailure17, while a substatus absent from the table leaves the status as it was.
    if (status == kNotFound || status == kUnresolved) {
        for (const auto& failure : kReadFailures) {
            if (failure.substatus == node.xrefReadSubstatus())
                return failure.status;
        }
    }
    return status;
}

Value GetFileDataStatus(FileData& record, bool alternativeForms)
{
    // Tests the stored number, so a record whose type was never set takes this way out too.
    if (record.FileType() == FileType::kHostDrawing)
        return alternativeForms ? kStatusNoneAlt : kStatusNone;

    Value status = record.FileDataStatus();
    // True when the local copy is among the most recent and the one in memory is not. Bits 2 and 6
    // mask to 2 and ask for reloading; 3 means that both agree, and 4 masks to 0, so both stay
    // loaded.
    if (status == kLoaded && (record.MostRecent() & (kMostRecentInMemory | kMostRecentLocal)) == kMostRecentLocal)
        status = kNeedsReloading;
    // Comes after the reload test, which looks for kLoaded and would not match kLoadedAlt.
    if (alternativeForms)
        status = alternativeFormOf(status);
    // An orphaned status arrives here still orphaned, so the setter's guard does not stop this
    // store, and the record holds what is returned.
    record.SetFileDataStatus(status);
    return status;
}

} // namespace Attachment
