/*
 * Drives the attach commands as a user would, by typed lines and by the dialog, and compares what
 * the drawing would save. Paths show which references exist, inserts and model counts show what
 * was placed, and the frontend's messages show what was refused.
 */
#include "AttachFixture.h"

#include "attach/AttachDefaults.h"

struct AttachCommands : AttachFixture {
    AttachCommands()
    {
        project.writeDrawing("Site.dwg");
        project.writeDrawing("old plans/Site.dwg");
    }
};

TEST_F(AttachCommands, AsksForWhatWasLeftToTheScreenAndUndoesAsOneStep)
{
    open();
    s_bDefInsertPrompt = s_bDefRotatePrompt = true;
    attach({"Site.dwg"}, [](const ShownDialog& dialog) { dialog.type("rotAngle", "45"); });
    korvel::cancelCommand();
    goIdle();
    EXPECT_FALSE(korvel::isModified(document()));

    // The first attach was cancelled at its prompts and left no change. This one goes through: two
    // answers that are no point, then a point, then Enter for the angle. One U must remove both
    // the reference and its insert.
    attach({"Site.dwg"}, [](const ShownDialog& dialog) { dialog.type("rotAngle", "45"); });
    for (const wchar_t* line : {L"here", L"1,nan", L"10,20.5", L""})
        run(line);
    EXPECT_EQ(korvel::currentPrompt(), L"");
    run(L"U");
    EXPECT_EQ(savedPaths() + savedInserts(), "");
}

TEST_F(AttachCommands, AttachesFromTheCommandLine)
{
    open();
    // With the file on the command's own line the placement keeps its defaults. With the file on a
    // line of its own the prompts follow, where "here" and a scale of 0 are refused and asked
    // again. Both spellings of the path lead to one reference.
    run(L"-XATTACH ./old plans/Site.dwg");
    for (const wchar_t* line : {L"-XATTACH", L"old plans/Site.dwg", L"here", L"10,20.5", L"0", L"2", L"90"})
        run(line);
    EXPECT_EQ(savedPaths(), "Site=./old plans/Site.dwg");
    EXPECT_EQ(savedInserts(), "Site at 0,0,0 scale 1,1,1 rotation 0\nSite at 10,20.5,0 scale 2,2,2 rotation 90");
}

TEST_F(AttachCommands, NeverTakesOverANameInUse)
{
    project.writeDrawing("Door.dwg");
    open(attaching({"Site"}) + R"(, "blocks": [{"name": "Door"}])");
    attach({"old plans/Site.dwg", "Door.dwg"});
    // The second attach of the same file reuses Site1, so the model holds four inserts: the one it
    // opened with, two from the first attach and one from this.
    attach({"old plans/Site.dwg"});
    EXPECT_EQ(savedPaths(), "Site=./Site.dwg Site1=./old plans/Site.dwg Door1=./Door.dwg");
    EXPECT_EQ(saved("model").size(), 4);
    EXPECT_EQ(saved("blocks").size(), 1);
}

TEST_F(AttachCommands, MakesANestedReferenceTheDrawingsOwn)
{
    project.writeDrawing("Campus.dwg", attaching({"Site"}));
    open(attaching({"Campus"}));
    // Site is already there as a nested reference of Campus. It must become an entry of its own
    // under the same name, not Site1.
    attach({"Site.dwg"});
    EXPECT_EQ(savedPaths(), "Campus=./Campus.dwg Site=./Site.dwg");
}

TEST_F(AttachCommands, SaysWhyAFileIsLeftOutAndAttachesTheRest)
{
    project.write("Notes.dwg");
    open();
    // Three of the four files fail, yet they share one message.
    attach({"Gone.dwg", "Notes.dwg", "Site.dwg", "Main.dwg"});
    EXPECT_EQ(savedPaths(), "Site=./Site.dwg");
    ASSERT_EQ(frontend.messages.size(), 1u);
    for (const wchar_t* reason :
         {L"Gone.dwg\" was not attached: the file is missing", L"Notes.dwg\" was not attached: the file is damaged",
          L"Main.dwg\" was not attached: a drawing cannot reference itself"})
        EXPECT_NE(frontend.messages[0].find(reason), KvString::npos) << frontend.messages[0];

    // A bad block name and a zero scale are each refused with a message of their own, making
    // three, and the model keeps its single insert.
    attach({"old plans/Site.dwg"}, [](const ShownDialog& dialog) { dialog.type("blockName", "a|b"); });
    attach({"old plans/Site.dwg"}, [](const ShownDialog& dialog) { dialog.type("scaleY", "0"); });
    EXPECT_EQ(frontend.messages.size(), 3u);
    EXPECT_EQ(saved("model").size(), 1);
}

TEST_F(AttachCommands, AsksForAccessToABlockedFile)
{
    korvel::restrictAccess();
    open();
    run(L"-XATTACH old plans/Site.dwg");
    EXPECT_EQ(savedPaths(), "");
    // The same command succeeds once the folder, not the file itself, has been granted.
    frontend.grants.push_back({project.path("old plans")});
    run(L"-XATTACH old plans/Site.dwg");
    EXPECT_EQ(savedPaths(), "Site=./old plans/Site.dwg");
}

TEST_F(AttachCommands, PlacesImagesAndUnderlaysWithoutADialog)
{
    project.writeImage("Aerial.PNG");
    project.writePdf("Survey.pdf");
    project.write("Road.dgn");
    project.write("Broken.png");
    open();
    for (const wchar_t* file : {L"Aerial.PNG", L"Aerial.PNG", L"Survey.pdf", L"Road.dgn", L"Broken.png", L"Gone.dwf"})
        run(L"ATTACH " + KvString(file));
    // Aerial is placed twice from one definition, so with Survey and Road the model has four
    // entities. The broken and the missing file give one message each.
    EXPECT_EQ(savedPaths("images"), "Aerial=./Aerial.PNG");
    EXPECT_EQ(savedPaths("underlays"), "Survey=./Survey.pdf Road=./Road.dgn");
    EXPECT_EQ(saved("model").size(), 4);
    EXPECT_EQ(frontend.messages.size(), 2u);
}
