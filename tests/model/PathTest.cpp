#include "model/Path.h"
#include "model/AbsoluteFilePath.h"

#include <gtest/gtest.h>

namespace {

TEST(Path, Splits)
{
    const std::wstring longest(1023, L'n');
    const struct {
        std::wstring path, folder, name, extension;
    } cases[] = {
        {L"/a/b c/Plan.v2.dwg", L"/a/b c/", L"Plan.v2", L".dwg"},
        {L"D:\\a\\Plan.DWG", L"\\a\\", L"Plan", L".DWG"},
        {L"/a.b/README", L"/a.b/", L"README", L""},
        {L"", L"", L"", L""},
        {L"/" + longest + L".dwg", L"/", longest, L".dwg"},
        {L"/" + longest + L"n.dwg", L"", L"", L""},
        {L"/" + longest + L"/Plan.dwg", L"", L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(Util::Path::GetDirectoryName(c.path), c.folder);
        EXPECT_EQ(Util::Path::GetFileNameWithoutExtension(c.path), c.name);
        EXPECT_EQ(Util::Path::GetExtension(c.path), c.extension);
        EXPECT_EQ(Util::Path::GetFileName(c.path), c.name + c.extension);
    }
}

TEST(Path, CombinesAFolderAndARelativePath)
{
    const struct {
        const wchar_t *base, *relative, *combined;
    } cases[] = {
        {LR"(D:\a\b)", LR"(..\c\d.dwg)", LR"(D:\a\c\d.dwg)"},
        {LR"(D:\a)", L"./././x.dwg", LR"(D:\a\x.dwg)"},
        {LR"(D:\a\)", LR"(\b.dwg)", LR"(D:\a\b.dwg)"},
        {L"D:/a/", L"", LR"(D:\a\)"},
        {L"", L"../b.dwg", L"../b.dwg"},
        {LR"(D:\a\b)", LR"(..\..\..\c.dwg)", LR"(D:\..\c.dwg)"},
        {L"D:", LR"(..\x\y\..\c.dwg)", LR"(D:\..\x\c.dwg)"},
        {L"/a/b", L"../../c.dwg", LR"(\a\..\c.dwg)"},
        {L"/", L"../a/b/../c.dwg", LR"(\..\a\b\..\c.dwg)"},
        {LR"(D:\a\b)", L"..", LR"(D:\a\b\..)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::CombineRelative(c.base, c.relative), c.combined);
}

TEST(AbsoluteFilePath, IgnoresCaseAndTheDisk)
{
    const Util::AbsoluteFilePath path(std::string("/nowhere/Übersicht.dwg"));
    EXPECT_TRUE(path == Util::AbsoluteFilePath(L"/NOWHERE/übersicht.DWG"));
    EXPECT_FALSE(path == std::wstring(L"/nowhere/Ubersicht.dwg"));
    EXPECT_TRUE(path.Exists());
}

} // namespace
