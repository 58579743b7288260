/*
 * Joins the tree and the details pane in one splitter and passes rows and requests between them.
 * Both controllers are made in viewDidLoad(), while host events can arrive earlier, so most entry
 * points check for null first. Appearing starts the in-place edit and data link reactors, and
 * disappearing stops them. When a drawing is activated or about to be destroyed, the details pane
 * is emptied before the tree is rebuilt or cleared.
 */
#include "palette/KvOCXrefManagerController.h"

#include "hostdb/Guarded.h"
#include "hostdb/KrxUtil.h"
#include "operations/LocalStrings.h"
#include "palette/DockState.h"
#include "palette/KvOCXRefPaletteController.h"
#include "palette/KvOCXRefViewContainerController.h"
#include "palette/PaletteLook.h"
#include "palette/details/KvOCXRefDetailContainerController.h"
#include "palette/items/KvOCXrefTreeNodeItem.h"

#include "ui_XRefManagerView.h"

#include <korvel/Observers.h>
#include <korvel/ui/Stylizer.h>

#include <QGuiApplication>

namespace {

// Indexes into the splitter, which follow the order in which viewDidLoad() adds the panes.
enum Pane : int { kTreePane = 0, kDetailPane = 1 };

// Serves both as each pane's minimum height and as the lower bound when the splitter is halved.
constexpr int kLeastPaneHeight = 200;

} // namespace

KvOCXrefManagerController& KvOCXrefManagerController::instance()
{
    // Never destroyed: at exit Qt and the host would be gone before it.
    static auto* const manager = new KvOCXrefManagerController;
    return *manager;
}

KvOCXrefManagerController::KvOCXrefManagerController()
{
    KvOCUiManager::host().addDelegate(this);
    m_refreshTimer.setSingleShot(true);
    // A single shot of 0 ms fires on a later turn of the event loop, and starting it again before
    // then still gives one timeout.
    m_refreshTimer.setInterval(0);
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] { Util::Guarded([this] { refresh(); }); });
    // Every state but active counts: inactive, hidden and suspended alike.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            Util::Guarded([this] { appDeactivated(); });
    });
}

KvOCXrefManagerController::~KvOCXrefManagerController()
{
    KvOCUiManager::host().removeDelegate(this);
    stopRefEditReactor();
    stopDataLinkFileReactor();
}

QIcon KvOCXrefManagerController::paletteImage()
{
    if (m_paletteIcon.isNull())
        m_paletteIcon = themedImage(kPaletteImageName);
    return m_paletteIcon;
}

int KvOCXrefManagerController::paletteTabIndex() const
{
    return kPaletteTabIndex;
}

QWidget* KvOCXrefManagerController::loadView()
{
    auto* view = new QWidget;
    // Kept as a member because later methods reach the widgets through it. A null m_ui also tells
    // disableXrefMgr() that there is no view yet.
    m_ui = std::make_unique<Ui::XRefManagerView>();
    m_ui->setupUi(view);
    return view;
}

void KvOCXrefManagerController::viewDidLoad()
{
    // The tree's container comes first. Should it ask for details while it is being built,
    // showDetailFor() does nothing, as m_bShowDetail is still false.
    m_xrefContainerController = std::make_unique<KvOCXRefViewContainerController>(this);
    m_detailContainerController = std::make_unique<KvOCXRefDetailContainerController>(this);
    for (QWidget* pane : {m_xrefContainerController->view(), m_detailContainerController->view()}) {
        pane->setMinimumHeight(kLeastPaneHeight);
        m_ui->splitView->addWidget(pane);
    }
    // The details give way first when the palette is resized.
    m_ui->splitView->setStretchFactor(kTreePane, 0);
    m_ui->splitView->setStretchFactor(kDetailPane, 1);
    // Raised only now that both controllers exist: showDetailFor() checks this flag alone before
    // it uses the details controller.
    m_bShowDetail = true;
    // Started here as well as in documentActivated(), because no activation need follow the
    // loading of the view.
    m_dbReactor.Start();

    connect(m_ui->dockingButton, &QToolButton::clicked, this,
            [this] { Util::Guarded([this] { toggleXrefDocking(); }); });
    connect(&KvOCStylizer::instance(), &KvOCStylizer::themeChanged, this,
            [this] { Util::Guarded([this] { themeChanged(); }); });
    // Called once by hand to give the button and the header their first look; the signal comes
    // only with later changes.
    themeChanged();
}

void KvOCXrefManagerController::viewDidAppear()
{
    Util::Guarded([this] {
        ERSetState(kPaletteShown);
        startRefEditReactor();
        startDataLinkFileReactor();
        // Only the first appearance halves the panes. Later ones leave the divider where the user
        // put it.
        if (!std::exchange(m_hasAppeared, true))
            resetSplitViewDividerPosition();
        updateDockingButton();
        // Nobody was listening if an in-place edit began or ended while the view was off screen.
        followRefEditState();
    });
}

// Stops only the two reactors that viewDidAppear() started; m_dbReactor keeps running while the
// view is off screen.
void KvOCXrefManagerController::viewWillDisappear()
{
    Util::Guarded([this] {
        ERSetState(kPaletteHidden);
        stopRefEditReactor();
        stopDataLinkFileReactor();
    });
}

bool KvOCXrefManagerController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Leave)
        Util::Guarded([this] { mouseExited(); });
    return KvViewController::eventFilter(watched, event);
}

void KvOCXrefManagerController::mouseExited()
{
    // A menu that opens over the view also makes the pointer leave it.
    if (m_xrefContainerController && !view()->rect().contains(view()->mapFromGlobal(QCursor::pos())))
        m_xrefContainerController->clearHighlight();
}

// Connected in the constructor, so it can run before there is a tree.
void KvOCXrefManagerController::appDeactivated()
{
    if (m_xrefContainerController)
        m_xrefContainerController->clearHighlight();
}

void KvOCXrefManagerController::themeChanged()
{
    updateDockingButton();
    // Only WindowText is set in the fresh palette, so the label still inherits its other colours.
    QPalette colours;
    colours.setColor(QPalette::WindowText, KvOCStylizer::paneTitleColor().colorAt(0));
    m_ui->referenceManagerHeaderLabel->setPalette(colours);
}

// An unreadable dock state counts as docked here, whereas toggleXrefDocking() does nothing in that
// case.
void KvOCXrefManagerController::updateDockingButton()
{
    // The button shows where it leads.
    const bool docked = isXrefDocked();
    const QString purpose = GetLocalString(docked ? "Float palette." : "Dock palette.");
    m_ui->dockingButton->setIcon(themedImage(docked ? "float_palette" : "dock_palette"));
    m_ui->dockingButton->setToolTip(purpose);
    // The button shows an icon, so a screen reader needs the purpose as a name.
    m_ui->dockingButton->setAccessibleName(purpose);
}

void KvOCXrefManagerController::toggleXrefDocking()
{
    // The plain state is read, without the default of isXrefDocked(): if it is unknown, there is
    // no opposite to switch to.
    const std::optional<bool> wasDocked = readDockState();
    if (!wasDocked || !m_xrefContainerController)
        return;
    // On the way from docked to floating, the window must exist and hold this controller before
    // the handler moves the view. The way back needs no window made.
    if (*wasDocked)
        KvOCXRefPaletteController::makeXrefPaletteController(*this);
    // A copy, because moving the view replaces the handler.
    if (const Handler moveView = handler())
        moveView();
    // Written after the move and before the button is updated, which reads it back. From docked,
    // 1, this stores 0, and the button then offers to dock.
    writeDockState(!*wasDocked);
    updateDockingButton();
}

void KvOCXrefManagerController::documentActivated(KvApDocument* document)
{
    m_docToShowXref = document;
    // The early return leaves only this lambda, so the edit state and the database reactor are
    // still seen to before the view exists. Testing the details controller covers the tree's
    // container too, which is made before it.
    Util::Guarded([this] {
        if (!m_detailContainerController)
            return;
        // The pane may hold a row that is not selected, which must not be edited from another drawing.
        m_detailContainerController->showDetailFor(nullptr);
        m_xrefContainerController->clearSelection();
        m_xrefContainerController->refresh();
    });
    Util::Guarded([this] { followRefEditState(); });
    m_dbReactor.Start();
}

void KvOCXrefManagerController::documentToBeDestroyed(KvApDocument* document)
{
    if (!document)
        return;
    // Done for any closing drawing, whether or not the palette shows it.
    m_dwgXrefReactor.forgetDocument(document);

    // The tree may show a drawing that was activated before there was a manager, or that it kept through an export.
    const bool shown = m_xrefContainerController && m_xrefContainerController->database() == document->database();
    if (document == m_docToShowXref) {
        // Stopped while the drawing still exists, and only if it is the one activated last;
        // closing another drawing leaves the reactor running.
        m_dbReactor.Stop();
        m_docToShowXref = nullptr;
    }
    if (shown)
        Util::Guarded([this] {
            // Pane and tree both let go of their rows now, while the database that the rows
            // describe is still there.
            m_detailContainerController->showDetailFor(nullptr);
            m_xrefContainerController->clear();
        });
}

void KvOCXrefManagerController::pickfirstModified()
{
    if (m_xrefContainerController)
        Util::Guarded([this] { m_xrefContainerController->pickfirstModified(); });
}

// Does nothing before the view is loaded; viewDidAppear() catches up through followRefEditState().
void KvOCXrefManagerController::disableXrefMgr(bool disable)
{
    // Each control keeps its own state below a disabled parent, so what was off before stays off afterwards.
    if (m_ui)
        m_ui->splitView->setDisabled(disable);
}

// With no current drawing there is nothing to ask about, and the controls stay as they were.
void KvOCXrefManagerController::followRefEditState()
{
    if (kvapCurrentDocument())
        disableXrefMgr(KrxUtil::IsInRefEditState(nullptr));
}

const std::vector<KvOCXrefTreeNodeItem*>& KvOCXrefManagerController::xrefValidTreeNodes() const
{
    // The method returns a reference, so the empty answer has to be an object that outlives the
    // call.
    static const std::vector<KvOCXrefTreeNodeItem*> kNone;
    return m_xrefContainerController ? m_xrefContainerController->xrefValidTreeNodes() : kNone;
}

KvOCXrefTreeNodeItem* KvOCXrefManagerController::firstRowOf(const KvDbObjectId& id) const
{
    // The record is looked at first, because asking an image's row for its id opens the image.
    const auto& rows = xrefValidTreeNodes();
    // Rows without a record are passed over. If several rows show the same object, the first in
    // the tree's list is returned.
    const auto found = std::ranges::find_if(rows, [&](KvOCXrefTreeNodeItem* row) {
        return row->fileData() && row->fileData()->KvdbObjectId() == id && row->kvdbObjId() == id;
    });
    return found == rows.end() ? nullptr : *found;
}

void KvOCXrefManagerController::updateNode(KvOCXrefTreeNodeItem* item)
{
    if (!item || !m_detailContainerController)
        return;
    // The tree's row is brought up to date first, so that the details pane, if it shows the same
    // row, is filled from the new state.
    m_xrefContainerController->updateNode(item);
    if (m_detailContainerController->currentTreeNode() == item)
        showDetailFor(item);
}

bool KvOCXrefManagerController::isNested(const KvOCGeneralTreeNodeItem* item) const
{
    return m_xrefContainerController && m_xrefContainerController->isNested(item);
}

// A hidden pane is not told of the item; toggleDetailViewFor() hands over the one it is given when
// the pane opens.
void KvOCXrefManagerController::showDetailFor(KvOCGeneralTreeNodeItem* item)
{
    if (m_bShowDetail)
        m_detailContainerController->showDetailFor(item);
}

void KvOCXrefManagerController::toggleDetailViewFor(KvOCGeneralTreeNodeItem* item)
{
    if (!m_detailContainerController)
        return;
    // The flag is flipped before the last call, which depends on it: on opening, the item reaches
    // the pane, and on closing, showDetailFor() returns without doing anything.
    m_bShowDetail = !m_bShowDetail;
    m_bShowDetail ? uncollapseDetail() : collapseDetail();
    showDetailFor(item);
}

// Does not look at m_bShowDetail, so a new path can be chosen while the pane is hidden.
void KvOCXrefManagerController::selectNewPathFor(KvOCGeneralTreeNodeItem* item)
{
    if (m_detailContainerController)
        m_detailContainerController->selectNewPathFor(item);
}

// The splitter hides the divider with the pane, and gives the pane its old height back.
void KvOCXrefManagerController::collapseDetail()
{
    // Hidden, not removed, so that the pane keeps its index and uncollapseDetail() finds it there.
    m_ui->splitView->widget(kDetailPane)->hide();
}

void KvOCXrefManagerController::uncollapseDetail()
{
    m_ui->splitView->widget(kDetailPane)->show();
}

void KvOCXrefManagerController::resetSplitViewDividerPosition()
{
    if (!m_bShowDetail)
        return;
    // A height of 900 gives 450 for each pane; a height of 300 gives 150, which is raised to 200.
    // The splitter fits the sizes to its real height in proportion, so equal values mean equal
    // panes.
    const int half = std::max(m_ui->splitView->height() / 2, kLeastPaneHeight);
    m_ui->splitView->setSizes({half, half});
}
