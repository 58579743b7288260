/*
 * Turns attachment records into the block ids or block names that the host's reload and unload
 * calls take, and answers questions about a reference's state. Reloads by id meet in
 * reloadBlocks(), while a record without an id goes by block name. The nesting test reads the xref
 * graph instead of the block.
 */
#include "hostdb/Xref.h"

#include "hostdb/BlockTableRecord.h"
#include "hostdb/DatabaseUtil.h"
#include "hostdb/Kved.h"
#include "hostdb/XrefGraph.h"
#include "hostdb/XrefGraphWalk.h"

namespace FvxUtil::Xref {

namespace {

Korv::ErrorStatus reloadBlocks(const KvDbObjectIdArray& blockIds, bool quiet)
{
    return kvedXrefReload(blockIds, quiet, nullptr);
}

} // namespace

Korv::ErrorStatus Reload(const KvDbObjectId& blockId)
{
    return reloadBlocks({blockId}, /*quiet=*/true);
}

Korv::ErrorStatus Reload(const KvDbDatabase& database, const Attachment::FileData& record)
{
    if (!record.KvdbObjectId().isNull())
        return Reload(record.KvdbObjectId());
    const std::wstring name = BlockTableRecord::GetXrefBtrName(database, record.FullFileName());
    return kved::XrefReload(name, /*quiet=*/true, nullptr);
}

Korv::ErrorStatus ReloadAll(const std::vector<Attachment::FileData>& records)
{
    KvDbObjectIdArray blockIds;
    blockIds.reserve(records.size());
    // Ids are passed on as they are, without the lookup by file name that the single-record Reload
    // has.
    for (const Attachment::FileData& record : records)
        blockIds.push_back(record.KvdbObjectId());
    return reloadBlocks(blockIds, /*quiet=*/true);
}

Korv::ErrorStatus ReloadAll(const std::vector<Attachment::FileData>& records, std::vector<Korv::ErrorStatus>& statuses)
{
    statuses.clear();
    Korv::ErrorStatus firstError = Korv::kOk;
    for (const Attachment::FileData& record : records) {
        // A separate call for each record keeps statuses[i] in step with records[i].
        statuses.push_back(reloadBlocks({record.KvdbObjectId()}, /*quiet=*/false));
        // Only the first failure is kept, and the loop goes on: for kOk, error A, error B all
        // three are tried and A is returned.
        if (firstError == Korv::kOk)
            firstError = statuses.back();
    }
    return firstError;
}

Korv::ErrorStatus Unload(const KvDbDatabase& database, const Attachment::FileData& record)
{
    return kvedXrefUnload(BlockTableRecord::GetXrefBtrName(database, record.FullFileName()), /*quiet=*/true, nullptr);
}

bool IsUnloaded(const Attachment::FileData& record)
{
    return BlockTableRecord::Status(record.KvdbObjectId()) == KvDb::kUnloaded;
}

bool IsNested(const KvDbDatabase& database, const Attachment::FileData& record)
{
    const KvDbDatabase* working = WorkingDatabase();
    // The working database gets the current drawing's graph, any other database its own.
    const auto buildGraph = &database == working ? GetXrefGraph : GetHostDwgXrefGraph;
    KvDbXrefGraph graph;
    if (buildGraph(database, graph, /*includeGhosts=*/true) != Korv::kOk)
        return false;

    const std::wstring name = record.FileNameWithoutExtension();
    const KvDbXrefGraphNode* found = FindXrefNode(graph, [&](const KvDbXrefGraphNode& node) {
        return node.database() != working && Util::EqualNoCase(node.name(), name);
    });
    // A name that is not in the graph counts as not nested, and so does a reference marked as
    // first level.
    return found && !found->isMarkedAs(KvDbXrefGraphNode::kFirstLevel);
}

} // namespace FvxUtil::Xref
