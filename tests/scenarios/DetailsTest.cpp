// The details panels: what they show of real files, and renaming and re-pathing through their fields.
#include "Scenario.h"

#include <QDateTime>

namespace {

// One reference of each kind, "<Kind>1" and a second "<Kind>2" beside it.
const struct Kind {
    // The name is a stem: files and references add a number to it, as in "Plan1" and "Plan1.dwg".
    // The extension includes its dot.
    std::string group, name, extension;

    std::string row(const std::string& title) const { return group + "/" + title; }
    // DWF and DGN references keep their path whatever is typed into the field.
    bool canChangePath() const { return group != "Other Files"; }
} kKinds[] = {
    {"External References", "Plan", ".dwg"}, {"Images", "Photo", ".png"},     {"Underlays", "Map", ".pdf"},
    {"Other Files", "Sheet", ".dwf"},        {"Other Files", "Road", ".dgn"}, {"Data Links", "Costs", ".xlsx"},
};

class Details : public Scenario {
protected:
    // Opens a drawing with two references of each kind, of which only the first is placed in the
    // model. The second serves as another file to point at and as a name already taken.
    void startWithEveryKind()
    {
        for (const std::string number : {"1", "2"}) {
            project.writeDrawing("Plan" + number + ".dwg");
            project.writeImage("Photo" + number + ".png");
            project.writePdf("Map" + number + ".pdf");
            for (const std::string& file :
                 {"Sheet" + number + ".dwf", "Road" + number + ".dgn", "Costs" + number + ".xlsx"})
                project.write(file);
        }
        start(R"("xrefs": [{"name": "Plan1", "path": "./Plan1.dwg"}, {"name": "Plan2", "path": "./Plan2.dwg"}],
            "images": [{"name": "Photo1", "path": "./Photo1.png"}, {"name": "Photo2", "path": "./Photo2.png"}],
            "underlays": [
                {"kind": "pdf", "name": "Map1", "path": "./Map1.pdf"}, {"kind": "pdf", "name": "Map2", "path": "./Map2.pdf"},
                {"kind": "dwf", "name": "Sheet1", "path": "./Sheet1.dwf"},
                {"kind": "dwf", "name": "Sheet2", "path": "./Sheet2.dwf"},
                {"kind": "dgn", "name": "Road1", "path": "./Road1.dgn"},
                {"kind": "dgn", "name": "Road2", "path": "./Road2.dgn"}],
            "dataLinks": [{"name": "Costs1", "path": "./Costs1.xlsx"}, {"name": "Costs2", "path": "./Costs2.xlsx"}],
            "model": [{"insert": "Plan1"}, {"image": "Photo1"}, {"pdf": "Map1"}, {"dwf": "Sheet1"}, {"dgn": "Road1"},
                      {"table": ["Costs1"]}])");
    }

    // Checks just the fields that are listed. An empty text means that the field is shown but
    // blank, while "(no field)" can be expected for one that must be absent. The row stays
    // selected, so a details() call right after it reads the same row.
    void expectDetails(const std::string& name, const Fields& expected)
    {
        select(name);
        const Fields shown = details();
        for (const auto& [property, text] : expected)
            EXPECT_EQ(shown.contains(property) ? shown.at(property) : "(no field)", text) << name << ": " << property;
    }
};

} // namespace

TEST_F(Details, ShowTheFactsOfEachKind)
{
    // Site is in metres and the drawing that holds it, with units 4, in millimetres, so the unit
    // factor expected below is 1000.
    project.writeDrawing("Site.dwg", R"("units": 6, "model": [{"line": [[0, 0], [4, 3]]}])");
    project.writeImage("Photo.png", 600, 300, 300);
    project.writePdf("Map.pdf");
    // 1025 bytes are 1024 + 1, which the panel must write as "1 KB 1 B".
    project.write("Sheet.dwf", std::string(1025, 'x'));
    project.write("Costs.xlsx");
    start(R"("units": 4,
        "xrefs": [{"name": "Site", "path": "./Site.dwg", "overlay": true}, {"name": "Gone", "path": "./Gone.dwg"}],
        "images": [{"name": "Photo", "path": "./Photo.png"}],
        "underlays": [{"kind": "pdf", "name": "Map", "path": "./Map.pdf", "unloaded": true},
                      {"kind": "dwf", "name": "Sheet", "path": "./Sheet.dwf"}],
        "dataLinks": [{"name": "Costs", "path": "./Costs.xlsx"}],
        "model": [{"insert": "Site"}, {"insert": "Gone"}, {"image": "Photo"}, {"pdf": "Map"}, {"dwf": "Sheet"},
                  {"table": ["Costs"]}])");

    expectDetails("External References/Site", {{"referenceName", "Site"},
                                               {"status", "Loaded"},
                                               {"type", "Overlay"},
                                               {"savedPath", "./Site.dwg"},
                                               {"foundAt", project.utf8Path("Site.dwg")},
                                               {"blockUnit", "Metres"},
                                               {"unitFactor", "1000"}});
    EXPECT_NE(details()["preview"], "");
    // The empty name stands for the row of the open drawing itself.
    expectDetails("", {{"referenceName", "Main"},
                       {"status", "Opened"},
                       {"type", "Current drawing"},
                       {"savedPath", ""},
                       {"foundAt", project.utf8Path("Main.dwg")},
                       {"unitFactor", ""}});
    // Gone.dwg is never written, so all that would be read from the file stays blank while the
    // saved path is still shown.
    expectDetails("External References/Gone", {{"status", "Not found"},
                                               {"savedPath", "./Gone.dwg"},
                                               {"foundAt", ""},
                                               {"size", ""},
                                               {"date", ""},
                                               {"preview", ""}});
    // The preview keeps the proportions of the picture: 600 x 300 pixels shrink to 500 x 250.
    expectDetails("Images/Photo", {{"type", "PNG"},
                                   {"preview", "500x250"},
                                   {"pixelWidth", "600"},
                                   {"pixelHeight", "300"},
                                   {"colorSystem", "Full colour"},
                                   {"resolution", "300.00 pixels per inch"}});
    expectDetails("Underlays/Map",
                  {{"type", "PDF"}, {"status", "Unloaded"}, {"savedPath", "./Map.pdf"}, {"preview", ""}});
    // Map is still selected, so the button loads it, and the preview that was blank a moment ago
    // must now be there.
    toolbar("toggleSegment");
    EXPECT_NE(details()["preview"], "");
    expectDetails("Other Files/Sheet", {{"type", "DWF"}, {"status", "Loaded"}, {"size", "1 KB 1 B"}});
    // The conversion gives local time, so the expected text follows the time zone of the machine,
    // as the panel's does.
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(project.modificationTime("Sheet.dwf"));
    EXPECT_TRUE(contains(details()["date"], modified.toString("yyyy-MM-dd HH:mm:ss").toStdString()));
    expectDetails("Data Links/Costs", {{"type", "Data link"}, {"savedPath", "./Costs.xlsx"}});
    // The row of a group shows its fields blank, whereas several rows selected together, as below,
    // show no fields at all.
    expectDetails("Images", {{"referenceName", ""}, {"type", ""}, {"pixelWidth", ""}});

    selectRows({"Images/Photo", "Underlays/Map"});
    EXPECT_EQ(details(), Fields{});
}

TEST_F(Details, SayThatAFileIsNotGrantedAndNothingOfItsContents)
{
    project.writeDrawing("Private/Site.dwg", R"("model": [{"line": [[0, 0], [4, 3]]}])");
    project.writeImage("Private/Photo.png");
    project.writePdf("Private/Map.pdf");
    // No reference uses Notes.txt; it gives the allowed folder a file, while everything the
    // drawing refers to lies in Private.
    for (const char* file : {"Private/Sheet.dwf", "Private/Road.dgn", "Public/Notes.txt"})
        project.write(file);
    allow("Public");
    // No grant is queued, so the files in Private are still blocked when the rows are read.
    start(R"("xrefs": [{"name": "Site", "path": "./Private/Site.dwg"}],
        "images": [{"name": "Photo", "path": "./Private/Photo.png"}],
        "underlays": [{"kind": "pdf", "name": "Map", "path": "./Private/Map.pdf"},
                      {"kind": "dwf", "name": "Sheet", "path": "./Private/Sheet.dwf"},
                      {"kind": "dgn", "name": "Road", "path": "./Private/Road.dgn"}],
        "model": [{"insert": "Site"}, {"image": "Photo"}, {"pdf": "Map"}, {"dwf": "Sheet"}, {"dgn": "Road"}])");

    const std::pair<const char*, const char*> blocked[] = {
        {"External References/Site", "blocked_attach"},
        {"Images/Photo", "blocked_image"},
        {"Underlays/Map", "blocked_pdf"},
        {"Other Files/Sheet", "blocked_dwf"},
        {"Other Files/Road", "blocked_dgn"},
    };
    for (const auto& [name, icon] : blocked) {
        EXPECT_EQ(row(name).icon, icon);
        expectDetails(name, {{"status", "File access not granted"}, {"size", ""}, {"date", ""}});
        // The index operator gives an empty text for a missing field, so this holds for panels
        // with a blank preview and for those without one.
        EXPECT_EQ(details()["preview"], "") << name; // Where the panel has one.
    }
}

// The open leaves an unloaded image's header until its details are shown.
TEST_F(Details, AnUnloadedImageShowsTheFactsThatItsLoadShows)
{
    project.writeImage("Photo.png", 600, 300, 300);
    start(R"("images": [{"name": "Photo", "path": "./Photo.png", "unloaded": true}], "model": [{"image": "Photo"}])");
    EXPECT_EQ(row("Images/Photo").icon, "img_unloaded");
    select("Images/Photo");
    // The facts must be read before the image is loaded, since the load would supply them and the
    // comparison would prove nothing.
    Fields unloaded = details();
    EXPECT_EQ(unloaded["status"], "Unloaded");
    toolbar("toggleSegment");
    Fields loaded = details();
    EXPECT_EQ(loaded["status"], "Loaded");
    // A fixed value is checked as well, because two panels that were both blank would agree in the
    // loop below.
    EXPECT_EQ(unloaded["pixelWidth"], "600");
    for (const char* fact :
         {"type", "pixelWidth", "pixelHeight", "colorSystem", "colorDepth", "resolution", "defaultSize"})
        EXPECT_EQ(unloaded[fact], loaded[fact]) << fact;
}

TEST_F(Details, RenameOrRepathAReferenceWithoutChangingWhetherItIsLoaded)
{
    // Every reference gets a second file with "2" in its name, such as Site2.dwg, to be pointed at
    // later.
    for (const std::string number : {"", "2"}) {
        for (const char* drawing : {"Site", "Annex", "Shed"})
            project.writeDrawing(drawing + number + ".dwg", R"("model": [{"line": [[0, 0], [4, 3]]}])");
        project.writeImage("Photo" + number + ".png");
        project.writeImage("Logo" + number + ".png");
        project.writePdf("Map" + number + ".pdf");
    }
    start(R"("xrefs": [{"name": "Site", "path": "./Site.dwg", "unloaded": true},
                  {"name": "Annex", "path": "./Annex.dwg", "overlay": true, "unloaded": true},
                  {"name": "Shed", "path": "./Shed.dwg"}],
        "images": [{"name": "Photo", "path": "./Photo.png", "unloaded": true}, {"name": "Logo", "path": "./Logo.png"}],
        "underlays": [{"kind": "pdf", "name": "Map", "path": "./Map.pdf", "unloaded": true}],
        "model": [{"insert": "Site"}, {"insert": "Annex"}, {"insert": "Shed"}, {"image": "Photo"}, {"image": "Logo"},
                  {"pdf": "Map"}])");

    const struct {
        std::string group, name, extension, list, icon, status;
        bool unloaded;
    } cases[] = {
        {"External References", "Site", ".dwg", "xrefs", "dwg_unloaded", "Unloaded", true},
        {"External References", "Annex", ".dwg", "xrefs", "unloaded_overlay", "Unloaded", true},
        {"External References", "Shed", ".dwg", "xrefs", "dwg_attached", "Loaded", false},
        {"Images", "Photo", ".png", "images", "img_unloaded", "Unloaded", true},
        {"Images", "Logo", ".png", "images", "img_attached", "Loaded", false},
        {"Underlays", "Map", ".pdf", "underlays", "pdf_unloaded", "Unloaded", true},
    };
    // Each case renames first and changes the path second, so the later checks find the row under
    // its new name. Icon and status are compared after both edits, because either one could load
    // an unloaded reference.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string renamed = "New " + c.name;
        const std::string otherFile = "./" + c.name + "2" + c.extension;
        select(c.group + "/" + c.name);
        EXPECT_EQ(edit("referenceName", renamed), "");
        EXPECT_EQ(row(c.group + "/" + renamed).icon, c.icon);
        EXPECT_EQ(details()["status"], c.status);
        EXPECT_EQ(edit("savedPath", otherFile), "");
        EXPECT_EQ(row(c.group + "/" + renamed).icon, c.icon);
        EXPECT_EQ(details()["status"], c.status);

        // The loop checks nothing if the new name is not in the file, so the flag makes that a
        // failure.
        bool found = false;
        for (const QJsonValue reference : saved()[QString::fromStdString(c.list)].toArray())
            if (reference["name"] == QString::fromStdString(renamed)) {
                found = true;
                EXPECT_EQ(reference["path"], QString::fromStdString(otherFile));
                // A missing "unloaded" key reads as false, which is what a loaded reference is
                // expected to give.
                EXPECT_EQ(reference["unloaded"].toBool(), c.unloaded);
            }
        EXPECT_TRUE(found);
    }
}

TEST_F(Details, RenameEachKindUndoably)
{
    startWithEveryKind();
    const Lines original = rows();
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // Qt's arg() would replace "%1", and a menu or label would take "&" as the mark of a
        // shortcut, so a name that passes through either unescaped would come out changed. The
        // accent tests the encoding.
        const std::string name = "Étage %1 & " + kind.name;
        select(kind.row(kind.name + "1"));
        EXPECT_EQ(edit("referenceName", name), "");
        // The selection must follow the row to its new name, or the details would belong to
        // nothing.
        EXPECT_EQ(selectedRows(), Lines{kind.row(name)});
        EXPECT_EQ(details()["referenceName"], name);

        key("Ctrl+Z"); // With the field still focused.
        // A single undo must bring back the rows exactly as they were before the rename.
        EXPECT_EQ(rows(), original);
        command("REDO");
        EXPECT_EQ(pathsIn(saved())[name], "./" + kind.name + "1" + kind.extension);
        select(kind.row(name));
        // The old name is put back so that the next kind can again be compared with the original
        // rows.
        edit("referenceName", kind.name + "1");
    }
}

TEST_F(Details, ARefusedNameChangesNothing)
{
    startWithEveryKind();
    // Maps each name to its path. Every kind moves one entry from, say, "Plan1" to "Plan3" and
    // keeps the path, so at the end only the accepted renames may show.
    Fields expected = pathsIn(read("Main.dwg"));
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        select(kind.row(kind.name + "1"));
        EXPECT_TRUE(contains(edit("referenceName", "Padded "), "end with a blank"));
        // One character more than the longest name allowed.
        EXPECT_TRUE(contains(edit("referenceName", std::string(256, 'x')), "longer than 255"));
        EXPECT_TRUE(contains(edit("referenceName", "a|b"), "A name cannot"));
        // A name that the field itself refuses stays there to be corrected. One that the host
        // refuses, as below, is replaced by the old name.
        EXPECT_EQ(details()["referenceName"], "a|b");

        // The host refuses this one, and the next rename must not hit the reference that has it.
        const Reply taken = step({"details", "referenceName", QString::fromStdString(kind.name + "2")});
        EXPECT_TRUE(contains(taken.printed, '"' + kind.name + "2\" is already in use"));
        EXPECT_EQ(details()["referenceName"], kind.name + "1");
        // The host has just refused the name of the second reference. Had the panel taken that
        // name for its own, this rename would change "Plan2" instead of "Plan1".
        edit("referenceName", kind.name + "3");
        expected[kind.name + "3"] = expected.extract(kind.name + "1").mapped();
    }
    EXPECT_EQ(pathsIn(saved()), expected);
}

TEST_F(Details, ChangeTheSavedPathOfEachKindThatAllowsIt)
{
    startWithEveryKind();
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const std::string name = kind.name + "1";
        const std::string other = kind.name + "2" + kind.extension;
        // For "Plan" the expected file is Plan2.dwg, but for "Sheet", whose path cannot be
        // changed, it stays Sheet1.dwf.
        const std::string file = kind.canChangePath() ? other : name + kind.extension;
        select(kind.row(name));
        const Reply reply = step({"details", "savedPath", QString::fromStdString(project.utf8Path(other))});
        EXPECT_EQ(reply.dialogs, Lines{});
        // The path is typed in full but shown relative to the drawing's folder.
        EXPECT_EQ(details()["savedPath"], "./" + file);
        EXPECT_EQ(details()["foundAt"], project.utf8Path(file));

        if (kind.canChangePath()) {
            // Only an accepted path leaves a step to take back. The details must follow the undo
            // without the row being selected again.
            command("U");
            EXPECT_EQ(details()["savedPath"], "./" + name + kind.extension);
        }
    }
}

TEST_F(Details, ARefusedPathSaysWhyAndChangesNothing)
{
    startWithEveryKind();
    const Fields original = pathsIn(read("Main.dwg"));
    // This differs from Plan1.dwg only in case, so where the file system ignores case it is the
    // very same file.
    project.writeDrawing("PLAN1.dwg");

    select("External References/Plan1");
    EXPECT_EQ(edit("savedPath", "./Gone.dwg"), "No file was found at this path.");
    EXPECT_EQ(edit("savedPath", "./Main.dwg"), "A drawing cannot reference itself.");
    EXPECT_TRUE(contains(edit("savedPath", "./Map1.pdf"), "right type"));
    // A refused path stays in the field until Esc brings back the stored one.
    key("Esc");
    EXPECT_EQ(details()["savedPath"], "./Plan1.dwg");
    // The path in other capitals is accepted without complaint, yet the comparison at the end
    // shows that the stored spelling stays "./Plan1.dwg".
    EXPECT_EQ(edit("savedPath", "./PLAN1.dwg"), "");

    project.write("Damaged.pdf");
    select("Underlays/Map1");
    // The extension is right, so the field has no objection. The failure comes with the loading of
    // the file, which is why it is told in a message, and the old path returns.
    EXPECT_EQ(step({"details", "savedPath", "./Damaged.pdf"}).dialogs, Lines{"message"});
    EXPECT_EQ(details()["savedPath"], "./Map1.pdf");
    EXPECT_EQ(pathsIn(saved()), original);
}

TEST_F(Details, ADrawingPointedAtADamagedFileNoLongerReadsLoaded)
{
    startWithEveryKind();
    project.write("Damaged.dwg");
    answerFiles({"Damaged.dwg"});
    EXPECT_EQ(choose("External References/Plan1", "Select New Path").dialogs, Lines{"files"});
    // Unlike the damaged PDF, a damaged drawing keeps its new path, so the status has to tell that
    // nothing was loaded from it.
    EXPECT_EQ(details()["savedPath"], "./Damaged.dwg");
    EXPECT_EQ(details()["status"], "Unresolved");

    // One undo must restore the reference's loaded state and not just its path.
    command("U");
    EXPECT_EQ(details()["status"], "Loaded");
}

TEST_F(Details, APathTypedAfterUnloadingSpoilsNoLaterCheck)
{
    startWithEveryKind();
    select("External References/Plan1");
    step({"plugin", "unload"});
    // With the plugin unloaded any reason for the refusal will do. Once it is loaded again, the
    // exact reason must return and a good path must go through.
    EXPECT_NE(edit("savedPath", "./Map1.pdf"), "");
    key("Esc");

    step({"plugin", "load"});
    EXPECT_TRUE(contains(edit("savedPath", "./Map1.pdf"), "right type"));
    EXPECT_EQ(edit("savedPath", "./Plan2.dwg"), "");
    EXPECT_EQ(details()["foundAt"], project.utf8Path("Plan2.dwg"));
}

TEST_F(Details, OnlyTheDrawingsOwnReferencesCanBeEdited)
{
    startSample();
    // These are the drawing itself, a group, and two references that belong to other drawings.
    // None of them is a reference of the open drawing's own, so both fields must refuse the text.
    for (const char* name :
         {"", "Images", "External References/Floor Plan/Core", "External References/Title Block/Title Block|Logo"}) {
        select(name);
        for (const char* property : {"referenceName", "savedPath"})
            EXPECT_NE(refused({"details", property, "Typed"}), "") << name;
    }
}

TEST_F(Details, APathThatIsNotStoredDoesNotWaitToBecomeRelative)
{
    project.write("Road.dgn");
    project.write("Rail.dgn");
    start();
    command("NEW");
    command("SETVAR REFPATHTYPE 2");
    // The file is attached before the path type changes, so only the path typed later could be one
    // that waits to become relative.
    answerFiles({"Road.dgn"});
    command("ATTACH");
    command("SETVAR REFPATHTYPE 1");

    select("Other Files/Road");
    const Fields before = details();
    edit("savedPath", project.utf8Path("Rail.dgn"));
    // A DGN reference does not take the new path, so nothing is waiting, and the details must not
    // gain a "pendingRaltivePath" field either.
    EXPECT_EQ(details(), before);
}

TEST_F(Details, SayThatARelativePathWaitsForTheDrawingsName)
{
    project.writeDrawing("Site.dwg");
    project.writeDrawing("Annex.dwg");
    start();
    command("NEW");
    // With no references yet there is nothing to wait for, so the field must be absent and not
    // merely blank.
    expectDetails("", {{"referenceName", ""}, {"status", ""}, {"pendingRaltivePath", "(no field)"}});

    answerFiles({"Site.dwg"});
    answer("ok");
    command("XATTACH");
    // The dialog was accepted with its own settings, which leave the insertion point to be given
    // here.
    command("0,0");
    select("External References/Site");
    edit("savedPath", project.utf8Path("Annex.dwg"));
    // A drawing without a name has no folder to be relative to, so the full path is kept for now
    // and marked as waiting.
    EXPECT_EQ(details()["pendingRaltivePath"], "Yes");

    command("SAVEAS " + project.utf8Path("Named.dwg"));
    // Saving gives the drawing a folder, which turns the path relative and takes the mark away.
    expectDetails("External References/Site", {{"savedPath", "./Annex.dwg"}, {"pendingRaltivePath", "(no field)"}});
}

TEST_F(Details, EveryLoadedImageHasAPreviewWhateverElseTheDrawingHolds)
{
    // Large photos among many small pictures: the load makes small pictures of all, and each preview is larger.
    constexpr int kLargeSide = 4096;
    // That makes 6 + 16 + 28 = 50 loaded images. At four bytes a pixel, one large photo takes 64
    // MB when decoded and the sixteen together 1 GB.
    const struct {
        const char* stem;
        const char* extension;
        int count;
        int side;
    } groups[] = {{"Small", ".png", 6, 40}, {"Large", ".webp", 16, kLargeSide}, {"Tiny", ".jpg", 28, 40}};
    std::string images, model;
    Lines names;
    for (const auto& group : groups)
        for (int index = 0; index < group.count; ++index) {
            const std::string name = group.stem + std::to_string(index), file = name + group.extension;
            // Only the first photo of each group is encoded. The others are copies of its bytes
            // under their own names, which spares fifteen encodings of 4096 x 4096 pixels.
            if (index == 0)
                project.writePhoto(file, group.side, group.side);
            else
                project.write(file, project.read(group.stem + std::string("0") + group.extension));
            // A comma goes before each entry but the first, and the entries are named Small0,
            // Small1 and so on up to Tiny27.
            images += (images.empty() ? "" : ",") + (R"({"name": ")" + name + R"(", "path": "./)" + file + "\"}");
            model += (model.empty() ? "" : ",") + (R"({"image": ")" + name + R"(", "size": [10, 10]})");
            names.push_back(name);
        }
    // Shares its file with the loaded Large0, so a preview found by file instead of by reference
    // would wrongly show up here.
    images += R"(, {"name": "Off", "path": "./Large0.webp", "unloaded": true})";
    model += R"(, {"image": "Off"})";
    start(R"("images": [)" + images + R"(], "model": [)" + model + "]");

    for (const std::string& name : names) {
        select("Images/" + name);
        const Fields shown = details();
        EXPECT_EQ(shown.at("status"), "Loaded") << name;
        EXPECT_NE(shown.at("preview"), "") << name;
    }
    expectDetails("Images/Off", {{"status", "Unloaded"}, {"preview", ""}});
}
