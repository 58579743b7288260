// The palette as a whole: what it follows, and where it is shown.
#include "Scenario.h"

namespace {

const char* const kSite = "External References/Site";

class Palette : public Scenario {
protected:
    void startWithSite()
    {
        project.writeDrawing("Site.dwg");
        start(attaching({"Site"}));
    }

    void editSiteInPlace()
    {
        // The insert is picked first, so that REFEDIT has an object to work on.
        pick({"Site"});
        command("REFEDIT");
    }

    // The group row counts as a row too, so one reference gives two entries.
    const Lines siteRows{"External References", kSite};
};

} // namespace

TEST_F(Palette, FollowsTheActiveDrawingUntilNoneIsLeft)
{
    project.writeDrawing("Annex.dwg");
    project.writeDrawing("Other.dwg", attaching({"Annex"}));
    startWithSite();
    select(kSite);

    open("Other.dwg");
    // The empty name stands for the top row, which carries the title of the drawing and is left
    // out of rows().
    EXPECT_EQ(row("").title, "Other");
    EXPECT_EQ(rows(), (Lines{"External References", "External References/Annex"}));
    EXPECT_EQ(selectedRows(), Lines{});
    EXPECT_EQ(details(), Fields{});

    select("External References/Annex");
    command("CLOSE");
    // Closing Other.dwg makes Main.dwg active again, and the palette must turn back to it without
    // being asked.
    EXPECT_EQ(rows(), siteRows);

    select(kSite);
    command("CLOSE");
    EXPECT_EQ(rows(), Lines{});
    EXPECT_EQ(details(), Fields{});
    // With no drawing left, these buttons must do nothing rather than send a command that has
    // nowhere to go.
    select("");
    for (const char* segment : {"attachSegment", "refreshSegment", "pathMappingSegment"})
        EXPECT_EQ(toolbar(segment).commands, Lines{}) << segment;

    open("Main.dwg");
    EXPECT_EQ(rows(), siteRows);
}

TEST_F(Palette, FollowsUndoAndRedoOfEveryKind)
{
    startSample();
    const Lines original = icons();
    const struct {
        const char *row, *segment;
    } changes[] = {
        {kSite, "toggleSegment"},
        {kSite, "detachSegment"},
        {"Images/Aerial", "toggleSegment"},
        {"Underlays/Elevations", "toggleSegment"},
        {"Other Files/Fire Strategy", "detachSegment"},
        {"Other Files/Road Alignment", "detachSegment"},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(std::string(change.segment) + " on " + change.row);
        select(change.row);
        // Detaching asks for confirmation and toggling does not. The string_view makes this a
        // comparison of text; two plain char pointers would be compared by address.
        if (std::string_view(change.segment) == "detachSegment")
            answer("yes");
        toolbar(change.segment);
        const Lines changed = icons();
        EXPECT_NE(changed, original);

        command("U");
        EXPECT_EQ(icons(), original);
        command("REDO");
        EXPECT_EQ(icons(), changed);
        // Back to the original state, because the next change is also measured against it.
        command("U");
    }
}

TEST_F(Palette, KeepsItsRowsAndSelectionThroughAThemeChange)
{
    startSample();
    select("Images/Aerial");
    const Lines shown = icons();
    const Fields facts = details();

    // The rows, the selection and the details are all compared with what was shown before, so a
    // palette rebuilt for the new theme must restore the three of them.
    step({"theme", "dark"});
    EXPECT_EQ(icons(), shown);
    EXPECT_EQ(selectedRows(), Lines{"Images/Aerial"});
    EXPECT_EQ(details(), facts);
}

TEST_F(Palette, NoticesAChangedDataLinkSource)
{
    project.write("Costs.xlsx");
    // The link is stored with the present time of its file, so it starts out up to date and the
    // first icon is "datalink".
    start(R"("dataLinks": [{"name": "Costs", "path": "./Costs.xlsx", "date": )" +
          std::to_string(project.modificationTime("Costs.xlsx")) + R"(}], "model": [{"table": ["Costs"]}])");
    const std::string costs = "Data Links/Costs";
    // No refresh is clicked in this test; the palette must notice the file by itself, which takes
    // a moment. The loop asks again up to 100 times with a short wait between, then returns
    // whatever icon is there, so a change that never comes fails in the comparison.
    const auto iconOnceItIsNot = [&](const std::string& old) {
        for (int tries = 0; tries < 100 && row(costs).icon == old; ++tries)
            step({"wait", 50});
        return row(costs).icon;
    };
    select(costs);
    EXPECT_EQ(row(costs).icon, "datalink");

    project.touch("Costs.xlsx");
    EXPECT_EQ(iconOnceItIsNot("datalink"), "broken_datalink");
    EXPECT_EQ(details()["status"], "Needs reloading");

    choose(costs, "Update");
    EXPECT_EQ(row(costs).icon, "datalink");

    project.remove("Costs.xlsx");
    EXPECT_EQ(iconOnceItIsNot("datalink"), "broken_datalink");
    // A changed and a missing source share the icon "broken_datalink", so only the status text
    // tells them apart.
    EXPECT_EQ(details()["status"], "Not found");
}

TEST_F(Palette, DocksFloatsAndHides)
{
    startWithSite();
    // The palette starts docked and the button switches between the two places: floating, docked,
    // floating. Hiding and showing it must bring it back to the place it had.
    for (const char* place : {"floating", "docked", "floating"}) {
        select(kSite);
        click("dockingButton");
        EXPECT_EQ(palette(), place);
        EXPECT_EQ(selectedRows(), Lines{kSite});

        command("EXTERNALREFERENCESCLOSE");
        EXPECT_EQ(palette(), "hidden");
        command("EXTERNALREFERENCES");
        EXPECT_EQ(palette(), place);
        EXPECT_EQ(rows(), siteRows);
    }
}

TEST_F(Palette, KeepsItsDockedWidthThroughASqueezedWindow)
{
    const auto paneWidth = [](const Reply& reply) { return reply.result["pane"].toInt(); };
    const QJsonArray squeeze = {"window", 0, 0};
    const QJsonArray grow = {"window", 1360, 860};

    startWithSite();
    const int given = paneWidth(step({"window"}));
    // If the small window did not narrow the pane, the check after it would prove nothing, so the
    // test stops here.
    ASSERT_LT(paneWidth(step(squeeze)), given);
    EXPECT_EQ(paneWidth(step(grow)), given);
    // The next part needs a window that was not resized yet, hence a new driver.
    quit();

    // What the person chose, before the window was ever resized, outlasts a squeeze however the pane is away while
    // the window grows again: docked, hidden or floating.
    startWithSite();
    // Differs from the given width, so falling back to the default cannot pass for keeping the
    // choice.
    const int chosen = given + 130;
    ASSERT_EQ(paneWidth(step({"pane-width", chosen})), chosen);
    EXPECT_EQ(paneWidth(step({"window", 1500, 900})), chosen);
    const struct {
        const char* away;
        QJsonArray leave, back;
    } ways[] = {
        {"docked", {"wait", 0}, {"wait", 0}},
        {"hidden", {"command", "EXTERNALREFERENCESCLOSE"}, {"command", "EXTERNALREFERENCES"}},
        {"floating", {"click", "dockingButton"}, {"click", "dockingButton"}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.away);
        step(squeeze);
        step(way.leave);
        step(grow);
        step(way.back);
        EXPECT_EQ(palette(), "docked");
        EXPECT_EQ(paneWidth(step({"window"})), chosen);
    }
}

TEST_F(Palette, HidesAndShowsItsDetails)
{
    startWithSite();
    select("");
    toolbar("detailsSegment");
    EXPECT_EQ(details(), Fields{});

    // The row was not selected before, so the menu entry has to bring the pane back and also fill
    // it with this row.
    choose(kSite, "Show Details");
    EXPECT_EQ(details()["referenceName"], "Site");
}

TEST_F(Palette, IsDisabledWhileAReferenceIsEditedInPlace)
{
    startWithSite();
    editSiteInPlace();
    EXPECT_EQ(palette(), "docked, disabled");
    EXPECT_EQ(enabledSegments(), Lines{});
    EXPECT_TRUE(contains(command("EXTERNALREFERENCESCLOSE").printed, "edited in place"));

    // The lock belongs to the drawing being edited, not to the palette: a new drawing has none,
    // and going back to Main.dwg brings it back.
    command("NEW");
    EXPECT_EQ(palette(), "docked");
    open("Main.dwg");
    EXPECT_EQ(palette(), "docked, disabled");

    // Nothing is selected any more, so the segments that need a row must stay off.
    command("REFCLOSE");
    EXPECT_EQ(enabledSegments(), (Lines{"attachSegment", "detailsSegment", "pathMappingSegment", "refreshSegment"}));

    editSiteInPlace();
    // Undoing REFEDIT ends the edit without a REFCLOSE, and REDO resumes it; the palette must
    // follow both.
    command("U");
    EXPECT_EQ(palette(), "docked");
    command("REDO");
    EXPECT_EQ(palette(), "docked, disabled");
}

TEST_F(Palette, FollowsAnEditThatBeganOrEndedWhileItWasHidden)
{
    startWithSite();
    command("EXTERNALREFERENCESCLOSE");
    // The palette is hidden and sees nothing of the start of the edit, so it has to find out when
    // it is shown.
    editSiteInPlace();
    command("EXTERNALREFERENCES");
    EXPECT_EQ(palette(), "docked, disabled");

    // The close command refuses while the edit runs, but the pane can still be put away.
    command("KORVPANE xref hide");
    ASSERT_EQ(palette(), "hidden");
    command("REFCLOSE");
    command("EXTERNALREFERENCES");
    EXPECT_EQ(palette(), "docked");
}

TEST_F(Palette, SurvivesUnloadingAndLoadingAgain)
{
    startWithSite();
    // The palette starts docked, so the first click floats it and the second docks it again. The
    // place must outlast the unloading.
    for (const char* place : {"floating", "docked"}) {
        click("dockingButton");
        select(kSite);
        step({"plugin", "unload"});
        // Saving, creating and closing drawings while the plugin is away must neither fail nor
        // confuse it once it is loaded again.
        command("QSAVE");
        command("NEW");
        command("CLOSE");

        step({"plugin", "load"});
        command("EXTERNALREFERENCES");
        EXPECT_EQ(palette(), place);
        EXPECT_EQ(row(kSite).icon, "dwg_attached") << place;
        select(kSite);
        EXPECT_EQ(details()["type"], "Attachment") << place;
    }
}
