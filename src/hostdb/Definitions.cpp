#include "hostdb/Definitions.h"

#include "hostdb/XrefGraph.h"

namespace FvxUtil::Definitions {

Korv::ErrorStatus AppendRecords(const KvDbObjectId& dictionaryId, Attachment::FileType::Enum fileType,
                                std::vector<Attachment::FileData>& records)
{
    return Dictionary::ForEach<KvDbObject>(
        dictionaryId, [&](const KvDbObject& entry) { records.emplace_back(entry.objectId()).SetFileType(fileType); });
}

KvDbObjectId XrefBlockOf(const KvDbObjectId& definitionId)
{
    const KvDbDatabase* database = definitionId.database();
    return database ? database->xrefBlockId() : KvDbObjectId();
}

bool LiesInUnresolvedXref(const KvDbObjectId& definitionId)
{
    const KvDbObjectId blockId = XrefBlockOf(definitionId);
    if (blockId.isNull())
        return false;
    const KvDbObjectPointer<KvDbBlockTableRecord> block(blockId, KvDb::kRead);
    return block && block->xrefStatus() != KvDb::kResolved;
}

boost::optional<KvDbObjectId> FindXrefBlock(const KvDbDatabase& database, const KvDbObjectId& definitionId)
{
    if (!definitionId.database())
        return boost::none;
    KvDbXrefGraph graph;
    GetHostDwgXrefGraph(database, graph, /*includeGhosts=*/true);
    const KvDbXrefGraphNode* node = graph.xrefNode(definitionId.database());
    if (!node)
        return boost::none;
    return node == graph.rootNode() ? database.xrefBlockId() : node->btrId();
}

} // namespace FvxUtil::Definitions
