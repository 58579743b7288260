// Tests of what kind of path, or of drawing file, a text names.
#pragma once

#include <korvel/Database.h>

namespace FvxUtil {

bool IsPathURL(const std::wstring& path);
// Rooted, or a URL.
bool IsPathAbsolute(const std::wstring& path);

bool IsAutoSave(const wchar_t* path);
// Whether saving under the name would write another file than the database's own.
bool IsSaveToTemp(const KvDbDatabase* database, const wchar_t* name);
bool IsWblockFile(const wchar_t* path);

} // namespace FvxUtil
