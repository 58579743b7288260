#include "hostdb/DatabaseUtil.h"

#include "hostdb/Kved.h"
#include "hostdb/Module.h"
#include "model/Strings.h"

#include <korvel/Images.h>

#include <cwchar>

namespace FvxUtil {

std::wstring GetDatabasePath(const KvDbDatabase& database)
{
    KvString fileName;
    if (database.getFilename(fileName) != Korv::kOk)
        fileName.clear();
    return fileName;
}

bool EqualDatabases(const KvDbDatabase& a, const KvDbDatabase& b)
{
    return Util::EqualNoCase(GetDatabasePath(a), GetDatabasePath(b));
}

KvDbDatabase* WorkingDatabase()
{
    const KvDbHostApplicationServices* services = kvdbHostApplicationServices();
    return services ? services->workingDatabase() : nullptr;
}

Korv::ErrorStatus readDwgFile(KvDbDatabase& database, const std::wstring& path, KvDbDatabase::FileSharing sharing,
                              bool convertCodePage, const std::wstring& password)
{
    return database.readDwgFile(path, sharing, convertCodePage, password.empty() ? nullptr : password.c_str());
}

void CheckDBMOD()
{
    if (kved::ShortVar(SysVar::kDbMod) != 0 && Module::IsLoaded(Module::Id::kMechanical))
        kvdbSetDbmod(nullptr, 0);
}

void UtcToLocalSysTime(const Util::DateTime&) {}

std::wstring GetImageFilterString()
{
    const VnHostImageAppServices* services = getVnHostImageAppServices();
    return services ? services->filterText(/*flags=*/0) : std::wstring();
}

bool ValidateSymbolNames(const std::wstring& name)
{
    return KvDbSymbolUtilities::servicesPtr106()->validateSymbolName(name, /*allowVerticalBar=*/false) == Korv::kOk;
}

} // namespace FvxUtil

int _minivnpcore_compare_wide_strings_no_case(const wchar_t* a, const wchar_t* b)
{
    const auto folded = [](const wchar_t* text) {
        CStdStr<wchar_t> copy(text);
        copy.MakeLower();
        return copy;
    };
    return std::wcscmp(folded(a).c_str(), folded(b).c_str());
}
