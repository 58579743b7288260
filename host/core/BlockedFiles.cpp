/*
 * Finds referenced files that path access has not been granted for, and asks the person to grant
 * folders for them. blockedFiles only reports, while requestAccess changes the grants; neither
 * reloads anything.
 */
#include "core/BlockedFiles.h"

#include "core/Contents.h"
#include "core/Frontend.h"
#include "core/PathAccess.h"
#include "core/References.h"

namespace korvel {

std::vector<BlockedFile> blockedFiles()
{
    std::vector<BlockedFile> blocked;
    if (!curDwg())
        return blocked;
    const auto consider = [&](KvDbObjectId id, const KvString& savedPath, const KvString& fullPath) {
        // An empty full path means that no file was located, so there is nothing to grant.
        if (!fullPath.empty() && !isGranted(fullPath))
            blocked.push_back({id, savedPath, fullPath});
    };

    // Of the drawings, only those whose status is not found are considered. Definitions and data
    // links are taken whatever their status, and from the attached drawings as well.
    for (const KvDbObjectId id : liveMembers(curDwg()->blockTableId()))
        if (const auto* xref = stateOf<XrefState>(id); xref && statusOf(*xref) == KvDb::kNotFound)
            consider(id, xref->path, locateReference(id));
    for (const KvDbDatabase* database : loadedDatabases(*curDwg())) {
        for (const KvDbObjectId id : definitionsOf(*database))
            consider(id, stateOf<DefinitionState>(id)->path, stateOf<DefinitionState>(id)->activePath);
        for (const KvDbObjectId id : database->getDataLinkManager()->dataLinks())
            consider(id, stateOf<LinkState>(id)->path, findFile(stateOf<LinkState>(id)->path, database->imp().folder));
    }
    return blocked;
}

std::optional<std::vector<KvString>> requestAccess(std::vector<KvString> files)
{
    std::set<KvString> listed;
    // insert reports false for a path seen before, so the first mention stays and the order is
    // kept.
    std::erase_if(files, [&](const KvString& file) { return !listed.insert(file).second; });
    std::optional<std::vector<KvString>> folders = frontend().askForAccess(files);
    for (const KvString& folder : folders.value_or(std::vector<KvString>()))
        grantAccess(folder);
    // A cancelled request comes back without a value, unlike an answer that names no folders.
    return folders;
}

} // namespace korvel
