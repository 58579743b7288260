#include "ui/window/PaneDock.h"

#include "core/Breaches.h"
#include "ui/PaneHosting.h"

#include <QEvent>
#include <QVBoxLayout>

namespace korvel {

PaneDock::PaneDock(const KVPaneLayoutItem& pane, QWidget* parent) : QDockWidget(pane.tabTitle, parent), m_pane(pane)
{
    setObjectName(pane.paneIdentifier);
    // A pane brings its own header and its own docking button.
    setFeatures(NoDockWidgetFeatures);
    setTitleBarWidget(new QWidget);
    (new QVBoxLayout(titleBarWidget()))->setContentsMargins({});

    setWidget(new QWidget);
    (new QVBoxLayout(widget()))->setContentsMargins({});
    widget()->installEventFilter(this);
}

PaneDock::~PaneDock()
{
    widget()->removeEventFilter(this);
    giveViewBack(m_controller, this);
}

bool PaneDock::showView()
{
    QWidget* view = nullptr;
    callModule("a pane's creator", [&] {
        m_controller = m_pane.viewControllerCreator();
        view = m_controller ? m_controller->view() : nullptr;
    });
    if (!view)
        return false;

    if (KvPaletteController* floating = KVPaneUndockHandler::sharedInstance().openedPalettes().value(objectName()))
        floating->close();
    if (!isAncestorOf(view))
        widget()->layout()->addWidget(view);
    placePane(*m_controller, objectName(), true);
    view->show();
    show();
    return true;
}

bool PaneDock::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::ChildRemoved)
        hide();
    return false;
}

} // namespace korvel
