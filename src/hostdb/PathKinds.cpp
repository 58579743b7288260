/*
 * Classifies paths by their form, extension or file name, and compares a save name with the
 * database's own path. Only the URL test asks the host's services, and without them no path counts
 * as a URL.
 */
#include "hostdb/PathKinds.h"

#include "hostdb/DatabaseUtil.h"
#include "model/Path.h"
#include "model/Strings.h"

namespace FvxUtil {

namespace {

bool hasExtension(const wchar_t* path, const wchar_t* extension)
{
    const std::wstring actual = Util::Path::GetExtension(Util::MakeWideString(path));
    // Case is ignored, so plan.DWG matches .dwg.
    return _minivnpcore_compare_wide_strings_no_case(actual.c_str(), extension) == 0;
}

} // namespace

bool IsPathURL(const std::wstring& path)
{
    const KvDbHostApplicationServices* services = kvdbHostApplicationServices();
    return services && services->isURL(path);
}

bool IsPathAbsolute(const std::wstring& path)
{
    return Util::Path::IsPathRooted(path) || IsPathURL(path);
}

bool IsAutoSave(const wchar_t* path)
{
    return hasExtension(path, L".sv$");
}

bool IsSaveToTemp(const KvDbDatabase* database, const wchar_t* name)
{
    const std::wstring fileName = database ? GetDatabasePath(*database) : std::wstring();
    // A database without a path answers false. The texts are compared, so another spelling of the
    // same path counts as another file.
    return !fileName.empty() && _minivnpcore_compare_wide_strings_no_case(fileName.c_str(), name) != 0;
}

bool IsWblockFile(const wchar_t* path)
{
    // The marker must stand at the very start of the file name; position 0 is the only match
    // accepted.
    return hasExtension(path, L".dwg") &&
           Util::findI(Util::Path::GetFileNameWithoutExtension(path), kTemporaryWblockMarker, 0) == 0;
}

} // namespace FvxUtil
