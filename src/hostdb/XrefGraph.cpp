/*
 * Builds xref graphs through whichever provider is loaded and searches them for drawings. The path
 * searches walk down from the root and compare the file each node was read from, while
 * IsObjectInXref looks up the object's database among the nodes.
 */
#include "hostdb/XrefGraph.h"

#include "hostdb/BlockTableRecord.h"
#include "hostdb/Kvdb.h"
#include "hostdb/MechanicalForwarders.h"
#include "hostdb/Module.h"
#include "hostdb/XrefGraphWalk.h"
#include "model/AbsoluteFilePath.h"

#include <korvel/Documents.h>

namespace FvxUtil {

namespace {

bool wasReadFrom(const KvDbXrefGraphNode& node, const Util::AbsoluteFilePath& path)
{
    if (!node.database())
        return false;
    const std::wstring readFrom = kvdb::OriginalXrefFullPathFor(*node.database());
    // The block's own path stands in when the database reports no original one.
    return path == (readFrom.empty() ? BlockTableRecord::PathName(node.btrId()) : readFrom);
}

KvDbDatabase* TraverseXrefs(const KvDbXrefGraphNode* root, const Util::AbsoluteFilePath& path)
{
    KvDbDatabase* found = nullptr;
    XrefNodeSet visited;
    WalkXrefGraph(root, XrefDirection::kDown, visited, [&](const KvDbXrefGraphNode& node) {
        // The root is passed over, so the host drawing is never the answer, even when its own path
        // is asked for.
        if (&node != root && wasReadFrom(node, path))
            found = node.database();
        // Answering false at the first match ends the walk, so a later match cannot replace it.
        return !found;
    });
    return found;
}

} // namespace

Korv::ErrorStatus GetHostDwgXrefGraph(const KvDbDatabase& database, KvDbXrefGraph& graph, bool includeGhosts)
{
    if (Module::IsLoaded(Module::Id::kMechanicalAddin))
        return KvdbMechGetHostDwgXrefGraph(&database, graph, includeGhosts);
    return kvdb::GetHostDwgXrefGraph(database, graph, includeGhosts);
}

Korv::ErrorStatus GetXrefGraph(const KvDbDatabase& database, KvDbXrefGraph& graph, bool includeGhosts)
{
    if (Module::IsLoaded(Module::Id::kMechanicalAddin))
        return KvedMechGetCurDwgXrefGraph(graph, includeGhosts);
    // Held until the graph is filled. The database serves only to choose what to lock; the graph
    // is the current drawing's.
    const KvAxDocLock lock(&database, KvAxDocLock::kNormalLock);
    return kvedGetCurDwgXrefGraph(graph, includeGhosts);
}

KvDbDatabase* FindXrefDatabase(const Util::AbsoluteFilePath& path, const KvDbXrefGraph& graph)
{
    return TraverseXrefs(graph.rootNode(), path);
}

KvDbDatabase* FindXrefDatabase(const KvDbDatabase* database, const Util::AbsoluteFilePath& path)
{
    if (!database)
        return nullptr;
    KvDbXrefGraph graph;
    GetHostDwgXrefGraph(*database, graph, /*includeGhosts=*/false);
    return FindXrefDatabase(path, graph);
}

bool IsObjectInXref(const KvDbDatabase* database, const KvDbObjectId& objectId)
{
    const KvDbObjectPointer<KvDbObject> object(objectId, KvDb::kRead);
    if (!database || !object || !object->database())
        return false;
    KvDbXrefGraph graph;
    // A single node means there are no references, so the answer is false before any lookup by
    // database.
    return GetXrefGraph(*database, graph, /*includeGhosts=*/true) == Korv::kOk && graph.numNodes() > 1 &&
           graph.xrefNode(object->database());
}

} // namespace FvxUtil
