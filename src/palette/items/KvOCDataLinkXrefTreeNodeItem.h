// The row of a data link to a spreadsheet; without a record, the group "Data Links".
#pragma once

#include "palette/items/KvOCUnderlayXrefTreeNodeItem.h"

class KvOCDataLinkXrefTreeNodeItem final : public KvOCUnderlayXrefTreeNodeItem {
public:
    KvOCDataLinkXrefTreeNodeItem();

    XrefTreeNodeStatus getStatus() const override;
    bool canToggleStates() const override { return false; }
    bool canEditInPlace() const override;
    bool canDetach() const override { return canEditInPlace(); }
    bool needClearSelection() const override { return true; }
    bool isOpOpenAllowed() const;

    QMenu* contextMenu() override;
    void updatePathMenuState(QMenu* submenu) const override;

    // Updates the link from its source.
    void onReload() override;
    void onEditInPlace() override;
    void onDetach() override;
    // Inserts a table from the link.
    void onAttach() override;
    void setSavedPath(const QString& savedPath, const QString& pathToSave) override;

private:
    QIcon imageForStatus(XrefTreeNodeStatus status) const override;
    void withNameOfOwnLink(void (*operation)(const std::wstring& name)) const;
};
