// The row of the drawing itself. It has no record, and no title, while no drawing is open.
#pragma once

#include "palette/items/KvOCXrefTreeNodeItem.h"

class KvOCXrefTreeRootItem final : public KvOCXrefTreeNodeItem {
public:
    // Stands for the working database.
    KvOCXrefTreeRootItem();

    QMenu* contextMenu() override;

    void onOpen() override;
    void onClose() override;
    void onPrint() override;
    void onReload() override;

private:
    void setRootFileData();
    // The same for every status.
    QIcon imageForStatus(XrefTreeNodeStatus status) const override;
};
