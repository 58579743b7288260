/*
 * Works the attach dialog through its fields and keys, then checks what reaches the drawing. Most
 * tests hand a function to attach(), which runs it while the dialog is up and then confirms with
 * Return unless the function has closed it. A few call the view controller or HandleMultiXrefFiles
 * on data filled by hand, to reach cases without a dialog. The defaults that the dialog remembers
 * are globals, so a test that needs a prompt turned on sets it before attaching.
 */
#include "AttachFixture.h"

#include "attach/AttachDefaults.h"
#include "attach/AttachDialog.h"
#include "attach/KvOCXrefViewController.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using enum KvOCXrefViewController::PathType;

// Three files share the name Plan in different folders, one of them in lower case, so that names
// clash when they are attached together.
struct AttachDialog : AttachFixture {
    AttachDialog()
    {
        for (const char* file : {"Site.dwg", "a/Plan.dwg", "b/Plan.dwg", "c/plan.dwg"})
            project.writeDrawing(file, R"("model": [{"line": [[0, 0], [40, 30]]}])");
    }
};

TEST_F(AttachDialog, PutsEveryChoiceInTheDrawingUnrounded)
{
    open();
    attach({"a/Plan.dwg"}, [](const ShownDialog& dialog) {
        dialog.type("blockName", "Level 1");
        dialog.choose("refType", 1);
        // This number has thirteen significant digits, just as many as savedInserts prints, so a
        // loss in the dialog would show.
        dialog.type("insertPointX", "512345.6789012");
        dialog.type("insertPointY", "-0.05");
        dialog.type("insertPointZ", "1e-9");
        dialog.type("scaleX", "2");
        dialog.type("scaleY", "-3");
        dialog.type("scaleZ", "0.0004");
        dialog.type("rotAngle", "22.5");
        // Leaves the focus in an edit field, so that the Return which confirms the dialog is
        // pressed there.
        dialog.field("rotAngle").setFocus();
    });
    EXPECT_EQ(savedPaths(), "Level 1=./a/Plan.dwg");
    EXPECT_TRUE(saved("xrefs").at(0)["overlay"].toBool());
    EXPECT_EQ(savedInserts(), "Level 1 at 512345.6789012,-0.05,1e-09 scale 2,-3,0.0004 rotation 22.5");
}

TEST_F(AttachDialog, UniformScaleFollowsX)
{
    open();
    attach({"Site.dwg"}, [](const ShownDialog& dialog) {
        // Typed before the box is ticked, and 2.5 after it, to cover both the copy made by ticking
        // and the following afterwards.
        dialog.type("scaleX", "3");
        dialog.toggle("uniformScale");
        EXPECT_EQ(dialog.field("scaleZ").property("value"), 3.0);
        EXPECT_FALSE(dialog.field("scaleY").isEnabled());
        dialog.type("scaleX", "2.5");
    });
    EXPECT_EQ(savedInserts(), "Site at 0,0,0 scale 2.5,2.5,2.5 rotation 0");
    EXPECT_TRUE(s_bDefUniformScale);
}

TEST_F(AttachDialog, TakesNoTypedValueForWhatIsToBeGivenInTheDrawing)
{
    open();
    attach({"Site.dwg"}, [](const ShownDialog& dialog) {
        const struct {
            const char* onScreen;
            std::vector<const char*> fields;
        } groups[] = {
            {"specifyLocationOnScreen", {"insertPointX", "insertPointY", "insertPointZ"}},
            {"specifyScaleOnScreen", {"uniformScale", "scaleX", "scaleY", "scaleZ"}},
            {"specifyRotationOnScreen", {"rotAngle"}},
        };
        for (const auto& group : groups) {
            const bool ticked = dialog.field(group.onScreen).property("checked").toBool();
            // Toggles each box twice, checking the fields in both states. That leaves it as it
            // was, so confirming the dialog raises no prompt.
            for (const bool onScreen : {!ticked, ticked}) {
                dialog.toggle(group.onScreen);
                for (const char* field : group.fields)
                    EXPECT_EQ(dialog.field(field).isEnabled(), !onScreen) << group.onScreen << ' ' << field;
            }
        }
    });
}

TEST_F(AttachDialog, RemembersWhatWasConfirmedButTakesThePathTypeFromTheHost)
{
    open();
    const auto change = [](const ShownDialog& dialog) {
        dialog.toggle("specifyRotationOnScreen");
        dialog.choose("refType", 1);
        dialog.choose("pathType", kNoPath);
    };
    // Escape must drop all the choices. Had the tick been kept, the same toggle in the next dialog
    // would clear it instead of setting it.
    attach({"Site.dwg"}, [&](const ShownDialog& dialog) {
        change(dialog);
        dialog.press(Qt::Key_Escape);
    });
    EXPECT_FALSE(s_bDefRotatePrompt);
    EXPECT_FALSE(korvel::isModified(document()));

    attach({"Site.dwg"}, change);
    // Enter answers the prompt for the rotation, which the confirmed dialog left to the screen.
    run(L"");
    EXPECT_EQ(s_nDefPathType, kNoPath);
    // The host's variable overrides the remembered path type: no path was confirmed last, but the
    // dialog now opens with the full path. The other two choices are still the remembered ones.
    run(L"SETVAR REFPATHTYPE 2");
    attach({"Site.dwg"}, [](const ShownDialog& dialog) {
        EXPECT_TRUE(dialog.field<QCheckBox>("specifyRotationOnScreen").isChecked());
        EXPECT_EQ(dialog.field<QComboBox>("refType").currentIndex(), 1);
        EXPECT_EQ(dialog.field<QComboBox>("pathType").currentIndex(), kFullPath);
        dialog.press(Qt::Key_Escape);
    });
}

TEST_F(AttachDialog, TakesAPathTypeVariableThatNamesNoneAsRelative)
{
    open();
    // No path type has this number, so the dialog must fall back to a valid choice instead of
    // showing an empty box.
    run(L"SETVAR REFPATHTYPE 7");
    attach({"a/Plan.dwg"}, [](const ShownDialog& dialog) {
        EXPECT_EQ(dialog.field<QComboBox>("pathType").currentIndex(), kRelativePath);
        EXPECT_EQ(dialog.detail("Saved path"), "./a/Plan.dwg");
    });
    EXPECT_EQ(savedPaths(), "Plan=./a/Plan.dwg");
}

TEST_F(AttachDialog, ListsLoadedReferencesAndChangesThePathOfTheEntryShown)
{
    open(attaching({"Site", "Gone"}));
    attach({"a/Plan.dwg"}, [&](const ShownDialog& dialog) {
        // Gone has no file and is not offered. The newly chosen file stands before the reference
        // that was already there.
        EXPECT_EQ(dialog.entries(), QStringList({"Plan", "Site"}));
        EXPECT_EQ(dialog.detail("Saved path"), "./a/Plan.dwg");
        EXPECT_FALSE(dialog.field<QLabel>("preview").pixmap().isNull());
        dialog.select("Site");
        dialog.choose("pathType", kNoPath);
        EXPECT_EQ(dialog.detail("Saved path"), "Site.dwg");
        dialog.choose("pathType", kFullPath);
        EXPECT_EQ(dialog.detail("Saved path").toStdWString(), project.path("Site.dwg"));
    });
    // Only the entry shown is attached, so Plan is left out and Site gets a second insert, the
    // third in the model. Its saved path stays relative, although the dialog last showed the full
    // one.
    EXPECT_EQ(savedPaths(), "Site=./Site.dwg Gone=./Gone.dwg");
    EXPECT_EQ(saved("model").at(2)["insert"], "Site");
}

TEST_F(AttachDialog, WithNoFilesOffersTheReferencesAndAttachesTheOneShown)
{
    project.writeDrawing("Grid.dwg");
    open(attaching({"Site", "Grid"}));
    QStringList entries;
    QString shown;
    // Queued before XAttachUI, which does not return until the dialog is closed; the function runs
    // inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(window);
        const ShownDialog dialog{*window};
        entries = dialog.entries();
        shown = dialog.field<QListWidget>("xrefItems").currentItem()->text();
        dialog.press(Qt::Key_Return);
    });
    XAttachUI({});
    EXPECT_EQ(entries, QStringList({"Site", "Grid"}));
    EXPECT_EQ(savedPaths(), "Site=./Site.dwg Grid=./Grid.dwg");
    // The drawing opens with two inserts, so the new one is at index 2. The test compares it with
    // the entry shown, whichever that is.
    EXPECT_EQ(saved("model").at(2)["insert"], shown);
}

TEST_F(AttachDialog, KeepsItsDrawingCurrentWhileItIsUp)
{
    project.writeDrawing("Other.dwg");
    KvApDocument& other = openFile("Other.dwg");
    const KvApDocument& main = open();
    // Both ways of closing are tried, since each has to let the user switch drawings again. The
    // last two lines of the test would fail if the hold outlived the dialog.
    for (const bool confirmed : {false, true})
        attach({"Site.dwg"}, [&](const ShownDialog& dialog) {
            korvel::activateDrawing(&other);
            EXPECT_EQ(&document(), &main);
            if (!confirmed)
                dialog.press(Qt::Key_Escape);
        });
    EXPECT_EQ(savedPaths(), "Site=./Site.dwg");
    korvel::activateDrawing(&other);
    EXPECT_EQ(&document(), &other);
}

TEST_F(AttachDialog, AttachesAFileAddedToTheList)
{
    open();
    attach({"Site.dwg"}, [&](const ShownDialog& dialog) {
        dialog.toggle("addFile"); // Its chooser is cancelled.
        // attach() has already used up its own list, so this is what the second chooser returns.
        // The added file becomes the entry shown, and is therefore the one attached.
        frontend.chosenFiles.push_back({project.path("b/Plan.dwg")});
        dialog.toggle("addFile");
        EXPECT_EQ(dialog.entries(), QStringList({"Plan", "Site"}));
    });
    EXPECT_EQ(savedPaths(), "Plan=./b/Plan.dwg");
}

TEST_F(AttachDialog, ShowsAndAppliesTheUnitFactor)
{
    const struct {
        const char* file;
        int drawingUnits;
        const char* unit;
        const char* factor;
    } cases[] = {
        {R"("units": 1)", 4, "Inches", "25.4"},       {R"("units": 2)", 1, "Feet", "12"},
        {R"("units": 12)", 6, "Nanometres", "1E-09"}, {R"("units": 1)", 0, "Inches", "1"},
        {R"("units": 0)", 4, "Unitless", "1"},        {R"("units": 1, "annotative": true)", 4, "Inches", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        project.writeDrawing("Part.dwg", c.file);
        open(R"("units": )" + std::to_string(c.drawingUnits));
        attach({"Part.dwg"}, [&](const ShownDialog& dialog) {
            EXPECT_EQ(dialog.detail("Unit"), c.unit);
            EXPECT_EQ(dialog.detail("Unit factor"), c.factor);
        });
        // A scale missing from the saved text counts as 1. The factor is compared as a number
        // because the dialog shows it as text such as 1E-09.
        EXPECT_EQ(saved("model").at(0)["scale"][0].toDouble(1), QString(c.factor).toDouble());
        // Each case writes Part.dwg anew and needs a drawing with other units, so the last one is
        // closed first.
        korvel::closeDrawing(&document());
    }
}

TEST_F(AttachDialog, GivesSeveralFilesDistinctNamesAndOnePlacement)
{
    project.writeDrawing("x=1.dwg");
    project.writeDrawing("x=2.dwg");
    open(R"("blocks": [{"name": "Plan1"}])");
    // The box for this prompt is disabled with several files, so the typed point must be used
    // without asking.
    s_bDefInsertPrompt = true;
    attach({"a/Plan.dwg", "b/Plan.dwg", "A/PLAN.dwg", "c/plan.dwg", "x=1.dwg", "x=2.dwg"},
           [](const ShownDialog& dialog) {
               EXPECT_EQ(dialog.entries(), QStringList{"Varies"});
               EXPECT_EQ(dialog.detail("Found at"), "Varies");
               EXPECT_EQ(dialog.detail("Saved path"), "Varies");
               for (const char* name : {"specifyLocationOnScreen", "blockName", "useGeoData", "addFile"})
                   EXPECT_FALSE(dialog.field(name).isEnabled()) << name;
               dialog.choose("refType", 1);
               dialog.type("insertPointX", "7");
               dialog.type("scaleY", "2");
               dialog.type("rotAngle", "45");
           });
    // Six files give five references, as A/PLAN.dwg is a/Plan.dwg again. Plan1 is taken by a
    // block, so the numbers go on with Plan2 and Plan3. A name with "=" is replaced by a generated
    // one.
    EXPECT_EQ(savedPaths(), "Plan=./a/Plan.dwg Plan2=./b/Plan.dwg Plan3=./c/plan.dwg Xref1=./x=1.dwg Xref2=./x=2.dwg");
    for (const QJsonValue xref : saved("xrefs"))
        EXPECT_TRUE(xref["overlay"].toBool()) << xref["name"].toString().toStdString();
    EXPECT_EQ(savedInserts(), "Plan at 7,0,0 scale 1,2,1 rotation 45\nPlan2 at 7,0,0 scale 1,2,1 rotation 45\n"
                              "Plan3 at 7,0,0 scale 1,2,1 rotation 45\nXref1 at 7,0,0 scale 1,2,1 rotation 45\n"
                              "Xref2 at 7,0,0 scale 1,2,1 rotation 45");
    // The names must be distinct before the host sees them, or it would report a clash itself.
    EXPECT_EQ(frontend.printed.find(L"in use"), KvString::npos) << "the host had to part two names";
}

TEST_F(AttachDialog, AttachesSeveralFilesThatShrinkToOne)
{
    open();
    // The two spellings are one file, so the path for several files ends up with a single one and
    // must still attach it.
    attach({"Site.dwg", "SITE.dwg"});
    EXPECT_EQ(savedPaths(), "Site=./Site.dwg");
}

TEST_F(AttachDialog, PlacesFilesBeyondTheGeographicRecordsAsChosen)
{
    open();
    KvXrefDialogData data;
    data.inputFiles = {project.path("Site.dwg"), project.path("a/Plan.dwg")};
    data.blockNames = {L"Site", L"Plan"};
    // One record for two files: Site takes its place, angle and scale from the record, while Plan
    // falls back on the shared request even though geolocation is set.
    data.geoRecords = {{.rotation = 90, .insertionPoint = {1, 2, 3}, .scale = 4}};
    KorvXrefAttach& shared = *data.attachRequest;
    shared.pointOnScreen = false;
    shared.geolocation = true;
    shared.insertionPoint = {5, 6, 7};
    shared.scale = {2, 2, 2};

    HandleMultiXrefFiles(data, /*several*/ true);
    EXPECT_EQ(savedInserts(), "Site at 1,2,3 scale 4,4,4 rotation 90\nPlan at 5,6,7 scale 2,2,2 rotation 0");
}

TEST_F(AttachDialog, StoresAUrlInFullUnderAGeneratedName)
{
    open();
    KvXrefDialogData data;
    data.isMultipleFiles = true;
    data.inputFiles = {L"https://example.org/a.dwg", project.path("Site.dwg"), L"https://example.org/b.dwg"};
    KvOCXrefViewController options(data);
    options.xrefItemSelectionDidChange({options.xrefItems().front()});

    // The web addresses get generated names, numbered apart from the file between them, which
    // keeps its own.
    EXPECT_EQ(data.blockNames, KvXrefDialogData::TextList({L"Xref1", L"Site", L"Xref2"}));
    EXPECT_EQ(options.property("pathType"), kFullPath);
    // A web address has no relative form, so the choice is fixed, and no message is needed to say
    // so.
    EXPECT_FALSE(options.view()->findChild<QWidget*>("pathType")->isEnabled());
    EXPECT_TRUE(frontend.messages.empty());
}

TEST_F(AttachDialog, FallsBackToTheFullPathWhenNoRelativeOneLeadsThere)
{
    open();
    attach({"D:/Plan.dwg"}, [&](const ShownDialog& dialog) {
        // The first message comes when the dialog opens, the second when the user asks for a
        // relative path again; both times the choice goes back to the full path.
        EXPECT_EQ(frontend.messages.size(), 1u);
        dialog.choose("pathType", kRelativePath);
        EXPECT_EQ(frontend.messages.size(), 2u);
        EXPECT_EQ(dialog.field<QComboBox>("pathType").currentIndex(), kFullPath);
        EXPECT_EQ(dialog.detail("Saved path"), "D:/Plan.dwg");
    });
}

TEST_F(AttachDialog, PlacesByGeographicDataOnlyWhenEveryDrawingHasIt)
{
    project.writeDrawing("East.dwg", R"("units": 6, "geo": {"origin": [11, 2, 0], "rotation": 120})");
    project.writeDrawing("North.dwg", R"("units": 4, "geo": {"origin": [1000, 2500, 0], "rotation": 90})");
    open(R"("units": 4, "geo": {"origin": [1000, 2000, 0], "rotation": 90})");
    // East's origin is 10 metres along X from the drawing's, or 10000 in the drawing's units.
    // Turned back by the drawing's 90 degrees that is 0,-10000, and 120 less 90 leaves a rotation
    // of 30.
    const std::string east = "East at 0,-10000,0 scale 1000,1000,1000 rotation 30";
    const auto locate = [](const ShownDialog& dialog) {
        // Typed first so that the test shows the geographic place winning over the typed one, and
        // over the prompt turned on below.
        dialog.type("insertPointX", "7");
        dialog.toggle("useGeoData");
    };

    s_bDefInsertPrompt = true;
    attach({"East.dwg"}, locate);
    EXPECT_EQ(savedInserts(), east);
    attach({"East.dwg", "North.dwg"}, locate);
    // North lies 500 units along Y from the drawing's origin, which becomes 500 along X after
    // turning back by 90 degrees. Each file gets its own place here, unlike the shared one of
    // other multiple attaches.
    EXPECT_EQ(savedInserts(), east + '\n' + east + "\nNorth at 500,0,0 scale 1,1,1 rotation 0");

    attach({"East.dwg", "Site.dwg"},
           [](const ShownDialog& dialog) { EXPECT_FALSE(dialog.field("useGeoData").isEnabled()); });
    attach({"East.dwg"}, [&](const ShownDialog& dialog) {
        locate(dialog);
        // Site has no geographic data, so moving to it must clear the tick made for East.
        dialog.select("Site");
        EXPECT_FALSE(dialog.field<QCheckBox>("useGeoData").isChecked());
    });
}

TEST_F(AttachDialog, TabsFromTheListThroughTheOptionsToTheButtons)
{
    open();
    attach({"Site.dwg"}, [](const ShownDialog& dialog) {
        QStringList visited;
        // There are eighteen stops; the nineteenth shows that Tab comes round to the list. The
        // buttons OK and Cancel have no object name and are listed by their text.
        for (int i = 0; i < 19; ++i, dialog.press(Qt::Key_Tab)) {
            const QWidget* focus = dialog.window.focusWidget();
            visited << (focus->objectName().isEmpty() ? focus->property("text").toString() : focus->objectName());
        }
        EXPECT_EQ(visited.join(' ').toStdString(),
                  "xrefItems addFile blockName refType pathType specifyLocationOnScreen insertPointX insertPointY "
                  "insertPointZ specifyScaleOnScreen uniformScale scaleX scaleY scaleZ specifyRotationOnScreen "
                  "rotAngle OK Cancel xrefItems");
    });
}

TEST_F(AttachDialog, CopesWithNoDrawingAndNoFiles)
{
    KvXrefDialogData data;
    KvOCXrefViewController options(data);
    options.xrefItemSelectionDidChange({});
    options.onSelchangePathTypecombo();
    // With no entry shown there is nothing to name, so the request's block name must stay empty
    // after applyChanges.
    options.setBlockName("Site");
    EXPECT_TRUE(options.newFilesWillBeAdded({"a.dwg", "b.dwg"}, {}).empty());
    options.applyChanges();
    EXPECT_EQ(data.attachRequest->blockName, L"");

    // A file that exists is accepted even with no drawing open, and attaching it must then do
    // nothing, not open or create a document.
    EXPECT_EQ(options.newFilesWillBeAdded({QString::fromStdWString(project.path("Site.dwg"))}, {}).size(), 1u);
    options.applyChanges();
    HandleMultiXrefFiles(data, false);
    EXPECT_TRUE(korvel::documents().empty());
}
