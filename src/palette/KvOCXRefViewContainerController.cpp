/*
 * Builds the toolbar from one table and puts the tree's view below it. A click looks up its
 * segment in the table and calls the tree, except for refresh, which passes through the suppresser
 * first. Requests from the tree go up to the manager, and the manager's requests go down to the
 * tree. The toolbar binds to this object's properties, whose getters ask the tree and are read
 * again when buttonRulesChanged is emitted.
 */
#include "palette/KvOCXRefViewContainerController.h"

#include "hostdb/DatabaseUtil.h"
#include "hostdb/Guarded.h"
#include "operations/LocalStrings.h"
#include "palette/KvOCXrefManagerController.h"
#include "palette/PaletteLook.h"
#include "palette/reactors/ActionSuppresser.h"
#include "palette/tree/KvOCXRefViewController.h"

#include "ui_XRefViewContainer.h"

#include <korvel/ui/Stylizer.h>

namespace {

using Tree = KvOCXRefViewController;

// Each value is both a position on the toolbar and an index into kSegments, so the two must keep
// the same order. kSegmentCount stays last, because it sizes the table and ends the loops.
enum SegmentIndex : int {
    kAttach,
    kRefedit,
    kToggle,
    kDetach,
    kRefresh,
    kSelectNewPath,
    kPathMapping,
    kDetails,
    kSegmentCount,
};

// One row of the toolbar. enableRule is looked up by name at run time, so it must match a
// Q_PROPERTY of the container letter for letter; the compiler does not check it.
struct Segment {
    const char* name;
    const char* toolTipKey;
    const char* defaultToolTip;
    const char* image;
    const char* enableRule; // One of the container's properties; null for a segment that is always enabled.
    void (Tree::*action)();
};

// An entry too many does not compile, but one too few does, and leaves a last row whose name and
// action are null.
constexpr Segment kSegments[kSegmentCount] = {
    {"attachSegment", "attach button tooltip", "Attach reference.", "attach_xref", "isAttachButtonEnabled",
     &Tree::attachButtonClicked},
    {"refeditSegment", "refedit button tooltip", "Edit reference.", "refedit", "isRefeditButtonEnabled",
     &Tree::refeditButtonClicked},
    {"toggleSegment", "toggle button tooltip", "Toggle references state.", "attach", "isToggleButtonEnabled",
     &Tree::toggleButtonClicked},
    {"detachSegment", "detach button tooltip", "Detach referenced file.", "detach_xref", "isDetachButtonEnabled",
     &Tree::detachButtonClicked},
    {"refreshSegment", "refresh button tooltip", "Refresh content.", "refresh_xref", "isRefreshButtonEnabled",
     &Tree::refreshButtonClicked},
    {"selectNewPathSegment", "select new path button tooltip", "Select new path.", "select_new_path",
     "isSelectNewPathButtonEnabled", &Tree::selectNewPathButtonClicked},
    {"pathMappingSegment", "server path mapping button tooltip", "Server path mapping.", "sever_mapping", nullptr,
     &Tree::pathMappingButtonClicked},
    {"detailsSegment", "details button tooltip", "Show details.", "show_details", "isDetailsButtonEnabled",
     &Tree::detailsButtonClicked},
};

} // namespace

KvOCXRefViewContainerController::KvOCXRefViewContainerController(KvOCXrefManagerController* xrefManager)
    : m_xrefManager(xrefManager),
      m_xrefViewController(std::make_unique<Tree>(FvxUtil::WorkingDatabase())),
      m_refreshSuppresser(std::make_unique<ActionSuppresser>(L"COMPAREEXPORT", L"COMPAREEXPORTWORKER"))
{
    m_xrefViewController->setContainer(this);
    // Called for its effect, not its result: loading the view fills m_toolBar, which the other
    // methods use without a check.
    view();
}

KvOCXRefViewContainerController::~KvOCXRefViewContainerController()
{
    // The members are destroyed after this body, the suppresser before the tree. Cutting the link
    // here keeps the tree from calling a half-destroyed container while it goes.
    m_xrefViewController->setContainer(nullptr);
}

QWidget* KvOCXRefViewContainerController::loadView()
{
    auto* view = new QWidget;
    // The helper can be local: the widgets belong to the view, and only the toolbar's pointer is
    // needed later.
    Ui::XRefViewContainer ui;
    ui.setupUi(view);
    m_toolBar = ui.toolBar;
    // Its buttons come first, so that Tab meets them before the tree, as they stand on the screen.
    initSegmentToolBar();
    ui.contentLayout->addWidget(m_xrefViewController->view(), /*stretch=*/1);
    return view;
}

void KvOCXRefViewContainerController::initSegmentToolBar()
{
    m_toolBar->setSegmentCount(kSegmentCount);
    for (int index = 0; index < kSegmentCount; ++index) {
        const Segment& segment = kSegments[index];
        m_toolBar->setName(segment.name, index);
        m_toolBar->setSegmentToolTip(GetLocalString(segment.toolTipKey, segment.defaultToolTip), index);
        // Index 6, the path mapping, has a null rule, so it is not bound and keeps its enabled
        // state. The other seven follow their properties.
        if (segment.enableRule)
            m_toolBar->bindSegmentEnabled(index, this, segment.enableRule);
    }
    loadToolBarThemedImages();
    // Set directly, because the manager raises its details flag only after this container is made.
    // Asking it through showDetailsSegmentState() would still give false here.
    m_toolBar->setSelected(true, kDetails);

    connect(m_toolBar, &KvOCUiSegmentedControl::clicked, this, [this] { Util::Guarded([this] { onToolBarClick(); }); });
    // With this object as the context, Qt ends the connection to the shared stylizer when the
    // container is destroyed.
    connect(&KvOCStylizer::instance(), &KvOCStylizer::themeChanged, this,
            [this] { Util::Guarded([this] { loadToolBarThemedImages(); }); });
}

// Sets only the images, since it runs again at each change of theme, which leaves names, tooltips
// and bindings as they are.
void KvOCXRefViewContainerController::loadToolBarThemedImages()
{
    for (int index = 0; index < kSegmentCount; ++index)
        m_toolBar->setImage(themedImage(kSegments[index].image), index);
}

void KvOCXRefViewContainerController::onToolBarClick()
{
    const int index = m_toolBar->selectedSegment();
    // Refresh takes this object's own method and not the table's action, so that a running export
    // can hold it back.
    if (index == kRefresh)
        refresh();
    else if (index >= 0 && index < kSegmentCount)
        std::invoke(kSegments[index].action, *m_xrefViewController);

    // The clicked segment is released so that it acts as a push button. The details segment, index
    // 7, is released too, and the next call presses it again if the pane is shown.
    m_toolBar->setSelected(false, index);
    showDetailsSegmentState();
}

// The manager's flag decides, so the segment is right whichever way the pane was toggled. Without
// a manager it is off.
void KvOCXRefViewContainerController::showDetailsSegmentState()
{
    m_toolBar->setSelected(m_xrefManager && m_xrefManager->isDetailShown(), kDetails);
}

// Unlike refresh(), this does not ask the suppresser: the manager calls it when the drawing on
// show is about to be destroyed, and that cannot wait for an export to end.
void KvOCXRefViewContainerController::clear()
{
    m_xrefViewController->refreshWithNullDb();
}

// A suppressed request is dropped, not stored. The tree keeps what it showed until someone asks
// again.
void KvOCXRefViewContainerController::refresh()
{
    if (!m_refreshSuppresser->isSuppressing())
        m_xrefViewController->refreshWithCurrentDb();
}

// The database that the tree shows, which need not be the active drawing's if a refresh was
// suppressed.
const KvDbDatabase* KvOCXRefViewContainerController::database() const
{
    return m_xrefViewController->database();
}

void KvOCXRefViewContainerController::updateNode(KvOCXrefTreeNodeItem* item)
{
    m_xrefViewController->updateNode(item);
}

bool KvOCXRefViewContainerController::isNested(const KvOCGeneralTreeNodeItem* item) const
{
    return m_xrefViewController->isNested(item);
}

const std::vector<KvOCXrefTreeNodeItem*>& KvOCXRefViewContainerController::xrefValidTreeNodes() const
{
    return m_xrefViewController->xrefValidTreeNodes();
}

void KvOCXRefViewContainerController::pickfirstModified()
{
    m_xrefViewController->pickfirstModified();
}

void KvOCXRefViewContainerController::clearHighlight()
{
    m_xrefViewController->clearHighlight();
}

void KvOCXRefViewContainerController::clearSelection()
{
    m_xrefViewController->clearSelectionOnTree();
}

// The manager's pointer is a QPointer, so it is null both when none was given and when the manager
// has been destroyed.
void KvOCXRefViewContainerController::showDetailFor(KvOCGeneralTreeNodeItem* item)
{
    if (m_xrefManager)
        m_xrefManager->showDetailFor(item);
}

// The manager flips its flag inside the call, so the segment can be set only afterwards.
void KvOCXRefViewContainerController::toggleDetailViewFor(KvOCGeneralTreeNodeItem* item)
{
    if (m_xrefManager)
        m_xrefManager->toggleDetailViewFor(item);
    // The rows' menus come this way too.
    showDetailsSegmentState();
}

void KvOCXRefViewContainerController::selectNewPathFor(KvOCGeneralTreeNodeItem* item)
{
    if (m_xrefManager)
        m_xrefManager->selectNewPathFor(item);
}

// Read by the toolbar through the property of the same name. When the tree's answer changes,
// updateButtons() must be called, or the segment keeps its old state.
bool KvOCXRefViewContainerController::isAttachButtonEnabled() const
{
    return m_xrefViewController->isAttachButtonEnabled();
}

bool KvOCXRefViewContainerController::isRefeditButtonEnabled() const
{
    return m_xrefViewController->isRefeditButtonEnabled();
}

bool KvOCXRefViewContainerController::isToggleButtonEnabled() const
{
    return m_xrefViewController->isToggleButtonEnabled();
}

bool KvOCXRefViewContainerController::isDetachButtonEnabled() const
{
    return m_xrefViewController->isDetachButtonEnabled();
}

bool KvOCXRefViewContainerController::isRefreshButtonEnabled() const
{
    return m_xrefViewController->isRefreshButtonEnabled();
}

bool KvOCXRefViewContainerController::isSelectNewPathButtonEnabled() const
{
    return m_xrefViewController->isSelectNewPathButtonEnabled();
}

// Tells only whether the segment can be clicked; whether it looks pressed comes from
// showDetailsSegmentState().
bool KvOCXRefViewContainerController::isDetailsButtonEnabled() const
{
    return m_xrefViewController->isDetailsButtonEnabled();
}
