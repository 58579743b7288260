#include "plugin/BlockedFiles.h"

#include "hostdb/DatabaseUtil.h"
#include "hostdb/Dictionary.h"
#include "hostdb/Guarded.h"
#include "hostdb/Underlay.h"
#include "hostdb/UnderlayKinds.h"
#include "model/Strings.h"
#include "operations/LocalStrings.h"
#include "palette/XrefPalette.h"

#include <korvel/Dialogs.h>
#include <korvel/Documents.h>
#include <korvel/Files.h>
#include <korvel/Images.h>
#include <korvel/Xrefs.h>

#include <algorithm>
#include <functional>
#include <set>
#include <unordered_set>

namespace {

using Paths = std::vector<std::wstring>;

// What one look at the drawing found. A definition whose file was granted already is no concern of a grant: if it is
// not loaded, the person unloaded it, and it stays so whatever folder is granted next.
struct Findings {
    Paths deniedPaths; // A file that is referenced twice is listed twice.
    std::unordered_set<KvDbObjectId> granted;
};

constexpr double kBalloonMilliseconds = 12000.0;

// Sorted, and without the entries that another one begins, so that only one entry can be the prefix of a path.
Paths asPrefixList(Paths entries)
{
    std::ranges::sort(entries);
    Paths prefixes;
    for (std::wstring& entry : entries) {
        if (prefixes.empty() || !entry.starts_with(prefixes.back()))
            prefixes.push_back(std::move(entry));
    }
    return prefixes;
}

// This only chooses what to retry: the host itself decides what may be read.
bool isPathPrefixedAmongList(const std::wstring& path, const Paths& prefixList)
{
    const auto after = std::ranges::upper_bound(prefixList, path);
    return after != prefixList.begin() && path.starts_with(*std::prev(after));
}

Korv::ErrorStatus GetXrefFullPath(const KvDbObjectId& blockId, std::wstring& savedPath)
{
    const KvDbObjectPointer<KvDbBlockTableRecord> block(blockId, KvDb::kRead);
    if (block)
        savedPath = block->pathName();
    return block.openStatus();
}

// Visits each node of the current drawing's graph but the root.
template <class Visit>
void enumerateXref(Visit visit)
{
    KvDbXrefGraph graph;
    if (kvedGetCurDwgXrefGraph(graph, /*includeGhosts=*/false) != Korv::kOk)
        return;
    for (int i = 1; i < graph.numNodes(); ++i)
        visit(*graph.xrefNode(i));
}

// Visits the block and the saved path of each drawing reference that the host was not allowed to read.
template <class Visit>
void enumerateBlockedXrefs(Visit visit)
{
    enumerateXref([&](const KvDbXrefGraphNode& node) {
        std::wstring savedPath;
        if (node.xrefStatus() == KvDb::kNotFound && node.xrefReadSubstatus() == Korv::kFileBlocked &&
            GetXrefFullPath(node.btrId(), savedPath) == Korv::kOk)
            visit(node.btrId(), savedPath);
    });
}

// The working database and those of its loaded references. A reload replaces them, so they are not kept.
std::set<const KvDbDatabase*> collectXrefDatabases()
{
    std::set<const KvDbDatabase*> databases{FvxUtil::WorkingDatabase()};
    enumerateXref([&](const KvDbXrefGraphNode& node) { databases.insert(node.database()); });
    databases.erase(nullptr);
    return databases;
}

void loadImageSupportFor(const KvDbObjectId& dictionaryId)
{
    if (kvrxServiceIsRegistered(L"UKT"))
        return;
    const KvDbObjectPointer<KvDbDictionary> dictionary(dictionaryId, KvDb::kRead);
    if (dictionary && !dictionary->isEmpty())
        kvrxLoadModule(L"uktfvx.fvx", /*print=*/true, /*asCommand=*/false);
}

// Visits each image definition that was found but is not loaded, with its active path. It is open for reading.
template <class Visit>
void enumerateImages(Visit visit)
{
    for (const KvDbDatabase* database : collectXrefDatabases()) {
        const KvDbObjectId dictionaryId = KvDbRasterImageDef::imageDictionary(database);
        loadImageSupportFor(dictionaryId);
        FvxUtil::Dictionary::ForEach<KvDbRasterImageDef>(dictionaryId, [&](KvDbRasterImageDef& definition) {
            const std::wstring activePath = Util::MakeWideString(definition.activeFileName());
            if (!definition.isLoaded() && !activePath.empty())
                visit(definition, activePath);
        });
    }
}

// The same for each underlay definition that was found, loaded or not.
template <class Visit>
void enumerateUnderlay(Visit visit)
{
    for (const KvDbDatabase* database : collectXrefDatabases()) {
        for (const FvxUtil::UnderlayKind& kind : FvxUtil::UnderlayKinds()) {
            const KvDbObjectId dictionaryId = FvxUtil::UnderlayDictionary::GetDictId(kind.dictionaryKey, database);
            FvxUtil::Dictionary::ForEach<KvDbUnderlayDefinition>(dictionaryId, [&](KvDbUnderlayDefinition& definition) {
                if (std::wstring activePath; definition.getActiveFileName(activePath) == Korv::kOk)
                    visit(definition, activePath);
            });
        }
    }
}

// What is not loaded but granted was merely unloaded, or is damaged.
void addUnlessGranted(Findings& findings, const KvDbObject& definition, const std::wstring& path)
{
    if (path.empty())
        return;
    if (KvPathAccessList::getCache().isGranted(path))
        findings.granted.insert(definition.objectId());
    else
        findings.deniedPaths.push_back(path);
}

void getAccessDeniedXrefsCallback(Findings& findings, const KvDbObjectId&, const std::wstring& savedPath)
{
    findings.deniedPaths.push_back(savedPath);
}

void getAccessDeniedImagesCallback(Findings& findings, KvDbRasterImageDef& definition, const std::wstring&)
{
    if (definition.upgradeOpen() != Korv::kOk)
        return;
    addUnlessGranted(findings, definition, Util::MakeWideString(definition.searchForActivePath()));
    definition.downgradeOpen();
}

void getAccessdeniedUnderlaysCallback(Findings& findings, KvDbUnderlayDefinition& definition,
                                      const std::wstring& activePath)
{
    addUnlessGranted(findings, definition, activePath);
}

Findings getAccessDeniedPaths()
{
    Findings findings;
    enumerateBlockedXrefs(std::bind_front(getAccessDeniedXrefsCallback, std::ref(findings)));
    enumerateImages(std::bind_front(getAccessDeniedImagesCallback, std::ref(findings)));
    enumerateUnderlay(std::bind_front(getAccessdeniedUnderlaysCallback, std::ref(findings)));
    return findings;
}

void resetAccessDeniedXrefsCallback(const Paths& granted, KvDbObjectIdArray& toReload, const KvDbObjectId& blockId,
                                    const std::wstring& savedPath)
{
    if (!isPathPrefixedAmongList(savedPath, granted))
        return;
    if (const KvDbObjectPointer<KvDbBlockTableRecord> block(blockId, KvDb::kWrite); block)
        block->clearAccessDeniedMark();
    toReload.push_back(blockId);
}

void updateAccessDeniedImagesCallback(const Paths& granted, const Findings& before, KvDbRasterImageDef& definition,
                                      const std::wstring& activePath)
{
    if (before.granted.contains(definition.objectId()) || !isPathPrefixedAmongList(activePath, granted) ||
        definition.upgradeOpen() != Korv::kOk)
        return;
    definition.unload(/*modifyDatabase=*/true);
    definition.load();
    definition.downgradeOpen();
}

void updateAccessDeniedUnderlaysCallback(const Paths& granted, const Findings& before,
                                         KvDbUnderlayDefinition& definition, const std::wstring& activePath)
{
    if (!before.granted.contains(definition.objectId()) && isPathPrefixedAmongList(activePath, granted) &&
        definition.upgradeOpen() == Korv::kOk)
        FvxUtil::UnderlayRef::Reload(&definition, /*forceUnload=*/true);
}

void reloadGranted(const Paths& grantedPaths, const Findings& before)
{
    const Paths granted = asPrefixList(grantedPaths);
    KvDbObjectIdArray blockIds;
    enumerateBlockedXrefs(std::bind_front(resetAccessDeniedXrefsCallback, std::cref(granted), std::ref(blockIds)));
    kvedXrefReload(blockIds, /*quiet=*/true, nullptr);
    enumerateImages(std::bind_front(updateAccessDeniedImagesCallback, std::cref(granted), std::cref(before)));
    enumerateUnderlay(std::bind_front(updateAccessDeniedUnderlaysCallback, std::cref(granted), std::cref(before)));
}

void showBalloon(std::size_t blockedCount)
{
    KvApInfoBalloonDialogParams balloon;
    balloon.title = balloon.windowTitle = balloon.heading = GetLocalString(L"External Reference File Blocked");
    balloon.productName = GetLocalString(L"Korvel");
    balloon.message =
        ms_vswprintf(GetLocalString(L"%d external reference file(s) need access permission"), {blockedCount});
    balloon.linkText = GetLocalString(L"Click to allow access...");
    balloon.closeOnLinkClick = true;
    balloon.closeWithDocument = kvapCurrentDocument();
    balloon.timerInterval = kBalloonMilliseconds;
    balloon.callback = handleAccessDeniedXrefsCallback;
    KvApHostDialogInfoBalloon::instance().show(balloon);
}

} // namespace

bool handleAccessDeniedXrefs(bool check)
{
    const Findings offered = check ? getAccessDeniedPaths() : Findings();
    if (offered.deniedPaths.empty())
        return true;

    KvApPathAccessRequestDialogParams request;
    request.setRequestPaths(offered.deniedPaths);
    if (KvApHostDialogPathAccessRequest::instance().show(request) != 0)
        return true;
    if (!request.grantedPaths().empty()) {
        reloadGranted(request.grantedPaths(), offered);
        RefreshXrefMgr();
    }

    // The person has seen the offered paths, and is not troubled with those again.
    const std::set<std::wstring_view> seen(offered.deniedPaths.begin(), offered.deniedPaths.end());
    const Paths stillBlocked = getAccessDeniedPaths().deniedPaths;
    if (std::ranges::all_of(stillBlocked, [&](const std::wstring& path) { return seen.contains(path); }))
        return true;
    showBalloon(stillBlocked.size());
    return false;
}

void handleAccessDeniedXrefsCallback(void*)
{
    Util::Guarded([] { handleAccessDeniedXrefs(true); });
}
