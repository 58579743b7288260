// The row of a layout. The reference tree shows none.
#pragma once

#include "palette/items/KvOCGeneralTreeNodeItem.h"

class KvOCSheetTreeNodeItem final : public KvOCGeneralTreeNodeItem {
public:
    KvOCSheetTreeNodeItem();

    KvDbObjectId layoutId() const { return m_layoutId; }
    void setLayoutId(KvDbObjectId id) { m_layoutId = id; }

private:
    KvDbObjectId m_layoutId;
};
