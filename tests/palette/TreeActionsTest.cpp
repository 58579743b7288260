/*
 * Chooses entries from the rows' menus, or calls the tree's methods directly, and checks where the
 * effect ends up: in the queued command lines, the row icons, the saved text of the drawing, or
 * what the fake frontend was asked. Commands that the host runs later show up in queuedLines,
 * while changes made at once are read back from the rows or the database. The frontend takes its
 * replies from answers, which has to be filled before the action that asks. Several tests check
 * the opposite, that nested rows, unsuitable selections or a closed document leave all of these
 * untouched.
 */
#include "TreeFixture.h"

#include <korvel/Attach.h>
#include <korvel/Xrefs.h>

namespace {

// The quotes are part of the search, so "Site.dwg" is not found inside "./Site.dwg" and a bare
// path can be told from a relative one.
class TreeActions : public TreeFixture {
protected:
    // Whether the drawing, saved now, holds this path.
    bool savesPath(const std::string& path) { return savedText().find('"' + path + '"') != std::string::npos; }
};

TEST_F(TreeActions, EntriesQueueExactlyTheirLines)
{
    const struct {
        std::string row, entry, line;
    } cases[] = {
        {"", "Attach Reference", "^C^C_.ATTACH$"},
        {"", "Plot", "^C^C_.plot$"},
        {"", "Close", "^C^C_.close$"},
        {xref("Site"), "Unload", "^C^C_.-xref _unload Site$"},
        {xref("Site"), "Bind", "^C^C_.-xref _bind Site$"},
        {xref("Site"), "Edit in Place", "_refedit$ (echo)"},
        {xref("Site"), "Compare/Selected File", "^C^C_XCOMPARE Site$_FILE$ (echo)"},
        {"Images/Aerial", "Allow Access", "_SECUREPATHDIALOG$"},
        {"Data Links/Costs", "Update", "^C^C_DATALINKUPDATE _U _D Costs$ (echo)"},
        {"Data Links/Costs", "Edit", "^C^C_DATALINKEDIT Costs$"},
        {"Data Links/Costs", "Insert Table", "^C^C-TABLE L Costs$"},
    };
    openOneOfEach();

    // The queue is compared once, after all the choices, so an additional line or a changed order
    // fails as well as a wrong text.
    Texts expected;
    for (const auto& c : cases) {
        choose(c.row, c.entry);
        expected.push_back(c.line);
    }
    // Path mapping is reached here through its button handler and not through a row's menu, so its
    // line is added by hand.
    tree().pathMappingButtonClicked();
    expected.push_back("_XREFPATHMAP$");
    EXPECT_EQ(queuedLines(), expected);
    // The _refedit line carries no name, unlike the unload and bind lines; what gets edited is
    // given by the picked insert, so that is checked too.
    EXPECT_EQ(korvel::pickedEntities(document()), KvDbObjectIdArray{entityId(L"Site")}) << "for editing in place";
    EXPECT_EQ(selectedRows(), Texts{}) << "after inserting a table";
}

TEST_F(TreeActions, EntriesThatActAtOnceShowAtOnce)
{
    // The steps run on one drawing and build on each other: Attach on the image follows its
    // Unload. Survey is unloaded twice so that it can come back once through Attach and once
    // through Reload.
    const struct {
        std::string row, entry, icon;
    } steps[] = {
        {xref("Site"), "Overlay", "overlay"},           {xref("Site"), "Attach", "dwg_attached"},
        {"Images/Aerial", "Unload", "img_unloaded"},    {"Images/Aerial", "Attach", "img_attached"},
        {"Underlays/Survey", "Unload", "pdf_unloaded"}, {"Underlays/Survey", "Attach", "pdf_underlay"},
        {"Underlays/Survey", "Unload", "pdf_unloaded"}, {"Underlays/Survey", "Reload", "pdf_underlay"},
    };
    openOneOfEach();
    for (const auto& step : steps) {
        choose(step.row, step.entry);
        EXPECT_EQ(icon(step.row), step.icon) << step.entry;
        EXPECT_EQ(selectedRows(), Texts{step.row});
    }

    // The second step left Site attached. The icon could not show a needless reload, so the count
    // of loads is compared instead.
    const long loads = korvel::callCounts().loads;
    choose(xref("Site"), "Attach");
    EXPECT_EQ(korvel::callCounts().loads, loads) << "it is attached already";

    choose("Data Links/Costs", "Open");
    EXPECT_EQ(frontend.openedOnDesktop, std::vector{project.path("Costs.xlsx")});
}

TEST_F(TreeActions, ShowInModelZoomsToWhatShowsTheReference)
{
    openOneOfEach();
    // The tags are the ones openOneOfEach gives to the model's entities. The image inside Site.dwg
    // is also named Aerial but tagged Inner, so zooming to the wrong one would be noticed.
    for (const auto& [name, tag] : {std::pair<std::string, KvString>{xref("Site"), L"Site"},
                                    {"Images/Aerial", L"Aerial"},
                                    {"Underlays/Survey", L"Survey"}}) {
        choose(name, "Show in Model");
        EXPECT_EQ(frontend.zoomedTo, KvDbObjectIdArray{entityId(tag)}) << name;
    }
}

TEST_F(TreeActions, NoActionOfANestedRowReachesTheDrawingsOwnReferenceOfThatName)
{
    using Item = KvOCGeneralTreeNodeItem;
    project.writeImage("Logo.png");
    project.writePdf("Map.pdf");
    project.write("Costs.xlsx");
    // The model array is left open on purpose: Site.dwg closes it straight away, while the open
    // drawing first adds its insert of Site. Both drawings then have their own Logo, Map and
    // Costs, which are the names that could be mixed up.
    const std::string lists = R"("images": [{"name": "Logo", "path": "./Logo.png"}],
        "underlays": [{"kind": "pdf", "name": "Map", "path": "./Map.pdf"}],
        "dataLinks": [{"name": "Costs", "path": "./Costs.xlsx"}], "model": [{"image": "Logo"}, {"pdf": "Map"})";
    project.writeDrawing("Site.dwg", lists + ']');
    open(R"("xrefs": [{"name": "Site", "path": "./Site.dwg"}], )" + lists + R"(, {"insert": "Site"}])");
    const std::string before = savedText();

    for (const std::string name : {"Site/Site|Logo", "Site/Site|Map", "Site/Costs"}) {
        // The item is held for the whole round of actions, not looked up again for each. The
        // methods are called directly because choose reports a failure for an entry the menu does
        // not offer.
        const auto item = row(xref(name)).shared();
        for (const auto action : {&Item::onAttach, &Item::onReload, &Item::onToggleState, &Item::onUnload,
                                  &Item::onEditInPlace, &Item::onDetach})
            std::invoke(action, item);
        EXPECT_EQ(queuedLines(), Texts{}) << name;
        EXPECT_EQ(savedText(), before) << name;
    }
}

TEST_F(TreeActions, ToggleAndDetachLeaveOutTheRowsThatRefuseThem)
{
    openOneOfEach();
    // A nested image, a nested drawing, an underlay of the drawing itself and a group: Survey is
    // the one row here that may be toggled or detached.
    const Texts mixed{xref("Site/Site|Aerial"), xref("Site/Trees"), "Underlays/Survey", "Images"};

    select(mixed);
    tree().toggleButtonClicked();
    goIdle();
    EXPECT_EQ(icon("Underlays/Survey"), "pdf_unloaded");
    // The group above this image is selected, and that must not pass the toggle on to the row
    // beneath it.
    EXPECT_EQ(icon("Images/Aerial"), "img_attached");
    EXPECT_EQ(icon(xref("Site/Site|Aerial")), "img_attached");
    EXPECT_EQ(icon(xref("Site/Trees")), "dwg_attached");
    tree().toggleButtonClicked();
    EXPECT_EQ(icon("Underlays/Survey"), "pdf_underlay");

    // "Underlays" and "Underlays/Survey" are the last two rows. Detaching Survey empties its
    // group, so both go and the rest must stay as it was.
    Texts expected = rows();
    expected.resize(expected.size() - 2);
    select(mixed);
    frontend.answers = {kAnswerYes};
    tree().detachButtonClicked();
    EXPECT_EQ(rows(), expected);
}

TEST_F(TreeActions, DetachAsksOnceAndIsOneUndoStep)
{
    openOneOfEach();
    const Texts before = rows();
    const Texts detachable{xref("Site"), "Images/Aerial", "Other Files/Fire", "Other Files/Road", "Underlays/Survey"};

    // No answer is lined up for this first click, and without a yes the rows have to stay.
    select(detachable);
    tree().detachButtonClicked();
    EXPECT_EQ(rows(), before);

    frontend.answers = {kAnswerYes};
    tree().detachButtonClicked();
    goIdle();
    // Two messages for two clicks: one question covers all five selected references. Data Links
    // stays because Costs was not in the selection.
    EXPECT_EQ(frontend.messages, std::vector<KvString>(2, L"Are you sure want to detach the selected references?"));
    EXPECT_EQ(rows(), (Texts{"Data Links", "Data Links/Costs"}));

    // A single U must bring back all five references, which fails if each detach were a step of
    // its own.
    run(L"U");
    EXPECT_EQ(rows(), before);
}

TEST_F(TreeActions, EachKindTakesTheThreePathTypes)
{
    openOneOfEach();
    for (const auto& [name, file] : {std::pair<std::string, std::string>{xref("Site"), "Site.dwg"},
                                     {"Images/Aerial", "Aerial.png"},
                                     {"Underlays/Survey", "Survey.pdf"},
                                     {"Data Links/Costs", "Costs.xlsx"}}) {
        SCOPED_TRACE(name);
        // The files are attached with relative paths, so Make Relative comes last; tried first, it
        // would pass without having changed anything.
        choose(name, "Path/Make Absolute");
        EXPECT_TRUE(savesPath(project.utf8Path(file)));
        choose(name, "Path/Remove Path");
        EXPECT_TRUE(savesPath(file));
        choose(name, "Path/Make Relative");
        EXPECT_TRUE(savesPath("./" + file));
    }
    EXPECT_TRUE(frontend.messages.empty());
}

TEST_F(TreeActions, InAnUnnamedDrawingARelativePathWaitsAndAMissingFileKeepsItsPath)
{
    project.writeDrawing("Site.dwg");
    project.writeDrawing("Gone.dwg");
    korvel::newDrawing();
    for (const char* name : {"Site", "Gone"}) {
        KorvXrefAttach request;
        request.targetDatabase = &database();
        request.blockName = kvutFromUtf8(name);
        request.path = project.path(name) + L".dwg";
        request.pointOnScreen = false;
        // The lock lasts for one pass of the loop, so it is released before the tree is refreshed.
        const LockedForTest lock;
        applyXrefDialogChanges({&request});
    }
    tree().refreshWithCurrentDb();
    // The file has to exist while it is attached. Removing it and then reloading turns the row
    // into a missing one, which is asserted before its path entries are tried.
    project.remove("Gone.dwg");
    choose(xref("Gone"), "Reload");
    goIdle();
    ASSERT_EQ(icon(xref("Gone")), "dwg_not_found");

    // A drawing that was never saved has no folder to measure a relative path from. Make Relative
    // therefore marks the block to be resolved later, and each of the other two types must take
    // that mark away again.
    choose(xref("Site"), "Path/Make Absolute");
    EXPECT_FALSE(kvedIsMarkedForDelayXRefRelativePathResolve(blockId(L"Site")));
    choose(xref("Site"), "Path/Make Relative");
    EXPECT_TRUE(kvedIsMarkedForDelayXRefRelativePathResolve(blockId(L"Site")));
    choose(xref("Site"), "Path/Remove Path");
    EXPECT_FALSE(kvedIsMarkedForDelayXRefRelativePathResolve(blockId(L"Site")));
    goIdle();

    // Mark, messages and change count are brought to a known state first, so that the checks below
    // see the three entries alone: three different messages, no change to the database and no new
    // mark.
    kvedUnmarkForDelayXRefRelativePathResolve(blockId(L"Gone"));
    frontend.messages.clear();
    const auto changes = database().changeCount();
    for (const char* entry : {"Path/Make Absolute", "Path/Make Relative", "Path/Remove Path"})
        choose(xref("Gone"), entry);
    EXPECT_EQ(std::set(frontend.messages.begin(), frontend.messages.end()).size(), 3U);
    EXPECT_EQ(database().changeCount(), changes);
    EXPECT_FALSE(kvedIsMarkedForDelayXRefRelativePathResolve(blockId(L"Gone")));
}

TEST_F(TreeActions, EditingInPlaceNeedsAnInsertToPick)
{
    project.writeDrawing("Site.dwg");
    // The reference is in the drawing but the model has no insert of it, so there is nothing to
    // pick and no line may be queued.
    open(R"("xrefs": [{"name": "Site", "path": "./Site.dwg"}])");

    row(xref("Site")).onEditInPlace();
    EXPECT_EQ(queuedLines(), Texts{});
    EXPECT_TRUE(korvel::pickedEntities(document()).empty());
}

TEST_F(TreeActions, ReloadingAChangedDrawingOffersToCompare)
{
    // A question needs both a changed file and a nonzero XCOMPAREENABLE. The comparison follows
    // kAnswerCancel, not kAnswerNo. That case stands last because reading the queue does not empty
    // it, and its line would show up in later cases.
    const struct {
        bool changed;
        short compareEnable;
        int answer;
        std::size_t questions;
        Texts lines;
    } cases[] = {
        {false, 1, kAnswerYes, 0, {}},
        {true, 0, kAnswerYes, 0, {}},
        {true, 1, kAnswerNo, 1, {}},
        {true, 1, kAnswerCancel, 1, {"^C^C_XCOMPARE Site$$ (echo)"}},
    };
    openOneOfEach();
    for (const auto& c : cases) {
        if (c.changed)
            project.touch("Site.dwg");
        korvel::overrideVariable(L"XCOMPAREENABLE", {Korv::kTypeShort, c.compareEnable});
        frontend.answers = {c.answer};
        // Emptied for each case, so that the size checked below counts the questions of this
        // reload alone.
        frontend.tasks.clear();

        choose(xref("Site"), "Reload");
        EXPECT_EQ(frontend.tasks.size(), c.questions);
        EXPECT_EQ(queuedLines(), c.lines);
        EXPECT_EQ(icon(xref("Site")), "dwg_attached");
    }
}

TEST_F(TreeActions, ComparingReloadsFirstUnlessTheNameCouldRunCommands)
{
    project.writeDrawing("Site.dwg");
    // In the raw string \n stays two characters, an escape for the drawing's text format to
    // resolve; in the plain literals below it is already a newline. At the command line that
    // newline would end the name and leave _ERASE to be read as a command of its own.
    open(R"("xrefs": [{"name": "Site", "path": "./Site.dwg"}, {"name": "X\n_ERASE", "path": "./Site.dwg"}],
            "model": [{"insert": "Site"}, {"insert": "X\n_ERASE"}])");
    project.touch("Site.dwg");
    const long loads = korvel::callCounts().loads;

    choose(xref("X\n_ERASE"), "Compare/Recent Changes");
    choose(xref("X\n_ERASE"), "Compare/Selected File");
    EXPECT_EQ(queuedLines(), Texts{});
    // The name is refused before the reload, so not even the changed file is loaded again.
    EXPECT_EQ(korvel::callCounts().loads, loads);

    choose(xref("Site"), "Compare/Recent Changes");
    EXPECT_EQ(queuedLines(), Texts{"^C^C_XCOMPARE Site$$ (echo)"});
    EXPECT_GT(korvel::callCounts().loads, loads);

    frontend.answers = {kAnswerYes};
    // Both references point to the one file that was touched, so a change is there to be noticed;
    // the name alone must hold back the question.
    choose(xref("X\n_ERASE"), "Reload");
    EXPECT_EQ(frontend.tasks.size(), 0U) << "no offer to compare what cannot be named";
    EXPECT_EQ(queuedLines(), Texts{"^C^C_XCOMPARE Site$$ (echo)"});
}

TEST_F(TreeActions, NothingHappensWithoutOneSelectedRowOrWithoutADocument)
{
    using Tree = KvOCXRefViewController;
    const auto runAll = [this] {
        for (const auto action : {&Tree::onOpen,
                                  &Tree::onClose,
                                  &Tree::onAttach,
                                  &Tree::onOverlay,
                                  &Tree::onUnload,
                                  &Tree::onReload,
                                  &Tree::onSelectNewPath,
                                  &Tree::onBindAsBind,
                                  &Tree::onBindAsInsert,
                                  &Tree::onPrint,
                                  &Tree::onShowInFinder,
                                  &Tree::onAddSecurePath,
                                  &Tree::onShowInModel,
                                  &Tree::onEditInPlace,
                                  &Tree::onMakeAbsolutePath,
                                  &Tree::onMakeReleativePath,
                                  &Tree::onRemovePath,
                                  &Tree::onCompareRecentChanges,
                                  &Tree::onCompareSelectedFile,
                                  &Tree::refeditButtonClicked,
                                  &Tree::treeDoubleClicked})
            (tree().*action)();
    };

    openOneOfEach();
    // The change count covers the first two rounds, with no row and with two rows selected. After
    // the drawing is closed, the queue and the frontend's records have to show that nothing
    // happened.
    const auto changes = database().changeCount();
    runAll();
    select({xref("Site"), "Images/Aerial"});
    runAll();
    EXPECT_EQ(database().changeCount(), changes);

    korvel::closeDrawing(&document());
    // The root row survives the closing of its drawing but has no file data. Selecting it gives
    // exactly one selected row, so this round tests the missing document and not the missing
    // selection.
    EXPECT_EQ(row("").fileData(), nullptr);
    select({""});
    runAll();
    // These can act without a single selected row, so they are tried only now that there is no
    // document.
    for (const auto action : {&Tree::attachButtonClicked, &Tree::toggleButtonClicked, &Tree::detachButtonClicked,
                              &Tree::pathMappingButtonClicked, &Tree::onReloadAll, &Tree::pickfirstModified})
        (tree().*action)();

    EXPECT_EQ(queuedLines(), Texts{});
    EXPECT_TRUE(frontend.messages.empty() && frontend.fileRequests.empty() && frontend.openedOnDesktop.empty());
}

TEST_F(TreeActions, SelectNewPathIsReportedOnlyToAnalyticsThatAreEnabled)
{
    struct Analytics : KvUsageAnalytics {
        bool isEnabled() const override { return enabled; }
        void waypointReached(const KvString& waypoint, const KvString& state, const KvString& attribute,
                             const KvString& value) override
        {
            heard += waypoint + L' ' + state + L' ' + attribute + L' ' + value;
        }
        bool enabled = false;
        KvString heard;
    } analytics;
    korvel::setUsageAnalytics(&analytics);
    openOneOfEach();

    // Chosen while analytics are disabled, so this must leave nothing in heard; the two file
    // requests counted below show that both choices went ahead regardless.
    choose("Images/Aerial", "Select New Path");
    analytics.enabled = true;
    choose(xref("Site"), "Select New Path");
    // The analytics object is local to this test, so the host has to let go of its pointer before
    // the function returns.
    korvel::setUsageAnalytics(nullptr);

    EXPECT_EQ(analytics.heard, L"WayPoint.XRef State.XRef Attribute.XRefSelectNewPathMenuItemSelected True");
    EXPECT_EQ(frontend.fileRequests.size(), 2U);
}

} // namespace
