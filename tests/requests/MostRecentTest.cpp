/*
 * Checks how a request works out which copies of a file are the newest, as a sum of bits: 1 for
 * the copy in memory, 2 for the local file and 4 for the store. A local answer comes from the
 * facts of the record, and a store, if one is given and signed in, may then replace or extend it.
 * A failing store must leave the local answer in place and still let its exception reach the
 * caller.
 */
#include "RequestTest.h"

#include "model/ApplicationException.h"
#include "requests/MostRecent.h"

namespace {

using MostRecentCopy = RequestTest;
using Util::Exceptions::ApplicationException;

// Takes the place of the real store. A test sets the three members to choose the sign-in state, a
// failure and the result of the comparison.
struct Store final : Request::IMostRecent {
    bool IsAuthenticated() const override { return signedIn; }
    void FillPelvoFileData(const KvApDocument&, FileDataInfo& record) const override
    {
        // Set before the throw, so that a test can tell which records the store was asked about.
        record.pelvoed.set(true);
        if (failing)
            throw ApplicationException("offline", 7);
    }
    int ComparePelvoAndLocal(FileDataInfo&) const override { return comparison; }

    bool signedIn = true;
    bool failing = false;
    int comparison = Attachment::kMostRecentPelvo;
};

TEST_F(MostRecentCopy, FollowsFromTheFactsOfARecord)
{
    // Powers of two, so that one number holds any mix of facts.
    enum Facts { kInMemory = 1, kModified = 2, kLocal = 4, kChecksum = 8, kStored = 16, kSignedOut = 32, kAgree = 64 };
    // Unsaved changes leave only bit 1, even for a stored file. Data links and other files do not
    // count the copy in memory, nor does a host drawing with a checksum. Stored, in memory and
    // local gives 4 when the store alone is newest; when it agrees with the local file, 6 gains
    // bit 1 and becomes 7.
    const struct {
        FileType::Enum type;
        int facts;
        int bits;
    } cases[] = {
        {FileType::kDwg, 0, 0},
        {FileType::kDwg, kInMemory, 1},
        {FileType::kDwg, kLocal, 2},
        {FileType::kDwg, kLocal | kInMemory, 3},
        {FileType::kDwg, kLocal | kModified | kStored, 1},
        {FileType::kQXModel, kLocal | kInMemory, 3},
        {FileType::kDataLink, kLocal | kInMemory, 2},
        {FileType::kOtherFile, kLocal | kInMemory, 2},
        {FileType::kHostDrawing, kLocal | kInMemory, 3},
        {FileType::kHostDrawing, kLocal | kInMemory | kChecksum, 2},
        {FileType::kDwg, kStored | kInMemory, 4},
        {FileType::kDwg, kStored | kInMemory | kLocal, 4},
        {FileType::kDwg, kStored | kLocal | kAgree, 6},
        {FileType::kDwg, kStored | kInMemory | kLocal | kAgree, 7},
        {FileType::kDwg, kStored | kLocal | kSignedOut, 2},
    };
    open();
    for (const auto& c : cases) {
        Store store;
        store.signedIn = !(c.facts & kSignedOut);
        store.comparison = c.facts & kAgree ? 6 : 4;
        FileData record(c.type, 0);
        record.SetInMemory(c.facts & kInMemory);
        record.SetModified(c.facts & kModified);
        record.SetLocal(c.facts & kLocal);
        record.SetLocalCheckSum(c.facts & kChecksum);
        record.SetPelvoed(c.facts & kStored);
        Request::MostRecent_FillMostRecent(&store, document(), record);
        // The bits are optional, so the comparison also fails if the request left them unset.
        EXPECT_TRUE(record.GetMostRecent() == c.bits) << "case " << &c - cases << " gives " << record.MostRecent();
    }
}

TEST_F(MostRecentCopy, UnsavedChangesCountUnlessTheCallerSaysNotOrTheBitsAreKnown)
{
    kvdbSetDbmod(open().database(), 1);
    // The first two differ only in the last argument: unsaved changes leave 1, ignoring them gives
    // 3. The third has its bits set beforehand and keeps 0.
    Records hosts(3, FileData::kActiveDwg);
    hosts[2].SetMostRecent(0);
    Request::MostRecent(nullptr, document(), hosts[0], Request::kContextPalette);
    Request::MostRecent(nullptr, document(), hosts[1], false);
    Request::MostRecent(nullptr, document(), hosts[2], true);
    EXPECT_EQ(hosts[0].MostRecent(), 1);
    EXPECT_EQ(hosts[1].MostRecent(), 3);
    EXPECT_EQ(hosts[2].MostRecent(), 0);
}

TEST_F(MostRecentCopy, AStoreThatFailsLeavesTheLocalAnswerAndTellsTheCaller)
{
    open();
    Store store;
    FileData record = recordOfFile("Notes.txt");
    Request::MostRecent(&store, document(), record, Request::kContextPalette);
    EXPECT_EQ(record.MostRecent(), Attachment::kMostRecentPelvo);

    store.failing = true;
    Records records(2, recordOfFile("Notes.txt"));
    try {
        Request::MostRecent(&store, document(), records, Request::kContextPalette);
        ADD_FAILURE() << "nothing was thrown";
    } catch (const ApplicationException& failure) {
        EXPECT_EQ(failure.message(), "offline");
        EXPECT_EQ(failure.code(), 7);
    }
    EXPECT_EQ(records[0].MostRecent(), Attachment::kMostRecentLocal);
    EXPECT_EQ(records[1].MostRecent(), Attachment::kMostRecentLocal);
    EXPECT_TRUE(records[0].Pelvoed());
    // The first failure ends the calls to the store, although the second record already has its
    // local answer.
    EXPECT_FALSE(records[1].GetPelvoed().has_value());

    record = recordOfFile("Notes.txt");
    EXPECT_THROW(Request::MostRecent(&store, document(), record, Request::kContextPalette), ApplicationException);
    EXPECT_EQ(record.MostRecent(), Attachment::kMostRecentLocal);
}

} // namespace
