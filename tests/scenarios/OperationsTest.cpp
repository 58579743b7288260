/*
 * Runs the palette's menu entries and toolbar buttons on a project with references of several
 * kinds and compares rows, icons, issued commands and the saved drawing. A test first calls
 * startProject or start, which writes the files and opens the drawing, then prepares answers for
 * the dialogs to come, then acts. Icons tell the state of a reference, and the JSON read back
 * after a save tells what was really stored. State carries over from step to step within a test,
 * so the order of the steps matters.
 */
#include "Scenario.h"

namespace {

const std::string kSite = "External References/Site";
const std::string kAerial = "Images/Aerial";
const std::string kSurvey = "Underlays/Survey";
const std::string kFire = "Other Files/Fire";
const std::string kRoad = "Other Files/Road";
const std::string kCosts = "Data Links/Costs";
const std::string kSpare = "Data Links/Spare";

// One reference of each kind, all in the folder "Refs". Site holds a drawing, and an image named like our own.
class Operations : public Scenario {
protected:
    // The layer applies to the Survey underlay alone; passing "Locked" puts it on the locked
    // layer, while the other objects stay as they are. Costs and Spare are two links to the same
    // workbook, but only Costs has a table, which makes Spare the link that is free to be
    // detached.
    void startProject(const std::string& layer = "0")
    {
        project.writeDrawing("Refs/Trees.dwg");
        project.writeDrawing("Refs/Site.dwg", R"("xrefs": [{"name": "Trees", "path": "./Trees.dwg"}],
            "images": [{"name": "Aerial", "path": "./Aerial.png"}], "model": [{"insert": "Trees"}, {"image": "Aerial"}])");
        project.writeImage("Refs/Aerial.png");
        project.writePdf("Refs/Survey.pdf");
        for (const char* file : {"Refs/Fire.dwf", "Refs/Road.dgn", "Refs/Costs.xlsx"})
            project.write(file);
        start(R"("layers": [{"name": "Locked", "locked": true}],
            "xrefs": [{"name": "Site", "path": "./Refs/Site.dwg"}],
            "images": [{"name": "Aerial", "path": "./Refs/Aerial.png"}],
            "underlays": [{"kind": "pdf", "name": "Survey", "path": "./Refs/Survey.pdf"},
                          {"kind": "dwf", "name": "Fire", "path": "./Refs/Fire.dwf"},
                          {"kind": "dgn", "name": "Road", "path": "./Refs/Road.dgn"}],
            "dataLinks": [{"name": "Costs", "path": "./Refs/Costs.xlsx"}, {"name": "Spare", "path": "./Refs/Costs.xlsx"}],
            "model": [{"insert": "Site", "tag": "site"}, {"image": "Aerial"}, {"dwf": "Fire"}, {"dgn": "Road"},
                      {"table": ["Costs"]}, {"pdf": "Survey", "layer": ")" +
              layer + R"("}])");
    }

    // The entry of the saved drawing's list with this name; empty when there is none.
    QJsonObject savedEntry(const char* list, const char* name)
    {
        // saved() runs QSAVE first, so looking up an entry also writes the current state to disk.
        for (const QJsonValue entry : saved()[list].toArray())
            if (entry["name"] == name)
                return entry.toObject();
        return {};
    }

    Reply detach(const Lines& rows, const std::string& confirmation = "yes")
    {
        // The answer has to be given before the click, because the click returns only when the
        // action, with its dialogs, is over.
        selectRows(rows);
        answer(confirmation);
        return toolbar("detachSegment");
    }
};

TEST_F(Operations, EachMenuEntryChangesItsRowAndIsUndoneByOneU)
{
    startProject();
    // The steps build on each other. Site becomes an overlay first, so unloading it gives
    // "unloaded_overlay" and reloading gives "overlay" again; the later Attach then changes the
    // type and loads the drawing in one go, which ends in "dwg_attached".
    const struct {
        const std::string& row;
        const char* entry;
        const char* icon;
    } steps[] = {
        {kSite, "Overlay", "overlay"},       {kSite, "Unload", "unloaded_overlay"},
        {kSite, "Reload", "overlay"},        {kSite, "Unload", "unloaded_overlay"},
        {kSite, "Attach", "dwg_attached"},   {kAerial, "Unload", "img_unloaded"},
        {kAerial, "Reload", "img_attached"}, {kAerial, "Unload", "img_unloaded"},
        {kAerial, "Attach", "img_attached"}, {kSurvey, "Unload", "pdf_unloaded"},
        {kSurvey, "Reload", "pdf_underlay"}, {kSurvey, "Unload", "pdf_unloaded"},
        {kSurvey, "Attach", "pdf_underlay"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.row + ": " + s.entry);
        const Lines before = icons();
        choose(s.row, s.entry);
        EXPECT_EQ(row(s.row).icon, s.icon);
        const Lines after = icons();

        // One U must take back the whole entry, however many changes it made. The REDO then
        // restores the state that the next step starts from.
        command("U");
        EXPECT_EQ(icons(), before);
        command("REDO");
        EXPECT_EQ(icons(), after);
    }
}

TEST_F(Operations, ToggledStatesSurviveReopeningAndReloadAllBringsThemBack)
{
    startProject();
    const Lines loaded = icons();
    choose(kSite, "Overlay");
    selectRows({kSite, kAerial, kSurvey});
    // Three kinds are toggled by one click, but only the drawing goes through a command; the image
    // and the underlay change without one.
    EXPECT_EQ(toolbar("toggleSegment").commands, Lines{"-XREF"});

    command("QSAVE");
    // Ends the driver, so the next step starts a fresh one, and what it shows can only come from
    // the saved file.
    quit();
    openWithPalette("Main.dwg");
    EXPECT_EQ(row(kSite).icon, "unloaded_overlay");
    EXPECT_EQ(row(kAerial).icon, "img_unloaded");
    EXPECT_EQ(row(kSurvey).icon, "pdf_unloaded");

    choose("", "Reload All");
    // Reload All loads Site but leaves it an overlay, so it takes an Attach to get back to the
    // icons of the start.
    choose(kSite, "Attach");
    EXPECT_EQ(icons(), loaded);
}

TEST_F(Operations, BindAndInsertTurnTheReferenceIntoABlock)
{
    startProject();
    const Lines before = rows();
    for (const char* entry : {"Bind", "Insert"}) {
        EXPECT_EQ(choose(kSite, entry).commands, Lines{"-XREF"});
        EXPECT_FALSE(contains(rows(), kSite));
        // Undone in both rounds, since Insert needs the reference that Bind has just turned into a
        // block.
        command("U");
        EXPECT_EQ(rows(), before);
    }
    choose(kSite, "Bind");
    // The name moves from one list of the saved drawing to the other: Site is no longer a
    // reference but a block.
    EXPECT_TRUE(savedEntry("xrefs", "Site").isEmpty());
    EXPECT_FALSE(savedEntry("blocks", "Site").isEmpty());
}

TEST_F(Operations, DetachAsksFirstAndTakesAllKindsInOneUndoStep)
{
    startProject();
    const Lines before = rows();
    const Lines chosen = {kSite, kAerial, kSurvey, kFire, kRoad, kSpare};
    EXPECT_EQ(detach(chosen, "no").dialogs, Lines{"message"});
    EXPECT_EQ(rows(), before);

    detach(chosen);
    // Costs was not among the chosen rows, so its row and the group above it are what remains.
    EXPECT_EQ(rows(), (Lines{"Data Links", kCosts}));
    command("U");
    EXPECT_EQ(rows(), before);

    answer("yes");
    choose(kSurvey, "Detach");
    EXPECT_TRUE(savedEntry("underlays", "Survey").isEmpty());
    // The model began with six objects, and detaching Survey also removes the underlay placed in
    // it, which leaves five.
    EXPECT_EQ(saved()["model"].toArray().size(), 5);
}

TEST_F(Operations, DetachRefusesALockedLayerAndALinkInUse)
{
    startProject("Locked");
    const Lines before = rows();
    const Reply reply = detach({kSurvey, kCosts});
    EXPECT_TRUE(contains(reply.printed, "on locked layers and were not detached:\n\tSurvey\n"));
    // An assertion that ends the test, because the next check reads the second text and there must
    // be one.
    ASSERT_EQ(reply.dialogs, (Lines{"message", "message"}));
    EXPECT_TRUE(contains(reply.dialogTexts[1], "a table still uses this link"));
    // Neither refusal may leave half a change behind: Survey stays because of its layer, Costs
    // because of its table.
    EXPECT_EQ(rows(), before);
}

TEST_F(Operations, ANestedImageInTheSelectionLeavesOurOwnOfThatNameAlone)
{
    startProject();
    // The nested image is listed as Site|Aerial below Site, and Main.dwg has an Aerial of its own.
    // An action that cut the name down to its last part would hit the wrong image.
    const Lines mixed = {kSite + "/Site|Aerial", kSurvey};
    selectRows(mixed);
    toolbar("toggleSegment");
    EXPECT_EQ(row(kSurvey).icon, "pdf_unloaded");
    detach(mixed);
    EXPECT_FALSE(contains(rows(), kSurvey));
    EXPECT_EQ(row(kAerial).icon, "img_attached");
}

TEST_F(Operations, EachKindTakesTheThreePathTypes)
{
    startProject();
    const struct {
        const std::string& row;
        const char* name;
        std::string file;
    } references[] = {{kSite, "Site", "Site.dwg"},
                      {kAerial, "Aerial", "Aerial.png"},
                      {kSurvey, "Survey", "Survey.pdf"},
                      {kCosts, "Costs", "Costs.xlsx"}};
    // For Site the stored path goes from the full path of Refs/Site.dwg to ./Refs/Site.dwg and at
    // last to plain Site.dwg.
    for (const auto& r : references) {
        SCOPED_TRACE(r.row);
        const std::string icon = row(r.row).icon;
        choose(r.row, "Path/Make Absolute");
        EXPECT_EQ(pathsIn(saved())[r.name], project.utf8Path("Refs/" + r.file));
        choose(r.row, "Path/Make Relative");
        EXPECT_EQ(pathsIn(saved())[r.name], "./Refs/" + r.file);
        // The path is written differently but leads to the same file, so the state of the
        // reference must not change.
        EXPECT_EQ(row(r.row).icon, icon);

        // Removed twice: the first time to see that one U brings the relative path back, the
        // second time to see what is stored.
        choose(r.row, "Path/Remove Path");
        command("U");
        EXPECT_EQ(pathsIn(saved())[r.name], "./Refs/" + r.file);
        choose(r.row, "Path/Remove Path");
        EXPECT_EQ(pathsIn(saved())[r.name], r.file);
    }
}

TEST_F(Operations, APathThatWasNotFoundKeepsItsTypeAndSaysSo)
{
    // Site.dwg is never written, so there is no file from which a new form of the path could be
    // worked out. The three entries answer with a message, and the stored path stays as it was.
    start(attaching({"Site"}));
    for (const char* entry : {"Path/Make Absolute", "Path/Make Relative", "Path/Remove Path"})
        EXPECT_EQ(choose(kSite, entry).dialogs, Lines{"message"}) << entry;
    EXPECT_EQ(pathsIn(saved()), (Fields{{"Site", "./Site.dwg"}}));
}

TEST_F(Operations, ALinkIsUpdatedEditedAndGivenATable)
{
    startProject();
    // The link has no date in the drawing yet. This update gives it one, so that the touch below
    // is what makes it out of date.
    choose(kCosts, "Update");
    project.touch("Refs/Costs.xlsx");
    toolbar("refreshSegment");
    EXPECT_EQ(row(kCosts).icon, "broken_datalink");
    EXPECT_EQ(choose(kCosts, "Update").commands, Lines{"DATALINKUPDATE"});
    EXPECT_EQ(row(kCosts).icon, "datalink");
    EXPECT_EQ(savedEntry("dataLinks", "Costs")["date"].toInteger(), project.modificationTime("Refs/Costs.xlsx"));

    EXPECT_EQ(choose(kCosts, "Edit").commands, Lines{"DATALINKEDIT"});

    EXPECT_EQ(row(kSpare).tooltip, "Unreferenced");
    EXPECT_EQ(choose(kSpare, "Insert Table").commands, Lines{"-TABLE"});
    EXPECT_EQ(row(kSpare).icon, "datalink");
    // The new table is appended to the model, so it is the last object there.
    EXPECT_EQ(saved()["model"].toArray().last()["table"], QJsonValue(QJsonArray{"Spare"}));
    // The first undo after any change of a reference refreshes, whatever it undoes.
    command("U");
    command("REDO");
    EXPECT_EQ(row(kSpare).icon, "datalink");
    // The U and REDO above have used up that first undo, so the refresh seen here has to come from
    // undoing the table itself.
    command("U");
    EXPECT_EQ(row(kSpare).tooltip, "Unreferenced");
}

TEST_F(Operations, FilesOpenWhereTheyBelong)
{
    startProject();
    EXPECT_EQ(choose(kAerial, "Open").opened, Lines{project.utf8Path("Refs/Aerial.png")});
    EXPECT_EQ(choose(kCosts, "Open").opened, Lines{project.utf8Path("Refs/Costs.xlsx")});
    const Lines folders = choose(kSite, "Show in Folder").opened;
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_TRUE(contains(folders[0], project.utf8Path("Refs")));

    choose(kSite, "Open");
    // Opening a drawing makes it the active one, so these are the rows of Site.dwg: Images/Aerial
    // is now its own image, and Trees has moved up to the top level.
    EXPECT_EQ(rows(), (Lines{"External References", "External References/Trees", "Images", kAerial}));
}

TEST_F(Operations, EditingInPlaceDisablesThePaletteUntilItEnds)
{
    startProject();
    select(kSite);
    EXPECT_EQ(toolbar("refeditSegment").commands, Lines{"REFEDIT"});
    EXPECT_EQ(palette(), "docked, disabled");
    // Even a direct request for the button must be turned down, not just shown as disabled.
    refused({"toolbar", "detachSegment"});
    EXPECT_TRUE(contains(command("EXTERNALREFERENCESCLOSE").printed, "edited in place"));

    command("REFCLOSE");
    EXPECT_EQ(palette(), "docked");
    EXPECT_EQ(choose(kSite, "Edit in Place").commands, Lines{"REFEDIT"});
}

TEST_F(Operations, AChangedDrawingIsReloadedAndCompared)
{
    startProject();
    // Touching the file alters only its time. The refresh makes the palette look at the files, and
    // Site then counts as changed since it was loaded.
    const auto change = [&] {
        project.touch("Refs/Site.dwg");
        toolbar("refreshSegment");
        EXPECT_EQ(row(kSite).icon, "dwg_need_reloading");
    };
    change();
    // Reloading a changed drawing asks a question. With "no" the drawing is still reloaded, but no
    // comparison begins, so the icon is the plain attached one.
    answer("no");
    EXPECT_EQ(choose(kSite, "Reload").dialogs, Lines{"task"});
    EXPECT_EQ(row(kSite).icon, "dwg_attached");

    change();
    EXPECT_EQ(choose(kSite, "Compare/Recent Changes").commands, Lines{"XCOMPARE"});
    EXPECT_EQ(row(kSite).icon, "dwg_incompare");
    command("XCOMPARECLOSE");
    EXPECT_EQ(row(kSite).icon, "dwg_attached");

    answerFiles({"Refs/Trees.dwg"});
    EXPECT_EQ(choose(kSite, "Compare/Selected File").dialogs, Lines{"files"});
    EXPECT_EQ(row(kSite).icon, "dwg_incompare");
}

TEST_F(Operations, WhatAnActionDidBeforeItFailedIsShown)
{
    startProject();
    choose(kSurvey, "Unload");
    project.write("Damaged.pdf");
    answerFiles({"Damaged.pdf"});
    EXPECT_EQ(choose(kSurvey, "Select New Path").dialogs, (Lines{"files", "message"}));

    // Compares the icons shown with those after a forced refresh. If they differ, the failed
    // action had left the palette showing an older state.
    const auto expectUpToDate = [this] {
        const Lines shown = icons();
        toolbar("refreshSegment");
        EXPECT_EQ(shown, icons());
    };
    expectUpToDate();

    // Overwritten with plain text, so the file exists but cannot be read as a drawing.
    project.write("Refs/Site.dwg", "damaged");
    toolbar("refreshSegment");
    EXPECT_TRUE(contains(choose(kSite, "Compare/Recent Changes").printed, "cannot be compared"));
    expectUpToDate();

    project.writeImage("Logo.png");
    answerFiles({"Logo.png", "Refs/Trees.dwg"});
    // With the location to be given on screen, the command is still waiting for input when Esc
    // arrives. Logo was attached by then and has to show up in the rows despite the cancel.
    answerFields({{"specifyLocationOnScreen", true}});
    command("ATTACH");
    EXPECT_TRUE(contains(key("Esc").printed, "Cancelled"));
    EXPECT_TRUE(contains(rows(), "Images/Logo"));
}

TEST_F(Operations, ANameWithALineBreakRunsNoCommand)
{
    project.writeDrawing("Site.dwg");
    // In the raw string \n is two characters, which the JSON parser turns into a real line break.
    // Put into a command line, such a name would end the line early and CLOSE would run as a
    // command of its own.
    start(R"("xrefs": [{"name": "Site\nCLOSE", "path": "./Site.dwg"}], "model": [{"insert": "Site\nCLOSE"}])");
    const Lines before = icons();
    for (const char* entry : {"Unload", "Bind", "Compare/Selected File"}) {
        // The row is taken from the list, where the reference comes last, and so need not be
        // spelled out with its line break.
        const Reply reply = choose(rows().back(), entry);
        EXPECT_EQ(reply.commands, Lines{}) << entry;
        EXPECT_TRUE(contains(reply.printed, "control character"));
    }
    EXPECT_EQ(icons(), before);
}

} // namespace
