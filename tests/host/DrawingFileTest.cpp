/*
 * Runs commands on small drawings written to a project folder and checks what happens to the files
 * they refer to when a drawing is saved, reopened, undone, bound, reloaded or damaged. Most tests
 * put files in place, open a drawing, run a command or change a file on disk, then compare the
 * reference graph, flattened to text lines, or the JSON of the saved file. Several share one
 * project with a known graph, so a change to that project also has to be carried into the expected
 * lists and the array indexes used in those tests.
 */
#include "core/References.h"
#include "support/HostTest.h"

#include <korvel/Xrefs.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

class DrawingFile : public HostTest {
protected:
    // "name status > what it attaches", for each node below the root.
    std::vector<std::string> graph() const
    {
        KvDbXrefGraph graph;
        kvedGetCurDwgXrefGraph(graph, true);
        std::vector<std::string> lines;
        // Node 0 is the root, the open drawing itself, so the lines start at 1.
        for (int index = 1; index < graph.numNodes(); ++index) {
            const KvDbXrefGraphNode& node = *graph.xrefNode(index);
            // Indexed by the numeric status, so the words must stay in the order of the
            // enumeration's values, 0 to 5.
            const char* statuses[] = {"?", "loaded", "unloaded", "orphaned", "missing", "unresolved"};
            lines.push_back(kvutToUtf8(node.name()) + ' ' + statuses[node.xrefStatus()]);
            for (const KvDbXrefGraphNode* child : node.outgoing())
                lines.back() += " > " + kvutToUtf8(child->name());
        }
        return lines;
    }

    // Each reference is there for one case. Trees is nested and attaches Site back, Back leads to
    // Main.dwg again, and Grid is an overlay inside Site, so it stays out of Main's graph, while
    // Plan is an overlay of Main itself and is in it. Gone.dwg is never written, Notes.dwg is not
    // a drawing, and Old names the same file as Plan but is unloaded.
    void openProject()
    {
        project.writeDrawing("Xrefs/Site.dwg", R"(
            "xrefs": [{"name": "Trees", "path": "Deep\\Trees.dwg"}, {"name": "Grid", "path": "./Grid.dwg", "overlay": true},
                      {"name": "Back", "path": "../Main.dwg"}],
            "images": [{"name": "Aerial", "path": "./Aerial.png"}],
            "blocks": [{"name": "Bench", "entities": [{"line": [[0, 0], [1, 1]]}]}],
            "model": [{"insert": "Trees"}, {"insert": "Grid"}, {"insert": "Back"}, {"image": "Aerial"}, {"insert": "Bench"}])");
        project.writeDrawing("Xrefs/Deep/Trees.dwg", R"("xrefs": [{"name": "Site", "path": "../Site.dwg"}])");
        project.writeDrawing("Xrefs/Grid.dwg");
        project.writeImage("Xrefs/Aerial.png");
        project.writeDrawing("Plän.dwg");
        project.write("Notes.dwg", "no drawing");
        open(R"("note": "kept",
            "xrefs": [{"name": "Site", "path": "./Xrefs/Site.dwg", "colour": 3},
                      {"name": "Plan", "path": "./Plän.dwg", "overlay": true},
                      {"name": "Gone", "path": "./Gone.dwg"}, {"name": "Notes", "path": "Notes.dwg"},
                      {"name": "Old", "path": "./Plän.dwg", "unloaded": true}],
            "model": [{"insert": "Site", "at": [1, 2, 3]}, {"insert": "Plan"}, {"insert": "Gone"}])");
    }

    // Main's own five references come first in file order, then the nested Trees. Grid and Back
    // are absent, and Trees shows no child because its way back to Site is cut.
    const std::vector<std::string> asOpened{"Site loaded > Trees", "Plan loaded",  "Gone missing",
                                            "Notes unresolved",    "Old unloaded", "Trees loaded"};
};

// Text that does not parse gives an empty object, so the lookups in a test then fail their
// comparisons instead of crashing.
QJsonObject parsed(const std::string& text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

} // namespace

TEST_F(DrawingFile, NestedOverlaidMissingAndCircularReferencesSurviveSaving)
{
    openProject();
    EXPECT_EQ(graph(), asOpened);
    EXPECT_NE(frontend.printed.find(LR"("Back" in "Site" is left out: it is a circular reference)"), KvString::npos);
    EXPECT_NE(frontend.printed.find(LR"("Site" in "Trees" is left out)"), KvString::npos);
    // Leaving out circular references while opening must not count as an edit.
    EXPECT_FALSE(korvel::isModified(document()));

    const std::string saved = savedText();
    const QJsonObject file = parsed(saved);
    EXPECT_EQ(file["xrefs"].toArray().size(), 5) << "nested records are not saved";
    EXPECT_EQ(file["note"], "kept");
    // Neither "colour" here nor "note" above affects the graph; both must still come through a
    // save.
    EXPECT_EQ(file["xrefs"][0]["colour"], 3);
    EXPECT_EQ(file["model"][0]["at"], QJsonArray({1, 2, 3}));

    // Closing first makes the second graph come from the saved file. Saving again must then give
    // the same text, so a round trip adds and loses nothing.
    run(L"CLOSE");
    openFile("Main.dwg");
    EXPECT_EQ(graph(), asOpened);
    EXPECT_EQ(savedText(), saved);
}

// The cases also cover prefixes, abbreviated options and names in another case. Unloading Site
// leaves Trees orphaned, detaching it removes Trees too, and binding it makes Trees a reference of
// Main.
TEST_F(DrawingFile, EachCommandIsOneUndoStep)
{
    const struct {
        const wchar_t* command;
        std::vector<std::string> after;
    } cases[] = {
        {L"-XREF unload Site",
         {"Site unloaded > Trees", "Plan loaded", "Gone missing", "Notes unresolved", "Old unloaded",
          "Trees orphaned"}},
        {L"_.-xref _reload Old",
         {"Site loaded > Trees", "Plan loaded", "Gone missing", "Notes unresolved", "Old loaded", "Trees loaded"}},
        {L"-XREF D site", {"Plan loaded", "Gone missing", "Notes unresolved", "Old unloaded"}},
        {L"-XREF bind Site", {"Plan loaded", "Gone missing", "Notes unresolved", "Old unloaded", "Trees loaded"}},
    };
    openProject();
    const std::string original = savedText();
    for (const auto& c : cases) {
        SCOPED_TRACE(kvutToUtf8(c.command));
        run(c.command);
        EXPECT_EQ(graph(), c.after);
        run(L"U");
        EXPECT_EQ(graph(), asOpened);
        run(L"REDO");
        EXPECT_EQ(graph(), c.after);
        // This second undo returns to the opened state, which the next case starts from. The whole
        // text is compared, since the graph would not show a changed path or entity.
        run(L"U");
        EXPECT_EQ(savedText(), original);
    }
}

TEST_F(DrawingFile, ABoundDrawingBringsItsContentsAndKeepsTheirFilesInReach)
{
    openProject();
    run(L"-XREF bind Site");
    const QJsonObject file = parsed(savedText());
    EXPECT_EQ(file["images"][0]["name"], "Site - Aerial");
    EXPECT_EQ(file["images"][0]["path"], "./Xrefs/Aerial.png");
    // Main had five references. Without Site four remain at 0 to 3, so Trees lands at 4, its path
    // rewritten from Site's folder to Main's.
    EXPECT_EQ(file["xrefs"][4]["path"], "./Xrefs/Deep/Trees.dwg");
    // Site's model had five entities; without the inserts of Grid and Back, three are left.
    EXPECT_EQ(file["blocks"][0]["entities"].toArray().size(), 3)
        << "the overlay and the circular insert showed nothing";

    // With Site.dwg gone, Trees can load only if Main now attaches it directly.
    project.remove("Xrefs/Site.dwg");
    run(L"CLOSE");
    openFile("Main.dwg");
    EXPECT_EQ(graph().back(), "Trees loaded");
}

TEST_F(DrawingFile, WhatIsBoundIntoAnUntitledDrawingIsInReachOnceThatIsNamed)
{
    // Needed only for the files it writes; the test works in the drawing that NEW makes.
    openProject();
    run(L"NEW");
    {
        // The braces release the lock before the next command runs.
        const LockedForTest lock;
        korvel::addReference(database(), L"Site", project.path("Xrefs/Site.dwg"), false);
    }
    run(L"-XREF bind Site");
    run(L"SAVEAS " + project.path("New.dwg"));
    const QJsonObject file = parsed(project.read("New.dwg"));
    EXPECT_EQ(file["images"][0]["path"], "./Xrefs/Aerial.png");
    EXPECT_EQ(file["xrefs"][0]["path"], "./Xrefs/Deep/Trees.dwg");
}

// A and B both attach a drawing named Shared, but from different files, and there is one block for
// it. The block follows A while A attaches it, then B once A is detached.
TEST_F(DrawingFile, ANestedReferenceHasThePathOfADrawingThatStillAttachesIt)
{
    // The path goes into the JSON as it is, so it must hold no quote or backslash.
    const auto attachShared = [&](const char* drawing, const std::string& path) {
        project.writeDrawing(drawing, R"("xrefs": [{"name": "Shared", "path": ")" + path + "\"}]");
    };
    const auto expectShared = [&](const KvString& savedPath, const char* file) {
        EXPECT_EQ(korvel::stateOf<korvel::XrefState>(blockId(L"Shared"))->path, savedPath);
        const KvDbDatabase* read = korvel::loadedDatabase(blockId(L"Shared"));
        // A reference that is not loaded compares as an empty name, which fails the test without
        // using a null pointer.
        EXPECT_EQ(read ? read->originalFileName() : L"", project.path(file));
    };
    for (const char* name : {"One.dwg", "Two.dwg", "Three.dwg"})
        project.writeDrawing(name);
    attachShared("A.dwg", "./One.dwg");
    attachShared("B.dwg", "./Two.dwg");
    open(attaching({"A", "B"}));

    attachShared("A.dwg", "$ROOT/One.dwg");
    run(L"-XREF reload A");
    expectShared(project.path("One.dwg"), "One.dwg");
    run(L"-XREF detach A");
    expectShared(L"./Two.dwg", "Two.dwg");
    attachShared("B.dwg", "./Three.dwg");
    run(L"-XREF reload B");
    expectShared(L"./Three.dwg", "Three.dwg");
    // Takes back the reload of B and the detaching of A, so Shared follows A again although B.dwg
    // on disk now names Three.dwg.
    run(L"U U");
    expectShared(project.path("One.dwg"), "One.dwg");
}

TEST_F(DrawingFile, AFileThatHasAnAncestorsFormerNumberIsNoCircularReference)
{
    project.writeDrawing("A.dwg");
    open(attaching({"A"}));
    // As when the drawing is saved by replacing its file, and the file system hands the old number out again.
    project.move("Main.dwg", "B.dwg");
    project.writeDrawing("B.dwg");
    // The new Main.dwg cannot get the old number, which B.dwg still holds. If ancestors were
    // recognised by the number noted at opening, B would be taken for Main and left out.
    project.writeDrawing("Main.dwg");
    project.writeDrawing("A.dwg", attaching({"B"}));
    run(L"-XREF reload A");
    EXPECT_EQ(graph(), (std::vector<std::string>{"A loaded > B", "B loaded"}));
}

TEST_F(DrawingFile, ReloadingFollowsWhatTheFileNowAttaches)
{
    project.writeDrawing("A.dwg", attaching({"Shared", "Dropped"}));
    project.writeDrawing("B.dwg", attaching({"Shared"}));
    for (const char* name : {"Shared.dwg", "Dropped.dwg", "Added.dwg"})
        project.writeDrawing(name);
    open(attaching({"A", "B"}));

    project.writeDrawing("A.dwg", attaching({"Added"}));
    run(L"-XREF reload A");
    // Shared stays because B still attaches it, Dropped goes because nothing does, and Added comes
    // last as the newest.
    EXPECT_EQ(graph(),
              (std::vector<std::string>{"A loaded > Added", "B loaded > Shared", "Shared loaded", "Added loaded"}));
    run(L"U");
    // Undo restores the earlier graph without regard to A.dwg, which still attaches only Added.
    EXPECT_EQ(graph().front(), "A loaded > Shared > Dropped");
}

TEST_F(DrawingFile, AMalformedFileSaysWhatIsWrongAndWhereAndOpensNothing)
{
    // A message names the place by its path in the JSON, with indexes from 0, or by line where the
    // text does not parse. The "repeats" case shows that references and blocks share one set of
    // names, compared without regard to case.
    const struct {
        const char* text;
        const wchar_t* message;
    } cases[] = {
        {"{\"korvel\": 1,\n \"xrefs\": [", L"at line 2"},
        {"", L"at line 1"},
        {"[]", L"the file must be an object"},
        {"{}", L"korvel is missing"},
        {R"({"korvel": 1, "xrefs": {}})", L"xrefs must be a list"},
        {R"({"korvel": 1, "images": [{"name": "A"}]})", L"images[0].path is missing"},
        {R"({"korvel": 1, "underlays": [{"kind": "svg", "name": "A", "path": "a"}]})", L"underlays[0].kind must be"},
        {R"({"korvel": 1, "xrefs": [{"name": "A", "path": "a"}], "blocks": [{"name": "a"}]})", L"blocks[0] repeats"},
        {R"({"korvel": 1, "model": [{"line": []}, {"insert": "Door"}]})", LR"(model[1].insert names "Door")"},
        {R"({"korvel": 1, "layout": [{"insert": "*Model"}]})", L"layout[0].insert names"},
        {R"({"korvel": 1, "blocks": [{"name": "B", "entities": [{"pdf": "P"}]}]})", L"blocks[0].entities[0].pdf names"},
        {R"({"korvel": 1, "model": [{"line": [[0, 0, 0, 0]]}]})", L"model[0].line[0] must be two or three numbers"},
    };
    for (const auto& c : cases) {
        project.write("Bad.dwg", c.text);
        // Otherwise a message from an earlier case could satisfy this one.
        frontend.printed.clear();
        EXPECT_EQ(korvel::openDrawing(project.path("Bad.dwg")), nullptr) << c.text;
        EXPECT_NE(frontend.printed.find(project.path("Bad.dwg")), KvString::npos) << c.text;
        EXPECT_NE(frontend.printed.find(c.message), KvString::npos) << kvutToUtf8(frontend.printed);
    }
    EXPECT_TRUE(korvel::documents().empty());
}

TEST_F(DrawingFile, AFailedSaveIsReportedAndLeavesTheOldFileWhole)
{
    openProject();
    const std::string original = project.read("Main.dwg");
    // Makes the drawing modified, so the last check can tell that no failed save marked it as
    // saved.
    run(L"-XREF unload Site");

    // A limit on the size of files stands for a full disk.
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    // Only the soft limit is lowered, to 100 bytes. A lowered hard limit could not be raised again
    // without privileges.
    const rlimit full{100, unlimited.rlim_max};
    // By default this signal ends the process; ignored, it lets the write fail with an error that
    // the save can report.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
    run(L"QSAVE");
    setrlimit(RLIMIT_FSIZE, &unlimited);
    EXPECT_NE(frontend.printed.find(L"was not saved"), KvString::npos);

    // Opening a pipe to write normally waits for a reader, and here there is none, so a save has
    // to refuse it rather than hang.
    mkfifo(project.utf8Path("Pipe.dwg").c_str(), S_IRWXU);
    for (const char* place : {"No such folder/Main.dwg", "Xrefs/", "Pipe.dwg"})
        EXPECT_FALSE(korvel::saveDrawing(document(), project.path(place))) << place;

    EXPECT_EQ(project.read("Main.dwg"), original);
    EXPECT_EQ(document().fileName(), project.path("Main.dwg"));
    EXPECT_TRUE(korvel::isModified(document()));
}
