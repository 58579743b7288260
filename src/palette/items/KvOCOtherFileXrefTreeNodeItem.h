// The group "Other Files", and the base of the DWF and DGN rows in it.
#pragma once

#include "palette/items/KvOCUnderlayXrefTreeNodeItem.h"

class KvOCOtherFileXrefTreeNodeItem : public KvOCUnderlayXrefTreeNodeItem {
public:
    KvOCOtherFileXrefTreeNodeItem();
};
