/*
 * Tests a pointer that opens a database object directly and, when the object is busy, falls back
 * to a transaction on the current document. The tests watch the top transaction before and after,
 * because a pointer that started one must end it and a nested pointer must leave it running.
 */
#include "hostdb/ObjectPointer.h"

#include "support/HostTest.h"

#include <korvel/Blocks.h>

namespace {

using BlockPointer = FvxUtil::ObjectPointer<KvDbBlockTableRecord>;

class ObjectPointerTest : public HostTest {
protected:
    void SetUp() override
    {
        open(R"("blocks": [{"name": "Door"}])");
        door = blockId(L"Door");
    }

    KvTransaction* topTransaction() const { return document().transactionManager()->topTransaction(); }

    KvDbObjectId door;
};

TEST_F(ObjectPointerTest, OpensDirectlyWhenItCan)
{
    const BlockPointer block(door, KvDb::kRead);

    ASSERT_TRUE(block);
    EXPECT_EQ(block->name(), L"Door");
    EXPECT_EQ(block.openStatus(), Korv::kOk);
    EXPECT_EQ(topTransaction(), nullptr);
}

TEST_F(ObjectPointerTest, ReachesABusyObjectThroughATransactionThatOnlyItsStarterEnds)
{
    const LockedForTest lock;
    // Holding the block open for reading is what makes the direct open for writing fail below.
    const KvDbObjectPointer<KvDbBlockTableRecord> reader(door, KvDb::kRead);
    {
        const BlockPointer outer(door, KvDb::kWrite);
        ASSERT_TRUE(outer);
        // The status remains that of the refused direct open, although the object was reached;
        // success is told by the pointer itself.
        EXPECT_EQ(outer.openStatus(), Korv::kBusyReading);
        const KvTransaction* started = topTransaction();
        ASSERT_NE(started, nullptr);
        {
            const BlockPointer inner(door, KvDb::kWrite);
            // The nested pointer joins the running transaction, so both see the same object and no
            // second transaction appears.
            EXPECT_EQ(inner.object(), outer.object());
            EXPECT_EQ(topTransaction(), started);
        }
        EXPECT_EQ(topTransaction(), started);
        EXPECT_EQ(outer->setName(L"Gate"), Korv::kOk);
    }
    EXPECT_EQ(topTransaction(), nullptr);
    EXPECT_EQ(reader->name(), L"Gate");
}

TEST_F(ObjectPointerTest, NeverHandsOutAnObjectOfAnotherClass)
{
    const FvxUtil::ObjectPointer<KvDbDictionary> dictionary(door, KvDb::kRead);

    EXPECT_EQ(dictionary.object(), nullptr);
    EXPECT_EQ(dictionary.openStatus(), Korv::kWrongClass);
    EXPECT_EQ(topTransaction(), nullptr);
    // The class check accepts a base class: a block record is also a KvDbObject.
    EXPECT_TRUE(FvxUtil::ObjectPointer<KvDbObject>(door, KvDb::kRead));
}

TEST_F(ObjectPointerTest, StaysEmptyAndLeavesNoTransactionWhenTheFallbackFails)
{
    // Refuses both the direct open and the one through the transaction, so a transaction started
    // for the fallback has to be gone afterwards.
    korvel::failNth(korvel::Call::kOpen, 1, Korv::kBusyWriting, 2);
    const BlockPointer refused(door, KvDb::kRead);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.openStatus(), Korv::kBusyWriting);
    EXPECT_EQ(topTransaction(), nullptr);

    EXPECT_EQ(BlockPointer(KvDbObjectId(), KvDb::kRead).openStatus(), Korv::kNullId);

    // Without the lock the direct open is refused, so the second open is the transaction's.
    korvel::throwAtNth(korvel::Call::kOpen, 2);
    EXPECT_THROW(BlockPointer(door, KvDb::kWrite), korvel::InjectedException);
    EXPECT_EQ(topTransaction(), nullptr);
}

TEST_F(ObjectPointerTest, HasNoFallbackWithoutACurrentDocument)
{
    // The transaction comes from the current document, so without a document manager one refused
    // open is final.
    korvel::withhold(korvel::Service::kDocumentManager);
    korvel::failNth(korvel::Call::kOpen, 1);

    EXPECT_FALSE(BlockPointer(door, KvDb::kRead));
}

} // namespace
