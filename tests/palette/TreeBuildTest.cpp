/*
 * Checks how the tree of references is built from the open drawing, and what survives when it is
 * built again. Drawings are written to the project folder, opened, and then compared by the path
 * names that rows() returns. Later refreshes are tested for selection, current row and scroll
 * position, for a rebuild that throws and for the number of calls to the host. The remaining tests
 * use graphs that a plain walk handles badly: cycles, a chain of 2000 drawings, and layers of
 * diamonds whose paths double at each level.
 */
#include "TreeFixture.h"

#include "palette/tree/XrefTreeBuilder.h"

#include <korvel/Xrefs.h>

#include <QAbstractItemModelTester>
#include <QScrollBar>

namespace {

class TreeBuild : public TreeFixture {
protected:
    // Returns the text of a drawing that attaches each name and inserts it once. For A and B, the
    // xrefs list holds entries for ./A.dwg and ./B.dwg, and the model list holds an insert of
    // each.
    static std::string attachingAll(const Texts& names)
    {
        std::string xrefs, model;
        for (const std::string& name : names) {
            // Decided before either list grows, so one comma serves both: empty for the first
            // name, a comma from the second on.
            const std::string comma = xrefs.empty() ? "" : ",";
            xrefs += comma + R"({"name": ")" + name + R"(", "path": "./)" + name + ".dwg\"}";
            model += comma + R"({"insert": ")" + name + "\"}";
        }
        return "\"xrefs\": [" + xrefs + "], \"model\": [" + model + ']';
    }

    // "R0" and so on, each of which attaches one drawing of its own.
    void openPairs(int count)
    {
        Texts names;
        for (int i = 0; i < count; ++i) {
            names.push_back("R" + std::to_string(i));
            project.writeDrawing(names.back() + "in.dwg");
            project.writeDrawing(names.back() + ".dwg", attaching({names.back() + "in"}));
        }
        // The count is part of the file name, so openPairs(60) and openPairs(61) open two
        // different drawings.
        const std::string file = "Pairs" + std::to_string(count) + ".dwg";
        project.writeDrawing(file, attachingAll(names));
        openFile(file);
    }
};

TEST_F(TreeBuild, GroupsComeInTheirOrderAndNestedFilesStayWithTheirDrawing)
{
    // Watches the model for the rest of the test and aborts at the first broken rule, so it has to
    // exist before the tree is filled.
    const QAbstractItemModelTester modelRules(view().model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    openOneOfEach();

    EXPECT_EQ(rows(), (Texts{"External References", xref("Site"), xref("Site/Trees"), xref("Site/Site|Aerial"),
                             "Images", "Images/Aerial", "Data Links", "Data Links/Costs", "Other Files",
                             "Other Files/Fire", "Other Files/Road", "Underlays", "Underlays/Survey"}));
    EXPECT_EQ(row("").title(), "Main");
    // The list leaves out the five group rows but includes the drawing itself, which comes first,
    // and the nested rows.
    QStringList withRecords;
    for (const KvOCXrefTreeNodeItem* item : tree().xrefValidTreeNodes())
        withRecords << item->title();
    EXPECT_EQ(withRecords.join(' ').toStdString(), "Main Site Trees Site|Aerial Aerial Costs Fire Road Survey");

    tree().refreshWithNullDb();
    EXPECT_EQ(rows(), Texts{});
}

TEST_F(TreeBuild, EmptyGroupsAndExtractionLinksGetNoRow)
{
    project.writePdf("Map.pdf");
    project.write("Counts.xlsx");
    // The only data link is one for extraction. Without it the Data Links group would be empty, so
    // the group gets no row either.
    open(R"("underlays": [{"kind": "pdf", "name": "Map", "path": "./Map.pdf"}],
            "dataLinks": [{"name": "Counts", "path": "./Counts.xlsx", "extraction": true}])");
    EXPECT_EQ(rows(), (Texts{"Underlays", "Underlays/Map"}));
}

TEST_F(TreeBuild, ADrawingAttachedTwiceShowsItsReferencesBothTimes)
{
    project.writeDrawing("Stair.dwg");
    project.writeDrawing("Core.dwg", attaching({"Stair"}));
    project.writeDrawing("Plan.dwg", attaching({"Core"}));
    open(attaching({"Core", "Plan"}));

    EXPECT_EQ(rows(), (Texts{"External References", xref("Core"), xref("Core/Stair"), xref("Plan"), xref("Plan/Core"),
                             xref("Plan/Core/Stair")}));
    // Nested is said of the reference and not of the place of the row: Core is attached directly,
    // yet counts as nested because Plan attaches it too.
    EXPECT_TRUE(row(xref("Core")).isNested());
    EXPECT_FALSE(row(xref("Plan")).isNested());
    EXPECT_FALSE(tree().isNested(nullptr));
}

// The host cuts cycles; a graph from the mechanical add-in need not. Here the last drawing attaches every one.
Korv::ErrorStatus buildCyclicGraph(const KvDbDatabase* database, KvDbXrefGraph& graph, bool)
{
    const Korv::ErrorStatus status = kvdbGetHostDwgXrefGraph(database, graph, true, true);
    // Node 0 is the open drawing itself and gets no edge. The loop includes the last node, so that
    // one also leads to itself: with Plan and Core, Core gets edges to Plan and to Core.
    for (int index = 1; index < graph.numNodes(); ++index)
        graph.addEdge(graph.xrefNode(graph.numNodes() - 1), graph.xrefNode(index));
    return status;
}

TEST_F(TreeBuild, AReferenceThatLeadsBackToAnAncestorGetsItsRowAndIsNotWalkedAgain)
{
    project.writeDrawing("Core.dwg");
    project.writeDrawing("Plan.dwg", attaching({"Core"}));
    open(attaching({"Plan"}));
    korvel::installModule({.fileName = L"KvmAddin.krx",
                           .services = {L"KvmAddinService"},
                           .symbols = {{L"kvdbMechGetHostDwgXrefGraph", reinterpret_cast<void*>(buildCyclicGraph)}}},
                          true);

    // Opening the drawing built the tree before the add-in was installed, so it has to be built
    // again to use the cyclic graph.
    tree().refreshWithCurrentDb();
    // The five are the drawing, Plan, Core and the two rows under Core that lead back. Asserting
    // the count first ends the test before rows() walks a tree of the wrong shape.
    ASSERT_EQ(tree().xrefValidTreeNodes().size(), 5U);
    EXPECT_EQ(rows(), (Texts{"External References", xref("Plan"), xref("Plan/Core"), xref("Plan/Core/Plan"),
                             xref("Plan/Core/Core")}));
}

TEST_F(TreeBuild, UpdatingOneRowAlsoUpdatesTheCountAboveIt)
{
    openOneOfEach();
    project.remove("Costs.xlsx");
    project.remove("Site.dwg");
    // The address is kept to show that updating Costs does not rebuild the tree: the row of Site
    // must still be the same object.
    const KvOCXrefTreeNodeItem* site = &row(xref("Site"));

    tree().updateNode(&row("Data Links/Costs"));
    EXPECT_EQ(tooltip("Data Links/Costs"), "Missing Reference");
    EXPECT_EQ(row("Data Links").brokenChildCount(), 1);
    EXPECT_EQ(&row(xref("Site")), site);

    project.write("Costs.xlsx");
    tree().updateNode(&row("Data Links/Costs"));
    EXPECT_EQ(row("Data Links").brokenChildCount(), 0);

    // Null, a group and the root are all accepted here, and the group must keep its title.
    tree().updateNode(nullptr);
    tree().updateNode(&row("Images"));
    tree().updateNode(&row(""));
    tree().updateFileData();
    EXPECT_EQ(icon(""), "active_file");
    EXPECT_EQ(row("Images").title(), "Images");
}

TEST_F(TreeBuild, ARefreshKeepsSelectionAndCurrentRowByReferenceAndScrollByPosition)
{
    openPairs(60);
    // The order counts: the last name becomes the current row, and selectedRows returns the rows
    // in the order they were selected, not as they stand in the tree.
    select({xref("R59/R59in"), xref("R1"), xref("R59")});
    view().verticalScrollBar()->setValue(20);
    view().collapse(indexOf(xref("R2")));

    tree().refreshWithCurrentDb();
    EXPECT_EQ(selectedRows(), (Texts{xref("R59/R59in"), xref("R1"), xref("R59")}));
    EXPECT_EQ(view().currentIndex(), indexOf(xref("R59")));
    EXPECT_EQ(view().verticalScrollBar()->value(), 20);
    // A refresh expands the rows again, so the collapse of R2 is not carried over.
    EXPECT_TRUE(view().isExpanded(indexOf(xref("R2"))));

    // R0 stands above all the selected rows, so its removal moves them up. Selecting by position
    // would now hit their neighbours.
    run(L"-XREF _detach R0");
    EXPECT_EQ(selectedRows(), (Texts{xref("R59/R59in"), xref("R1"), xref("R59")}));
    EXPECT_EQ(view().currentIndex(), indexOf(xref("R59")));

    // This takes away two of the three selected rows, the current one among them.
    run(L"-XREF _detach R59");
    EXPECT_EQ(selectedRows(), Texts{xref("R1")});
    // The keyboard goes on from a row that is still chosen.
    EXPECT_EQ(view().currentIndex(), indexOf(xref("R1")));

    // Another drawing starts at the top with nothing selected, although it has rows with the same
    // names.
    openPairs(61);
    EXPECT_EQ(view().verticalScrollBar()->value(), 0);
    EXPECT_EQ(selectedRows(), Texts{});
}

TEST_F(TreeBuild, ARefreshTellsANestedRowFromItsReferenceShownElsewhere)
{
    project.writeDrawing("Core.dwg");
    project.writeDrawing("Plan.dwg",
                         R"("xrefs": [{"name": "Core", "path": "./Core.dwg"}], "model": [{"insert": "Core"}])");
    open(attaching({"Plan", "Core"}));
    // Both rows stand for the same block, so its id alone cannot say which of them was selected.
    // The assertion makes sure the test really has that case.
    ASSERT_EQ(row(xref("Plan/Core")).kvdbObjId(), row(xref("Core")).kvdbObjId());

    for (const Texts& chosen : {Texts{xref("Core")}, Texts{xref("Plan/Core")}, Texts{"", "External References"}}) {
        select(chosen);
        tree().refreshWithCurrentDb();
        EXPECT_EQ(selectedRows(), chosen);
    }
}

TEST_F(TreeBuild, ARebuildThatThrowsLeavesNoStaleRowsAndTheNextOneRecovers)
{
    openOneOfEach();
    const Texts whole = rows();
    select({xref("Site")});

    // With a value of text type in this variable the rebuild throws. What must remain is an empty
    // tree, not the rows from before.
    korvel::overrideVariable(L"DWGTITLED", {Korv::kTypeText});
    tree().refreshWithCurrentDb();
    EXPECT_TRUE(tree().xrefTreeNodeRoots().empty());
    EXPECT_EQ(view().model()->rowCount(), 0);
    EXPECT_FALSE(tree().isDetachButtonEnabled());
    // Painting happens inside grab, so a row that the view still held on to would be used here.
    view().grab();

    korvel::restoreVariables();
    tree().refreshWithCurrentDb();
    EXPECT_EQ(rows(), whole);
}

TEST_F(TreeBuild, ARefreshTakesOneGraphAndPaintingAsksTheHostNothing)
{
    // The counters run on from test to test, so the cost of a piece of work is the difference
    // between a copy taken before it and the counts after it.
    const auto costOf = [](const auto& work) {
        const korvel::CallCounts before = korvel::callCounts();
        work();
        const korvel::CallCounts& after = korvel::callCounts();
        return korvel::CallCounts{.opens = after.opens - before.opens,
                                  .graphs = after.graphs - before.graphs,
                                  .fileChecks = after.fileChecks - before.fileChecks};
    };
    const auto refresh = [this] { tree().refreshWithCurrentDb(); };

    openPairs(10);
    const korvel::CallCounts small = costOf(refresh);
    openPairs(100);
    const korvel::CallCounts large = costOf(refresh);
    EXPECT_EQ(large.graphs, 1);
    // Ten times as many pairs may cost at most ten times as many calls. Work that grows with the
    // square of the rows would come to about a hundred times and fail.
    EXPECT_LE(large.opens, 10 * small.opens);
    EXPECT_LE(large.fileChecks, 10 * small.fileChecks);

    openOneOfEach();
    const korvel::CallCounts painting = costOf([this] { view().grab(); });
    EXPECT_EQ(painting.opens + painting.fileChecks, 0);
}

TEST_F(TreeBuild, AVeryDeepChainIsShownWhole)
{
    constexpr int kDepth = 2000;
    // Drawing 1 attaches 2, 2 attaches 3, and so on; the last one attaches nothing and ends the
    // chain.
    for (int i = 1; i <= kDepth; ++i)
        project.writeDrawing(std::to_string(i) + ".dwg", i < kDepth ? attaching({std::to_string(i + 1)}) : "");
    open(attaching({"1"}));

    // The root has depth 0 and the group depth 1, so drawing 1 is at depth 2 and drawing 2000 at
    // 2001.
    ASSERT_EQ(tree().xrefValidTreeNodes().back()->depth(), kDepth + 1);
    view().setFocus();
    view().scrollToBottom();
    view().horizontalScrollBar()->setValue(view().horizontalScrollBar()->maximum());
    view().grab();
    // With both scroll bars at their ends, a point just inside the lower right corner should hit
    // the deepest row.
    const QModelIndex last = view().indexAt(view().viewport()->rect().bottomRight() - QPoint(5, 25));
    EXPECT_TRUE(view().viewport()->rect().contains(view().visualRect(last).topLeft())) << "its title can be reached";

    view().selectAlone(last);
    tree().refreshWithCurrentDb();
    EXPECT_GE(tree().theOnlySelected()->depth(), kDepth);
    EXPECT_EQ(litCount(), 1U);
}

TEST_F(TreeBuild, LayersOfDiamondsStopRepeatingButShowEveryDrawing)
{
    constexpr int kLayers = 30;
    // Each drawing of one layer attaches both drawings of the next, and past the last layer the
    // text is empty. Written out in full, layer n would need 2 to the power n + 1 rows, over a
    // thousand million for layer 29.
    const auto layer = [](int n) {
        return n < kLayers ? attaching({"A" + std::to_string(n), "B" + std::to_string(n)}) : "";
    };
    for (int n = 0; n < kLayers; ++n)
        for (const std::string side : {"A", "B"})
            project.writeDrawing(side + std::to_string(n) + ".dwg", layer(n + 1));
    open(layer(0));

    std::set<QString> titles;
    for (const KvOCXrefTreeNodeItem* item : tree().xrefValidTreeNodes())
        titles.insert(item->title());
    // Two drawings in each of 30 layers and the open drawing itself make 61 titles, so none may be
    // lost when repeated rows are left out.
    EXPECT_EQ(titles.size(), 2U * kLayers + 1);
    EXPECT_LT(tree().xrefValidTreeNodes().size(), XrefTreeBuilder::kRepeatedRowBudget + 4 * kLayers + 10);
    // B0 comes after A0, whose branch already repeats many drawings, and must still show both A1
    // and B1.
    EXPECT_EQ(row(xref("B0")).childCount(), 2);
}

} // namespace
