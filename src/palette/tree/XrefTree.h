// The rows that one rebuild made. It lives until the next rebuild replaces it whole.
#pragma once

#include "palette/items/KvOCXrefTreeNodeItem.h"

#include <unordered_map>

struct XrefTree {
    // The root row alone, which owns the rest; empty after a rebuild that failed.
    std::vector<std::shared_ptr<KvOCGeneralTreeNodeItem>> xrefTreeNodeRoots;
    // Every row with a record, in the order shown.
    std::vector<KvOCXrefTreeNodeItem*> xrefValidTreeNodes;
    // For each drawing reference that has rows inside another one, the first of them.
    std::unordered_map<KvDbObjectId, const KvOCXrefTreeNodeItem*> fileIdentiferMap;
    int greatestDepth = 0;
};
