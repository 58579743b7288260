// Taking paths apart and putting them together. Nothing here looks at the disk.
#pragma once

#include <string>

namespace Util {

namespace Path {

// Each answers the empty text when the host cannot split the path, one of whose pieces is then too long.
std::wstring GetFileName(const std::wstring& path);                 // "plan.dwg"
std::wstring GetDirectoryName(const std::wstring& path);            // "/a/b/", without a drive
std::wstring GetExtension(const std::wstring& path);                // ".dwg"
std::wstring GetFileNameWithoutExtension(const std::wstring& path); // "plan"

bool IsPathRooted(const std::wstring& path);

// On this platform these answer false or the empty text.
bool IsPathURL(const std::wstring& path);
std::wstring Combine(const std::wstring& first, const std::wstring& second);
std::wstring GetPathRoot(const std::wstring& path);
std::wstring GetTempPath();
std::wstring InvalidPathChars();

} // namespace Path

// The empty text on this platform.
std::wstring GetTempFilePath(const std::wstring& name);

// Joins a folder and a relative path with backslashes, and resolves the "." and ".." steps that it can.
std::wstring CombineRelative(const std::wstring& base, const std::wstring& relative);

} // namespace Util
