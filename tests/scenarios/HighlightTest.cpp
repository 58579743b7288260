/*
 * Checks the tie between palette rows and what is lit in the drawing, in both directions:
 * selecting rows lights the objects behind them, and picking objects selects a row. The fixture
 * writes the files and opens Main.dwg before a test body runs, so a test starts right away with a
 * selection. Lit objects come back as paths of tags: the tree elm inside the insert north of Site
 * reads north/elm.
 */
#include "Scenario.h"

namespace {

class Highlight : public Scenario {
protected:
    Highlight()
    {
        project.writeDrawing("Trees.dwg");
        project.writeDrawing("Site.dwg", R"("xrefs": [{"name": "Trees", "path": "./Trees.dwg"}],
            "model": [{"insert": "Trees", "tag": "oak"}, {"insert": "Trees", "tag": "elm"}])");
        project.writeImage("Aerial.png");
        project.writePdf("Survey.pdf");
        project.write("Costs.xlsx");
        start(R"("xrefs": [{"name": "Site", "path": "./Site.dwg"}],
            "images": [{"name": "Aerial", "path": "./Aerial.png"}],
            "underlays": [{"kind": "pdf", "name": "Survey", "path": "./Survey.pdf"}],
            "dataLinks": [{"name": "Costs", "path": "./Costs.xlsx"}],
            "model": [{"insert": "Site", "tag": "north"}, {"insert": "Site", "tag": "south"},
                      {"image": "Aerial", "tag": "aerial"}, {"pdf": "Survey", "tag": "survey"},
                      {"table": ["Costs"], "tag": "costs"}])");
    }

    Lines lit()
    {
        // Sorted, so that the expectations do not depend on the order in which the driver reports
        // the paths.
        Lines paths = highlighted();
        std::ranges::sort(paths);
        return paths;
    }
};

TEST_F(Highlight, FollowsTheSelectedRows)
{
    const std::pair<Lines, Lines> cases[] = {
        {{"External References/Site"}, {"north", "south"}},
        {{"External References/Site/Trees"}, {"north/elm", "north/oak", "south/elm", "south/oak"}},
        {{"Images/Aerial", "Underlays/Survey", "Data Links/Costs"}, {"aerial", "costs", "survey"}},
        {{"Images"}, {}},
    };
    for (const auto& [selection, paths] : cases) {
        selectRows(selection);
        EXPECT_EQ(lit(), paths) << selection.front();
    }
    selectAll();
    // Two inserts of Site, two trees inside both of them, and the image, the underlay and the
    // table: 2 + 4 + 3 = 9.
    EXPECT_EQ(lit().size(), 9u);
}

TEST_F(Highlight, PickingSelectsTheRowOfTheOneReferenceShown)
{
    // North and south both show Site, so one row answers for them. North with aerial means two
    // references, and then no row is selected.
    const std::pair<Lines, Lines> cases[] = {
        {{"north", "south"}, {"External References/Site"}},
        {{"costs"}, {"Data Links/Costs"}},
        {{"north", "aerial"}, {}},
        {{"survey"}, {"Underlays/Survey"}},
        {{}, {}},
    };
    for (const auto& [tags, selection] : cases) {
        pick(tags);
        EXPECT_EQ(selectedRows(), selection);
        EXPECT_EQ(lit(), Lines{});
    }
}

TEST_F(Highlight, IsSwitchedOffByItsVariable)
{
    command("SETVAR ERHIGHLIGHT 0");
    pick({"aerial"});
    EXPECT_EQ(selectedRows(), Lines{});
    select("External References/Site");
    EXPECT_EQ(lit(), Lines{});
}

TEST_F(Highlight, DoesNotStayBehindInADrawingThatWasLeft)
{
    select("Images/Aerial");
    open("Site.dwg");
    select("External References/Trees");
    // Site is the drawing itself here, so its trees carry no north or south in front.
    EXPECT_EQ(lit(), (Lines{"elm", "oak"}));
    open("Main.dwg");
    EXPECT_EQ(selectedRows(), Lines{});
    EXPECT_EQ(lit(), Lines{});
}

} // namespace
