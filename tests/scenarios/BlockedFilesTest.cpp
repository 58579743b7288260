/*
 * Opens drawings whose references lie in folders that are not yet granted, and follows the icons
 * of the rows as grants come in. A grant is queued with answerGrant before the step that raises
 * the access dialog.
 */
#include "Scenario.h"

namespace {

using BlockedFiles = Scenario;

TEST_F(BlockedFiles, AreGrantedOnOpeningAndThenThroughTheBalloon)
{
    project.writeDrawing("Deep/Trees.dwg");
    project.writeDrawing(
        "Shut/Site.dwg",
        R"("xrefs": [{"name": "Trees", "path": "../Deep/Trees.dwg"}], "model": [{"insert": "Trees"}])");
    project.writeImage("Shut/Aerial.png");
    project.writePdf("Shut/Survey.pdf");
    project.writeImage("Open/Logo.png");
    allow("Open");

    answerGrant({"Shut"});
    // Site.dwg can be read only once Shut is granted, and only then does its own reference to
    // Deep/Trees.dwg come to light. That is why Trees is left to the balloon and is the one file
    // it counts.
    const Reply opening = start(R"("xrefs": [{"name": "Site", "path": "./Shut/Site.dwg"}],
        "images": [{"name": "Aerial", "path": "./Shut/Aerial.png"},
                   {"name": "Logo", "path": "./Open/Logo.png", "unloaded": true}],
        "underlays": [{"kind": "pdf", "name": "Survey", "path": "./Shut/Survey.pdf"}],
        "model": [{"insert": "Site"}, {"image": "Aerial"}, {"image": "Logo"}, {"pdf": "Survey"}])");
    ASSERT_EQ(opening.dialogs, (Lines{"access", "balloon"}));
    EXPECT_TRUE(contains(opening.dialogTexts[0], "Shut/Survey.pdf"));
    // Logo lies in Open, which is allowed from the start, so the dialog has no reason to list it.
    EXPECT_FALSE(contains(opening.dialogTexts[0], "Logo.png"));
    EXPECT_TRUE(contains(opening.dialogTexts[1], "1 external reference file(s) need access permission"));
    EXPECT_EQ(row("External References/Site").icon, "dwg_attached");
    EXPECT_EQ(row("External References/Site/Trees").icon, "blocked_attach");
    EXPECT_EQ(row("Images/Aerial").icon, "img_attached");
    EXPECT_EQ(row("Images/Logo").icon, "img_unloaded");
    EXPECT_EQ(row("Underlays/Survey").icon, "pdf_underlay");

    answerGrant({"Deep"});
    EXPECT_EQ(click("balloonLink").dialogs, Lines{"access"});
    EXPECT_EQ(row("External References/Site/Trees").icon, "dwg_attached");
}

TEST_F(BlockedFiles, AreShownFoundOnceAFailedAttachHasGrantedTheirFolder)
{
    project.write("Shut/Costs.xlsx");
    project.write("Shut/Notes.dwg");
    allow("Open");
    start(R"("dataLinks": [{"name": "Costs", "path": "./Shut/Costs.xlsx"}], "model": [{"table": ["Costs"]}])");
    ASSERT_EQ(row("Data Links/Costs").icon, "broken_datalink");

    answerGrant({"Shut"});
    // The attach fails, but the grant of Shut that it brought covers Costs.xlsx too, so that row
    // must change although nothing was attached.
    const Reply attaching = command("-XATTACH Shut/Notes.dwg");
    EXPECT_TRUE(contains(attaching.printed, "was not attached")) << attaching.printed;
    EXPECT_EQ(row("Data Links/Costs").icon, "datalink");
}

} // namespace
