/*
 * Thin wrappers over the host's functions for referenced drawings. Opening one goes through a
 * function that is looked up at run time, in a module loaded on demand, and the call for one block
 * delegates to the call for several.
 */
#include "hostdb/Kvdb.h"

#include "model/Strings.h"

namespace kvdb {
namespace {

KvOpenXrefFileFunction findOpenXrefFile()
{
    const KvString service = L"KorvXopen";
    if (!kvrxServiceIsRegistered(service))
        kvrxLoadModule(L"KvXopen.qrx", /*print=*/false, /*asCommand=*/true);

    const KvRxDynamicLinker* linker = kvrxDynamicLinker();
    // Registration is tested again because loading the module may have failed. OpenXrefFiles turns
    // a null from here into kServiceMissing.
    if (!linker || !kvrxServiceIsRegistered(service))
        return nullptr;
    return reinterpret_cast<KvOpenXrefFileFunction>(linker->getSymbolAddress(service, L"kvdbOpenXrefFile"));
}

} // namespace

Korv::ErrorStatus GetHostDwgXrefGraph(const KvDbDatabase& database, KvDbXrefGraph& graph, bool includeGhosts)
{
    const Korv::ErrorStatus status = kvdbGetHostDwgXrefGraph(&database, graph, includeGhosts, /*includeUnloaded=*/true);
    if (status != Korv::kOk || !includeGhosts)
        return status;
    return kvdbXrefBreakCycles(&database, graph, /*report=*/false, /*detach=*/false, /*quiet=*/true);
}

std::wstring OriginalXrefFullPathFor(const KvDbDatabase& database)
{
    return Util::MakeWideString(kvdbOriginalXrefFullPathFor(&database));
}

int GetPreviewBitmapFromDwg(const std::wstring&, void*&, void*&)
{
    return 0;
}

Korv::ErrorStatus OpenXrefFile(const KvDbObjectId& blockId, bool activate)
{
    return blockId.isNull() ? Korv::kNullId : OpenXrefFiles({blockId}, activate);
}

Korv::ErrorStatus OpenXrefFiles(const KvDbObjectIdArray& blockIds, bool activate)
{
    const KvOpenXrefFileFunction openXrefFile = findOpenXrefFile();
    if (!openXrefFile)
        return Korv::kServiceMissing;

    // The host's function takes an array that it may change, so it gets a copy and the caller's
    // list stays as it was.
    KvDbObjectIdArray changeable = blockIds;
    return openXrefFile(changeable, activate);
}

} // namespace kvdb
