/*
 * Pins down the record that describes one attached file: which facts setting another fact implies,
 * what copying and clearing keep, and which status is shown for it. Many facts have a state of
 * "unknown" beside their value, and the tests look at both, since an unknown fact reads as false
 * or zero through the plain getters. Statuses are checked in two stages, first derived from a node
 * of the reference graph, then adjusted by what is most recent. The last tests go through the
 * exported functions, which set and read the same record and lend out its texts.
 */
#include "model/FileData.h"
#include "model/FileDataExports.h"

#include <korvel/Xrefs.h>

#include <gtest/gtest.h>

namespace {

using Attachment::FileData;
using Attachment::GetFileDataStatus;
using namespace Attachment::FileType;
using namespace Pelvo::FileDataStatus;

const KvDbDate kNoon(2024, 5, 17, 12, 0, 0);

TEST(FileData, HasAnAbsolutePathUnlessItsNameIsRelative)
{
    // An empty name counts as having a path, though the path itself is empty; only a relative name
    // has none.
    const struct {
        const wchar_t* name;
        bool hasPath;
        const wchar_t* path;
    } cases[] = {
        {L"/a/Plan.dwg", true, L"/a/Plan.dwg"},
        {L"C:\\a\\Plan.dwg", true, L"C:\\a\\Plan.dwg"},
        {L"./Plan.dwg", false, L""},
        {L"", true, L""},
    };
    for (const auto& c : cases) {
        // Begins with an absolute name, so a relative one must also drop the path left from
        // before.
        FileData record(std::wstring(L"/earlier.dwg"));
        record.SetFullFileName(c.name);
        EXPECT_EQ(record.FullFileName(), c.name);
        EXPECT_EQ(record.AbsoluteFilePathExists(), c.hasPath) << c.name;
        EXPECT_EQ(record.AbsoluteFilePath().str(), c.path);
    }
    // A path handed over as already absolute is taken as it is, without a check.
    EXPECT_EQ(FileData(Util::AbsoluteFilePath(L"taken/as.given")).AbsoluteFilePath().str(), L"taken/as.given");
}

TEST(FileData, SomeFactsImplyOthers)
{
    // The flags say what must become known and true. Values that mean "none", a checksum of 0 or
    // an empty date, imply nothing, whereas a negative checksum such as -4 is a real one.
    const struct {
        const char* when;
        // Lambdas without captures convert to this plain function pointer.
        void (*set)(FileData&);
        bool inMemory, local;
    } cases[] = {
        {"modified", [](FileData& r) { r.SetModified(true); }, true, false},
        {"not modified", [](FileData& r) { r.SetModified(false); }, false, false},
        {"checksum", [](FileData& r) { r.SetLocalCheckSum(-4); }, false, true},
        {"no checksum", [](FileData& r) { r.SetLocalCheckSum(0); }, false, false},
        {"time", [](FileData& r) { r.SetLocalTime(kNoon); }, false, true},
        {"empty date", [](FileData& r) { r.SetLocalTime(KvDbDate()); }, false, false},
        {"memory most recent", [](FileData& r) { r.SetMostRecent(1); }, true, false},
        {"file and store most recent", [](FileData& r) { r.SetMostRecent(6); }, false, true},
    };
    for (const auto& c : cases) {
        FileData record;
        c.set(record);
        // What is not implied stays unknown, so that a later request still works it out.
        EXPECT_EQ(record.inMemory.isSet(), c.inMemory) << c.when;
        // The plain getter answers false for an unknown fact, so it agrees with the flag in every
        // row.
        EXPECT_EQ(record.InMemory(), c.inMemory) << c.when;
        EXPECT_EQ(record.GetLocal().has_value(), c.local) << c.when;
        EXPECT_EQ(record.Local(), c.local) << c.when;
    }
}

TEST(FileData, UnreferencedNeverReplacesOrphaned)
{
    FileData record;
    record.SetFileDataStatus(kOrphaned);
    // Ignored because the record already counts as orphaned; the order of these two calls is the
    // point.
    record.SetFileDataStatus(kUnreferenced);
    EXPECT_EQ(record.FileDataStatus(), kOrphaned);

    record.clear(); // Keeps the number, but it no longer counts.
    record.SetFileDataStatus(kUnreferenced);
    EXPECT_EQ(record.FileDataStatus(), kUnreferenced);
}

// Gives the facts values that differ from those of an empty record, so one forgotten in copying or
// clearing shows up. The in-memory and local facts are not set directly: they follow from the
// modified flag and from the local time and checksum.
FileData fullRecord()
{
    FileData record(Attachment::FileIdentifier(KvDbObjectId(7), kDataLink));
    record.SetFullFileName(L"/a/Costs.xlsx");
    record.SetDisplayName(L"Costs");
    record.SetFileDataStatus(kNotFound);
    record.SetModified(true);
    record.SetLocalTime(kNoon);
    record.SetLocalCheckSum(11);
    record.SetMostRecent(3);
    record.SetPelvoed(true);
    record.localStatusFetched = record.havePelvoData = true;
    record.libraryFile.set(true);
    record.checkedOut.set(true);
    record.latestVersion = 12;
    record.pelvoCheckSum.set(13);
    return record;
}

// Uses the optional forms where a getter would hide the difference between unknown and false. The
// tuple holds values rather than references to the record, so it can be compared after the record
// has changed. The service handle is left out, as copies are meant to differ in it.
auto factsOf(const FileData& r)
{
    return std::tuple(r.KvdbObjectId(), r.GetFileType(), r.inMemory.optional(), r.modified.optional(),
                      r.fileDataStatus.optional(), r.FullFileName(), r.absoluteFilePath.optional(), r.DisplayName(),
                      r.localStatusFetched, r.GetLocal(), r.GetLocalTime(), r.LocalCheckSum(), r.GetMostRecent(),
                      r.HavePelvoData(), r.GetPelvoed(), r.GetLibraryFile(), r.CheckedOut(), r.LatestVersion(),
                      r.PelvoCheckSum());
}

TEST(FileData, CopyingAndMovingTakeAllButTheServiceHandle)
{
    static_assert(std::is_nothrow_move_constructible_v<FileData>, "or a growing list copies every record");
    FileData source = fullRecord();
    // Taken before the source is moved from, after which its contents can no longer be relied on.
    const auto facts = factsOf(source);
    source.serviceHandle = {boost::shared_ptr<int>(new int), nullptr};

    const FileData copied(source);
    FileData assigned;
    assigned = source;
    // Comes last, because the two copies above need the source intact.
    const FileData moved(std::move(source));
    // The list needs one pointer type, so the non-const record is viewed as const.
    for (const FileData* record : {&copied, &std::as_const(assigned), &moved}) {
        EXPECT_TRUE(factsOf(*record) == facts);
        // A count of zero means the handle is empty, not shared with the source.
        EXPECT_EQ(record->serviceHandle.use_count(), 0);
    }
}

TEST(FileData, ClearingForgetsAllButTheNumbersOfTypeAndStatus)
{
    FileData record = fullRecord();
    record.ClearMostRecent();
    // The number can still be read after ClearMostRecent; clear below brings it to 0.
    EXPECT_EQ(record.MostRecent(), 3);

    record.clear();
    EXPECT_TRUE(factsOf(record) == factsOf(FileData::kNull));
    EXPECT_TRUE(record.AbsoluteFilePathExists());
    EXPECT_EQ(record.MostRecent(), 0);
    // The type no longer counts as set, although its number, like that of the status, can still be
    // read.
    EXPECT_FALSE(record.IsFileTypeSet());
    EXPECT_EQ(record.FileType(), kDataLink);
    EXPECT_EQ(record.FileDataStatus(), kNotFound);
}

TEST(FileDataStatus, OfAGraphNode)
{
    // Takes plain numbers and converts them, so the tables below can loop over status values.
    const auto statusOf = [](int xrefStatus, int substatus, bool newerFile = false, bool unresolvedTree = false) {
        KvDbXrefGraphNode node({.xrefStatus = static_cast<KvDb::XrefStatus>(xrefStatus),
                                .readSubstatus = static_cast<Korv::ErrorStatus>(substatus),
                                .notificationStatus = newerFile ? KvDbXrefGraphNode::kNewerFileAvailable
                                                                : KvDbXrefGraphNode::kNothingNoticed});
        if (unresolvedTree)
            node.markAs(KvDbXrefGraphNode::kUnresolvedTree);
        return static_cast<int>(GetFileDataStatus(node));
    };

    // The position is the reference status and the value is the expected file status; position 4,
    // for instance, gives 5.
    const int byXrefStatus[] = {12, 1, 2, 7, 5, 8, 12};
    for (int xrefStatus = 0; xrefStatus < std::ssize(byXrefStatus); ++xrefStatus) {
        const int plain = byXrefStatus[xrefStatus];
        EXPECT_EQ(statusOf(xrefStatus, 0), plain);
        EXPECT_EQ(statusOf(xrefStatus, Korv::kFileMissing), plain);
        // A newer file matters only for a resolved reference, which then gives 3 instead of its
        // plain status.
        EXPECT_EQ(statusOf(xrefStatus, 0, true), xrefStatus == KvDb::kResolved ? 3 : plain);
        // Unresolved references further down matter only for an unreferenced node, which then
        // gives 6 instead of 7.
        EXPECT_EQ(statusOf(xrefStatus, 0, false, true), xrefStatus == KvDb::kUnreferenced ? 6 : plain);
    }

    // Each file status is paired with the read failures that lead to it; 434, for example, gives
    // 17.
    const std::pair<int, std::vector<int>> failures[] = {
        {16, {1}}, {17, {37, 434, 435}}, {18, {190, 314}}, {19, {72, 73, 74, 75}}, {20, {77, 433, 500, 501, 502}}};
    for (const auto& [status, substatuses] : failures) {
        for (const int substatus : substatuses) {
            EXPECT_EQ(statusOf(KvDb::kNotFound, substatus), status);
            EXPECT_EQ(statusOf(KvDb::kUnresolved, substatus), status);
            // An unloaded reference keeps its own status, whatever an earlier read reported.
            EXPECT_EQ(statusOf(KvDb::kUnloaded, substatus), 2);
        }
    }
}

TEST(FileDataStatus, ToShow)
{
    // The bits tell which copies are most recent: 1 for memory, 2 for the file, 4 for the store. A
    // loaded drawing needs reloading when bit 2 is set without bit 1, so 2 and 6 do, but 3 does
    // not because memory is just as recent, and 4 does not because the file is not newer.
    const struct {
        Value stored;
        int bits;
        Value shown, alternative;
    } cases[] = {
        {kLoaded, 2, kNeedsReloading, kNeedsReloading},
        {kLoaded, 6, kNeedsReloading, kNeedsReloading},
        {kLoaded, 3, kLoaded, kLoadedAlt},
        {kLoaded, 4, kLoaded, kLoadedAlt},
        {kLoadedOther, 2, kLoadedOther, kLoadedAlt},
        {kUnloaded, 2, kUnloaded, kUnloadedAlt},
        {kStatusNone, 0, kStatusNone, kStatusNoneAlt},
        {kNotFound, 2, kNotFound, kNotFound},
    };
    for (const auto& c : cases) {
        for (const bool alternative : {false, true}) {
            // A new record for each round, because the call writes the status it finds back into
            // the record.
            FileData record(kDwg, 0);
            record.SetFileDataStatus(c.stored);
            record.SetMostRecent(c.bits);
            const Value expected = alternative ? c.alternative : c.shown;
            EXPECT_EQ(GetFileDataStatus(record, alternative), expected) << c.stored << " with bits " << c.bits;
            EXPECT_EQ(record.FileDataStatus(), expected);
        }
    }

    // The active drawing shows no status whatever is stored, and here the stored one is left
    // alone.
    FileData host = FileData::kActiveDwg;
    host.SetFileDataStatus(kLoaded);
    EXPECT_EQ(GetFileDataStatus(host, false), kStatusNone);
    EXPECT_EQ(GetFileDataStatus(host, true), kStatusNoneAlt);
    EXPECT_EQ(host.FileDataStatus(), kLoaded);
}

TEST(FileDataExports, ReadBackWhatTheySet)
{
    FileData record;
    AttachmentFileData_SetIdentifier(record, {KvDbObjectId(3), kPdf});
    EXPECT_EQ(AttachmentFileData_GetFileType(record), kPdf);
    AttachmentFileData_SetFileType(record, kDgn);
    // Type and id can be replaced one at a time; the next two checks show that neither setter
    // disturbs the other.
    AttachmentFileData_SetKvdbObjectId(record, KvDbObjectId(4));
    EXPECT_EQ(AttachmentFileData_GetFileType(record), kDgn);
    EXPECT_EQ(AttachmentFileData_KvdbObjectId(record), KvDbObjectId(4));

    AttachmentFileData_SetModified(record, true);
    EXPECT_TRUE(AttachmentFileData_GetInMemory(record));
    // An explicit value overrides the one implied by the modified flag, without taking that flag
    // back.
    AttachmentFileData_SetInMemory(record, false);
    EXPECT_FALSE(AttachmentFileData_GetInMemory(record));
    EXPECT_TRUE(AttachmentFileData_IsModified(record));

    // Needs more than 32 bits, so a cut to a narrower type would show.
    AttachmentFileData_SetLocalCheckSum(record, 1LL << 40);
    AttachmentFileData_SetMostRecent(record, 4);
    EXPECT_EQ(AttachmentFileData_GetLocalCheckSum(record), 1LL << 40);
    EXPECT_EQ(AttachmentFileData_GetMostRecent(record), 4);
    // Not set directly, but known from the checksum.
    EXPECT_TRUE(AttachmentFileData_GetLocal(record));
    AttachmentFileData_SetLocal(record, false);
    EXPECT_FALSE(AttachmentFileData_GetLocal(record));

    AttachmentFileData_SetKvDbLocalTime(record, kNoon);
    EXPECT_EQ(*AttachmentFileData_GetLocalTime(record), kNoon);
    AttachmentFileData_ClearLocalTime(record);
    EXPECT_FALSE(record.GetLocalTime());
    // Set again so that the call below has a time to remove.
    record.SetLocalTime(kNoon);
    std::tm calendarTime{};
    // Years in std::tm count from 1900, so this is 2024.
    calendarTime.tm_year = 124;
    AttachmentFileData_SetLocalTime(record, calendarTime); // Is not converted, and so counts as none.
    EXPECT_FALSE(record.GetLocalTime());
}

TEST(FileDataExports, LendTheRecordsOwnTexts)
{
    FileData record;
    AttachmentFileData_SetDisplayName(record, L"Plan");
    AttachmentFileData_SetFullFileName(record, L"/a/Floor Plan.dwg");
    EXPECT_STREQ(AttachmentFileData_GetDisplayName(record), L"Plan");
    EXPECT_STREQ(AttachmentFileData_GetFileName(record), L"Floor Plan.dwg");
    // Compares addresses: the file name is the tail of the full name, behind the three characters
    // of "/a/". No separate text is made, so the pointer depends on the record's own text.
    EXPECT_EQ(AttachmentFileData_GetFileName(record), AttachmentFileData_GetFullFileName(record) + 3);

    const std::wstring tooLongToSplit(5000, L'x');
    // Too long to split, a folder without a file, and null all give an empty name rather than a
    // null pointer. The cast gives the list a single element type.
    for (const wchar_t* nameless : {tooLongToSplit.c_str(), L"/a/", static_cast<const wchar_t*>(nullptr)}) {
        AttachmentFileData_SetFullFileName(record, nameless);
        EXPECT_STREQ(AttachmentFileData_GetFileName(record), L"");
    }
}

} // namespace
