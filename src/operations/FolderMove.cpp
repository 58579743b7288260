#include "operations/FolderMove.h"

#include <korvel/Files.h>

#include <algorithm>

namespace {

using Vendrosk::Korvel::PAL::FileSystem::path_separator;
constexpr wchar_t kForeignSeparator = path_separator == L'/' ? L'\\' : L'/';

KvString withOwnSeparators(KvString path)
{
    std::ranges::replace(path, kForeignSeparator, path_separator);
    return path;
}

bool sameExactly(wchar_t a, wchar_t b)
{
    return a == b;
}

bool sameButForCase(wchar_t a, wchar_t b)
{
    return kvutToLower(a) == kvutToLower(b);
}

// Without regard to case or to the kind of separator.
bool startsWith(const KvString& path, const KvString& prefix)
{
    return std::ranges::equal(withOwnSeparators(path.substr(0, prefix.size())), withOwnSeparators(prefix),
                              sameButForCase);
}

// The colon of a drive goes with the common ending, and "e" alone would match any folder that begins so.
void normalizeDriverLetter(KvString& prefix)
{
    if (prefix.size() == 1 && kvutToLower(prefix[0]) >= L'a' && kvutToLower(prefix[0]) <= L'z')
        prefix += L':';
}

} // namespace

FolderMove::FolderMove(const KvString& oldFolder, const KvString& newFolder)
{
    if (newFolder.empty() || std::ranges::equal(oldFolder, newFolder, sameButForCase))
        return;
    const Swap plain = withoutCommonEnding(oldFolder, newFolder, sameButForCase);
    if (plain.oldPrefix.empty())
        return;
    m_swaps = {plain};
    m_destination = newFolder.substr(0, newFolder.find_first_of(L"/\\", plain.newPrefix.size()));
    addSpelling(oldFolder, newFolder);
}

void FolderMove::addSpelling(const KvString& oldFolder, const KvString& newFolder)
{
    if (isEmpty() || newFolder.empty())
        return;
    // Two second chances. A path from another system has the common ending too, though with other separators. And
    // where the endings differ in case ("Old/" and "Cold/"), only the new one's letters are on the disk.
    for (const auto same : {sameButForCase, sameExactly}) {
        Swap swap = withoutCommonEnding(withOwnSeparators(oldFolder), withOwnSeparators(newFolder), same);
        if (!swap.oldPrefix.empty() && std::ranges::find(m_swaps, swap) == m_swaps.end())
            m_swaps.push_back(std::move(swap));
    }
}

FolderMove::Swap FolderMove::withoutCommonEnding(const KvString& oldFolder, const KvString& newFolder,
                                                 bool (*same)(wchar_t, wchar_t))
{
    // The new folder keeps its first character, so that there is always a new prefix to build on.
    const auto [oldEnd, newEnd] =
        std::mismatch(oldFolder.rbegin(), oldFolder.rend(), newFolder.rbegin(), newFolder.rend() - 1, same);
    Swap swap{{oldFolder.begin(), oldEnd.base()}, {newFolder.begin(), newEnd.base()}};
    if (oldEnd.base() != oldFolder.end() && *oldEnd.base() == L':') {
        normalizeDriverLetter(swap.oldPrefix);
        normalizeDriverLetter(swap.newPrefix);
    }
    return swap;
}

std::vector<KvString> FolderMove::placesFor(const KvString& folder, const KvString& fileName) const
{
    std::vector<KvString> places;
    for (const Swap& swap : m_swaps) {
        if (startsWith(folder, swap.oldPrefix))
            places.push_back(withOwnSeparators(swap.newPrefix + folder.substr(swap.oldPrefix.size()) + fileName));
        else if (&swap == &m_swaps.front())
            places.push_back(swap.newPrefix + fileName);
    }
    return places;
}
