// The row of a DGN underlay.
#pragma once

#include "palette/items/KvOCOtherFileXrefTreeNodeItem.h"

class KvOCDgnXrefTreeNodeItem final : public KvOCOtherFileXrefTreeNodeItem {
public:
    KvOCDgnXrefTreeNodeItem();

    void onDetach() override;

private:
    QIcon imageForStatus(XrefTreeNodeStatus status) const override;
};
