// The upper part of the palette: the toolbar, and the tree below it. Every rebuild that the manager asks for comes
// through here. It is made when the manager's view loads and lives as long as the manager.
#pragma once

#include <korvel/ui/ViewController.h>

#include <memory>
#include <vector>

class ActionSuppresser;
class KvDbDatabase;
class KvOCGeneralTreeNodeItem;
class KvOCUiSegmentedControl;
class KvOCXrefManagerController;
class KvOCXrefTreeNodeItem;
class KvOCXRefViewController;

class KvOCXRefViewContainerController : public KvViewController {
    Q_OBJECT
    Q_PROPERTY(bool isAttachButtonEnabled READ isAttachButtonEnabled NOTIFY buttonRulesChanged)
    Q_PROPERTY(bool isRefeditButtonEnabled READ isRefeditButtonEnabled NOTIFY buttonRulesChanged)
    Q_PROPERTY(bool isToggleButtonEnabled READ isToggleButtonEnabled NOTIFY buttonRulesChanged)
    Q_PROPERTY(bool isDetachButtonEnabled READ isDetachButtonEnabled NOTIFY buttonRulesChanged)
    Q_PROPERTY(bool isRefreshButtonEnabled READ isRefreshButtonEnabled NOTIFY buttonRulesChanged)
    Q_PROPERTY(bool isSelectNewPathButtonEnabled READ isSelectNewPathButtonEnabled NOTIFY buttonRulesChanged)
    Q_PROPERTY(bool isDetailsButtonEnabled READ isDetailsButtonEnabled NOTIFY buttonRulesChanged)

public:
    // Builds the tree on the working database. Without a manager there is no details pane to tell.
    explicit KvOCXRefViewContainerController(KvOCXrefManagerController* xrefManager);
    ~KvOCXRefViewContainerController() override;

    KvOCXRefViewController& xrefViewController() const { return *m_xrefViewController; }

    // Leaves the root row alone in the tree.
    void clear();
    // Does nothing while the host exports a comparison.
    void refresh();

    // On to the tree.
    const KvDbDatabase* database() const;
    void updateNode(KvOCXrefTreeNodeItem* item);
    bool isNested(const KvOCGeneralTreeNodeItem* item) const;
    const std::vector<KvOCXrefTreeNodeItem*>& xrefValidTreeNodes() const;
    void pickfirstModified();
    void clearHighlight();
    void clearSelection();

    // On to the manager. The item may be null; the details pane takes a share in the one it shows.
    void showDetailFor(KvOCGeneralTreeNodeItem* item);
    void toggleDetailViewFor(KvOCGeneralTreeNodeItem* item);
    void selectNewPathFor(KvOCGeneralTreeNodeItem* item);

    // The tree's rules.
    bool isAttachButtonEnabled() const;
    bool isRefeditButtonEnabled() const;
    bool isToggleButtonEnabled() const;
    bool isDetachButtonEnabled() const;
    bool isRefreshButtonEnabled() const;
    bool isSelectNewPathButtonEnabled() const;
    bool isDetailsButtonEnabled() const;
    // Makes every segment read its rule again.
    void updateButtons() { emit buttonRulesChanged(); }

    bool showTableView() const { return false; }

signals:
    void buttonRulesChanged();

protected:
    QWidget* loadView() override;

private:
    void initSegmentToolBar();
    void loadToolBarThemedImages();
    void onToolBarClick();
    void showDetailsSegmentState();

    QPointer<KvOCXrefManagerController> m_xrefManager;
    std::unique_ptr<KvOCXRefViewController> m_xrefViewController;
    std::unique_ptr<ActionSuppresser> m_refreshSuppresser;
    KvOCUiSegmentedControl* m_toolBar = nullptr; // Belongs to the view.
};
