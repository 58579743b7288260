// The row of a PDF underlay; without a record, the group "Underlays".
#pragma once

#include "palette/items/KvOCUnderlayXrefTreeNodeItem.h"

class KvOCPdfXrefTreeNodeItem final : public KvOCUnderlayXrefTreeNodeItem {
public:
    KvOCPdfXrefTreeNodeItem();

    QMenu* contextMenu() override;

    void onDetach() override;
    void onAttach() override;
    void onUnload() override;
    void onReload() override;
    void onToggleState() override;
    void setSavedPath(const QString& savedPath, const QString& pathToSave) override;

private:
    QIcon imageForStatus(XrefTreeNodeStatus status) const override;
};
