// Small questions to a drawing database and to the host's services.
#pragma once

#include <korvel/Database.h>

namespace Util {
class DateTime;
}

namespace FvxUtil {

// Empty when the database has no file name.
std::wstring GetDatabasePath(const KvDbDatabase& database);
// Whether the file names are equal without regard to case.
bool EqualDatabases(const KvDbDatabase& a, const KvDbDatabase& b);
// Null without a current document or application services.
KvDbDatabase* WorkingDatabase();

Korv::ErrorStatus readDwgFile(KvDbDatabase& database, const std::wstring& path, KvDbDatabase::FileSharing sharing,
                              bool convertCodePage, const std::wstring& password);

// Clears the drawing's modified flag while the mechanical edition is loaded.
void CheckDBMOD();
// Does nothing on this platform.
void UtcToLocalSysTime(const Util::DateTime& time);
// The open dialog's filter for images; empty without image support.
std::wstring GetImageFilterString();
// Whether the host accepts the text as the name of a block or a definition.
bool ValidateSymbolNames(const std::wstring& name);

} // namespace FvxUtil

// Negative, 0 or positive, as for wcscmp. It folds every letter, whatever the process's locale.
int _minivnpcore_compare_wide_strings_no_case(const wchar_t* a, const wchar_t* b);
