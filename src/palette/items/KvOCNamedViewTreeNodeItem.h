// The row of a named view. The reference tree shows none.
#pragma once

#include "palette/items/KvOCGeneralTreeNodeItem.h"

class KvOCNamedViewTreeNodeItem final : public KvOCGeneralTreeNodeItem {
public:
    KvOCNamedViewTreeNodeItem();

    bool isLayoutView() const { return m_isLayoutView; }
    // Also chooses the icon.
    void setLayoutViewFlag(bool isLayoutView);
    KvDbObjectId viewId() const { return m_viewId; }
    void setViewId(KvDbObjectId id) { m_viewId = id; }

private:
    bool m_isLayoutView = false;
    KvDbObjectId m_viewId;
};
