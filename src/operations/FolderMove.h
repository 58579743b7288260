// What one repaired path tells about where the other missing files went: which beginning of a folder became which.
// It is text alone; nothing here looks at the disk.
#pragma once

#include <korvel/Text.h>

#include <vector>

class FolderMove {
public:
    // Both folders end with their separator.
    FolderMove(const KvString& oldFolder, const KvString& newFolder);

    // Lets the move apply as well to paths that spell the same two folders in this way.
    void addSpelling(const KvString& oldFolder, const KvString& newFolder);

    // True when the folders differ in case at most, or leave no prefix to swap.
    bool isEmpty() const { return m_swaps.empty(); }
    // The new prefix, up to the end of the folder name in which it stops.
    const KvString& destination() const { return m_destination; }
    // Where a file of the folder may lie now, the likeliest place first.
    std::vector<KvString> placesFor(const KvString& folder, const KvString& fileName) const;

private:
    struct Swap {
        KvString oldPrefix;
        KvString newPrefix;
        bool operator==(const Swap&) const = default;
    };

    static Swap withoutCommonEnding(const KvString& oldFolder, const KvString& newFolder,
                                    bool (*same)(wchar_t, wchar_t));

    std::vector<Swap> m_swaps;
    KvString m_destination;
};
