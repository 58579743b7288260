/*
 * Drives the palette of a running program through the sample drawing and compares its tree with
 * fixed expectations: rows, icons, tooltips and menus, then how selection and highlight react to a
 * refresh, a theme change, keys and a double click. Tree is only another name for Scenario, which
 * gives the suite its name without a class of its own. Each test gets a fresh fixture and opens
 * its own copy of the sample, so none depends on what another one did. Adding, renaming or
 * reordering rows in the sample means updating the lists here.
 */
#include "Scenario.h"

namespace {

using Tree = Scenario;

TEST_F(Tree, ShowsTheSamplesRowsIconsAndTooltips)
{
    // In the order in which the tree shows the rows, parents before children, because the
    // comparison below is of whole lists: a missing, extra or moved row fails as well as a wrong
    // icon.
    const struct {
        std::string row, icon, tooltip;
    } expected[] = {
        {"External References", "attach", ""},
        {"External References/Site", "dwg_attached", "Attached"},
        {"External References/Floor Plan", "dwg_attached", "Attached"},
        {"External References/Floor Plan/Core", "dwg_attached", "Attached"},
        {"External References/Floor Plan/Core/Stair", "dwg_attached", "Attached"},
        {"External References/Furniture", "overlay", "Overlay"},
        {"External References/Demolition", "dwg_unloaded", "Unloaded"},
        {"External References/Title Block", "dwg_attached", "Attached"},
        {"External References/Title Block/Title Block|Logo", "img_attached", "Attached"},
        {"External References/Structure", "dwg_not_found", "Missing Reference"},
        {"External References/Drainage", "dwg_not_found", "Missing Reference"},
        {"Images", "image", ""},
        {"Images/Aerial", "img_attached", "Attached"},
        {"Images/Borehole Log", "img_not_found", "Missing Reference"},
        {"Data Links", "attach", ""},
        {"Data Links/Room Schedule", "datalink", "Attached"},
        {"Other Files", "library", ""},
        {"Other Files/Fire Strategy", "dwf_underlay", "Attached"},
        {"Other Files/Road Alignment", "dgn_underlay", "Attached"},
        {"Underlays", "attach", ""},
        {"Underlays/Elevations", "pdf_underlay", "Attached"},
        {"Underlays/Flood Map", "pdf_not_found", "Missing Reference"},
    };
    Lines expectedIcons;
    Lines expectedTooltips;
    // Builds the same form that icons() and tooltips() answer, such as "Images/Aerial:
    // img_attached". A group row has no tooltip, so its text ends after the colon and the space:
    // "Images: ".
    for (const auto& e : expected) {
        expectedIcons.push_back(e.row + ": " + e.icon);
        expectedTooltips.push_back(e.row + ": " + e.tooltip);
    }
    startSample();

    EXPECT_EQ(icons(), expectedIcons);
    EXPECT_EQ(tooltips(), expectedTooltips);
    // The root is checked apart, since icons() and tooltips() cover only the rows below it.
    EXPECT_EQ(row("").title, "Riverside");
    EXPECT_EQ(row("").icon, "active_file");
}

TEST_F(Tree, OffersTheSamplesRowsTheirMenus)
{
    // The shared pieces are joined with ", " into one text per row, in menu order. A disabled or
    // checked entry changes the text, so rows where a shared piece differs, such as Demolition
    // with "(Bind)", spell that part out.
    const std::string path = "Path, Path/Make Absolute, Path/Make Relative, Path/Remove Path";
    // The submenu itself stays enabled here while its three entries are disabled, as for a
    // reference nested in another drawing.
    const std::string noPath = "Path, (Path/Make Absolute), (Path/Make Relative), (Path/Remove Path)";
    const std::string compare = "Compare, (Compare/Recent Changes), Compare/Selected File";
    const std::string viewing = "Show in Model, Edit in Place, Open, Show in Folder, " + compare;
    const std::string drawingEnd = "Reload, Bind, Insert, Detach, " + path + ", Select New Path, Show Details";
    const std::string fileEnd = "Unload, Reload, Detach, " + path + ", Select New Path, Allow Access, Show Details";
    const std::pair<std::string, std::string> cases[] = {
        {"", "Open, Show in Folder, Attach Reference, Reload All, Plot, Close, Show Details"},
        {"External References", ""},
        {"External References/Site", viewing + ", *Attach, Overlay, Unload, " + drawingEnd},
        {"External References/Furniture", viewing + ", Attach, *Overlay, Unload, " + drawingEnd},
        {"External References/Demolition", "(Show in Model), (Edit in Place), (Open), (Show in Folder), " + compare +
                                               ", Attach, Overlay, *Unload, Reload, (Bind), (Insert), Detach, " + path +
                                               ", Select New Path, Show Details"},
        {"External References/Floor Plan/Core",
         "(Show in Model), Edit in Place, Open, Show in Folder, " + compare +
             ", *Attach, (Overlay), Unload, Reload, (Bind), (Insert), (Detach), " + noPath +
             ", (Select New Path), Show Details"},
        {"External References/Structure", "Detach, " + path + ", Select New Path, Reload, Allow Access, Show Details"},
        {"External References/Title Block/Title Block|Logo",
         "Show in Model, Open, Show in Folder, Attach, Unload, Reload, (Detach), " + noPath +
             ", (Select New Path), Allow Access, Show Details"},
        {"Other Files/Fire Strategy", "Open, Show in Folder, Allow Access, Show Details"},
        {"Underlays/Elevations", "Show in Model, Open, Show in Folder, *Attach, " + fileEnd},
        {"Images/Aerial", "Show in Model, Open, Show in Folder, Attach, " + fileEnd},
        {"Images/Borehole Log", "Show in Model, (Open), (Show in Folder), Attach, " + fileEnd},
        {"Data Links/Room Schedule",
         "Insert Table, Open, Show in Folder, Update, Edit, Detach, " + path + ", Show Details"},
    };
    startSample();

    // An empty expectation, as for "External References", means that the row offers no entries:
    // the inner loop then adds nothing.
    for (const auto& [name, expected] : cases) {
        std::string entries;
        for (const std::string& entry : menu(name))
            entries += (entries.empty() ? "" : ", ") + entry;
        EXPECT_EQ(entries, expected) << name;
        // Asking for a menu must also select its row, and that row alone. For the root this is a
        // list holding one empty name, not an empty list.
        EXPECT_EQ(selectedRows(), Lines{name});
    }
}

TEST_F(Tree, KeepsItsSelectionAndHighlightThroughARefreshAndAThemeChange)
{
    startSample();
    // Taken before the refresh, so the comparison shows that neither the refresh nor the dark
    // theme changes the rows or their icon names.
    const Lines before = icons();
    select("External References/Site");

    toolbar("refreshSegment");
    step({"theme", "dark"});
    EXPECT_EQ(icons(), before);
    EXPECT_EQ(selectedRows(), Lines{"External References/Site"});
    EXPECT_EQ(highlighted(), Lines{"site"});
    EXPECT_EQ(details()["referenceName"], "Site");
}

TEST_F(Tree, WorksFromTheKeyboardAndOpensADrawingOnADoubleClick)
{
    startSample();
    select("External References/Site");
    key("Down");
    EXPECT_EQ(highlighted(), Lines{"floor-plan"});
    // Left collapses Floor Plan, so the next Down passes over Core and Stair and reaches
    // Furniture. Without it, Down would stop at Floor Plan/Core.
    key("Left");
    key("Down");
    EXPECT_EQ(selectedRows(), Lines{"External References/Furniture"});

    doubleClick("External References/Floor Plan");
    // The double click makes Floor Plan the current drawing, so the root now bears its title, and
    // Core, formerly two levels down, is a direct reference.
    EXPECT_EQ(row("").title, "Floor Plan");
    // The extra parentheses keep the preprocessor from taking the commas in the braces as
    // separators of macro arguments.
    EXPECT_EQ(rows(), (Lines{"External References", "External References/Core", "External References/Core/Stair"}));
    key("Ctrl+A");
    // The three rows listed above and the root, which Ctrl+A selects too.
    EXPECT_EQ(selectedRows().size(), 4U);
}

TEST_F(Tree, DeleteOnARowLeavesTheDrawingsSelectionAlone)
{
    startSample();
    // The image stays picked in the drawing while the key goes to the tree, so a Delete that
    // reached the drawing would have something to act on. An empty command list shows that it
    // started nothing there, nor a detach of Site.
    pick({"aerial"});
    select("External References/Site");
    EXPECT_EQ(key("Delete").commands, Lines{});
}

} // namespace
