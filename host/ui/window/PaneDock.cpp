#include "ui/window/PaneDock.h"

#include "core/Breaches.h"
#include "ui/PaneHosting.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QTimer>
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
    if (parent) {
        parent->installEventFilter(this);
        // The window may be shown long before the dock, and a drag before its next resize is the person's too.
        m_windowSize = parent->size();
    }
}

PaneDock::~PaneDock()
{
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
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

bool PaneDock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::ChildRemoved)
        hide();
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        takeWantedWidth();
    return false;
}

void PaneDock::resizeEvent(QResizeEvent* event)
{
    QDockWidget::resizeEvent(event);
    // Only the person's hand on the edge says how wide the dock is to be: not a window squeezed or stretched, which
    // has already laid the dock out when its own size comes here, nor the dock's own return to its width.
    const bool dragged =
        QGuiApplication::mouseButtons() != Qt::NoButton && parentWidget() && parentWidget()->size() == m_windowSize;
    if (dragged && !m_restoring && !isFloating() && isVisible())
        m_wantedWidth = width();
}

void PaneDock::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    // The window may have grown while the dock was hidden or its view floated; the layout gives the dock its place
    // only once it is shown, so the width is taken back after that.
    QTimer::singleShot(0, this, &PaneDock::takeWantedWidth);
}

void PaneDock::takeWantedWidth()
{
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    if (!window)
        return;
    m_windowSize = window->size();
    if (!isVisible() || isFloating() || width() == m_wantedWidth)
        return;
    // Laid out at once, so that the dock's new size is not taken for one that the person chose.
    m_restoring = true;
    window->resizeDocks({this}, {m_wantedWidth}, Qt::Horizontal);
    window->layout()->activate();
    m_restoring = false;
}

} // namespace korvel
