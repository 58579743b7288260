/*
 * Pins down how block names are taken from drawing paths and numbered against the block table, and
 * which files count as drawings.
 */
#include "attach/BlockNames.h"
#include "attach/DrawingFiles.h"

#include "support/HostTest.h"

using BlockNames = HostTest;

TEST_F(BlockNames, ComeFromThePathEvenWhenInvalid)
{
    // The folder, the extension and outer blanks are dropped. A name with a bad character is still
    // handed out beside the error, as is an empty one, so the buffer has to be released in either
    // case.
    const struct {
        const wchar_t* path;
        KvString name;
        Korv::ErrorStatus status;
    } cases[] = {
        {L"/a/ Floor Plan .dwg", L"Floor Plan", Korv::kOk},
        {L"/a/b|c.dwg", L"b|c", Korv::kBadSymbolName},
        {L"", L"", Korv::kBadSymbolName},
    };
    for (const auto& c : cases) {
        wchar_t* name = nullptr;
        EXPECT_EQ(kvedXrefCreateBlockname(c.path, name), c.status) << c.path;
        ASSERT_TRUE(name);
        EXPECT_EQ(name, c.name);
        kvutDelBuffer(name);
    }
}

TEST_F(BlockNames, AreNumberedPastThoseInTheBlockTable)
{
    open(R"("blocks": [{"name": "plan1"}, {"name": "Plan2"}, {"name": "Xref1"}, {"name": "Plan32766"},
                       {"name": "Plan32767"}])");
    // Numbers taken in any letter case are skipped, so "Plan" from 0 passes plan1 and Plan2 and
    // gives Plan3. A counter above zero replaces even a given name: "Old" at 4 becomes Xref5. At
    // 32767 the count stops, although that name is taken.
    const struct {
        const wchar_t* given;
        unsigned counter;
        const wchar_t* prefix;
        KvString name;
        unsigned counterAfter;
    } cases[] = {
        {L"", 0, nullptr, L"Xref2", 2},    {L"", 0, L"Plan", L"Plan3", 3}, {L"Kept", 0, nullptr, L"Kept", 0},
        {L"Old", 4, nullptr, L"Xref5", 5}, {L"", 0, L"%s", L"%s1", 1},     {L"", 32765, L"Plan", L"Plan32767", 32767},
    };
    for (const auto& c : cases) {
        CStdStr<wchar_t> name = c.given;
        unsigned counter = c.counter;
        xrefGenUniqueBlockname(name, &database(), counter, c.prefix);
        EXPECT_EQ(KvString(name), c.name);
        EXPECT_EQ(counter, c.counterAfter) << c.name;
    }

    // Without a database, or when it cannot be opened, the name stays as it was.
    CStdStr<wchar_t> name = L"Kept";
    unsigned counter = 0;
    xrefGenUniqueBlockname(name, nullptr, counter, L"Plan");
    korvel::failNth(korvel::Call::kOpen, 1);
    xrefGenUniqueBlockname(name, &database(), counter, L"Plan");
    EXPECT_EQ(KvString(name), L"Kept");
}

using DrawingFiles = HostTest;

TEST_F(DrawingFiles, AreToldFromOtherFiles)
{
    project.writeDrawing("Site.dwg");
    project.write("Notes.dwg");
    EXPECT_TRUE(isValidDwgFile(project.path("Site.dwg")));
    for (const KvString& path : {project.path("Notes.dwg"), project.path("Gone.dwg"), project.path(), KvString()})
        EXPECT_FALSE(isValidDwgFile(path)) << path;
}
