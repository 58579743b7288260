// The highlighter as the tree uses it: it takes rows, and leaves the drawing alone while no document is ready, as
// during a switch. The tree controller owns it.
#pragma once

#include "operations/ReferenceHilighterBase.h"

#include <memory>

class KvOCGeneralTreeNodeItem;

class ReferenceHilighter : public ReferenceHilighterBase {
public:
    // Works out what Highlight will light. Null rows are skipped.
    void ProcessSelectionChange(const std::vector<std::shared_ptr<KvOCGeneralTreeNodeItem>>& selectedItems);
    void ClearHighlightSet();
    void Highlight(bool on);
    static void GetPickfirstDefIds(KvDbObjectIdArray& definitionIds);

    static NestedPaths BuildFullPathsForItem(const KvOCGeneralTreeNodeItem* item);
    static NestedIdStack GetNestedIdStack(const KvOCGeneralTreeNodeItem& item);
};
