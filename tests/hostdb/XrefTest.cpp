/*
 * Exercises the operations on attached drawings: reading and renaming their block records,
 * counting inserts, walking the reference graph, unloading and reloading, and restoring symbols.
 * The fixture builds a small tree, with Core reached through Site and Plan attached directly, so
 * that nested and direct references can be compared. Several tests make the host fail or withhold
 * a service, or install a module, to see how the same call then answers. Changes to the database
 * are made under a lock, which has to outlive the records opened for writing. Two tests at the end
 * cover utilities that need no drawing.
 */
#include "hostdb/Xref.h"

#include "DrawingDbTest.h"
#include "hostdb/BlockTableRecord.h"
#include "hostdb/DatabaseUtil.h"
#include "hostdb/KvMeSymbolRestore.h"
#include "hostdb/Kved.h"
#include "hostdb/Module.h"
#include "hostdb/Regeneration.h"
#include "hostdb/XrefGraph.h"

#include <clocale>

namespace {

using namespace FvxUtil;
using Attachment::FileData;

// Main attaches Site and Plan; Site attaches Core.
class XrefTest : public DrawingDbTest {
protected:
    void SetUp() override
    {
        // Files are written from the leaves upwards and all before the main drawing opens, since
        // opening it reads them.
        project.writeDrawing("Core.dwg");
        project.writeDrawing("Plan.dwg");
        project.writeDrawing("Site.dwg", attaching({"Core"}));
        open(attaching({"Site", "Plan"}));
    }

    // Identifies the reference by its block id; tests that pass a file instead make the code find
    // the block by path.
    FileData record(const KvString& name) const { return FileData(blockId(name)); }
    KvDb::XrefStatus status(const KvString& name) const { return BlockTableRecord::Status(blockId(name)); }
};

TEST_F(XrefTest, ABlockThatDoesNotOpenGivesEmptyAnswers)
{
    const KvDbObjectId plan = blockId(L"Plan");
    EXPECT_EQ(BlockTableRecord::Name(plan, false), L"Plan");
    EXPECT_EQ(BlockTableRecord::PathName(plan), L"./Plan.dwg");
    EXPECT_EQ(BlockTableRecord::Status(plan), KvDb::kResolved);

    // Armed anew before each call, because the failure hits only the first open that follows.
    korvel::throwAtNth(korvel::Call::kOpen, 1);
    EXPECT_EQ(BlockTableRecord::Name(plan, false), L"");
    korvel::throwAtNth(korvel::Call::kOpen, 1);
    KvDbBlockTable* table = nullptr;
    // The exception thrown by the host comes back as a status instead of reaching the caller.
    EXPECT_EQ(SafeOpenBlockTable(database().blockTableId(), table), Korv::kInvalidInput);

    const LockedForTest lock;
    // The id taken earlier now refers to an erased record, which Name opens only when its flag is
    // true.
    ASSERT_EQ(kvedXrefDetach(L"Plan", true, nullptr), Korv::kOk);
    EXPECT_EQ(BlockTableRecord::Name(plan, false), L"");
    EXPECT_EQ(BlockTableRecord::Name(plan, true), L"Plan");
    EXPECT_EQ(BlockTableRecord::PathName(plan), L"");
    EXPECT_EQ(BlockTableRecord::Status(plan), KvDb::kNotXref);
}

TEST_F(XrefTest, IsRenamedOnlyWhileLoadedAndToAFreeName)
{
    unloadXref(L"Plan");
    const LockedForTest lock;
    const auto site = writing<KvDbBlockTableRecord>(blockId(L"Site"));

    EXPECT_FALSE(BlockTableRecord::SetName(*writing<KvDbBlockTableRecord>(blockId(L"Plan")), L"Free"));
    // Names are compared without case, and Plan keeps its name taken although it is unloaded.
    EXPECT_FALSE(BlockTableRecord::SetName(*site, L"plan"));
    EXPECT_TRUE(BlockTableRecord::SetName(*site, L"Free"));
    EXPECT_EQ(site->name(), L"Free");
}

TEST_F(XrefTest, CountsInsertsByWhereTheyLieAndWhetherTheyLive)
{
    // Core is inserted four times: three times in the model, one of which is erased below, and
    // once inside the block Doomed.
    project.writeDrawing("Counted.dwg", R"(
        "xrefs": [{"name": "Site", "path": "./Site.dwg"}, {"name": "Core", "path": "./Core.dwg"}],
        "blocks": [{"name": "Doomed", "entities": [{"insert": "Core", "tag": "doomed"}]}],
        "model": [{"insert": "Site"}, {"insert": "Core"}, {"insert": "Core"}, {"insert": "Core", "tag": "erased"}])");
    openFile("Counted.dwg");
    const LockedForTest lock;
    writing<KvDbEntity>(entityId(L"erased"))->erase();
    // Not a possible count, so the 1 expected later must have been written by the call.
    long elsewhere = -1;
    const auto count = [&](bool countErased, bool validOnly) {
        return BlockTableRecord::Instances(blockId(L"Core"), database(), elsewhere, countErased, validOnly);
    };

    // Two live inserts in the model and the one in Doomed, which is also the one reported as lying
    // elsewhere. Counting erased ones as well gives 4.
    EXPECT_EQ(count(false, true), 3);
    EXPECT_EQ(elsewhere, 1);
    EXPECT_EQ(count(true, false), 4);
    {
        // An owner that cannot be read may be on its way out; an insert that cannot be read is given the benefit
        // of the doubt.
        const auto busyOwner = writing<KvDbBlockTableRecord>(blockId(L"Doomed"));
        // Holding Doomed open for writing keeps its state from being read, so its insert drops out
        // of the valid ones but not out of the full count.
        EXPECT_EQ(count(false, true), 2);
        EXPECT_EQ(count(false, false), 3);
        const auto busyInsert = writing<KvDbEntity>(entityId(L"doomed"));
        EXPECT_EQ(count(false, true), 3);
    }
    // Only possible once busyOwner has gone out of scope and closed the block. The insert itself
    // is not erased, but its owner now is, which leaves the two in the model.
    writing<KvDbBlockTableRecord>(blockId(L"Doomed"))->erase();
    EXPECT_EQ(count(false, true), 2);
}

TEST_F(XrefTest, FindsAttachedDrawingsInTheGraph)
{
    EXPECT_EQ(FindXrefDatabase(&database(), file("CORE.dwg")), &databaseOf(L"Core"));
    // The main drawing is the root of the graph, not something attached to it.
    EXPECT_EQ(FindXrefDatabase(&database(), file("Main.dwg")), nullptr);
    EXPECT_EQ(FindXrefDatabase(nullptr, file("Core.dwg")), nullptr);

    // Core hangs below Site, whereas Site hangs directly below the main drawing and is not nested.
    EXPECT_TRUE(Xref::IsNested(database(), FileData(file("core.dwg"))));
    EXPECT_FALSE(Xref::IsNested(database(), FileData(file("Site.dwg"))));
    EXPECT_FALSE(Xref::IsNested(database(), FileData(file("Unknown.dwg"))));

    const KvDbDatabase stranger;
    EXPECT_TRUE(IsObjectInXref(&database(), databaseOf(L"Core").blockTableId()));
    EXPECT_FALSE(IsObjectInXref(&database(), stranger.blockTableId()));
    EXPECT_FALSE(IsObjectInXref(&database(), KvDbObjectId()));
}

TEST_F(XrefTest, WalksOfAVeryLongCircleEnd)
{
    // The graph runs from the root to Site, then through 100,000 nameless nodes and back to Site.
    // A recursive walk would risk the stack, and one that does not remember visited nodes would go
    // round forever.
    KvDbXrefGraph graph;
    KvDbXrefGraphNode* root = graph.addNode({});
    KvDbXrefGraphNode* site = graph.addNode({.name = L"Site", .btrId = blockId(L"Site")});
    graph.addEdge(root, site);
    KvDbXrefGraphNode* last = site;
    for (int depth = 0; depth < 100'000; ++depth) {
        KvDbXrefGraphNode* next = graph.addNode({});
        // The exchange yields the old end as parent and makes the new node the end in one step.
        graph.addEdge(std::exchange(last, next), next);
    }
    graph.addEdge(last, site);
    const LockedForTest lock;
    // Has to exist before the regeneration to notice what it changes.
    const Modifications modified;

    EXPECT_EQ(FindXrefDatabase(file("Plan.dwg"), graph), nullptr);
    EXPECT_EQ(BlockTableRecord::RegenCurrentAndAncestorBlockRefs(last), Korv::kOk);
    // Site is an ancestor of the last node, so its insert is touched; Plan is not in this graph.
    EXPECT_TRUE(modified.has(entityId(L"Site")));
    EXPECT_FALSE(modified.has(entityId(L"Plan")));

    korvel::failNth(korvel::Call::kOpen, 1);
    EXPECT_EQ(BlockTableRecord::RegenCurrentAndAncestorBlockRefs(last), Korv::kInjectedFailure);
    EXPECT_EQ(BlockTableRecord::RegenCurrentAndAncestorBlockRefs(nullptr), Korv::kMissingObject);
    EXPECT_EQ(BlockTableRecord::RegenBlockReferences({}), Korv::kNullPointer);
}

TEST_F(XrefTest, GraphsComeFromTheMechanicalAddinOnceItIsLoaded)
{
    KvDbXrefGraph graph;
    EXPECT_EQ(GetXrefGraph(database(), graph, true), Korv::kOk);
    // Main, Site, Core and Plan.
    EXPECT_EQ(graph.numNodes(), 4);

    korvel::installModule({Module::GetName(Module::Id::kMechanicalAddin), {Module::kKvmAddinService}}, true);
    EXPECT_EQ(GetXrefGraph(database(), graph, true), Korv::kNotAvailable);
    EXPECT_EQ(GetHostDwgXrefGraph(database(), graph, true), Korv::kNotAvailable);
}

TEST_F(XrefTest, IsUnloadedAndReloadedByItsPathOrItsId)
{
    const LockedForTest lock;
    // Carries a path and no block id.
    const FileData byPath(file("Plan.dwg"));

    EXPECT_EQ(Xref::Unload(database(), byPath), Korv::kOk);
    EXPECT_TRUE(Xref::IsUnloaded(record(L"Plan")));
    EXPECT_EQ(Xref::Reload(database(), byPath), Korv::kOk);
    EXPECT_FALSE(Xref::IsUnloaded(record(L"Plan")));

    unloadXref(L"Plan");
    unloadXref(L"Site");
    EXPECT_EQ(Xref::ReloadAll({record(L"Site"), record(L"Plan")}), Korv::kOk);
    EXPECT_EQ(status(L"Site"), KvDb::kResolved);
    EXPECT_EQ(status(L"Plan"), KvDb::kResolved);

    EXPECT_NE(Xref::Unload(database(), FileData(file("Unknown.dwg"))), Korv::kOk);
    EXPECT_NE(Xref::Reload(database(), FileData(file("Unknown.dwg"))), Korv::kOk);
}

TEST_F(XrefTest, ABatchGoesOnAfterAFailureAndAnswersTheFirst)
{
    unloadXref(L"Site");
    // Removed after it was attached, so Plan is still loaded until the reload looks for its file.
    project.remove("Plan.dwg");
    const LockedForTest lock;
    // Starts with a leftover entry, which the batch must replace: three records give exactly three
    // statuses.
    Statuses statuses{Korv::kErased};

    // The failing records come before the good one, so Site is resolved only if the batch goes on.
    const Korv::ErrorStatus answer = Xref::ReloadAll({record(L"Plan"), FileData(), record(L"Site")}, statuses);

    EXPECT_NE(answer, Korv::kOk);
    EXPECT_EQ(statuses, (Statuses{answer, Korv::kNullId, Korv::kOk}));
    EXPECT_EQ(status(L"Plan"), KvDb::kNotFound);
    EXPECT_EQ(status(L"Site"), KvDb::kResolved);
}

// The host refuses to restore symbols twice, which tells whether they are restored.
TEST_F(XrefTest, SymbolsAreRestoredForTheLengthOfAScope)
{
    KvDbDatabase& site = databaseOf(L"Site");
    {
        KvMeSymbolRestore scope(&site);
        EXPECT_NE(KvMeSymbolRestore().restore(&site), Korv::kOk);
        // The same object asked again for the same database answers success, while the separate
        // object above is refused.
        EXPECT_EQ(scope.restore(&site), Korv::kOk);
    }
    KvMeSymbolRestore again;
    // Succeeds only because the end of the scope gave the symbols back.
    EXPECT_EQ(again.restore(&site), Korv::kOk);
    EXPECT_EQ(again.forward(), Korv::kOk);
    // Nothing is left to give back, and that is not an error.
    EXPECT_EQ(again.forward(), Korv::kOk);
    EXPECT_EQ(again.restore(&database()), Korv::kOk);
}

TEST_F(XrefTest, DatabasesAreEqualWhenTheirFilesAre)
{
    KvDbDatabase copy;
    // A second database read from the same file, so the equality below cannot rest on object
    // identity.
    ASSERT_EQ(readDwgFile(copy, project.path("Plan.dwg"), KvDbDatabase::kShareAll, false, L""), Korv::kOk);

    EXPECT_EQ(GetDatabasePath(copy), project.path("Plan.dwg"));
    EXPECT_TRUE(EqualDatabases(copy, databaseOf(L"Plan")));
    EXPECT_FALSE(EqualDatabases(copy, database()));
}

TEST_F(XrefTest, OnlyTheMechanicalEditionHasTheModifiedFlagCleared)
{
    // Unloading marks the drawing as modified, which gives CheckDBMOD something to clear.
    unloadXref(L"Plan");
    CheckDBMOD();
    EXPECT_NE(kved::ShortVar(SysVar::kDbMod), 0);

    korvel::installModule({Module::GetName(Module::Id::kMechanical), {Module::kKvMeService}}, true);
    CheckDBMOD();
    EXPECT_EQ(kved::ShortVar(SysVar::kDbMod), 0);
}

using DatabaseUtilTest = HostTest;

TEST_F(DatabaseUtilTest, AsksTheHostsServicesAboutNamesAndImageTypes)
{
    EXPECT_TRUE(ValidateSymbolNames(L"Ground floor"));
    EXPECT_FALSE(ValidateSymbolNames(L"Site|Core"));
    EXPECT_FALSE(ValidateSymbolNames(L""));

    EXPECT_NE(GetImageFilterString().find(L"png"), KvString::npos);
    // Without image services the filter is empty rather than an error.
    korvel::withhold(korvel::Service::kImageServices);
    EXPECT_EQ(GetImageFilterString(), L"");
}

TEST_F(DatabaseUtilTest, ComparesWithoutRegardToCaseInAnyLocale)
{
    // Copied because a later setlocale call may overwrite the text it returned.
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    // In this locale the C library need not fold letters such as É or Ω, so the comparison cannot
    // lean on it.
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(_minivnpcore_compare_wide_strings_no_case(L"Étage-Ω.PNG", L"éTAGE-ω.png"), 0);
    // By character code B (66) would come before a (97); folding case reverses that.
    EXPECT_LT(_minivnpcore_compare_wide_strings_no_case(L"a", L"B"), 0);
    EXPECT_GT(_minivnpcore_compare_wide_strings_no_case(L"AB", L"a"), 0);
    // The locale belongs to the whole process and would otherwise leak into later tests.
    std::setlocale(LC_CTYPE, locale.c_str());
}

} // namespace
