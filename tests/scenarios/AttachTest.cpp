/*
 * Attaches files through the dialogs, the toolbar and the command line, then checks the rows of
 * the palette and the paths written to the saved drawing. Answers are queued before the command
 * whose dialogs they serve, and the reply of the command lists the dialogs that came up.
 */
#include "Scenario.h"

namespace {

// The values go as numbers into the dialog's "pathType" field, so their order must stay 0, 1, 2.
enum PathType : int { kNoPath, kRelativePath, kFullPath };

class Attach : public Scenario {
protected:
    // Two of the files share the name Plan.dwg, so attaching both makes the second reference
    // "Plan1".
    Attach()
    {
        for (const char* file : {"Site.dwg", "Grid.dwg", "a/Plan.dwg", "b/Plan.dwg"})
            project.writeDrawing(file);
    }

    Reply attach(const Lines& files, QJsonObject fields = {})
    {
        // Set last, over anything the caller gave, so that the command ends without waiting for a
        // point.
        fields["specifyLocationOnScreen"] = false;
        answerFiles(files);
        answerFields(fields);
        return command("XATTACH");
    }

    std::string storedAs(PathType type, const std::string& file) const
    {
        // For a name without a folder rfind gives npos, and adding 1 wraps to 0, so "Site.dwg" is
        // kept whole.
        if (type == kNoPath)
            return file.substr(file.rfind('/') + 1);
        return type == kRelativePath ? "./" + file : project.utf8Path(file);
    }
};

TEST_F(Attach, OneFileAndSeveralWithEachPathTypeInNamedAndUnnamedDrawings)
{
    start();
    int drawings = 0;
    for (const bool named : {true, false}) {
        for (const PathType type : {kNoPath, kRelativePath, kFullPath}) {
            SCOPED_TRACE(testing::Message() << "path type " << type << (named ? ", named" : ", unnamed"));
            const std::string drawing = "Sheet" + std::to_string(++drawings) + ".dwg";
            command("NEW");
            if (named)
                command("SAVEAS " + project.utf8Path(drawing));

            EXPECT_EQ(attach({"Site.dwg"}, {{"pathType", type}}).dialogs, Lines({"files", "attach"}));
            attach({"a/Plan.dwg", "b/Plan.dwg"}, {{"pathType", type}});
            for (const std::string name : {"Site", "Plan", "Plan1"})
                EXPECT_TRUE(contains(rows(), "External References/" + name));

            // An unnamed drawing gets its folder only here, after the attaching, yet must store
            // the same paths as a named one.
            command("SAVEAS " + project.utf8Path(drawing));
            EXPECT_EQ(pathsIn(read(drawing)), Fields({{"Site", storedAs(type, "Site.dwg")},
                                                      {"Plan", storedAs(type, "a/Plan.dwg")},
                                                      {"Plan1", storedAs(type, "b/Plan.dwg")}}));
        }
    }
}

TEST_F(Attach, PathsTurnRelativeToWhereTheDrawingIsFirstSaved)
{
    command("NEW");
    attach({"b/Plan.dwg"});
    command("SAVEAS " + project.utf8Path("a/Sheet.dwg"));
    EXPECT_EQ(pathsIn(read("a/Sheet.dwg")), Fields({{"Plan", "../b/Plan.dwg"}}));
}

TEST_F(Attach, FromTheToolbarWithThePointGivenOnScreen)
{
    start();
    answerFiles({"Site.dwg"});
    answerFields({{"refType", 1}, {"uniformScale", true}, {"scaleX", 0.123456789012}, {"rotAngle", -30.5}});
    toolbar("attachSegment");
    // No row may appear before the point is given, because the fields leave the location to be
    // asked for.
    EXPECT_EQ(rows(), Lines());
    command("10.25,20");
    EXPECT_EQ(row("External References/Site").tooltip, "Overlay");

    const QJsonValue insert = saved().value("model")[0];
    EXPECT_EQ(insert["at"], QJsonArray({10.25, 20, 0}));
    // A uniform scale takes X for all three axes, and its twelve decimals must survive the dialog
    // and the file.
    EXPECT_EQ(insert["scale"], QJsonArray({0.123456789012, 0.123456789012, 0.123456789012}));
    EXPECT_EQ(insert["rotation"], -30.5);
}

TEST_F(Attach, SeveralFilesAreOneUndoStep)
{
    project.writeImage("Aerial.png");
    start();
    // Gone.dwg is never written, and it stands before Grid.dwg to show that a failure does not
    // stop the files after it.
    answerFiles({"Site.dwg", "Aerial.png", "Gone.dwg", "Grid.dwg"});
    answer("ok");
    const Reply reply = command("ATTACH");
    ASSERT_EQ(reply.dialogs, Lines({"files", "attach", "message"}));
    EXPECT_TRUE(contains(reply.dialogTexts.back(), "Gone.dwg"));
    const Lines attached = rows();
    for (const char* name : {"External References/Site", "External References/Grid", "Images/Aerial"})
        EXPECT_TRUE(contains(attached, name));

    command("U");
    EXPECT_EQ(rows(), Lines());
    command("REDO");
    EXPECT_EQ(rows(), attached);
}

TEST_F(Attach, OnTheCommandLine)
{
    start();
    EXPECT_EQ(command("-XATTACH a/Plan.dwg").dialogs, Lines());
    EXPECT_TRUE(contains(rows(), "External References/Plan"));
}

TEST_F(Attach, AReferenceSelectedInTheListKeepsItsOwnFile)
{
    start(attaching({"Site"}));
    // The dialog opens for Grid.dwg, but the list then switches it to Site, so neither the file
    // nor the full path type may reach the reference.
    attach({"Grid.dwg"}, {{"xrefItems", "Site"}, {"pathType", kFullPath}});
    const QJsonObject drawing = saved();
    EXPECT_EQ(pathsIn(drawing), Fields({{"Site", "./Site.dwg"}}));
    // Entry 0 is the insert the drawing started with, and entry 1 is the new one.
    EXPECT_EQ(drawing["model"][1]["insert"], "Site");
}

TEST_F(Attach, CancellingChangesNothing)
{
    start(attaching({"Site"}));
    const QJsonObject before = saved();
    EXPECT_EQ(command("XATTACH").dialogs, Lines{"files"});
    for (const Lines& files : {Lines{"Grid.dwg"}, Lines{"a/Plan.dwg", "b/Plan.dwg"}}) {
        answerFiles(files);
        answer("cancel");
        EXPECT_EQ(command("XATTACH").dialogs, Lines({"files", "attach"}));
    }
    EXPECT_EQ(saved(), before);
}

} // namespace
