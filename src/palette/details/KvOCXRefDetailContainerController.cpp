/*
 * Picks the details panel that fits a tree row and puts its view into the scroll area. The work
 * centres on updateDetailFor(), which drops any open edit, holds the row, swaps the view and has
 * the panel read the row. The shared panel code asks this class for the current row and record, so
 * the row has to be set before a panel updates. Refreshing runs the other way, through the
 * manager, which rebuilds the tree.
 */
#include "palette/details/KvOCXRefDetailContainerController.h"

#include "hostdb/KrxUtil.h"
#include "palette/KvOCXrefManagerController.h"
#include "palette/details/KvOCXRefDataLinkDetailController.h"
#include "palette/details/KvOCXRefDwgDetailController.h"
#include "palette/details/KvOCXRefImgDetailController.h"
#include "palette/details/KvOCXRefPdfDetailController.h"
#include "palette/items/KvOCDataLinkXrefTreeNodeItem.h"
#include "palette/items/KvOCDwgXrefTreeNodeItem.h"
#include "palette/items/KvOCImageXrefTreeNodeItem.h"
#include "palette/items/KvOCPdfXrefTreeNodeItem.h"
#include "palette/items/KvOCXrefTreeRootItem.h"

#include "ui_XRefDetailContainer.h"

#include <QScrollBar>

namespace {

// Also true for classes derived from Kind, and false for a null row, so panelFor() answers null
// for null.
template <class Kind>
bool is(const KvOCGeneralTreeNodeItem* row)
{
    return dynamic_cast<const Kind*>(row) != nullptr;
}

} // namespace

KvOCXRefDetailContainerController::KvOCXRefDetailContainerController(KvOCXrefManagerController* xrefManager)
    : m_xrefManager(xrefManager),
      m_dwgDetailController(std::make_unique<KvOCXRefDwgDetailController>(*this)),
      m_imgDetailController(std::make_unique<KvOCXRefImgDetailController>(*this)),
      m_pdfDetailController(std::make_unique<KvOCXRefPdfDetailController>(*this)),
      m_otherFileDetailController(std::make_unique<KvOCXRefOtherFileDetailController>(*this)),
      m_dataLinkDetailController(std::make_unique<KvOCXRefDataLinkDetailController>(*this))
{
    // Loads the view at once, because setNewDetailView() uses m_ui without a check.
    view();
}

// Defined here, where the panels and the form are complete types, as unique_ptr needs in order to
// delete them.
KvOCXRefDetailContainerController::~KvOCXRefDetailContainerController() = default;

QWidget* KvOCXRefDetailContainerController::loadView()
{
    auto* view = new QWidget;
    m_ui = std::make_unique<Ui::XRefDetailContainer>();
    m_ui->setupUi(view);
    m_ui->dividerLine->setForegroundRole(QPalette::Mid);
    m_ui->noDetailsLabel->setForegroundRole(QPalette::PlaceholderText);
    // The bar keeps its place even while it is hidden. The fields' heights follow their width, so a bar that gave its
    // width back would, for a panel that only just fits, come and go until the stack ran out.
    m_ui->scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QScrollBar* bar = m_ui->scrollView->verticalScrollBar();
    bar->hide();
    // A panel that fits has an empty range, such as 0 to 0, and no bar; 0 to 120 shows it.
    connect(bar, &QScrollBar::rangeChanged, bar, [bar](int least, int most) { bar->setVisible(most > least); });
    m_ui->scrollView->hide();
    return view;
}

KvOCXRefDetailController* KvOCXRefDetailContainerController::panelFor(const KvOCGeneralTreeNodeItem* row) const
{
    if (is<KvOCXrefTreeRootItem>(row) || is<KvOCDwgXrefTreeNodeItem>(row))
        return m_dwgDetailController.get();
    if (is<KvOCImageXrefTreeNodeItem>(row))
        return m_imgDetailController.get();
    if (is<KvOCPdfXrefTreeNodeItem>(row))
        return m_pdfDetailController.get();
    if (is<KvOCDataLinkXrefTreeNodeItem>(row))
        return m_dataLinkDetailController.get();
    // The widest test comes last; placed first, it would give the plain file panel to rows that
    // have one of their own.
    return is<KvOCXrefTreeNodeItem>(row) ? m_otherFileDetailController.get() : nullptr;
}

KvOCXRefDetailController* KvOCXRefDetailContainerController::updateDetailFor(KvOCGeneralTreeNodeItem* row)
{
    // Has to come before the row changes, since a commit acts on whichever row is current at that
    // time.
    if (m_shownPanel)
        m_shownPanel->abortEditing();
    // Shared ownership keeps the row valid here even after a rebuild has dropped it from the tree.
    m_currentTreeNodeShown = row ? row->shared() : nullptr;
    m_shownPanel = panelFor(row);
    // Asking for view() loads a panel that is shown for the first time, so its fields exist when
    // updateDetails() runs.
    setNewDetailView(m_shownPanel ? m_shownPanel->view() : nullptr);
    if (m_shownPanel)
        m_shownPanel->updateDetails();
    return m_shownPanel;
}

void KvOCXRefDetailContainerController::setNewDetailView(QWidget* panelView)
{
    QScrollArea& scrollView = *m_ui->scrollView;
    // Another row of the same kind keeps the view, and with it the scroll position.
    if (panelView == scrollView.widget())
        return;
    // Left in, the old view would be deleted; it belongs to its panel.
    scrollView.takeWidget();
    if (panelView) {
        scrollView.setWidget(panelView);
        scrollView.verticalScrollBar()->setValue(0);
    }
    scrollView.setHidden(!panelView);
    m_ui->noDetailsLabel->setHidden(panelView);
}

bool KvOCXRefDetailContainerController::showDetailForObjectId(const KvDbObjectId& id)
{
    KvOCXrefTreeNodeItem* row = m_xrefManager ? m_xrefManager->firstRowOf(id) : nullptr;
    // A row already on show is left alone, along with any edit in it. After a rebuild the object
    // has a new row, which differs from the one held and is therefore shown.
    if (row && row != currentTreeNode())
        showDetailFor(row);
    return row != nullptr;
}

void KvOCXRefDetailContainerController::selectNewPathFor(KvOCGeneralTreeNodeItem* row)
{
    if (KvOCXRefDetailController* panel = updateDetailFor(row))
        panel->selectFileAsSavedPath();
}

void KvOCXRefDetailContainerController::refreshDetailForObjectId(const KvDbObjectId& id)
{
    // The rebuild comes first, so that the lookup finds the new row and not the one being
    // replaced.
    refreshBriefView();
    showDetailForObjectId(id);
}

void KvOCXRefDetailContainerController::refreshBriefView()
{
    // A QPointer, which turns null when the manager is destroyed.
    if (m_xrefManager)
        m_xrefManager->refresh();
}

Attachment::FileData* KvOCXRefDetailContainerController::currentFileData() const
{
    const auto* row = dynamic_cast<const KvOCXrefTreeNodeItem*>(currentTreeNode());
    // Only the root row is held back in an untitled drawing; the references below it still give
    // their records.
    if (!row || (is<KvOCXrefTreeRootItem>(row) && !KrxUtil::isDocTitled()))
        return nullptr;
    return row->fileData();
}

const std::vector<KvOCXrefTreeNodeItem*>& KvOCXRefDetailContainerController::xrefValidTreeNodes() const
{
    // Static because the method returns a reference, which must stay valid after the call.
    static const std::vector<KvOCXrefTreeNodeItem*> kNone;
    return m_xrefManager ? m_xrefManager->xrefValidTreeNodes() : kNone;
}
