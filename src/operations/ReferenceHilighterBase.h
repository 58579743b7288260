// Links the palette's selection and the drawing's: it finds and highlights the entities that show the selected
// references, and tells which references the picked entities show. The tree owns one for as long as it lives.
#pragma once

#include <korvel/Blocks.h>

#include <functional>
#include <list>
#include <map>

class ReferenceHilighterBase {
public:
    // A row's object id, then those of its ancestors up to the top-level reference.
    using NestedIdStack = KvDbObjectIdArray;
    // Each lists the entities below a top-level one, outermost first.
    using NestedPaths = KvArray<KvDbObjectIdArray>;
    using FullPaths = std::list<KvDbFullSubentPath>;

    virtual ~ReferenceHilighterBase() = default;

    static bool ERHighlightEnabled();

    // Adds the paths of all selected rows, in the working database's current space. It reads each block once, however
    // many rows there are, so hand it the whole selection. A nested row with more paths than can be listed lights its
    // top-level reference whole.
    void AddSelection(std::size_t rowCount, const std::function<NestedIdStack(std::size_t)>& stackOfRow);
    // The same for one row, in two steps.
    static NestedPaths BuildFullPathsForItem(const NestedIdStack& stack);
    void ProccessTYBSelectionChange(const NestedIdStack& stack, KvDbObjectId spaceId, bool tileMode,
                                    const NestedPaths& nestedPaths);
    // The entity alone; no path for a null id.
    static FullPaths BuildDefaultPaths(KvDbObjectId entityId);

    // Switching off also forgets the paths. What the person has picked, or points at, is left to the host.
    void Highlight(bool on);
    void ClearHighlightSet() { m_highlightMap.clear(); }

    // Appends, once each, the definitions that the drawing's picked entities show.
    static void OnPickfirstModified(KvDbObjectIdArray& definitionIds);

protected:
    // The paths to highlight, by the top-level entity with which they begin.
    std::map<KvDbObjectId, FullPaths> m_highlightMap;

private:
    struct Pass;

    static NestedPaths nestedPathsOf(const NestedIdStack& stack, Pass& pass);
    void addPaths(const NestedIdStack& stack, KvDbObjectId spaceId, bool tileMode, const NestedPaths& nestedPaths,
                  Pass& pass);
};
