// The rows that one rebuild made. It lives until the next rebuild replaces it whole.
#pragma once

#include "palette/items/KvOCXrefTreeNodeItem.h"

#include <unordered_set>

struct XrefTree {
    // The root row alone, which owns the rest; empty after a rebuild that failed.
    std::vector<std::shared_ptr<KvOCGeneralTreeNodeItem>> xrefTreeNodeRoots;
    // Every row with a record, in the order shown.
    std::vector<KvOCXrefTreeNodeItem*> xrefValidTreeNodes;
    // The drawing references that have a row inside another one.
    std::unordered_set<KvDbObjectId> fileIdentiferMap;
    int greatestDepth = 0;
};
