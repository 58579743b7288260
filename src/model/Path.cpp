/*
 * Splits paths with the host's splitter and joins them by editing text. Joining first makes all
 * separators backslashes, because the steps that remove "." and ".." search for backslashes only.
 */
#include "model/Path.h"

#include "model/Strings.h"

#include <korvel/Files.h>

namespace Util {

namespace {

// The host leaves every piece empty when one does not fit.
struct SplitPath {
    // Counted in characters with the terminator, so a piece can have at most 1023.
    static constexpr std::size_t kSize = 1024;

    explicit SplitPath(const std::wstring& path)
    {
        _wsplitpath_s(path.c_str(), drive, kSize, folder, kSize, name, kSize, extension, kSize);
    }

    wchar_t drive[kSize];
    wchar_t folder[kSize];
    wchar_t name[kSize];
    wchar_t extension[kSize];
};

constexpr wchar_t kSeparator = L'\\';
constexpr auto kNowhere = std::wstring::npos;

std::wstring withBackslashes(std::wstring path)
{
    Replace(path, L'/', kSeparator);
    return path;
}

void dropCurrentFolderSteps(std::wstring& path)
{
    constexpr std::wstring_view kStep = L"\\.\\";
    // Erasing all but the last backslash lets the search resume at the same place and catch a run
    // of steps: "a\.\.\b" becomes "a\.\b", then "a\b".
    for (auto step = path.find(kStep); step != kNowhere; step = path.find(kStep, step))
        path.erase(step, kStep.size() - 1);
}

void resolveParentSteps(std::wstring& path)
{
    constexpr std::wstring_view kStep = L"\\..\\";
    // A step with no folder to climb out of stays, and so does all before it.
    std::size_t protectedEnd = 0;
    // In "C:\a\b\..\c" the step is at 6 and the separator before it at 4, so five characters go
    // from 5 on, leaving "C:\a\c". A step at 0 ends the loop, as step - 1 would wrap around. A
    // final ".." without a backslash after it is not matched.
    for (auto step = path.find(kStep); step != kNowhere && step != 0; step = path.find(kStep, protectedEnd)) {
        const std::size_t stepEnd = step + kStep.size();
        const std::size_t separator = path.rfind(kSeparator, step - 1);
        if (separator != kNowhere && separator > protectedEnd)
            path.erase(separator + 1, stepEnd - (separator + 1));
        else
            protectedEnd = stepEnd;
    }
}

} // namespace

std::wstring Path::GetFileName(const std::wstring& path)
{
    const SplitPath split(path);
    return std::wstring(split.name) + split.extension;
}

std::wstring Path::GetDirectoryName(const std::wstring& path)
{
    return SplitPath(path).folder;
}

std::wstring Path::GetExtension(const std::wstring& path)
{
    return SplitPath(path).extension;
}

std::wstring Path::GetFileNameWithoutExtension(const std::wstring& path)
{
    return SplitPath(path).name;
}

bool Path::IsPathRooted(const std::wstring& path)
{
    return !PathIsRelative(path.c_str());
}

// With this answer, SetFullFileName takes only empty and rooted names as absolute.
bool Path::IsPathURL(const std::wstring&)
{
    return false;
}

std::wstring Path::Combine(const std::wstring&, const std::wstring&)
{
    return {};
}

std::wstring Path::GetPathRoot(const std::wstring&)
{
    return {};
}

std::wstring Path::GetTempPath()
{
    return {};
}

std::wstring Path::InvalidPathChars()
{
    return {};
}

std::wstring GetTempFilePath(const std::wstring&)
{
    return {};
}

std::wstring CombineRelative(const std::wstring& base, const std::wstring& relative)
{
    std::wstring path = withBackslashes(base);
    if (relative.empty())
        return path;
    // The relative path comes back as given, with its slashes unchanged.
    if (path.empty())
        return relative;

    if (path.back() != kSeparator)
        path += kSeparator;
    const std::wstring tail = withBackslashes(relative);
    // Skips one leading backslash, since the folder already ends in one: "C:\a" and "/b.dwg" give
    // "C:\a\b.dwg".
    path.append(tail, tail.front() == kSeparator ? 1 : 0);

    // Must come first: in "C:\a\.\..\b" the ".." would otherwise remove the "." as if it were a
    // folder and leave "C:\a\b" instead of "C:\b".
    dropCurrentFolderSteps(path);
    resolveParentSteps(path);
    return path;
}

} // namespace Util
