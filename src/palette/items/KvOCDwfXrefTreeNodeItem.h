// The row of a DWF underlay.
#pragma once

#include "palette/items/KvOCOtherFileXrefTreeNodeItem.h"

class KvOCDwfXrefTreeNodeItem final : public KvOCOtherFileXrefTreeNodeItem {
public:
    KvOCDwfXrefTreeNodeItem();

    void onDetach() override;

private:
    QIcon imageForStatus(XrefTreeNodeStatus status) const override;
};
