// Paths as the host builds them, and what the file system says about them.
#pragma once

#include <korvel/Text.h>

#include <QString>

#include <cstdint>
#include <optional>

namespace korvel {

inline QString toQt(std::wstring_view text)
{
    return QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
}

KvString foldCase(KvString text);
KvString inCapitals(KvString text);
// Copies the text and a terminator, or nothing when they do not fit.
bool copyIfFits(std::wstring_view text, wchar_t* buffer, std::size_t size);

bool isUrl(std::wstring_view path);
// The path with "/" as separator, made full against the folder, without "." and ".." steps. A URL stays as it is.
KvString fullPath(const KvString& path, const KvString& folder);
// Up to and with the last separator, and what follows it.
KvString folderOf(const KvString& path);
KvString fileNameOf(const KvString& path);
// Without its dot.
KvString extensionOf(const KvString& path);
// Whether the path's extension, in any case, is one of the list's, which are in capitals and separated by commas.
bool hasExtensionIn(const KvString& path, std::wstring_view extensions);
// The current drawing's folder, or the process's when it has none; it ends with a separator.
KvString currentFolder();
KvString processFolder();

// Tells one file from another, and one version of it from the next.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    std::int64_t size = 0;
    bool isPlainFile = false;

    bool isSameFile(const FileStamp& other) const { return device == other.device && inode == other.inode; }
    bool operator==(const FileStamp&) const = default;
};

// Nothing when there is no such file.
std::optional<FileStamp> stampOf(const KvString& fullPath);

// Where a saved path leads: from the folder, or else to a file of its name on the project's search path.
// Empty when there is nothing at either place.
KvString findFile(const KvString& savedPath, const KvString& folder);
// The same with the stamp of what was found, for a caller that would otherwise look at the file again.
struct FoundFile {
    KvString path{};
    FileStamp stamp{};
};
std::optional<FoundFile> findStampedFile(const KvString& savedPath, const KvString& folder);
void clearProjectPath();

} // namespace korvel
