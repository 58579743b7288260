/*
 * Checks what each row of the tree shows and offers: its icon, tooltip, menu and the buttons that
 * go with it. Drawings are put together with files that are missing, blocked, changed or nested,
 * and the rows are then read through the helpers of TreeFixture. The menu texts list the entries
 * that are greyed out, with a star before a checked one, so an empty text means that everything
 * shown can be chosen. Later tests cover the shared menu, the state of the host, and rows that are
 * held after their tree is gone or that stand for groups.
 */
#include "TreeFixture.h"

#include "palette/items/KvOCDwgXrefTreeNodeItem.h"
#include "palette/items/KvOCNamedViewTreeNodeItem.h"
#include "palette/items/KvOCSheetTreeNodeItem.h"
#include "palette/items/MenuEntries.h"

#include <korvel/ui/Stylizer.h>

#include <QMenu>

namespace {

using namespace Pelvo::FileDataStatus;

// Greyed out together in nested rows, so the expected texts below share it.
const std::string kPaths = "Path/Make Absolute, Path/Make Relative, Path/Remove Path";

class Rows : public TreeFixture {
protected:
    // A drawing reference in each state, named after it.
    void openDrawingsInEveryState()
    {
        // Missing is left out of this list on purpose: the drawing refers to it, but no file is
        // written.
        for (const std::string name : {"Attached", "Overlay", "Unloaded", "Hidden", "Unused", "Changed", "Revised"})
            project.writeDrawing("ours/" + name + ".dwg");
        project.writeDrawing("theirs/Blocked.dwg");
        // Has the name of a drawing but is not written as one.
        project.write("ours/Damaged.dwg");
        // Access is granted to one folder alone, so Blocked exists but cannot be read.
        korvel::restrictAccess();
        korvel::grantAccess(project.path("ours"));
        // Unused is attached here but has no insert in the model, and that is what makes it
        // unreferenced.
        open(R"("xrefs": [{"name": "Attached", "path": "./ours/Attached.dwg"},
                {"name": "Overlay", "path": "./ours/Overlay.dwg", "overlay": true},
                {"name": "Unloaded", "path": "./ours/Unloaded.dwg", "unloaded": true},
                {"name": "Hidden", "path": "./ours/Hidden.dwg", "overlay": true, "unloaded": true},
                {"name": "Unused", "path": "./ours/Unused.dwg"}, {"name": "Changed", "path": "./ours/Changed.dwg"},
                {"name": "Revised", "path": "./ours/Revised.dwg", "date": 1},
                {"name": "Missing", "path": "./ours/Missing.dwg"}, {"name": "Blocked", "path": "./theirs/Blocked.dwg"},
                {"name": "Damaged", "path": "./ours/Damaged.dwg"}],
            "model": [{"insert": "Attached"}, {"insert": "Overlay"}, {"insert": "Unloaded"}, {"insert": "Hidden"},
                {"insert": "Changed"}, {"insert": "Revised"}, {"insert": "Missing"}, {"insert": "Blocked"},
                {"insert": "Damaged"}])");
        // The file has to change after the drawing has loaded it, or it would not need reloading.
        // The tree is then refreshed to take notice. Revised gets its state in another way, from
        // the date of 1 that the drawing holds for it.
        project.touch("ours/Changed.dwg");
        tree().refreshWithCurrentDb();
    }
};

TEST_F(Rows, ADrawingsStateChoosesItsIconTooltipAndMenu)
{
    const std::string unloaded =
        "Show in Model, Edit in Place, Open, Show in Folder, Compare/Recent Changes, *Unload, Bind, Insert";
    // The record's status and the icon can differ: Revised is still kLoaded in its record, while
    // its icon and tooltip tell of a change. Unloaded and Hidden differ in the icon alone.
    const struct {
        std::string name, icon, tooltip, menu;
        Value recordStatus;
        bool canEdit;
    } cases[] = {
        {"Attached", "dwg_attached", "Attached", "Compare/Recent Changes, *Attach", kLoaded, true},
        {"Overlay", "overlay", "Overlay", "Compare/Recent Changes, *Overlay", kLoaded, true},
        {"Unloaded", "dwg_unloaded", "Unloaded", unloaded, kUnloaded, false},
        {"Hidden", "unloaded_overlay", "Unloaded", unloaded, kUnloaded, false},
        {"Changed", "dwg_need_reloading", "Externally Modified Reference", "Bind, Insert", kNeedsReloading, false},
        {"Revised", "dwg_comparable", "Xref was changed. Right click to compare changes.", "", kLoaded, false},
        {"Missing", "dwg_not_found", "Missing Reference", "", kNotFound, false},
        {"Blocked", "blocked_attach", "", "", kReadAccessDenied, false},
    };
    openDrawingsInEveryState();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(icon(xref(c.name)), c.icon);
        EXPECT_EQ(tooltip(xref(c.name)), c.tooltip);
        EXPECT_EQ(menuStates(xref(c.name)), c.menu);
        EXPECT_EQ(row(xref(c.name)).fileData()->FileDataStatus(), c.recordStatus);
        // Takes no row, so it depends on the calls above having dealt with this one.
        EXPECT_EQ(tree().isRefeditButtonEnabled(), c.canEdit);
        const bool broken = c.name == "Missing" || c.name == "Blocked";
        EXPECT_EQ(menuOf(xref(c.name))->objectName(), broken ? "brokenXrefMenu" : "xrefMenu");
    }
    // Shares its icon with a missing file, so the tooltip has to tell the two apart.
    EXPECT_EQ(icon(xref("Unused")), "dwg_not_found");
    EXPECT_EQ(tooltip(xref("Unused")), "Unreferenced");
    EXPECT_EQ(menuStates(xref("Unused")), "Show in Model, Edit in Place, Compare/Recent Changes, Bind, Insert, Detach");
    // A file that is there but is no real drawing does not show as missing.
    EXPECT_EQ(icon(xref("Damaged")), "dwg_attached");
    // Of ten references, the count matches the two that get the menu for broken ones. Unused is
    // not among them, despite its icon.
    EXPECT_EQ(row("External References").brokenChildCount(), 2);
}

TEST_F(Rows, OtherKindsShowWhetherTheirFileIsLoadedMissingOrBlocked)
{
    std::string images, underlays, links, model;
    for (const std::string state : {"unloaded", "missing", "blocked"}) {
        // For pdf and missing this gives an entry named "pdf missing" with the path
        // ./missing/file.pdf and unloaded false. It ends in a comma, which list() takes off the
        // last one.
        const auto entry = [&](const std::string& kind, const std::string& extension) {
            return R"({"kind": ")" + kind + R"(", "name": ")" + kind + ' ' + state + R"(", "path": "./)" + state +
                   "/file." + extension + R"(", "unloaded": )" + (state == "unloaded" ? "true" : "false") + "},";
        };
        images += entry("image", "png");
        underlays += entry("dwf", "dwf") + entry("dgn", "dgn") + entry("pdf", "pdf");
        links += entry("link", "xlsx");
        for (const std::string kind : {"image", "dwf", "dgn", "pdf"})
            model += "{\"" + kind + "\": \"" + kind + ' ' + state + "\"},";
        // A data link appears in the model through a table that uses it.
        model += R"({"table": ["link )" + state + "\"]},";
        if (state == "missing")
            continue;
        // Reached for the unloaded and blocked states alone, so the folder named missing gets no
        // files.
        project.writeImage(state + "/file.png");
        project.writePdf(state + "/file.pdf");
        for (const char* extension : {"dwf", "dgn", "xlsx"})
            project.write(state + "/file." + extension);
    }
    // Cuts the last comma, which would spoil the list.
    const auto list = [](const std::string& key, const std::string& entries) {
        return '"' + key + "\": [" + entries.substr(0, entries.size() - 1) + ']';
    };
    korvel::restrictAccess();
    korvel::grantAccess(project.path("unloaded"));
    // Granted although it holds no file, so that its rows are missing rather than blocked. The
    // blocked folder is the reverse: its files are there, but access is not granted.
    korvel::grantAccess(project.path("missing"));
    open(list("images", images) + ',' + list("underlays", underlays) + ',' + list("dataLinks", links) + ',' +
         list("model", model));

    const std::string notThere = "Open, Show in Folder";
    // The menus differ by kind: for the same missing file, an image and a PDF lose Open and Show
    // in Folder, while DWF and DGN rows have nothing greyed out.
    const struct {
        std::string row, icon, menu;
    } cases[] = {
        {"Images/image unloaded", "img_unloaded", ""},
        {"Images/image missing", "img_not_found", notThere},
        {"Images/image blocked", "blocked_image", notThere},
        {"Other Files/dwf unloaded", "dwf_unloaded", ""},
        {"Other Files/dwf missing", "dwf_not_found", ""},
        {"Other Files/dwf blocked", "blocked_dwf", ""},
        {"Other Files/dgn unloaded", "dgn_unloaded", ""},
        {"Other Files/dgn missing", "dgn_not_found", ""},
        {"Other Files/dgn blocked", "blocked_dgn", ""},
        {"Underlays/pdf unloaded", "pdf_unloaded", "Show in Model, Open, Show in Folder, *Unload"},
        {"Underlays/pdf missing", "pdf_not_found", notThere},
        {"Underlays/pdf blocked", "blocked_pdf", notThere},
        {"Data Links/link missing", "broken_datalink", notThere + ", Update, Edit"},
        {"Data Links/link blocked", "broken_datalink", ""}, // The host calls it unresolved.
    };
    for (const auto& c : cases) {
        EXPECT_EQ(icon(c.row), c.icon) << c.row;
        EXPECT_EQ(menuStates(c.row), c.menu) << c.row;
    }
}

TEST_F(Rows, NestedRowsOfferNothingThatWouldChangeTheOtherDrawing)
{
    project.writeDrawing("Trees.dwg");
    project.writeImage("Logo.png");
    project.writePdf("Map.pdf");
    project.write("Costs.xlsx");
    // Site holds one reference of each kind and one that is not found, so all of these become
    // nested rows once Site is attached.
    project.writeDrawing("Site.dwg", R"(
        "xrefs": [{"name": "Trees", "path": "./Trees.dwg"}, {"name": "Gone", "path": "./Gone.dwg"}],
        "images": [{"name": "Logo", "path": "./Logo.png"}], "dataLinks": [{"name": "Costs", "path": "./Costs.xlsx"}],
        "underlays": [{"kind": "pdf", "name": "Map", "path": "./Map.pdf"}],
        "model": [{"insert": "Trees"}, {"insert": "Gone"}, {"image": "Logo"}, {"pdf": "Map"}, {"table": ["Costs"]}])");
    // Trees is attached twice, here and inside Site, which makes its own row as restricted as the
    // nested one.
    open(attaching({"Site", "Trees"}));

    const std::string drawing = "Show in Model, Compare/Recent Changes, *Attach, Overlay, Bind, Insert, Detach, " +
                                kPaths + ", Select New Path";
    const std::string file = "Detach, " + kPaths + ", Select New Path";
    // Images and underlays inside Site carry its name before a bar, as in Site|Logo, while
    // drawings and data links keep their plain names.
    const std::pair<std::string, std::string> cases[] = {
        {"Site/Trees", drawing},
        {"Trees", drawing}, // The drawing's own, but Site needs it too.
        {"Site/Gone", file},
        {"Site/Site|Logo", file},
        {"Site/Site|Map", "*Attach, " + file},
        {"Site/Costs", "Insert Table, Update, Edit, Detach, " + kPaths},
    };
    for (const auto& [name, menu] : cases) {
        EXPECT_EQ(menuStates(xref(name)), menu) << name;
        // Fails if even one of the three buttons is enabled.
        EXPECT_FALSE(tree().isToggleButtonEnabled() || tree().isDetachButtonEnabled() ||
                     tree().isSelectNewPathButtonEnabled())
            << name;
    }
    // Site belongs to the open drawing, so its own menu stays as free as that of any attached
    // drawing. The limits come from being nested, not from having children.
    EXPECT_EQ(menuStates(xref("Site")), "Compare/Recent Changes, *Attach");
}

TEST_F(Rows, OneRowLeavesNothingBehindInTheSharedMenu)
{
    openOneOfEach();
    // Counts the entries that a person would see. Separators and hidden entries are left out.
    const auto shown = [](const QMenu* menu) {
        return std::ranges::count_if(menu->actions(), [](QAction* a) { return a->isVisible() && !a->isSeparator(); });
    };

    // The order is the test. The underlay leaves a checked entry and the next row shows just 4
    // entries, after which the image has to get its 11 back with none greyed out.
    EXPECT_EQ(menuStates("Underlays/Survey"), "*Attach");
    EXPECT_EQ(shown(menuOf("Other Files/Fire")), 4);
    EXPECT_EQ(shown(menuOf("Images/Aerial")), 11);
    EXPECT_EQ(menuStates("Images/Aerial"), "");

    EXPECT_EQ(menuStates(xref("Site")), "Compare/Recent Changes, *Attach");
    // In this mode a nested drawing offers Open alone. The row before it had Attach checked, and
    // that must not show here.
    korvel::overrideVariable(L"DWGCOMPAREMODE", {Korv::kTypeShort, 3});
    const QList<QAction*> entries = menuOf(xref("Site/Trees"))->actions();
    for (int position = 0; position < entries.size(); ++position) {
        // Positions in the menu are compared with the constants of XrefMenu, so the two have to
        // keep the same order.
        EXPECT_EQ(entries[position]->isEnabled(), position == XrefMenu::kOpen) << position;
        EXPECT_FALSE(entries[position]->isChecked()) << position;
    }
}

TEST_F(Rows, MenusFollowTheStateOfTheHost)
{
    openOneOfEach();
    for (const std::string group : {"External References", "Images", "Data Links", "Other Files", "Underlays"})
        EXPECT_EQ(menuStates(group), "no menu");

    // Zero, a text and a value that cannot be read all count as off, and grey out Compare/Selected
    // File as well. Recent Changes is greyed out for Site in any case.
    for (const KvResultValue& off : {KvResultValue{Korv::kTypeShort, 0}, KvResultValue{Korv::kTypeText}, {}}) {
        korvel::overrideVariable(L"XCOMPAREENABLE", off);
        EXPECT_EQ(menuStates(xref("Site")), "Compare/Recent Changes, Compare/Selected File, *Attach");
    }
    // Ends the override, so that the checks below depend on their own settings alone.
    korvel::restoreVariables();

    run(L"SETVAR TILEMODE 0");
    EXPECT_EQ(menuStates("Images/Aerial"), "Show in Model");

    // The command waits for its option and so is still under way. The drawing's own row and the
    // rows of references, images and data links then have no menu, but underlays and other files
    // keep theirs.
    run(L"-XREF");
    for (const std::string name : {"", "External References/Site", "Images/Aerial", "Data Links/Costs"})
        EXPECT_EQ(menuStates(name), "no menu") << name;
    EXPECT_TRUE(menuOf("Underlays/Survey") && menuOf("Other Files/Road"));
    // The next check needs a menu for the drawing's own row, which it does not have while the
    // command waits.
    korvel::cancelCommand();

    korvel::overrideVariable(L"DWGTITLED", {Korv::kTypeShort, 0});
    // The empty name stands for the row of the open drawing, whose children are the groups.
    EXPECT_EQ(menuStates(""), "Open, Show in Folder");
}

TEST_F(Rows, TheReferenceBeingComparedSaysSo)
{
    openDrawingsInEveryState();
    // Taken before the comparison starts, since the reference that it adds to the drawing must not
    // show up as a row.
    const Texts before = rows();
    choose(xref("Revised"), "Compare/Recent Changes");
    // Lets the comparison that the menu asked for take place before the rows are read.
    goIdle();

    EXPECT_EQ(icon(xref("Revised")), "dwg_incompare");
    EXPECT_EQ(row(xref("Revised")).fileData()->FileDataStatus(), kInCompare);
    EXPECT_EQ(icon(xref("Attached")), "dwg_attached");
    EXPECT_EQ(rows(), before) << "the copy to compare with has no row";
}

TEST_F(Rows, ARowThatOutlivesItsTreeKeepsItsRecordAndStaysNested)
{
    openOneOfEach();
    // Keeps a nested row alive beyond the refresh, while the weak pointer below shows that the
    // tree itself lets go of its old rows.
    const auto held = std::static_pointer_cast<KvOCXrefTreeNodeItem>(row(xref("Site/Site|Aerial")).shared());
    const std::weak_ptr<KvOCGeneralTreeNodeItem> dropped = row("Images/Aerial").shared();
    tree().refreshWithCurrentDb();

    EXPECT_TRUE(dropped.expired());
    // The row still knows that it was nested, though the rows above it have been replaced.
    EXPECT_FALSE(held->canDetach());
    // The tree is given a row that it no longer holds, and the row is then given its own record
    // again. Neither may change the title.
    tree().updateNode(held.get());
    held->setFileData(held->fileData());
    EXPECT_EQ(held->title(), "Site|Aerial");

    // A row without a record is allowed: title, icon and record are then all empty.
    held->setFileData(nullptr);
    EXPECT_TRUE(held->title().isEmpty() && held->image().isNull() && !held->fileData());
}

TEST_F(Rows, GroupRowsIgnoreEveryAction)
{
    using Item = KvOCGeneralTreeNodeItem;
    openOneOfEach();
    const auto changes = database().changeCount();
    // Opening the drawing may have printed something, and what is checked below has to come from
    // the actions alone.
    frontend.printed.clear();

    for (int position = 0; position < row("").childCount(); ++position) {
        Item& group = *row("").childAt(position);
        // Each action is called through the base class, on every group in turn, and must do
        // nothing.
        for (const auto action :
             {&Item::onOpen, &Item::onAttach, &Item::onOverlay, &Item::onUnload, &Item::onReload, &Item::onBindAsBind,
              &Item::onDetach, &Item::onToggleState, &Item::onShowInFinder, &Item::onShowInModel, &Item::onEditInPlace})
            (group.*action)();
        // Called apart from the list above because it takes arguments.
        group.setSavedPath("/a.dwg", "/a.dwg");
        EXPECT_FALSE(group.canDetach() || group.canToggleStates() || group.canEditInPlace() || group.isBroken());
    }
    // Three places where an action could show are checked: the database, the lines queued for the
    // host, and what the person would see.
    EXPECT_EQ(database().changeCount(), changes);
    EXPECT_EQ(queuedLines(), Texts{});
    EXPECT_TRUE(frontend.printed.empty() && frontend.openedOnDesktop.empty() && frontend.zoomedTo.empty());
}

TEST_F(Rows, ANamedViewsIconTellsALayoutFromTheModel)
{
    KvOCNamedViewTreeNodeItem namedView;
    // Read before the flag is set: a new row has a general icon, which differs from that of either
    // setting.
    EXPECT_EQ(KvOCStylizer::imageName(namedView.image()), "views");
    namedView.setLayoutViewFlag(false);
    EXPECT_EQ(KvOCStylizer::imageName(namedView.image()), "show_in_model");
    // A layout's view shares its icon with the rows of sheets, so the two are compared and no name
    // is fixed here.
    namedView.setLayoutViewFlag(true);
    EXPECT_EQ(namedView.image().name(), KvOCSheetTreeNodeItem().image().name());
}

} // namespace
