// The row of a raster image; without a record, the group "Images".
#pragma once

#include "palette/items/KvOCXrefTreeNodeItem.h"

class KvOCImageXrefTreeNodeItem final : public KvOCXrefTreeNodeItem {
public:
    KvOCImageXrefTreeNodeItem();

    // Opens the definition.
    bool isFileDataValid() const override;
    QMenu* contextMenu() override;

    void onAttach() override { onReload(); }
    void onDetach() override;
    void onUnload() override;
    void onReload() override;
    void onShowInModel() override;
    void onToggleState() override;
    void setSavedPath(const QString& savedPath, const QString& pathToSave) override;

private:
    QIcon imageForStatus(XrefTreeNodeStatus status) const override;
};
