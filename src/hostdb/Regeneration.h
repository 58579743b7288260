// Marking entities as modified, so that the host draws them again after what they show has changed.
// The caller holds the document's lock. An entity that does not open is passed over.
#pragma once

#include "hostdb/XrefGraphWalk.h"

#include <korvel/Database.h>
#include <korvel/Underlays.h>

#include <boost/optional.hpp>

namespace FvxUtil {

void MarkModified(const KvDbObjectIdArray& entityIds);

namespace BlockTableRecord {

// Marks the block's inserts, and those of the blocks that hold them.
Korv::ErrorStatus RegenBlockReferences(const KvDbObjectId& blockId);
// Does so for every first-level reference through which the node's drawing is shown.
Korv::ErrorStatus RegenCurrentAndAncestorBlockRefs(const KvDbXrefGraphNode* node);

} // namespace BlockTableRecord

// Marks the inserts of the ordinary blocks that hold the definition's entities, and those that show them in a layout.
void regenOwnerBlock(const KvDbUnderlayDefinition* definition);
// Adds the inserts that lie in a layout and show the block, at whatever depth.
void growReferences(const KvDbBlockTableRecord* block, KvDbObjectIdArray& insertIds);

// Remembers what it has marked, so that many underlays in the same blocks and drawings cost no more than one.
// It lives for one batch of reloads, during which no drawing reference may change.
class UnderlayRegeneration {
public:
    // As regenOwnerBlock.
    void markOwnerBlocks(const KvDbUnderlayDefinition& definition);
    // Marks the inserts through which the current drawing shows an attached one.
    void markAttachedDrawing(const KvDbHostApplicationServices& services, const KvDbDatabase* database);

private:
    std::unordered_set<KvDbObjectId> m_markedOwners;
    std::unordered_set<KvDbObjectId> m_climbedBlocks;
    boost::optional<KvDbXrefGraph> m_graph; // Built when it is first needed.
    XrefNodeSet m_climbedDrawings;
};

} // namespace FvxUtil
