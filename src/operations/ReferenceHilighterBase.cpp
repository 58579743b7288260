/*
 * Turns rows of references into highlighted entities, and picked entities back into definitions. A
 * row arrives as a stack of ids with the innermost reference first and the top-level one last.
 * nestedPathsOf() finds the ways through the nested blocks, and addPaths() joins them to the
 * top-level entities in m_highlightMap. Highlight(true) draws from that map, and Highlight(false)
 * needs the same map to undo it and then clears it. OnPickfirstModified() goes the other way and
 * does not touch the map.
 */
#include "operations/ReferenceHilighterBase.h"

#include "hostdb/DatabaseUtil.h"
#include "hostdb/KrxUtil.h"
#include "hostdb/ObjectPointer.h"
#include "hostdb/SysVar.h"

#include <korvel/DataLinks.h>
#include <korvel/Editor.h>
#include <korvel/Images.h>
#include <korvel/Underlays.h>

#include <algorithm>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>

namespace {

// A table with several links shows none of them in particular.
KvDbObjectId onlyDataLinkOf(const KvDbTable& table)
{
    KvDbObjectIdArray links;
    // The range includes its last row and column, hence the subtraction of one.
    table.getDataLink({0, 0, table.numRows() - 1, table.numColumns() - 1}, links);
    return links.size() == 1 ? links.front() : KvDbObjectId();
}

enum class Inserts { kOfAnyClass, kPlainOnly };

// The block, definition or data link that the entity shows; null for none.
KvDbObjectId definitionShownBy(const KvDbObject& entity, Inserts inserts)
{
    const auto* insert = KvDbBlockReference::cast(&entity);
    // With kPlainOnly the class must match exactly, so an insert of a derived class falls through
    // to the tests below.
    if (insert && (inserts == Inserts::kOfAnyClass || entity.isA() == KvDbBlockReference::desc()))
        return insert->blockTableRecord();
    if (const auto* image = KvDbRasterImage::cast(&entity))
        return image->imageDefId();
    if (const auto* underlay = KvDbUnderlayReference::cast(&entity))
        return underlay->definitionId();
    if (const auto* table = KvDbTable::cast(&entity))
        return onlyDataLinkOf(*table);
    return {};
}

enum class ReferenceKind { kNone, kBlock, kDefinition };

// Only a kBlock reference can be highlighted along nested paths; addPaths() lights a kDefinition
// as whole entities and drops a kNone. An id that cannot be opened counts as kNone.
ReferenceKind kindOf(KvDbObjectId id)
{
    if (id.isNull())
        return ReferenceKind::kNone;
    const FvxUtil::ObjectPointer<KvDbObject> object(id, KvDb::kRead);
    if (!object)
        return ReferenceKind::kNone;
    if (object->isA() == KvDbBlockTableRecord::desc())
        return ReferenceKind::kBlock;
    const bool isDefinition = object->isKindOf(KvDbRasterImageDef::desc()) ||
                              object->isKindOf(KvDbUnderlayDefinition::desc()) ||
                              object->isKindOf(KvDbDataLink::desc());
    return isDefinition ? ReferenceKind::kDefinition : ReferenceKind::kNone;
}

// The space that the current layout looks into.
KvDbObjectId viewedSpaceId()
{
    const KvDbHostApplicationServices* services = kvdbHostApplicationServices();
    const KvDrawingGlobals* globals = services && services->globals() ? services->globals() : getDefaultGlobals();
    return globals ? globals->viewedSpaceId : KvDbObjectId();
}

// Appends the picked entities to `ids`. On any result other than kResultNormal there is no set to
// read and `ids` is left as it was.
int getSelectionSetAsIdArray(KvDbObjectIdArray& ids)
{
    KvSelectionSet picked{};
    const int result = kvedSSGetFirst(picked);
    if (result != Korv::kResultNormal)
        return result;

    int length = 0;
    kvedSSLength(picked, length);
    KvEntityName name{};
    for (int i = 0; i < length && kvedSSName(picked, i, name) == Korv::kResultNormal; ++i)
        kvdbGetObjectId(ids.emplace_back(), name);
    // Reached however the loop ends, so the selection set is released even when a name could not
    // be read.
    kvedSSFree(picked);
    return result;
}

// Puts the top-level entity in front of each nested path: E with {A, B} and {C, D} gives {E, A, B}
// and {E, C, D}. Without nested paths the result is empty, which is why addPaths() uses
// BuildDefaultPaths() then.
ReferenceHilighterBase::FullPaths pathsThrough(KvDbObjectId entityId,
                                               const ReferenceHilighterBase::NestedPaths& nestedPaths)
{
    ReferenceHilighterBase::FullPaths paths;
    for (const KvDbObjectIdArray& nested : nestedPaths) {
        KvDbObjectIdArray& ids = paths.emplace_back().objectIds;
        ids.reserve(nested.size() + 1);
        ids.push_back(entityId);
        ids.insert(ids.end(), nested.begin(), nested.end());
    }
    return paths;
}

// Which entities of a block show which reference. A block is read when it is first asked about.
class EntityIndex {
public:
    struct Entry {
        KvDbHandle shown;
        KvDbObjectId entityId;
    };

    using Found = std::span<const Entry>;

    // In the block's order; none at all when the block cannot be read.
    std::optional<Found> find(KvDbObjectId blockId, KvDbObjectId shownId)
    {
        // The span returned points into a vector held by this map. Callers keep several spans
        // while they ask for further blocks, which works because an unordered_map does not move
        // its elements when it grows. A block that could not be read is remembered too, and not
        // tried again.
        auto block = m_blocks.find(blockId);
        if (block == m_blocks.end())
            block = m_blocks.emplace(blockId, read(blockId)).first;
        const Entries& entries = block->second;
        if (!entries)
            return std::nullopt;
        // With shown handles 5, 7, 7, 9, asking for 7 gives the middle two entries. An empty span
        // means that the block was read but shows no such reference, unlike the nullopt above.
        return Found(std::ranges::lower_bound(*entries, shownId.handle(), {}, &Entry::shown),
                     std::ranges::upper_bound(*entries, shownId.handle(), {}, &Entry::shown));
    }

private:
    using Entries = std::optional<std::vector<Entry>>;

    static Entries read(KvDbObjectId blockId)
    {
        const FvxUtil::ObjectPointer<KvDbBlockTableRecord> block(blockId, KvDb::kRead);
        const std::unique_ptr<KvDbIterator> position = block ? block->newIterator() : nullptr;
        if (!position)
            return std::nullopt;

        std::vector<Entry> entries;
        for (; !position->done(); position->step()) {
            const KvDbObjectPointer<KvDbEntity> entity(position->objectId(), KvDb::kRead);
            const KvDbObjectId shownId = entity ? definitionShownBy(*entity, Inserts::kOfAnyClass) : KvDbObjectId();
            if (!shownId.isNull())
                entries.push_back({shownId.handle(), position->objectId()});
        }
        // Sorting by handle allows the binary search in find(); it has to be stable to keep the
        // block's order among entities that show the same reference.
        std::ranges::stable_sort(entries, {}, &Entry::shown);
        return entries;
    }

    std::unordered_map<KvDbObjectId, Entries> m_blocks;
};

} // namespace

// What the rows of one change of selection share.
struct ReferenceHilighterBase::Pass {
    // Each level multiplies a row's paths by its number of inserts, so a small drawing can have billions of them.
    static constexpr std::size_t kMostPathIds = 1'000'000;

    // Takes the whole count or nothing. With 1,000,000 left, a request for 600,000 succeeds and a
    // second one is refused, leaving 400,000 for smaller requests. Comparing first keeps the
    // unsigned subtraction from wrapping.
    bool reserveIds(std::size_t count)
    {
        if (count > idsLeft)
            return false;
        idsLeft -= count;
        return true;
    }

    EntityIndex index;
    std::size_t idsLeft = kMostPathIds;
    std::unordered_set<KvDbObjectId> litWhole; // Top-level references.
};

bool ReferenceHilighterBase::ERHighlightEnabled()
{
    KvResultValue value;
    // A variable that cannot be read counts as switched off.
    return kvedGetVar(SysVar::kErHighlight, value) == Korv::kResultNormal && value.integer != 0;
}

void ReferenceHilighterBase::AddSelection(std::size_t rowCount,
                                          const std::function<NestedIdStack(std::size_t)>& stackOfRow)
{
    const KvDbDatabase* database = FvxUtil::WorkingDatabase();
    if (!database)
        return;
    // One pass serves all rows, so a block is read once, and the rows share one allowance of ids:
    // large early rows leave less for later ones.
    Pass pass;
    for (std::size_t row = 0; row < rowCount; ++row) {
        const NestedIdStack stack = stackOfRow(row);
        addPaths(stack, database->currentSpaceId(), database->tilemode(), nestedPathsOf(stack, pass), pass);
    }
}

ReferenceHilighterBase::NestedPaths ReferenceHilighterBase::BuildFullPathsForItem(const NestedIdStack& stack)
{
    Pass pass;
    return nestedPathsOf(stack, pass);
}

void ReferenceHilighterBase::ProccessTYBSelectionChange(const NestedIdStack& stack, KvDbObjectId spaceId, bool tileMode,
                                                        const NestedPaths& nestedPaths)
{
    Pass pass;
    addPaths(stack, spaceId, tileMode, nestedPaths, pass);
}

ReferenceHilighterBase::FullPaths ReferenceHilighterBase::BuildDefaultPaths(KvDbObjectId entityId)
{
    return entityId.isNull() ? FullPaths() : FullPaths{KvDbFullSubentPath{{entityId}}};
}

ReferenceHilighterBase::NestedPaths ReferenceHilighterBase::nestedPathsOf(const NestedIdStack& stack, Pass& pass)
{
    std::vector<EntityIndex::Found> levels; // Innermost first.
    std::size_t pathCount = 1;
    // Adding to `level` rather than subtracting from the size keeps an empty stack from wrapping
    // around. A stack with a single id has no nested level and yields no paths.
    for (std::size_t level = 0; level + 1 < stack.size(); ++level) {
        // A block that cannot be read adds no level, so the paths then skip it; a readable block
        // without the reference makes the count zero and ends the search.
        if (const auto entities = pass.index.find(stack[level + 1], stack[level])) {
            levels.push_back(*entities);
            pathCount *= entities->size();
        }
        // Checked at each level, so the count is already bounded by the allowance before the next
        // multiplication. The stack's size stands for a path's length including its top-level
        // entity.
        if (pathCount == 0 || pathCount * stack.size() > pass.idsLeft)
            return {};
    }
    if (levels.empty() || !pass.reserveIds(pathCount * levels.size()))
        return {};

    // A path's number, read with one digit for each level, chooses its entities: a block's last one first.
    NestedPaths paths(pathCount, KvDbObjectIdArray(levels.size()));
    // With three entities in the innermost block and two in the next, there are six paths. Number
    // 4 gives 4 % 3 = 1, the middle inner entity, then 4 / 3 = 1 and 1 % 2 = 1, the first outer
    // one.
    for (std::size_t number = 0; number < pathCount; ++number) {
        std::size_t digits = number;
        // The path is filled from its end, because the levels run from the innermost outwards
        // while a path starts with the outermost entity.
        auto step = paths[number].rbegin();
        for (const EntityIndex::Found& entities : levels) {
            *step++ = entities[entities.size() - 1 - digits % entities.size()].entityId;
            digits /= entities.size();
        }
    }
    return paths;
}

void ReferenceHilighterBase::addPaths(const NestedIdStack& stack, KvDbObjectId spaceId, bool tileMode,
                                      const NestedPaths& nestedPaths, Pass& pass)
{
    const ReferenceKind kind = stack.empty() ? ReferenceKind::kNone : kindOf(stack.back());
    // The last id of the stack is the top-level reference, which is looked for directly in the
    // space.
    const auto inSpace = kind == ReferenceKind::kNone ? std::nullopt : pass.index.find(spaceId, stack.back());
    if (!inSpace)
        return;
    // Outside tile mode the viewed space is searched as well; if it cannot be read, it simply adds
    // nothing.
    const EntityIndex::Found inViewedSpace =
        tileMode ? EntityIndex::Found() : pass.index.find(viewedSpaceId(), stack.back()).value_or(EntityIndex::Found());

    const std::size_t pathCount = (inSpace->size() + inViewedSpace.size()) * nestedPaths.size();
    // The order of these tests matters: front() needs a list that is not empty, and ids are
    // reserved only when nested paths will really be built. Two entities with six nested paths of
    // two ids make 12 paths of three ids, so 36 are reserved. When the allowance is too small, the
    // entities are lit whole instead.
    const bool whole = kind != ReferenceKind::kBlock || nestedPaths.empty() ||
                       !pass.reserveIds(pathCount * (nestedPaths.front().size() + 1));
    // Several rows can end at the same top-level reference; once it has been lit whole, another
    // such row would add only duplicates.
    if (whole && !pass.litWhole.insert(stack.back()).second)
        return;

    for (const EntityIndex::Found& entities : {*inSpace, inViewedSpace}) {
        for (const EntityIndex::Entry& entry : entities) {
            FullPaths& mapped = m_highlightMap[entry.entityId];
            // An entity may already have paths from an earlier row; the new ones go in front of
            // them and nothing is replaced.
            mapped.splice(mapped.begin(),
                          whole ? BuildDefaultPaths(entry.entityId) : pathsThrough(entry.entityId, nestedPaths));
        }
    }
}

void ReferenceHilighterBase::Highlight(bool on)
{
    if (m_highlightMap.empty())
        return;
    KvDbObjectIdArray picked;
    getSelectionSetAsIdArray(picked);
    // The binary search below needs sorted ids.
    std::ranges::sort(picked);

    for (const auto& [entityId, paths] : m_highlightMap) {
        const KvDbObjectPointer<KvDbEntity> entity(entityId, KvDb::kRead);
        // Entities that the person has picked are left alone, both when switching on and when
        // switching off.
        if (!entity || std::ranges::binary_search(picked, entityId))
            continue;
        for (const KvDbFullSubentPath& path : paths) {
            if (kvedIsHighlightedForRollover(path))
                continue;
            if (on)
                entity->highlight(path, /*inAllViews=*/false);
            else
                entity->unhighlight(kNullSubent, /*inAllViews=*/false);
        }
    }
    kvedUpdateDisplay();
    // The map is emptied only after switching off, since until then it is the record of what was
    // lit.
    if (!on)
        ClearHighlightSet();
}

void ReferenceHilighterBase::OnPickfirstModified(KvDbObjectIdArray& definitionIds)
{
    KvDbObjectIdArray picked;
    if (!ERHighlightEnabled() || KrxUtil::IsInRefEditState(nullptr) ||
        getSelectionSetAsIdArray(picked) != Korv::kResultNormal)
        return;

    // Starting from the ids already in the array means that neither those nor a definition shown
    // by several picked entities is appended twice.
    std::unordered_set<KvDbObjectId> listed(definitionIds.begin(), definitionIds.end());
    for (const KvDbObjectId& entityId : picked) {
        const FvxUtil::ObjectPointer<KvDbObject> entity(entityId, KvDb::kRead);
        const KvDbObjectId shownId = entity ? definitionShownBy(*entity, Inserts::kPlainOnly) : KvDbObjectId();
        if (!shownId.isNull() && listed.insert(shownId).second)
            definitionIds.push_back(shownId);
    }
}
