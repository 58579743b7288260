/*
 * Redraws are brought about by opening inserts for write and recording them as modified. To find
 * the inserts, one path climbs from a block through the owners of its inserts until it meets
 * layouts, and the other climbs the xref graph to first-level drawings. Both record where they
 * have been in a set that the caller supplies. UnderlayRegeneration keeps those sets across calls,
 * while the free functions start with fresh ones and so mark again at every call.
 */
#include "hostdb/Regeneration.h"

#include <algorithm>

namespace FvxUtil {

namespace {

using BlockPointer = KvDbObjectPointer<KvDbBlockTableRecord>;

// Null when the entity does not open.
KvDbObjectId ownerOf(const KvDbObjectId& entityId)
{
    const KvDbObjectPointer<KvDbEntity> entity(entityId, KvDb::kRead);
    return entity ? entity->ownerId() : KvDbObjectId();
}

// Depth first. Blocks may hold each other, so each one is climbed only once.
void climbToLayouts(const KvDbBlockTableRecord& start, KvDbObjectIdArray& insertIds,
                    std::unordered_set<KvDbObjectId>& climbed)
{
    KvDbObjectIdArray pending; // The next one last.
    const auto climb = [&](const KvDbBlockTableRecord& block) {
        if (!climbed.insert(block.objectId()).second)
            return;
        const auto waiting = std::ssize(pending);
        for (const auto insert = block.newBlockReferenceIterator(); !insert->done(); insert->step())
            pending.push_back(insert->objectId());
        // The stack is emptied from its end, so a block's inserts A, B, C are stored as C, B, A
        // and come out in the iterator's order.
        std::reverse(pending.begin() + waiting, pending.end());
    };

    // The caller may hand in inserts already, and those that lie in a layout would otherwise be
    // added a second time.
    std::unordered_set<KvDbObjectId> listed(insertIds.begin(), insertIds.end());
    climb(start);
    while (!pending.empty()) {
        const KvDbObjectId insertId = pending.back();
        pending.pop_back();
        const BlockPointer owner(ownerOf(insertId), KvDb::kRead);
        if (!owner)
            continue;
        // Only an insert in a layout is collected; any other just leads on to its owner. With A
        // inserted in B, and B in a layout, the list gains B's insert and not A's.
        if (!owner->isLayout())
            climb(*owner);
        else if (listed.insert(insertId).second)
            insertIds.push_back(insertId);
    }
}

Korv::ErrorStatus regenUpwards(const KvDbXrefGraphNode* start, XrefNodeSet& climbed)
{
    Korv::ErrorStatus status = Korv::kOk;
    WalkXrefGraph(start, XrefDirection::kUp, climbed, [&](const KvDbXrefGraphNode& node) {
        // Deeper nodes are passed without marking, as the drawing shows them through a first-level
        // one.
        if (node.isMarkedAs(KvDbXrefGraphNode::kFirstLevel))
            status = BlockTableRecord::RegenBlockReferences(node.btrId());
        return status == Korv::kOk;
    });
    return status;
}

} // namespace

void MarkModified(const KvDbObjectIdArray& entityIds)
{
    for (const KvDbObjectId& entityId : entityIds)
        if (const KvDbObjectPointer<KvDbEntity> entity(entityId, KvDb::kWrite); entity)
            entity->assertWriteEnabled(/*autoUndo=*/true, /*recordModified=*/true);
}

Korv::ErrorStatus BlockTableRecord::RegenBlockReferences(const KvDbObjectId& blockId)
{
    if (blockId.isNull())
        return Korv::kNullPointer;
    const BlockPointer block(blockId, KvDb::kWrite);
    if (!block)
        return block.openStatus();

    KvDbObjectIdArray insertIds;
    const Korv::ErrorStatus status =
        block->getBlockReferenceIds(insertIds, /*directOnly=*/false, /*forceValidity=*/false);
    if (status == Korv::kOk)
        MarkModified(insertIds);
    return status;
}

Korv::ErrorStatus BlockTableRecord::RegenCurrentAndAncestorBlockRefs(const KvDbXrefGraphNode* node)
{
    XrefNodeSet climbed;
    return node ? regenUpwards(node, climbed) : Korv::kMissingObject;
}

void regenOwnerBlock(const KvDbUnderlayDefinition* definition)
{
    if (definition)
        UnderlayRegeneration().markOwnerBlocks(*definition);
}

void growReferences(const KvDbBlockTableRecord* block, KvDbObjectIdArray& insertIds)
{
    std::unordered_set<KvDbObjectId> climbed;
    if (block)
        climbToLayouts(*block, insertIds, climbed);
}

void UnderlayRegeneration::markOwnerBlocks(const KvDbUnderlayDefinition& definition)
{
    for (const KvDbObjectId& entityId : definition.persistentReactors()) {
        const KvRxClass* entityClass = entityId.objectClass();
        if (!entityClass || !entityClass->isDerivedFrom(KvDbUnderlayReference::desc()))
            continue;
        const KvDbObjectId ownerId = ownerOf(entityId);
        // An owner is remembered before it is opened, so one that fails below is not tried again
        // for the next entity.
        if (ownerId.objectClass() != KvDbBlockTableRecord::desc() || !m_markedOwners.insert(ownerId).second)
            continue;

        const BlockPointer owner(ownerId, KvDb::kRead);
        KvDbObjectIdArray insertIds;
        if (!owner || owner->isLayout() ||
            owner->getBlockReferenceIds(insertIds, /*directOnly=*/true, /*forceValidity=*/false) != Korv::kOk)
            continue;
        // The list already has the direct inserts, wherever they lie. If this owner was climbed
        // earlier as the parent of another, nothing is added, since the layout inserts above it
        // were collected then.
        climbToLayouts(*owner, insertIds, m_climbedBlocks);
        MarkModified(insertIds);
    }
}

void UnderlayRegeneration::markAttachedDrawing(const KvDbHostApplicationServices& services,
                                               const KvDbDatabase* database)
{
    if (!m_graph) {
        m_graph.emplace();
        // A failed build stays as an empty graph, so later calls do not repeat the attempt.
        if (services.getXrefGraph(*m_graph, /*includeGhosts=*/true) != Korv::kOk)
            m_graph->clear();
    }
    regenUpwards(m_graph->xrefNode(database), m_climbedDrawings);
}

} // namespace FvxUtil
