/*
 * Checks how the saved path of an attached drawing becomes the path of a file, and how a file's
 * path leads back to the block record that refers to it. The tests on references write their
 * drawings into a project folder first and open the main one afterwards, because what could be
 * read at opening decides which answer is right. They then ask by block id, by open record or by
 * path, and compare with paths in that folder. The last test covers the predicates that classify a
 * path by its text or by the open drawing.
 */
#include "hostdb/XrefPath.h"

#include "DrawingDbTest.h"
#include "hostdb/BlockTableRecord.h"
#include "hostdb/PathKinds.h"

namespace {

using namespace FvxUtil;

class XrefPathTest : public DrawingDbTest {
protected:
    // With false as the last argument, a file that was really read wins over the saved path; the
    // first test passes true to get the saved path instead.
    KvString foundPath(const KvString& name) const { return GetXrefPath(database(), blockId(name), false); }
};

TEST_F(XrefPathTest, IsTheFileThatWasReadOrElseTheSavedPathInTheDrawingsFolder)
{
    project.writeDrawing("Plans/Größe 1.dwg");
    project.writeDrawing("Main/Main.dwg", R"("xrefs": [{"name": "Read", "path": "..\\Plans\\Größe 1.dwg"},
                                                       {"name": "Gone", "path": "..\\Old\\Gone.dwg"}])");
    openFile("Main/Main.dwg");
    {
        const LockedForTest lock;
        // Changing the saved path after opening makes the two sources differ: the file read stays
        // Plans/Größe 1.dwg, while the saved path now leads to Main/Other.dwg.
        BlockTableRecord::SetPathName(*writing<KvDbBlockTableRecord>(blockId(L"Read")), L"./Other.dwg");
    }

    EXPECT_EQ(foundPath(L"Read"), project.path("Plans/Größe 1.dwg"));
    // Gone.dwg was not written, so only the saved path can answer: one step up from Main, then
    // into Old.
    EXPECT_EQ(foundPath(L"Gone"), project.path("Old/Gone.dwg"));
    EXPECT_EQ(GetXrefPath(database(), reading<KvDbBlockTableRecord>(blockId(L"Read")).object(), nullptr, true),
              project.path("Main/Other.dwg"));
    EXPECT_EQ(GetXrefPath(database(), KvDbObjectId(), false), L"");
}

TEST_F(XrefPathTest, ResolvesEachKindOfSavedPathAgainstEachKindOfFolder)
{
    // Long enough to show that a result is not cut off at a fixed length.
    const KvString longName(5000, L'x');
    // A last part without a separator after it is taken for the drawing's name and dropped, so
    // /a/b/Main.dwg counts as the folder /a/b/. Climbing stops at the root: from /a/b/, two steps
    // up and four steps up both end at /c.dwg. Paths that are already absolute come back
    // unsimplified, as /x/../c.dwg does, and "..c.dwg" is a name, not a step up.
    const struct {
        KvString drawing, saved, expected;
    } cases[] = {
        {L"/a/b/", L"./c.dwg", L"/a/b/c.dwg"},
        {L"/a/b/Main.dwg", L"c.dwg", L"/a/b/c.dwg"},
        {L"/a/b/", L"../../c.dwg", L"/c.dwg"},
        {L"/a/b/", L"..\\..\\..\\..\\c.dwg", L"/c.dwg"},
        {L"/a/./x/../b/", L"d//.\\e/../..c.dwg", L"/a/b/d/..c.dwg"},
        {L"/", L"../c.dwg", L"/c.dwg"},
        {L"/" + longName + L"/Main.dwg", L"c.dwg", L"/" + longName + L"/c.dwg"},
        {L"/a/b/", L"\\x\\c.dwg", L"/x/c.dwg"},
        {L"/a/b/", L"\\\\server\\c.dwg", L"\\\\server\\c.dwg"},
        {L"/a/b/", L"/x/../c.dwg", L"/x/../c.dwg"},
        {L"/a/b/", L"D:\\x\\c.dwg", L"D:\\x\\c.dwg"},
        {L"/a/b/", L"https://example.org/c.dwg", L"https://example.org/c.dwg"},
        {L"D:\\a\\b\\Main.dwg", L"../c.dwg", L"\\a\\c.dwg"},
        {L"D:", L"..\\..\\c.dwg", L"D:\\c.dwg"},
        {L"D:\\a\\", L"\\x\\c.dwg", L"x\\c.dwg"},
        {L"", L"../c.dwg", L"../c.dwg"},
    };
    // No Gone.dwg is written, so no file that was read can take the place of the saved path under
    // test.
    open(attaching({"Gone"}));
    const LockedForTest lock;
    const auto block = writing<KvDbBlockTableRecord>(blockId(L"Gone"));
    for (const auto& c : cases) {
        // Stops the test on failure, since the next line would otherwise judge the path left by
        // the previous case.
        ASSERT_EQ(BlockTableRecord::SetPathName(*block, c.saved), Korv::kOk);
        EXPECT_EQ(GetXrefPath(database(), block.object(), &c.drawing, false), c.expected) << kvutToUtf8(c.saved);
    }
}

TEST_F(XrefPathTest, ARecordInsideAnAttachedDrawingDefersToTheOpenDrawingsOfThatName)
{
    project.writeDrawing("Own/Read.dwg");
    project.writeDrawing("Site.dwg", R"("xrefs": [{"name": "Read", "path": "./Theirs.dwg"},
                                                  {"name": "Gone", "path": "./Theirs.dwg"},
                                                  {"name": "Rooted", "path": "/theirs/Rooted.dwg"},
                                                  {"name": "Alone", "path": "./Alone.dwg", "overlay": true}])");
    open(R"("xrefs": [{"name": "Site", "path": "./Site.dwg"}, {"name": "Read", "path": "./Own/Read.dwg"},
                      {"name": "Gone", "path": "./Own/Gone.dwg"}, {"name": "Rooted", "path": "./Own/Rooted.dwg"}])");
    // Looks the name up in Site's own block table, so the id belongs to Site's database while the
    // search is made for the main one.
    const auto pathInSite = [&](const KvString& name) {
        KvDbObjectId id;
        reading<KvDbBlockTable>(databaseOf(L"Site").blockTableId())->getAt(name, id);
        return GetXrefPath(database(), id, false);
    };

    EXPECT_EQ(pathInSite(L"Read"), project.path("Own/Read.dwg"));
    EXPECT_EQ(pathInSite(L"Gone"), project.path("Own/Gone.dwg"));
    // An absolute path is kept even though the main drawing has a Rooted of its own.
    EXPECT_EQ(pathInSite(L"Rooted"), L"/theirs/Rooted.dwg");
    // The main drawing lists no Alone, so Site's saved path is used.
    EXPECT_EQ(pathInSite(L"Alone"), project.path("Alone.dwg"));
}

TEST_F(XrefPathTest, ANestedReferenceThatWasNotReadStartsAtTheDrawingThatAttachesIt)
{
    // Present on disk but not written as a drawing, so the reference cannot be read.
    project.write("Sub/Damaged.dwg");
    project.writeDrawing("Sub/Site.dwg", R"(
        "xrefs": [{"name": "Damaged", "path": "./Damaged.dwg"}, {"name": "Off", "path": "../Off.dwg", "unloaded": true},
                  {"name": "Both", "path": "./Both.dwg"}, {"name": "Spare", "path": "./Theirs.dwg"},
                  {"name": "Unplaced", "path": "./Unplaced.dwg"}, {"name": "Twin", "path": "./Twin.dwg"}],
        "model": [{"insert": "Damaged"}, {"insert": "Off"}, {"insert": "Both"}, {"insert": "Spare"}, {"insert": "Twin"}])");
    open(R"("xrefs": [{"name": "Site", "path": "./Sub/Site.dwg"}, {"name": "Both", "path": "./Both.dwg"},
                      {"name": "Spare", "path": "./Ours.dwg"}, {"name": "Twin", "path": "./Twin.dwg"}],
            "model": [{"insert": "Site"}, {"insert": "Both"}])");

    EXPECT_EQ(foundPath(L"Damaged"), project.path("Sub/Damaged.dwg"));
    EXPECT_EQ(foundPath(L"Off"), project.path("Off.dwg"));
    // Site does not insert Unplaced in its model, yet the path still starts at Site's folder.
    EXPECT_EQ(foundPath(L"Unplaced"), project.path("Sub/Unplaced.dwg"));
    // The open drawing's own record wins, whether or not the drawing inserts it.
    EXPECT_EQ(foundPath(L"Both"), project.path("Both.dwg"));
    EXPECT_EQ(foundPath(L"Spare"), project.path("Ours.dwg"));
    // Both drawings save the same text here, so only the starting folder tells them apart: the
    // other answer would be Sub/Twin.dwg.
    EXPECT_EQ(foundPath(L"Twin"), project.path("Twin.dwg"));
}

TEST_F(XrefPathTest, FindsTheReferenceOfAPathWhateverItsCase)
{
    project.writeDrawing("Étage.dwg");
    open(R"("blocks": [{"name": "Door"}],
            "xrefs": [{"name": "Alias", "path": "./Étage.dwg"}, {"name": "Étage", "path": "./Étage.dwg"},
                      {"name": "Lost", "path": "./Gone.dwg"}])");

    // Two records refer to this file. This lookup prefers the one named like the file, while the
    // two below answer with Alias, the first in the list.
    EXPECT_EQ(GetXrefObjectId(database(), project.path("éTAGE.DWG")), blockId(L"Étage"));
    EXPECT_EQ(BlockTableRecord::GetObjectId(database(), file("éTAGE.DWG")), blockId(L"Alias"));
    EXPECT_EQ(BlockTableRecord::GetXrefBtrName(database(), project.path("éTAGE.DWG")), L"Alias");
    EXPECT_EQ(GetXrefObjectId(database(), project.path("Gone.dwg")), blockId(L"Lost"));

    // The open drawing itself, the right name in the wrong folder, and no name at all.
    for (const char* name : {"Main.dwg", "Other/Étage.dwg", ""}) {
        EXPECT_TRUE(GetXrefObjectId(database(), project.path(name)).isNull()) << name;
        EXPECT_TRUE(BlockTableRecord::GetObjectId(database(), file(name)).isNull()) << name;
        EXPECT_EQ(BlockTableRecord::GetXrefBtrName(database(), project.path(name)), L"") << name;
    }
}

TEST_F(XrefPathTest, TellsTheKindsOfPathApart)
{
    open();
    EXPECT_TRUE(IsPathAbsolute(L"https://example.org/a.dwg"));
    EXPECT_TRUE(IsPathAbsolute(L"/a.dwg"));
    EXPECT_FALSE(IsPathAbsolute(L"./a.dwg"));
    EXPECT_TRUE(IsAutoSave(L"/tmp/a.SV$"));
    // The ending has to belong to the last part of the path, not to a folder.
    EXPECT_FALSE(IsAutoSave(L"/tmp.sv$/a"));
    EXPECT_FALSE(IsAutoSave(nullptr));
    EXPECT_TRUE(IsWblockFile(L"/tmp/kv$block1.DWG"));
    EXPECT_FALSE(IsWblockFile(L"/tmp/kv$block1.dxf"));
    EXPECT_TRUE(IsSaveToTemp(&database(), project.path("Copy.dwg").c_str()));
    // Differs from the open drawing's path only in case, so it counts as the same file.
    EXPECT_FALSE(IsSaveToTemp(&database(), project.path("MAIN.dwg").c_str()));
    EXPECT_FALSE(IsSaveToTemp(nullptr, L"a.dwg"));

    // Comes last because the URL check depends on this service and answers false without it.
    korvel::withhold(korvel::Service::kApplicationServices);
    EXPECT_FALSE(IsPathURL(L"https://example.org/a.dwg"));
}

} // namespace
