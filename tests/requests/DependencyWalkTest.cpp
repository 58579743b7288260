/*
 * Checks which references the requests for direct and nested children return, and in what order. A
 * test writes small drawings into the project, opens a main drawing that attaches them, and
 * compares the returned names or ids with what it expects. Asking by document, by database and by
 * host record has to give the same list. Where the walk must end on a cycle, find no graph or pass
 * an error on, the test replaces the host's graph or injects an exception.
 */
#include "RequestTest.h"

#include "requests/KorvelNestedChildren.h"

#include <algorithm>

namespace {

using DependencyWalk = RequestTest;

// Takes a copy, so the caller's list keeps the order in which the request returned it.
Names sorted(Names names)
{
    std::ranges::sort(names);
    return names;
}

TEST_F(DependencyWalk, ListsChildrenKindByKind)
{
    // Trees.dwg is never written, yet Trees is expected below Site: a reference is listed whether
    // or not its file exists.
    project.writeDrawing("Site.dwg", R"("xrefs": [{"name": "Trees", "path": "./Trees.dwg"}],
        "images": [{"name": "Aerial", "path": "./Aerial.png"}], "model": [{"insert": "Trees"}])");
    project.writeDrawing("Spare.dwg");
    // Traced is left out of the expected names although the model inserts it, because it is a
    // trace of Spare. Internal is left out too, while Extract, internal but also an extraction, is
    // listed.
    open(R"("xrefs": [{"name": "Spare", "path": "./Spare.dwg"}, {"name": "Site", "path": "./Site.dwg"},
                      {"name": "Traced", "path": "./Spare.dwg", "trace": true}],
            "dataLinks": [{"name": "Costs", "path": "./Costs.xlsx"},
                          {"name": "Internal", "path": "./Costs.xlsx", "internal": true},
                          {"name": "Extract", "path": "./Costs.xlsx", "internal": true, "extraction": true}],
            "underlays": [{"kind": "pdf", "name": "Pdf", "path": "./a.pdf"}, {"kind": "dgn", "name": "Dgn", "path": "./a.dgn"},
                          {"kind": "dwf", "name": "Dwf", "path": "./a.dwf"}],
            "images": [{"name": "Logo", "path": "./Logo.png"}],
            "model": [{"insert": "Site"}, {"insert": "Traced"}])");
    // Site comes before Spare, against the order of declaration, because the model inserts only
    // Site. The underlays come as DWF, DGN, PDF, whatever their order in the drawing.
    const Names all{L"Site", L"Spare", L"Logo", L"Dwf", L"Dgn", L"Pdf", L"Costs", L"Extract"};

    FileData host = FileData::kActiveDwg;
    EXPECT_EQ(namesOf(Request::KorvelChildren(document())), all);
    EXPECT_EQ(namesOf(Request::KorvelChildren(database())), all);
    EXPECT_EQ(namesOf(Request::KorvelChildren(host, database())), all);

    FileData site = recordOfFile("Site.dwg");
    EXPECT_EQ(namesOf(Request::KorvelChildren(site, database())), (Names{L"Trees", L"Site|Aerial"}));
    EXPECT_EQ(site.KvdbObjectId(), blockId(L"Site"));

    run(L"XCOMPARE Site");
    EXPECT_EQ(namesOf(Request::KorvelChildren(document())), all) << "the copy to compare with is not listed";
    run(L"XCOMPARECLOSE");

    unload(L"Site");
    // The unloaded drawing loses its image from the list but keeps the drawing it attaches.
    EXPECT_EQ(namesOf(childrenOf(L"Site")), Names{L"Trees"});

    // What nothing attaches is listed only for the drawing being worked on.
    const KvApDocument& inBackground = document();
    // With another drawing active, Spare drops out and 8 names become 7.
    korvel::newDrawing();
    EXPECT_EQ(Request::KorvelChildren(inBackground).size(), all.size() - 1);
}

TEST_F(DependencyWalk, ListsAnUnattachedReferenceThatIsNamedLikeTheHostDrawing)
{
    // The base name equals that of the host's Main.dwg, so a walk that told drawings apart by name
    // would take the reference for the host and skip it.
    project.writeDrawing("Old/Main.dwg");
    open(R"("xrefs": [{"name": "Main", "path": "./Old/Main.dwg"}])");

    FileData host = FileData::kActiveDwg;
    for (const Records& records : {Request::KorvelChildren(document()), Request::KorvelChildren(host, database()),
                                   Request::KorvelNestedChildren(document())}) {
        ASSERT_EQ(records.size(), 1U);
        EXPECT_EQ(records.front().KvdbObjectId(), blockId(L"Main"));
    }
}

TEST_F(DependencyWalk, FindsNothingWhereThereIsNothingToWalk)
{
    open();
    EXPECT_TRUE(Request::KorvelChildren(document()).empty());
    EXPECT_TRUE(Request::KorvelNestedChildren(document()).empty());

    project.writeDrawing("Busy.dwg", R"("images": [{"name": "Logo", "path": "./Logo.png"}])");
    openFile("Busy.dwg");
    // The first parent is attached nowhere, and the second is an image definition, which has
    // nothing below it.
    for (FileData parent : {recordOfFile("Unknown.dwg"), FileData(definitionId(L"Logo"))})
        EXPECT_TRUE(Request::KorvelChildren(parent, database()).empty());

    const KvDbDatabase withoutDocument;
    FileData host = FileData::kActiveDwg;
    EXPECT_TRUE(Request::KorvelChildren(withoutDocument).empty());
    EXPECT_TRUE(Request::KorvelChildren(host, withoutDocument).empty());

    installAddin(nullptr); // No graph is to be had.
    EXPECT_TRUE(Request::KorvelChildren(document()).empty());
}

// A diamond: the host attaches Left and Right, and both attach Core, which holds an image.
class NestedWalk : public RequestTest {
protected:
    NestedWalk()
    {
        project.writeDrawing("Left.dwg", attaching({"Core"}));
        project.writeDrawing("Right.dwg", attaching({"Core"}));
        project.writeDrawing("Core.dwg", R"("images": [{"name": "Logo", "path": "./Logo.png"}])");
        open(attaching({"Left", "Right"}));
    }

    // Kept in alphabetical order, because it is compared with sorted names.
    const Names everything{L"Core", L"Core|Logo", L"Left", L"Right"};
};

TEST_F(NestedWalk, ListsEachReferenceOnceInTheOrderOfTheIds)
{
    FileData host = FileData::kActiveDwg;
    for (const Records& records :
         {Request::KorvelNestedChildren(document()), Request::KorvelNestedChildren(host, document())}) {
        EXPECT_EQ(sorted(namesOf(records)), everything);
        EXPECT_TRUE(std::ranges::is_sorted(records, {}, &FileData::KvdbObjectId));
        // Left was attached first, so it leads by id although Core leads by name.
        EXPECT_EQ(records.front().FullFileName(), project.path("Left.dwg"));
    }

    FileData right(blockId(L"Right"));
    EXPECT_EQ(sorted(namesOf(Request::KorvelNestedChildren(right, document()))), (Names{L"Core", L"Core|Logo"}));
}

TEST_F(NestedWalk, EndsOnACycle)
{
    installAddin(buildCyclicGraph);
    // Proves that the walk sees the added edge from Core back to Left. Without it the next check
    // could pass on a graph that has no cycle.
    ASSERT_EQ(namesOf(childrenOf(L"Core")), (Names{L"Left", L"Core|Logo"}));
    EXPECT_EQ(sorted(namesOf(Request::KorvelNestedChildren(document()))), everything);
}

TEST_F(NestedWalk, LetsTheHostsExceptionsPass)
{
    korvel::throwAtNth(korvel::Call::kOpen, 1);
    // The caller gets the exception, not a shortened list.
    EXPECT_THROW(Request::KorvelNestedChildren(document()), korvel::InjectedException);
}

} // namespace
