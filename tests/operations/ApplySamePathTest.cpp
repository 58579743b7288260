#include "OperationTest.h"

#include "operations/KvApplySamePathToXRefs.h"

#include <korvel/Xrefs.h>

namespace {

class ApplySamePath : public OperationTest {
protected:
    // "$ROOT/" stands for the project's folder.
    KvString inProject(const std::string& path) const
    {
        return path.starts_with("$ROOT/") ? project.path(path.substr(6)) : kvutFromUtf8(path);
    }

    static std::string xref(const std::string& name, std::string path)
    {
        for (std::size_t at = 0; (at = path.find('\\', at)) != std::string::npos; at += 2)
            path.insert(at, 1, '\\');
        return R"({"name": ")" + name + R"(", "path": ")" + path + R"("})";
    }

    // As if the reference "First" had just been given the new path.
    void repairFirst(const std::string& oldPath, const std::string& newPath, int answer = kAnswerYes)
    {
        frontend.tasks.clear();
        frontend.answers = {answer};
        applySamePathToOtherXRefs(blockId(L"First"), inProject(oldPath), inProject(newPath), {});
        goIdle();
    }

    void openMovedProject()
    {
        project.writeDrawing("New/Plans/b.dwg");
        project.writeImage("New/Photos/c.png");
        project.writePdf("New/d.pdf");
        project.write("New/e.dwf");
        project.write("New/f.dgn");
        project.writeImage("Old/kept.png");
        project.writeImage("New/kept.png");
        open(R"("xrefs": [{"name": "First", "path": "./Old/Plans/a.dwg"}, {"name": "B", "path": "./Old/Plans/b.dwg"},
                          {"name": "Lost", "path": "./Old/lost.dwg"}],
                "images": [{"name": "C", "path": "./Old/Photos/c.png"},
                           {"name": "Kept", "path": "./Old/kept.png", "unloaded": true}],
                "underlays": [{"kind": "pdf", "name": "D", "path": "./Old/d.pdf"},
                              {"kind": "dwf", "name": "E", "path": "./Old/e.dwf"},
                              {"kind": "dgn", "name": "F", "path": "./Old/f.dgn"}])");
    }

    Texts savedPaths() const
    {
        return {block(L"B")->pathName(),
                block(L"Lost")->pathName(),
                image(L"C")->sourceFileName(),
                image(L"Kept")->sourceFileName(),
                underlay(L"D")->getSourceFileName(),
                underlay(L"E")->getSourceFileName(),
                underlay(L"F")->getSourceFileName()};
    }
};

TEST_F(ApplySamePath, RepairsEveryKindWithOneAnswerAndOneUndoStep)
{
    openMovedProject();
    const Texts before = savedPaths();
    repairFirst("./Old/Plans/a.dwg", "./New/Plans/a.dwg", kAnswerNo);
    EXPECT_EQ(savedPaths(), before);

    repairFirst("./Old/Plans/a.dwg", "./New/Plans/a.dwg");
    EXPECT_EQ(frontend.tasks, Texts{project.path("New")});
    EXPECT_EQ(frontend.progress, (std::vector{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(savedPaths(), (Texts{L"./New/Plans/b.dwg", L"./Old/lost.dwg", L"./New/Photos/c.png", L"./Old/kept.png",
                                   L"./New/d.pdf", L"./New/e.dwf", L"./New/f.dgn"}));
    EXPECT_EQ(block(L"B")->xrefStatus(), KvDb::kResolved);
    EXPECT_TRUE(image(L"C")->isLoaded());
    for (const wchar_t* name : {L"D", L"E", L"F"})
        EXPECT_TRUE(underlay(name)->isLoaded());

    run(L"U");
    EXPECT_EQ(savedPaths(), before);
}

TEST_F(ApplySamePath, FindsTheOtherFileWhateverWayTheFolderMoved)
{
    const struct {
        const char* oldPath;
        const char* newPath;
        const char* otherPath;
        const char* otherFile; // Where it lies now.
        const char* askedAbout;
    } cases[] = {
        {"./Consultants/Structural/a.dwg", "./Received/Structural/a.dwg", "./Consultants/Services/b1.dwg",
         "Received/Services/b1.dwg", "Received"},
        {"./Xrefs/a.dwg", "./Moved/Xrefs/a.dwg", "./Plans/b2.dwg", "Moved/Plans/b2.dwg", "Moved"},
        {"./Xrefs/a.dwg", "./a.dwg", "./Xrefs/Sub/b3.dwg", "Sub/b3.dwg", nullptr},
        {"./a.dwg", "./Xrefs/a.dwg", "./b4.dwg", "Xrefs/b4.dwg", nullptr},
        {"./Old/A/a.dwg", "./Cold/A/a.dwg", "./Old/B/b5.dwg", "Cold/B/b5.dwg", "Cold"},
        {"./Old/XREFS/a.dwg", "./New/Xrefs/a.dwg", "./Old/XREFS/b6.dwg", "New/Xrefs/b6.dwg", "New"},
        {"./Old/XREFS/a.dwg", "./New/Xrefs/a.dwg", "./OLD/Plans/b7.dwg", "New/Plans/b7.dwg", "New"},
        {"./old_plans/a.dwg", "./new_plans/a.dwg", "./old_site/b8.dwg", "new_site/b8.dwg", "new_plans"},
        {"./İÄ ẞ/a.dwg", "./Rev.2 Ü/a.dwg", "./İä ẞ/Ç/B9.dwg", "Rev.2 Ü/Ç/B9.dwg", "Rev.2 Ü"},
        {R"(.\Old\Plans\a.dwg)", "./New/Plans/a.dwg", R"(.\Old\Site\c1.dwg)", "New/Site/c1.dwg", "New"},
        {"/mnt/gone/Plans/a.dwg", "$ROOT/Here/Plans/a.dwg", "/mnt/gone/Site/c2.dwg", "Here/Site/c2.dwg", "Here"},
        {"/mnt/gone/Plans/a.dwg", "$ROOT/Here/Plans/a.dwg", R"(\mnt\gone\Site\c3.dwg)", "Here/Site/c3.dwg", "Here"},
        {R"(E:\Job\Plans\a.dwg)", "./In/Plans/a.dwg", R"(e:\job\Plans\Sub\c4.dwg)", "In/Plans/Sub/c4.dwg", "In/Plans/"},
        {R"(E:\Job\Plans\a.dwg)", "./In/Plans/a.dwg", R"(E:\Job\Site\c5.dwg)", "In/Site/c5.dwg", "In/Plans/"},
        {R"(E:\Job\Plans\a.dwg)", "./In/Plans/a.dwg", R"(F:\Elsewhere\c6.dwg)", "In/Plans/c6.dwg", "In/Plans/"},
        {R"(E:\Job\Plans\a.dwg)", "./In/Plans/a.dwg", "c7.dwg", "In/Plans/c7.dwg", "In/Plans/"},
        {"Xrefs/a.dwg", "./Plans/a.dwg", "Xrefs/Sub/d1.dwg", "Plans/Sub/d1.dwg", "Plans"},
        {"Xrefs/a.dwg", "./Plans/a.dwg", "./Xrefs/Sub/d2.dwg", "Plans/Sub/d2.dwg", "Plans"},
        {"./Xrefs/a.dwg", "./Moved/Xrefs/a.dwg", R"(Xrefs\Sub\d3.dwg)", "Moved/Xrefs/Sub/d3.dwg", "Moved"},
        {"./a.dwg", "./Xrefs/a.dwg", "d4.dwg", "Xrefs/d4.dwg", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.otherPath);
        project.writeDrawing(c.otherFile);
        KvApDocument& drawing =
            open(R"("xrefs": [)" + xref("First", c.oldPath) + ", " + xref("Other", c.otherPath) + "]");
        repairFirst(c.oldPath, c.newPath);

        EXPECT_EQ(block(L"Other")->pathName(), L"./" + kvutFromUtf8(c.otherFile));
        EXPECT_EQ(block(L"Other")->xrefStatus(), KvDb::kResolved);
        if (c.askedAbout) {
            EXPECT_EQ(frontend.tasks, Texts{project.path(c.askedAbout)});
        }
        korvel::closeDrawing(&drawing);
    }
}

TEST_F(ApplySamePath, ANestedPathStartsAtTheDrawingThatHoldsIt)
{
    project.writeDrawing("Plans/Site.dwg", R"(
        "xrefs": [{"name": "Moved", "path": "../Old/b.dwg"}, {"name": "Namesake", "path": "./Old/b.dwg"}],
        "model": [{"insert": "Moved"}, {"insert": "Namesake"}])");
    project.writeDrawing("New/b.dwg");
    open(R"("xrefs": [{"name": "First", "path": "./Old/a.dwg"}, {"name": "Site", "path": "./Plans/Site.dwg"}],
            "model": [{"insert": "Site"}])");
    repairFirst("./Old/a.dwg", "./New/a.dwg");
    EXPECT_EQ(block(L"Moved")->xrefStatus(), KvDb::kResolved);
    EXPECT_EQ(block(L"Namesake")->xrefStatus(), KvDb::kNotFound);
}

TEST_F(ApplySamePath, AsksNothingWhenThereIsNothingToSwapOrToRepair)
{
    openMovedProject();
    const std::pair<const char*, const char*> changes[] = {{"./Old/a.dwg", "./OLD/a.dwg"},
                                                           {"./Old/a.dwg", "$ROOT/Old/other.dwg"},

                                                           {"/a/b/a.dwg", "/mnt/a/b/a.dwg"},
                                                           {"", ""}};
    for (const auto& [oldPath, newPath] : changes) {
        repairFirst(oldPath, newPath);
        EXPECT_EQ(frontend.tasks, Texts{}) << oldPath << " to " << newPath;
    }

    korvel::closeDrawing(&document());
    open(attaching({"First"}));
    repairFirst("./Old/a.dwg", "./New/a.dwg");
    EXPECT_EQ(frontend.tasks, Texts{});
}

TEST_F(ApplySamePath, StoresFullPathsWhenAskedToOrUntilTheDrawingIsNamed)
{
    openMovedProject();
    run(L"SETVAR REFPATHTYPE 2");
    repairFirst("./Old/a.dwg", "./New/a.dwg");
    EXPECT_EQ(block(L"B")->pathName(), project.path("New/Plans/b.dwg"));
    EXPECT_FALSE(kvedIsMarkedForDelayXRefRelativePathResolve(blockId(L"B")));

    run(L"SETVAR REFPATHTYPE 1");
    const KvDbObjectId id = blockId(L"B");
    korvel::newDrawing();
    EXPECT_EQ(KvApplySamePathToXRefs::changeToRelativePath(L"/p/b.dwg", id), L"/p/b.dwg");
    EXPECT_TRUE(kvedIsMarkedForDelayXRefRelativePathResolve(id));
}

TEST(FolderMove, SwapsWholeDrivesAndAlwaysKeepsANewPrefix)
{
    const FolderMove drive(LR"(e:\x\)", LR"(f:\x\)");
    EXPECT_EQ(drive.placesFor(LR"(E:\y\)", L"b.dwg"), Texts{L"f:/y/b.dwg"});
    EXPECT_EQ(drive.placesFor(L"extra/", L"b.dwg"), Texts{L"f:b.dwg"});
    EXPECT_EQ(FolderMove(L"a/x/", L"b/x/").placesFor(L"a/y/", L"b.dwg"), Texts{L"b/y/b.dwg"});
    EXPECT_EQ(FolderMove(L"/mnt/job/x/", L"/job/x/").placesFor(L"/mnt/job/y/", L"b.dwg"), Texts{L"/job/y/b.dwg"});
}

} // namespace
