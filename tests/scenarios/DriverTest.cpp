/*
 * Tests the driver that the other scenarios rely on: how it refuses a step, how long it holds a
 * queued answer and which forms of a value it takes. An answer waits for a dialog that it fits,
 * and a dialog that finds none is declined.
 */
#include "Scenario.h"

namespace {

using Driver = Scenario;

TEST_F(Driver, SaysWhyAStepCannotBeDoneAndGoesOn)
{
    // This comes before the start, while there is no palette to read.
    EXPECT_EQ(refused({"tree"}), "the palette is hidden");
    project.writeDrawing("Site.dwg");
    start(attaching({"Site"}));

    const QJsonArray site = titlesOf("External References/Site");
    const std::pair<QJsonArray, const char*> cases[] = {
        {{}, "no such step"},
        {{"open", "Nowhere.dwg"}, "did not open"},
        {{"command", 5}, "a text is expected"},
        {{"answer", "maybe"}, "no answer"},
        {{"select", titlesOf("Images/Site")}, "no such row"},
        {{"toolbar", "detachSegment"}, "disabled"},
        {{"menu", site, "Explode"}, "no such menu entry"},
        {{"menu", site, "Compare", "Recent Changes"}, "disabled"},
        {{"details", "colour", "red"}, "shows no colour"},
        {{"pick", "nothing"}, "no entity"},
    };
    for (const auto& [words, why] : cases)
        EXPECT_TRUE(contains(refused(words), why));
    // A step that works, to show that the refusals left the driver usable.
    EXPECT_EQ(choose("External References/Site", "Unload").commands, Lines{"-XREF"});
}

TEST_F(Driver, KeepsClicksApartAndAnswersUntilTheirDialogsCome)
{
    project.writeDrawing("Neu/Größe 🏠.dwg");
    // Site.dwg is never written, so the reference is missing from the start.
    start(attaching({"Site"}));
    const std::string site = "External References/Site";

    answerFiles({"Neu/Größe 🏠.dwg"});
    select(site);
    EXPECT_EQ(select(site).dialogs, Lines{}) << "a double click would ask for the missing file";
    EXPECT_EQ(toolbar("detachSegment").dialogs, Lines{"message"});
    EXPECT_EQ(rows().size(), 2U) << "files are no answer to that question, so it is declined";

    // The files queued before the detaching are still there to answer this dialog.
    EXPECT_EQ(doubleClick(site).dialogs, Lines{"files"});
    EXPECT_TRUE(contains(pathsIn(saved())["Site"], "Neu/Größe 🏠.dwg"));
}

TEST_F(Driver, TakesAFieldsValueInAnyPlainFormAndAPathFromTheWorkingFolder)
{
    project.writeDrawing("Xrefs/Site.dwg");
    project.writeDrawing("Deep/er/Main.dwg");
    open("Deep/er/Main.dwg");
    step({"answer", QJsonObject{{"files", QJsonArray{"Xrefs/Site.dwg"}}}});
    answerFields({{"pathType", "2"},
                  {"refType", "overlay"},
                  {"specifyLocationOnScreen", "no"},
                  {"specifyRotationOnScreen", true},
                  {"uniformScale", 1},
                  {"scaleX", "2.5"},
                  {"scaleY", 2.5},
                  {"insertPointX", -1e-7}});
    EXPECT_TRUE(contains(command("XATTACH").printed, "Rotation of")) << "a waiting prompt is on the command line";
    // An empty line accepts what the rotation prompt offers.
    command("");

    // The first CLOSE is cancelled, so the drawing is still open for the second, which saves it.
    answer("cancel");
    command("CLOSE");
    answer("yes");
    command("CLOSE");
    const QJsonObject drawing = read("Deep/er/Main.dwg");
    EXPECT_EQ(pathsIn(drawing)["Site"], project.utf8Path("Xrefs/Site.dwg"));
    EXPECT_EQ(drawing["xrefs"][0]["overlay"], true);
    EXPECT_EQ(drawing["model"][0]["scale"], QJsonArray({2.5, 2.5, 2.5}));
    // A value this small must not be rounded to zero on its way through the field.
    EXPECT_EQ(drawing["model"][0]["at"], QJsonArray({-1e-7, 0, 0}));
}

} // namespace
