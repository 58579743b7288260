// AutoDocLock and ModelessOperation.
#include "hostdb/AutoDocLock.h"
#include "hostdb/ModelessOperation.h"

#include "support/HostTest.h"

namespace {

using Pelvo::AutoDocLock;
using Pelvo::ModelessOperation;

std::string stateOf(const KvApDocument& document)
{
    std::string state;
    if (document.database()->undoController()->bracketDepth() != 0)
        state += " bracket";
    if (document.lockMode() == KvAp::kWriteLock)
        state += " lock";
    if (document.transactionManager()->topTransaction())
        state += " transaction";
    return state.empty() ? "idle" : state.substr(1);
}

class AutoDocLockTest : public HostTest {
protected:
    void SetUp() override { open(); }
};

TEST_F(AutoDocLockTest, LocksAndBracketsForItsScope)
{
    for (const bool noUndoBracket : {false, true}) {
        {
            const AutoDocLock lock(&document(), noUndoBracket);
            EXPECT_EQ(lock.getLockStatus(), Korv::kOk);
            EXPECT_EQ(stateOf(document()), noUndoBracket ? "lock" : "bracket lock");
        }
        EXPECT_EQ(stateOf(document()), "idle");
    }
}

TEST_F(AutoDocLockTest, LeavesAWriteLockThatIsHeldAlone)
{
    const LockedForTest command;
    const long locksBefore = korvel::callCounts().locks;
    {
        const AutoDocLock lock(&document());
        EXPECT_EQ(lock.getLockStatus(), Korv::kOk);
        EXPECT_EQ(stateOf(document()), "bracket lock");
    }
    EXPECT_EQ(korvel::callCounts().locks, locksBefore);
    EXPECT_EQ(stateOf(document()), "lock");
}

TEST_F(AutoDocLockTest, LocksTheDocumentOfAnObjectRatherThanTheCurrentOne)
{
    KvApDocument& first = document();
    const KvApDocument& second = *korvel::newDrawing();

    const AutoDocLock lock(first.database()->blockTableId());

    EXPECT_EQ(lock.document(), &first);
    EXPECT_EQ(stateOf(first), "bracket lock");
    EXPECT_EQ(stateOf(second), "idle");
}

TEST_F(AutoDocLockTest, SaysWhyThereIsNothingToLock)
{
    const KvDbDatabase withoutDocument;
    const KvDbObjectId stale = KvDbDatabase().blockTableId();

    EXPECT_EQ(AutoDocLock(nullptr).getLockStatus(), Korv::kNoDocument);
    EXPECT_EQ(AutoDocLock(KvDbObjectId()).getLockStatus(), Korv::kNullId);
    EXPECT_EQ(AutoDocLock(stale).getLockStatus(), Korv::kNoDatabase);
    EXPECT_EQ(AutoDocLock(withoutDocument.blockTableId()).getLockStatus(), Korv::kNoDocument);

    KvApDocument& drawing = document();
    korvel::withhold(korvel::Service::kDocumentManager);
    const AutoDocLock lock(&drawing);
    EXPECT_EQ(lock.getLockStatus(), Korv::kNoDocument);
    EXPECT_EQ(stateOf(drawing), "idle");
}

TEST_F(AutoDocLockTest, LeavesNothingBehindWhenTheLockFails)
{
    korvel::failNth(korvel::Call::kLock, 1, Korv::kLockRefused);
    EXPECT_EQ(AutoDocLock(&document()).getLockStatus(), Korv::kLockRefused);
    EXPECT_EQ(stateOf(document()), "idle");

    korvel::throwAtNth(korvel::Call::kLock, 1);
    EXPECT_THROW(AutoDocLock{&document()}, korvel::InjectedException);
    EXPECT_EQ(stateOf(document()), "idle");
}

// Notes each notice with the document's state at that moment.
class ModelessOperationTest : public HostTest, KvEditorReactor {
protected:
    using Notices = std::vector<std::string>;

    void SetUp() override
    {
        open();
        kvedEditor()->addReactor(this);
    }
    void TearDown() override
    {
        kvedEditor()->removeReactor(this);
        EXPECT_EQ(stateOf(document()), "idle");
    }

    Notices operate(bool keepUndo = true)
    {
        notices.clear();
        {
            const ModelessOperation operation(document(), L"Global", L"Local", keepUndo);
        }
        return notices;
    }

    Notices notices;

private:
    void modelessOperationWillStart(const wchar_t* name) override { note("start", name); }
    void modelessOperationEnded(const wchar_t* name) override { note("end", name); }

    void note(const std::string& notice, const wchar_t* name)
    {
        EXPECT_STREQ(name, L"Global");
        notices.push_back(notice + ": " + stateOf(document()));
    }
};

TEST_F(ModelessOperationTest, SendsItsNoticesInsideTheLockAndCommitsBeforeTheLast)
{
    EXPECT_EQ(operate(), (Notices{"start: lock transaction", "end: lock"}));
    EXPECT_EQ(operate(/*keepUndo=*/false), (Notices{"start: bracket lock transaction", "end: bracket lock"}));
}

TEST_F(ModelessOperationTest, LeavesAnOpenTransactionToItsOwner)
{
    KvDbTransactionManager& transactions = *document().transactionManager();
    const KvTransaction* outer = transactions.startTransaction();
    {
        const ModelessOperation operation(document(), L"Global", L"Local", true);
        EXPECT_EQ(transactions.topTransaction(), outer);
    }
    EXPECT_EQ(transactions.topTransaction(), outer);
    transactions.endTransaction();
}

TEST_F(ModelessOperationTest, StartsNoTransactionInTheMechanicalEdition)
{
    korvel::installModule({L"kvme.krx", {L"KvMeServices"}}, /*loaded=*/true);

    EXPECT_EQ(operate(), (Notices{"start: lock", "end: lock"}));
}

TEST_F(ModelessOperationTest, GoesOnWhenTheLockIsRefused)
{
    korvel::failNth(korvel::Call::kLock, 1);

    EXPECT_EQ(operate(), (Notices{"start: transaction", "end: idle"}));
}

TEST_F(ModelessOperationTest, LeavesNothingBehindWhenTheLockThrows)
{
    korvel::throwAtNth(korvel::Call::kLock, 1);
    EXPECT_THROW(operate(/*keepUndo=*/false), korvel::InjectedException);
    EXPECT_EQ(notices, Notices{});
}

} // namespace
