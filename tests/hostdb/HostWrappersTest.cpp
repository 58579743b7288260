// The thin layers over the host's database, documents and editor.
#include "hostdb/BlockTableIterator.h"
#include "hostdb/DocManagerAdapter.h"
#include "hostdb/Guarded.h"
#include "hostdb/Kvdb.h"
#include "hostdb/Kved.h"

#include "support/HostTest.h"

namespace {

using Names = std::vector<std::wstring>;

// A drawing with the three blocks A, B and C, whose table stays open for reading through the whole
// test, even while a record in it is erased.
class BlockTableIteratorTest : public HostTest {
protected:
    void SetUp() override
    {
        open(R"("blocks": [{"name": "A"}, {"name": "B"}, {"name": "C"}])");
        table = {database().blockTableId(), KvDb::kRead};
    }

    // "?" stands for a record that did not open.
    Names blockNames(bool skipDeleted, bool openErased) const
    {
        // Layout records are left out, so the lists name just the blocks of the fixture. A record
        // that did not open is null and has to be tested first; its "?" keeps its place in the
        // order.
        Names names;
        for (const KvDbBlockTableRecord* record : kvdb::ConstBlockTableIterator(*table, skipDeleted, openErased))
            if (!record || !record->isLayout())
                names.push_back(record ? record->name() : L"?");
        return names;
    }

    KvDbObjectPointer<KvDbBlockTable> table;
};

TEST_F(BlockTableIteratorTest, ShowsErasedRecordsOnlyWhenAsked)
{
    const LockedForTest lock;
    for (KvDbBlockTableRecord* record : kvdb::MutableBlockTableIterator(*table, true, false))
        if (record->name() == L"B")
            record->erase();

    // B is erased by now. Skipping erased records drops it; not skipping them without opening them
    // meets its id but gets no record; with both flags turned round it opens like the others.
    EXPECT_EQ(blockNames(/*skipDeleted=*/true, /*openErased=*/false), (Names{L"A", L"C"}));
    EXPECT_EQ(blockNames(/*skipDeleted=*/false, /*openErased=*/false), (Names{L"A", L"?", L"C"}));
    EXPECT_EQ(blockNames(/*skipDeleted=*/false, /*openErased=*/true), (Names{L"A", L"B", L"C"}));
}

TEST_F(BlockTableIteratorTest, ReportsARecordThatDoesNotOpenAndStopsAtTheEnd)
{
    const kvdb::ConstBlockTableIterator range(*table, true, false);
    // Set after the range is built, so the open that fails is the one made by begin().
    korvel::failNth(korvel::Call::kOpen, 1);

    auto record = range.begin();
    EXPECT_EQ(record.errorStatus(), Korv::kInjectedFailure);
    EXPECT_NE(record, range.end());
    // The step opens the next record and replaces the status: one failure neither ends the walk
    // nor sticks to the iterator.
    EXPECT_EQ((++record).errorStatus(), Korv::kOk);
    EXPECT_NE(*record, nullptr);

    // A jump far past the last record stops at the end, where the iterator yields null instead of
    // a record.
    record += 100;
    EXPECT_EQ(record, range.end());
    EXPECT_EQ(*record, nullptr);
    EXPECT_NE(record, kvdb::ConstBlockTableIterator::iterator());
}

using DocManagerAdapterTest = HostTest;

TEST_F(DocManagerAdapterTest, WalksTheOpenDocumentsInOrder)
{
    kvap::DocManagerAdapter documents(*kvapDocManager());
    EXPECT_EQ(documents.begin_(), documents.end_());

    // The elements of a braced list are evaluated from left to right, so this vector holds the
    // drawings in the order of their creation.
    const std::vector<KvApDocument*> opened{korvel::newDrawing(), korvel::newDrawing(), korvel::newDrawing()};
    std::vector<KvApDocument*> walked;
    for (KvApDocument* document : documents)
        walked.push_back(document);

    EXPECT_EQ(walked, opened);
    EXPECT_EQ(*(documents.begin_() += 2), opened[2]);
    // Nine steps over three documents stop at the end, just as for the block table.
    EXPECT_EQ(documents.begin_() += 9, documents.end_());
    EXPECT_NE(documents.end_(), kvap::DocManagerAdapter::mutable_document_iterator());
}

class KvdbTest : public HostTest {
protected:
    void SetUp() override
    {
        // The file has to exist before the drawing that attaches it is opened, or the reference
        // would have nothing to resolve to.
        project.writeDrawing("Site.dwg");
        open(attaching({"Site"}));
    }
};

TEST_F(KvdbTest, KnowsTheFileOfAnAttachedDrawingOnly)
{
    KvDbXrefGraph graph;
    ASSERT_EQ(kvdb::GetHostDwgXrefGraph(database(), graph, true), Korv::kOk);
    // The two nodes are the host drawing and Site, which is node 1.
    ASSERT_EQ(graph.numNodes(), 2);

    EXPECT_EQ(kvdb::OriginalXrefFullPathFor(*graph.xrefNode(1)->database()), project.path("Site.dwg"));
    EXPECT_EQ(kvdb::OriginalXrefFullPathFor(database()), L"");
}

TEST_F(KvdbTest, OpensNoReferenceWithoutAnIdOrTheService)
{
    // A null id is reported as such, and the service is still not registered after the call.
    EXPECT_EQ(kvdb::OpenXrefFile({}, true), Korv::kNullId);
    EXPECT_FALSE(kvrxServiceIsRegistered(L"KorvXopen"));

    korvel::uninstallModule(L"KvXopen.qrx");
    EXPECT_EQ(kvdb::OpenXrefFile(blockId(L"Site"), true), Korv::kServiceMissing);

    // Now the module can be found and lists the service, but it has no symbols to call, which
    // gives the same status as no module at all.
    korvel::installModule({L"KvXopen.qrx", {L"KorvXopen"}, /*symbols=*/{}}, /*loaded=*/false);
    EXPECT_EQ(kvdb::OpenXrefFile(blockId(L"Site"), true), Korv::kServiceMissing);
    EXPECT_EQ(korvel::documents().size(), 1u);
}

using KvedTest = HostTest;

TEST_F(KvedTest, ReadsVariablesOfTheRightTypeOnly)
{
    open();
    // These starting values show, further down, that a failed read leaves its output alone.
    short number = 7;
    std::wstring text = L"untouched";

    EXPECT_NE(kved::GetVar(L"NOSUCHVARIABLE", number), Korv::kResultNormal);
    EXPECT_NE(kved::GetVar(L"NOSUCHVARIABLE", text), Korv::kResultNormal);
    // An unknown name is answered with a status, but a known variable of another type throws.
    EXPECT_THROW(kved::GetVar(SysVar::kDwgPrefix, number), std::range_error);
    EXPECT_THROW(kved::GetVar(SysVar::kBindType, text), std::range_error);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(text, L"untouched");

    EXPECT_EQ(kved::SetVar(SysVar::kBindType, 1), Korv::kResultNormal);
    EXPECT_EQ(kved::ShortVar(SysVar::kBindType), 1);
    EXPECT_EQ(kved::GetVar(SysVar::kDwgPrefix, text), Korv::kResultNormal);
    EXPECT_EQ(text, project.path());
}

TEST_F(KvedTest, NeverAnswersAShortenedPath)
{
    // Three folders of 201 characters, slash included, and the file name make a path of 610
    // characters, while no single name in it is longer than 200.
    const std::string folder = std::string(200, 'a') + '/';
    const std::string tooLong = folder + folder + folder + "Far.dwg";
    project.write("Near.dwg");
    project.write(tooLong);
    open();

    std::wstring found;
    EXPECT_EQ(kved::FindFile(L"Near.dwg", found), Korv::kResultNormal);
    EXPECT_EQ(found, project.path("Near.dwg"));
    EXPECT_NE(kved::FindFile(kvutFromUtf8(tooLong), found), Korv::kResultNormal);
    // The earlier result was still in the string; a failure empties it, so a caller gets neither a
    // stale path nor a cut one.
    EXPECT_EQ(found, L"");
}

TEST_F(KvedTest, QueuesAnExpressionInParenthesesWithoutReadingItsPercentSigns)
{
    frontend.printed.clear();

    // The host refuses to run the expression, but its message repeats what it was given, which
    // shows the added parentheses and the untouched percent signs.
    EXPECT_EQ(kved::QueueExpr(L"princ \"%1 100%s\""), Korv::kResultError);
    EXPECT_EQ(frontend.printed, L"This host runs no scripts: (princ \"%1 100%s\")\n");
}

using GuardedTest = HostTest;

TEST_F(GuardedTest, TurnsAnyExceptionIntoAMessageAndTheFallback)
{
    EXPECT_EQ(Util::Guarded([] { return 1; }, -1), 1);
    EXPECT_EQ(frontend.printed, L"");

    // The exception's text holds a "%s", which has to reach the message as it is.
    EXPECT_EQ(Util::Guarded([]() -> int { throw std::runtime_error("100%s full"); }, -1), -1);
    // An int carries no text, so the message has no part in brackets; a function that returns
    // nothing needs no fallback.
    Util::Guarded([] { throw 42; });
    EXPECT_EQ(frontend.printed, L"External References: the action could not be completed (100%s full).\n"
                                L"External References: the action could not be completed.\n");
}

} // namespace
