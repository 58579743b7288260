// Paths, files and dates. Either separator is accepted in a path; the paths the host makes use "/".
// A function that looks at the disk starts a relative path at the current drawing's folder.
#pragma once

#include <korvel/Text.h>

#include <cstdint>

// False for a path that begins with a separator or a drive letter.
bool PathIsRelative(const wchar_t* path);
bool PathFileExists(const wchar_t* path);

// Splits into "C:", "/a/b/", "name" and ".ext". Null outputs are skipped. Non-zero, with all outputs empty,
// when a piece and its terminator do not fit.
int _wsplitpath_s(const wchar_t* path, wchar_t* drive, std::size_t driveSize, wchar_t* folder, std::size_t folderSize,
                  wchar_t* name, std::size_t nameSize, wchar_t* extension, std::size_t extensionSize);

namespace Vendrosk::Korvel::PAL::FileSystem {
inline constexpr wchar_t path_separator = L'/';
}

struct _SYSTEMTIME {
    std::uint16_t year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
};

inline constexpr unsigned kUserDefaultLocale = 0x400;
inline constexpr unsigned kShortDate = 1;
inline constexpr unsigned kNoUserOverride = 0x80000000;

// Answer the characters written, terminator included; 0 when the buffer is too small.
int GetDateFormat(unsigned locale, unsigned flags, const _SYSTEMTIME& time, wchar_t* buffer, int size);
int GetTimeFormat(unsigned locale, unsigned flags, const _SYSTEMTIME& time, wchar_t* buffer, int size);

struct CFileStatus {
    std::int64_t modificationTime = 0; // Seconds since 1970.
    std::int64_t size = 0;
    KvString fullName;

    _SYSTEMTIME localModificationTime() const;
};

namespace KvUt {
bool GetFileStatus(const wchar_t* path, CFileStatus& status);
// The path of a "file://" URL; any other text unchanged.
KvString GetPathFromUrl(const KvString& url);
} // namespace KvUt

// A parsed path, made full and free of "." and ".." steps.
class CVnUiPathname {
public:
    // 0 on success. The empty path does not parse, nor one with wildcards unless they are allowed.
    int Parse(const KvString& path, bool allowWildcards);
    int ParseRelative(const KvString& path, const CVnUiPathname& folder, bool allowWildcards);

    const KvString& GetFullPath() const { return m_path; }
    CVnUiPathname GetParent() const; // Its full path ends with a separator.
    KvString GetBasename() const;    // "plan.dwg"
    KvString GetFilename() const;    // "plan"
    KvString GetExtension() const;   // "dwg"
    bool Exists() const;

private:
    KvString m_path;
};

using CKvUiPathname = CVnUiPathname;
using VnXREFString = KvString;

namespace AttachUtil {
// The result begins with "./" or "../". Fails, leaving it alone, unless both paths begin with "/".
bool ConstructRelativePath(const KvString& fullPath, const KvString& folder, VnXREFString& relativePath);
} // namespace AttachUtil

// The folders and files that the host may read.
class KvPathAccessList {
public:
    static const KvPathAccessList& getCache();
    bool isGranted(const KvString& path) const;
};

// Adds a folder to those searched for files that are not where their saved path says.
void addPathToCurrentProjectPath(const wchar_t* folder);
