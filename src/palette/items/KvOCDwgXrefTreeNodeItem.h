// The row of an attached or overlaid drawing; without a record, the group "External References".
#pragma once

#include "palette/items/KvOCXrefTreeNodeItem.h"

class KvOCDwgXrefTreeNodeItem final : public KvOCXrefTreeNodeItem {
public:
    KvOCDwgXrefTreeNodeItem();
    ~KvOCDwgXrefTreeNodeItem() override;

    XrefTreeNodeStatus getStatus() const override;
    bool canEditInPlace() const override;
    static bool xrefIsInCompare(const KvDbObjectId& id);

    QMenu* xrefMenu() const;
    void setXrefMenu(QMenu* menu);
    QMenu* brokenXrefMenu() const;
    void setBrokenXrefMenu(QMenu* menu);
    QMenu* contextMenu() override;
    void updateCompareMenuState(QMenu* submenu) const;

    void onOpen() override;
    void onAttach() override;
    void onOverlay() override;
    void onUnload() override;
    void onBindAsBind() override;
    void onBindAsInsert() override;
    void onDetach() override;
    void onReload() override;
    void onShowInModel() override;
    void onEditInPlace() override;
    void onToggleState() override;
    void setSavedPath(const QString& savedPath, const QString& pathToSave) override;

    void compareRecentChanges();
    void compareSelectedFile();

private:
    QIcon imageForStatus(XrefTreeNodeStatus status) const override;
    QMenu* brokenMenu() const;
    QMenu* healthyMenu(XrefTreeNodeStatus status) const;
    void onBindHelper(short bindType);
    void promptXrefCompare();

    // The tree's.
    QPointer<QMenu> m_xrefMenu;
    QPointer<QMenu> m_brokenXrefMenu;
};
