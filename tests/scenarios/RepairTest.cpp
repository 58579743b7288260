// Repairing a project whose folders have moved: one file is pointed at its new place, and the others follow.
#include "Scenario.h"

namespace {

// Contains accents and spaces, so a path that loses its encoding or is cut at a space no longer
// matches.
const std::string kNewFolder = "Reçus 2024/Éléments";

class Repair : public Scenario {
protected:
    // The files were saved under `oldFolder` and now lie under kNewFolder, but for "Lost".
    void startMovedProject(const std::string& oldFolder)
    {
        project.writeDrawing(kNewFolder + "/Plans/Site Plan.dwg");
        project.writeDrawing(kNewFolder + "/Plans/Deep/Core.dwg");
        project.writeImage(kNewFolder + "/Photos/Façade.png");
        project.writePdf(kNewFolder + "/Map.pdf");
        project.write(kNewFolder + "/Sheet.dwf");
        project.write(kNewFolder + "/Road.dgn");
        const QString keys = R"(
            "xrefs": [{"name": "Site", "path": "%1/Plans/Site Plan.dwg"}, {"name": "Core", "path": "%1/Plans/Deep/Core.dwg"},
                      {"name": "Lost", "path": "%1/Lost.dwg"}],
            "images": [{"name": "Front", "path": "%1/Photos/Façade.png"}],
            "underlays": [{"kind": "pdf", "name": "Map", "path": "%1/Map.pdf"},
                          {"kind": "dwf", "name": "Sheet", "path": "%1/Sheet.dwf"},
                          {"kind": "dgn", "name": "Road", "path": "%1/Road.dgn"}],
            "model": [{"insert": "Site"}, {"insert": "Core"}, {"insert": "Lost"}, {"image": "Front"}, {"pdf": "Map"},
                      {"dwf": "Sheet"}, {"dgn": "Road"}])";
        // arg() replaces every %1 in the text, so all seven references get the same old folder.
        start(keys.arg(QString::fromStdString(oldFolder)).toStdString());
    }

    // The titles of the rows whose file is not found.
    Lines missing()
    {
        Lines titles;
        // row() asks the driver for the tree again for each name. The titles keep the order of the
        // rows, which the tests rely on when they compare lists.
        for (const std::string& name : rows())
            if (const RowState state = row(name); state.icon.ends_with("not_found"))
                titles.push_back(state.title);
        return titles;
    }

    // The paths expected after a repair: six references move to the new folder and keep their
    // places below it, while Lost keeps its old path because its file is nowhere.
    static Fields repairedPaths(const std::string& folder, const std::string& oldFolder)
    {
        return {{"Site", folder + "/Plans/Site Plan.dwg"}, {"Core", folder + "/Plans/Deep/Core.dwg"},
                {"Front", folder + "/Photos/Façade.png"},  {"Map", folder + "/Map.pdf"},
                {"Sheet", folder + "/Sheet.dwf"},          {"Road", folder + "/Road.dgn"},
                {"Lost", oldFolder + "/Lost.dwg"}};
    }
};

} // namespace

TEST_F(Repair, OneAnswerFindsEveryKindWhicheverIsPointedFirst)
{
    // The old folder lies below the drawing, at an absolute place or beside it, and another kind
    // of reference is pointed first each time.
    const struct {
        std::string oldFolder, row, file;
    } cases[] = {
        {"./Old Stuff", "External References/Site", "/Plans/Site Plan.dwg"},
        {"/Volumes/Gone/Job", "Images/Front", "/Photos/Façade.png"},
        {"../Elsewhere", "Underlays/Map", "/Map.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oldFolder);
        startMovedProject(c.oldFolder);
        // The answers are prepared in the order of the dialogs: first the chosen file, then the
        // question whether the others should follow.
        answerFiles({kNewFolder + c.file});
        answer("yes");
        EXPECT_EQ(choose(c.row, "Select New Path").dialogs, (Lines{"files", "task"}));

        EXPECT_EQ(missing(), Lines{"Lost"});
        EXPECT_EQ(details()["foundAt"], project.utf8Path(kNewFolder + c.file));
        // The repaired paths are relative to the drawing even when the old ones were absolute.
        EXPECT_EQ(pathsIn(saved()), repairedPaths("./" + kNewFolder, c.oldFolder));
        // The next round writes Main.dwg anew, so it must not be open any longer.
        command("CLOSE");
    }
}

TEST_F(Repair, SurvivesUndoAndReopeningHoweverTheFolderMoved)
{
    // Each drawing lies in a folder "Job" of its own.
    const struct {
        std::string oldFolder, newFolder;
        int pathType;
    } moves[] = {
        {"./Xrefs/", "Job/Moved/Xrefs/", 1},
        {"./", "Job/Xrefs/", 2},
        {"./Xrefs/", "Job/", 1},
        {"Xrefs/", "Job/Plans/", 1},
        {"Xrefs/", "Job/Moved/Xrefs/", 1},
        {"", "Job/Xrefs/", 1},
        {"../Common/", "Old/Common/", 1},
        {R"(..\\Common\\)", "Job/Common/", 2},
        {"/Gone/Job/Xrefs/", "Job/Xrefs/", 1},
        {R"(C:\\Job\\Xrefs\\)", "Job/Xrefs/", 2},
    };
    int number = 0;
    for (const auto& move : moves) {
        SCOPED_TRACE(move.oldFolder + " to " + move.newFolder);
        // A folder for each round (1/, 2/ and so on) keeps files of an earlier round from being
        // found by a later one. In the first, the drawing is 1/Job/Main.dwg and asks for
        // ./Xrefs/Front.png, while the file lies in 1/Job/Moved/Xrefs.
        const std::string root = std::to_string(++number) + '/';
        const std::string drawing = root + "Job/Main.dwg";
        const std::string folder = root + move.newFolder;
        project.writeDrawing(folder + "Sub/Site.dwg", attaching({"Trees"}));
        project.writeDrawing(folder + "Sub/Trees.dwg");
        project.writeImage(folder + "Front.png");
        project.writePdf(folder + "Map.pdf");
        const QString keys = R"("xrefs": [{"name": "Site", "path": "%1Sub/Site.dwg"}],
            "images": [{"name": "Front", "path": "%1Front.png"}],
            "underlays": [{"kind": "pdf", "name": "Map", "path": "%1Map.pdf"}],
            "model": [{"insert": "Site"}, {"image": "Front"}, {"pdf": "Map"}])";
        project.writeDrawing(drawing, keys.arg(QString::fromStdString(move.oldFolder)).toStdString());

        openWithPalette(drawing);
        command("SETVAR REFPATHTYPE " + std::to_string(move.pathType));
        answerFiles({folder + "Front.png"});
        answer("yes");
        choose("Images/Front", "Select New Path");
        command("U");
        // The first U takes back only the references that followed. Front, which was pointed at by
        // hand, stays repaired.
        EXPECT_EQ(missing(), (Lines{"Site", "Map"}));
        for (const char* line : {"REDO", "QSAVE", "CLOSE"})
            command(line);

        // Opened from disk again, so the saved paths themselves must lead to the files, whatever
        // the palette knew before.
        open(drawing);
        EXPECT_EQ(missing(), Lines{});
        // Trees is referenced by Site and lies next to it, so it shows up only if Site was really
        // loaded from its new place.
        EXPECT_TRUE(contains(rows(), "External References/Site/Trees"));
    }
}

TEST_F(Repair, ATypedPathIsStoredInFullWhenTheHostIsSetToThat)
{
    startMovedProject("./Old");
    // With 2 the paths are stored in full, so the references that follow must come out absolute as
    // well, not just the typed one.
    command("SETVAR REFPATHTYPE 2");
    select("External References/Core");
    answer("yes");
    edit("savedPath", project.utf8Path(kNewFolder + "/Plans/Deep/Core.dwg"));
    EXPECT_EQ(pathsIn(saved()), repairedPaths(project.utf8Path(kNewFolder), "./Old"));
}

TEST_F(Repair, OneUndoTakesBackTheOthersAndTheNextOneTheFirst)
{
    startSample();
    const Lines broken = missing();
    answerFiles({"Received/Structural/Structure.dwg"});
    answer("yes");
    doubleClick("External References/Structure");
    EXPECT_EQ(missing(), Lines{});

    command("U");
    // Structure is not in the list: it was repaired first and in an undo step of its own, which
    // the second U takes back.
    EXPECT_EQ(missing(), (Lines{"Drainage", "Borehole Log", "Flood Map"}));
    command("U");
    EXPECT_EQ(missing(), broken);
}

TEST_F(Repair, GoesNoFurtherThanThePersonWants)
{
    startMovedProject("./Old");
    const Lines broken = missing();
    select("External References/Site");
    // No file was prepared for the dialog, so nothing is chosen and nothing may change.
    EXPECT_EQ(toolbar("selectNewPathSegment").dialogs, Lines{"files"});
    EXPECT_EQ(missing(), broken);

    answerFiles({kNewFolder + "/Plans/Site Plan.dwg"});
    answer("no");
    click("browseButton");
    // Site is the first of the missing rows, so leaving out the first entry gives what must still
    // be missing after "no".
    EXPECT_EQ(missing(), Lines(broken.begin() + 1, broken.end()));

    // Now that it is found, moving it says nothing about the others.
    answerFiles({kNewFolder + "/Plans/Deep/Core.dwg"});
    EXPECT_EQ(toolbar("selectNewPathSegment").dialogs, Lines{"files"});
}

TEST_F(Repair, NeedsNoDetailsPane)
{
    startMovedProject("./Old");
    select("Underlays/Map");
    // The button hides the details here and shows them again further down, where they must have
    // the new place of the file.
    toolbar("detailsSegment");

    answerFiles({kNewFolder + "/Plans/Site Plan.dwg"});
    answer("yes");
    EXPECT_EQ(choose("External References/Site", "Select New Path").dialogs, (Lines{"files", "task"}));
    EXPECT_EQ(pathsIn(saved()), repairedPaths("./" + kNewFolder, "./Old"));
    EXPECT_EQ(details(), Fields{});

    toolbar("detailsSegment");
    EXPECT_EQ(details()["foundAt"], project.utf8Path(kNewFolder + "/Plans/Site Plan.dwg"));
}

TEST_F(Repair, MendsAPathThatIsWrongOnlyInItsCapitals)
{
    project.writeDrawing("Site.dwg");
    start(R"("xrefs": [{"name": "Site", "path": "./SITE.dwg"}], "model": [{"insert": "Site"}])");
    select("External References/Site");
    edit("savedPath", "./Site.dwg");
    // Whether ./SITE.dwg is found beforehand depends on how the file system treats capitals, so
    // only the state after the edit is checked.
    EXPECT_EQ(missing(), Lines{});
}
