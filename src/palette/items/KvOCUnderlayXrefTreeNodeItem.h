// The base of the underlay and data-link rows.
#pragma once

#include "palette/items/KvOCXrefTreeNodeItem.h"

class KvOCUnderlayXrefTreeNodeItem : public KvOCXrefTreeNodeItem {
public:
    // The menu of a kind that the palette can only show: every entry that would change the reference is hidden.
    QMenu* contextMenu() override;
    void onShowInModel() override;
};
