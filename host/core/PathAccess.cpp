/*
 * Keeps one list of granted paths and answers whether a file lies at or below one of them. Grants
 * and questions both go through realPath, so resolved paths are compared with resolved paths.
 * checkReadable sets that answer among its tests of the disk, and KvPathAccessList passes the same
 * answer on.
 */
#include "core/PathAccess.h"

#include "core/Disk.h"
#include "core/Lasting.h"

#include <korvel/Files.h>

#include <filesystem>
#include <set>
#include <unistd.h>

namespace korvel {
namespace {

struct AccessList {
    bool restricted = false;
    std::set<std::filesystem::path> granted;
};

// Empty when the path cannot be followed, as in a loop of links.
std::filesystem::path realPath(const KvString& path)
{
    std::error_code error;
    const std::filesystem::path real =
        std::filesystem::weakly_canonical(kvutToUtf8(fullPath(path, currentFolder())), error);
    if (error)
        return {};
    // A path that ends in a separator has no file name; its parent is the same folder without the
    // separator, the form in which parent_path gives folders to isGranted.
    return real.has_filename() ? real : real.parent_path();
}

} // namespace

void restrictAccess()
{
    lasting<AccessList>().restricted = true;
}

void grantAccess(const KvString& path)
{
    AccessList& list = lasting<AccessList>();
    if (list.restricted && !path.empty())
        list.granted.insert(realPath(path));
}

void liftAccessRestriction()
{
    lasting<AccessList>() = {};
}

bool isGranted(const KvString& fullPath)
{
    const AccessList& list = lasting<AccessList>();
    if (!list.restricted)
        return true;
    // Climbs from the path to its root, so a grant of /a covers /a/b/c but not /ab. An empty path,
    // or one that realPath cannot follow, matches no grant.
    for (auto path = fullPath.empty() ? "" : realPath(fullPath); !path.empty(); path = path.parent_path()) {
        if (list.granted.contains(path))
            return true;
        // The root is its own parent, so the loop would not end without this.
        if (!path.has_relative_path())
            break;
    }
    return false;
}

Korv::ErrorStatus checkReadable(const KvString& fullPath)
{
    return checkReadable(fullPath, stampOf(fullPath));
}

Korv::ErrorStatus checkReadable(const KvString& fullPath, const std::optional<FileStamp>& stamp)
{
    if (!stamp)
        return Korv::kFileMissing;
    if (!isGranted(fullPath))
        return Korv::kFileBlocked;
    if (!stamp->isPlainFile)
        return Korv::kBadDrawing;
    return ::access(kvutToUtf8(fullPath).c_str(), R_OK) == 0 ? Korv::kOk : Korv::kFileForbidden;
}

} // namespace korvel

const KvPathAccessList& KvPathAccessList::getCache()
{
    static const KvPathAccessList list;
    return list;
}

bool KvPathAccessList::isGranted(const KvString& path) const
{
    return korvel::isGranted(path);
}
