// What every row of the reference tree answers, and the actions that it ignores unless its kind knows better.
// Each rebuild makes all rows anew. An action may cause one, so whoever runs an action holds a share in the row.
#pragma once

#include "operations/XrefTreeNodeStatus.h"

#include <korvel/ObjectId.h>
#include <korvel/ui/TreeNodeItem.h>

#include <QPointer>

class QMenu;

class KvOCGeneralTreeNodeItem : public KvOCTreeNodeItem {
public:
    // The root row is at depth 0 and the groups at 1; the drawing's own references come next.
    static constexpr int kTopLevelDepth = 2;

    KvOCGeneralTreeNodeItem();
    ~KvOCGeneralTreeNodeItem() override;

    std::shared_ptr<KvOCGeneralTreeNodeItem> shared();

    KvOCGeneralTreeNodeItem* parent() const;
    // Link a row before the rows below it: its depth is fixed here, and stays when the row outlives its tree.
    void setParent(KvOCGeneralTreeNodeItem* parent);
    KvOCGeneralTreeNodeItem* childAt(int position) const;
    int childCount() const { return static_cast<int>(children().size()); }
    int depth() const { return m_depth; }
    // Also true for a reference of the drawing itself that is shown inside another one as well.
    bool isNested() const;

    virtual KvDbObjectId kvdbObjId() const { return {}; }
    virtual bool isBroken() const { return false; }
    virtual bool canToggleStates() const { return false; }
    virtual bool canEditInPlace() const { return false; }
    virtual bool canDetach() const { return canToggleStates(); }
    // Whether the tree empties its selection after onAttach.
    virtual bool needClearSelection() const { return false; }
    bool isQuiescent() const;

    // What the row's icon was chosen by. Painting reads these two, since they ask nothing of the drawing or the disk.
    XrefTreeNodeStatus shownStatus() const { return m_shownStatus; }
    int brokenChildCount() const { return m_brokenChildCount; }

    // The menu of the row's kind, made ready for this row; null when it has none to offer.
    virtual QMenu* contextMenu();
    void setContextMenu(QMenu* menu);
    bool shouldShowContextMenu() const { return isQuiescent(); }
    static void resetAllMenuItemsFor(QMenu* menu);
    virtual void updatePathMenuState(QMenu* submenu) const;

    virtual void onOpen() {}
    virtual void onClose() {}
    virtual void onShowDetail() {}
    virtual void onAttach() {}
    virtual void onOverlay() {}
    virtual void onUnload() {}
    virtual void onReload() {}
    virtual void onBindAsBind() {}
    virtual void onBindAsInsert() {}
    virtual void onDetach() {}
    virtual void onPrint() {}
    virtual void onToggleState() {}
    virtual void onShowInFinder() {}
    virtual void onShowInModel() {}
    virtual void onEditInPlace() {}
    void onAddSecurePath();
    // The first is the file's full path, the second the text to store in the drawing.
    virtual void setSavedPath(const QString& /*savedPath*/, const QString& /*pathToSave*/) {}

protected:
    // The menu as the last row left it; null for a group row.
    QMenu* sharedMenu() const;
    static bool isBrokenStatus(XrefTreeNodeStatus status);
    void setShownStatus(XrefTreeNodeStatus status);

private:
    void countInParent(int change);

    QPointer<QMenu> m_contextMenu; // The tree's, shared by all rows of a kind.
    int m_depth = 0;
    int m_brokenChildCount = 0;
    XrefTreeNodeStatus m_shownStatus{};
};
