// The lower part of the palette. It owns one panel for each kind of reference, and shows the one that fits a row.
// It is made when the manager's view loads and lives as long as the manager.
#pragma once

#include <korvel/ObjectId.h>
#include <korvel/ui/ViewController.h>

#include <memory>

namespace Attachment {
class FileData;
}
namespace Ui {
class XRefDetailContainer;
}
class KvOCGeneralTreeNodeItem;
class KvOCXRefDetailController;
class KvOCXrefManagerController;
class KvOCXrefTreeNodeItem;

class KvOCXRefDetailContainerController : public KvViewController {
    Q_OBJECT

public:
    explicit KvOCXRefDetailContainerController(KvOCXrefManagerController* xrefManager);
    ~KvOCXRefDetailContainerController() override;

    // The row may be null. An edit that has not ended is dropped, so it never reaches another row.
    void showDetailFor(KvOCGeneralTreeNodeItem* row) { updateDetailFor(row); }
    // Answers the panel now shown, or null.
    KvOCXRefDetailController* updateDetailFor(KvOCGeneralTreeNodeItem* row);
    // Shows the first row of the object; false, with nothing changed, when there is none.
    bool showDetailForObjectId(const KvDbObjectId& id);
    // Shows the row, and lets the person choose its file.
    void selectNewPathFor(KvOCGeneralTreeNodeItem* row);

    // These rebuild the tree, which replaces the row that is shown.
    void refreshDetailForObjectId(const KvDbObjectId& id);
    void refreshBriefView();

    KvOCGeneralTreeNodeItem* currentTreeNode() const { return m_currentTreeNodeShown.get(); }
    // That row's own record; null for a group, and for a drawing that has no file yet.
    Attachment::FileData* currentFileData() const;
    const std::vector<KvOCXrefTreeNodeItem*>& xrefValidTreeNodes() const;

protected:
    QWidget* loadView() override;

private:
    KvOCXRefDetailController* panelFor(const KvOCGeneralTreeNodeItem* row) const;
    void setNewDetailView(QWidget* panelView);

    QPointer<KvOCXrefManagerController> m_xrefManager;
    std::unique_ptr<Ui::XRefDetailContainer> m_ui;
    std::shared_ptr<KvOCGeneralTreeNodeItem> m_currentTreeNodeShown;
    std::unique_ptr<KvOCXRefDetailController> m_dwgDetailController;
    std::unique_ptr<KvOCXRefDetailController> m_imgDetailController;
    std::unique_ptr<KvOCXRefDetailController> m_pdfDetailController;
    std::unique_ptr<KvOCXRefDetailController> m_otherFileDetailController;
    std::unique_ptr<KvOCXRefDetailController> m_dataLinkDetailController;
    KvOCXRefDetailController* m_shownPanel = nullptr; // One of those five.
};
