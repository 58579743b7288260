// The controller of the reference tree. It rebuilds the rows, ties their selection to the toolbar, the details and the
// drawing, and carries out what the menus and the toolbar ask. It lives as long as the container that made it.
//
// Its jobs are in files of their own: KvOCXRefViewController.cpp (life and refresh), TreeSelection.cpp and
// TreeActions.cpp.
#pragma once

#include <korvel/ui/ViewController.h>

#include <memory>
#include <vector>

namespace Attachment {
class FileData;
}
class KvApDocument;
class KvDbDatabase;
class KvOCGeneralTreeNodeItem;
class KvOCXrefTreeNodeItem;
class KvOCXrefTreeView;
class KvOCXRefViewContainerController;
class KvXRefEditorReactor;
class ReferenceHilighter;
class XrefTreeModel;
struct ContextMenus;
struct XrefTree;

class KvOCXRefViewController : public KvViewController {
    Q_OBJECT

public:
    using ItemPointer = std::shared_ptr<KvOCGeneralTreeNodeItem>;

    // Loads the view and builds the tree. A null database gives the root row alone.
    explicit KvOCXRefViewController(KvDbDatabase* database);
    ~KvOCXRefViewController() override;

    KvOCXRefViewContainerController* container() const;
    void setContainer(KvOCXRefViewContainerController* container);
    KvOCXrefTreeView& treeView() const { return *m_treeView; }
    // The drawing whose references are shown; null for none.
    const KvDbDatabase* database() const { return m_database; }

    // Each of these makes every row anew. For the same drawing the rows that showed the selected references are
    // selected again, wherever they now stand, and the scroll position is kept; for another drawing nothing is. A full
    // refresh needs no refreshWithNullDb first: that would only lose them.
    void refreshWith(KvDbDatabase* database);
    void refreshWithCurrentDb();
    void refreshWithNullDb();
    void showTableView() { refreshWithCurrentDb(); }
    // Requests one row's record again.
    void updateNode(KvOCXrefTreeNodeItem* item);

    // The root row; nothing after a rebuild that failed.
    const std::vector<ItemPointer>& xrefTreeNodeRoots() const;
    // Every row with a record, from the root row down. The list and its rows are good until the next rebuild.
    const std::vector<KvOCXrefTreeNodeItem*>& xrefValidTreeNodes() const;
    bool isNested(const KvOCGeneralTreeNodeItem* item) const;

    // Run the drawing and its references through the most-recent request, and keep nothing. No row depends on them.
    void updateFileData() const;
    void updateActiveDwg() const;
    void updateOtherXrefs() const;

    // The selection.
    std::vector<ItemPointer> selectedItems() const;
    // Null unless exactly one row is selected.
    ItemPointer theOnlySelected() const;
    // Whether the selected rows are all drawing references, and all attached, all overlaid or all unloaded.
    bool isSelectedXrefSameState() const;
    void clearSelectionOnTree();
    void clearHighlight();
    // Follows the drawing's selection.
    void pickfirstModified();

    // Clicks.
    bool isLeftClickOnImage() const { return m_isLeftClickOnImage; }
    void setIsLeftClickOnImage(bool onImage) { m_isLeftClickOnImage = onImage; }
    void treeSingleClick();
    void treeSingleClickOnCellImage() {}
    void treeSingleClickOnCellText() {}
    void treeDoubleClicked();

    // The toolbar.
    void triggerButtonsUpdate();
    bool isAttachButtonEnabled() const { return true; }
    bool isRefeditButtonEnabled() const;
    bool isToggleButtonEnabled() const;
    bool isDetachButtonEnabled() const;
    bool isRefreshButtonEnabled() const { return true; }
    bool isSelectNewPathButtonEnabled() const;
    bool isDetailsButtonEnabled() const { return true; }
    void attachButtonClicked();
    void refeditButtonClicked();
    void toggleButtonClicked();
    void detachButtonClicked();
    void refreshButtonClicked() {}
    void selectNewPathButtonClicked();
    void pathMappingButtonClicked();
    void detailsButtonClicked();

    // The context menus. They work on the row that is selected alone.
    void onOpen();
    void onClose();
    void onAttach();
    void onOverlay();
    void onUnload();
    void onReload();
    void onSelectNewPath() { selectNewPathButtonClicked(); }
    void onBindAsBind();
    void onBindAsInsert();
    void onDetach() { detachButtonClicked(); }
    void onShowDetail() { detailsButtonClicked(); }
    void onPrint();
    void onShowInFinder();
    void onAddSecurePath();
    void onShowInModel();
    void onInsertReference() { attachButtonClicked(); }
    void onReloadAll();
    void onEditInPlace();
    void onMakeAbsolutePath();
    void onMakeReleativePath();
    void onRemovePath();
    void onCompareRecentChanges();
    void onCompareSelectedFile();
    static bool isValidNonNestedNode(const KvOCGeneralTreeNodeItem* item);

protected:
    QWidget* loadView() override;

private:
    using ItemAction = void (KvOCGeneralTreeNodeItem::*)();
    using ItemRule = bool (KvOCGeneralTreeNodeItem::*)() const;
    // Answers the path to save for a reference and the path it was found at; empty when there can be none.
    using PathRule = QString (*)(const Attachment::FileData& record, const QString& found);

    void themeChanged();
    void setXrefTreeNodeRoots(XrefTree tree);
    KvApDocument* document() const;

    void outlineViewSelectionDidChange();
    void showSelection(bool highlight);
    std::vector<ItemPointer> selectedItemsThat(ItemRule rule) const;
    bool anySelectedItem(ItemRule rule) const;

    void sendToSelected(ItemAction action);
    void changeSelected(ItemAction action);
    void changeSavedPath(PathRule rule, const wchar_t* refusalKey);

    QPointer<KvOCXRefViewContainerController> m_container;
    KvDbDatabase* m_database = nullptr; // The document's.
    std::unique_ptr<XrefTreeModel> m_model;
    std::unique_ptr<ContextMenus> m_menus;
    std::unique_ptr<ReferenceHilighter> m_hilighter;
    std::unique_ptr<KvXRefEditorReactor> m_editorReactor;
    KvOCXrefTreeView* m_treeView = nullptr; // Belongs to the view.

    bool m_inRefresh = false;
    bool m_inPickFirstModified = false;
    bool m_selectionIsHighlighted = false;
    bool m_isLeftClickOnImage = false;
};
