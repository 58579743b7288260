#include <korvel/ui/ViewController.h>

#include "core/Breaches.h"

#include <QEvent>

KvViewController::~KvViewController()
{
    if (m_view)
        m_view->removeEventFilter(this);
    delete m_view;
}

QWidget* KvViewController::view()
{
    if (!m_view) {
        m_view = loadView();
        m_view->installEventFilter(this);
        viewDidLoad();
    }
    return m_view;
}

bool KvViewController::eventFilter(QObject* watched, QEvent* event)
{
    const bool shown = event->type() == QEvent::Show;
    // Minimising the window sends spontaneous events; the view stays in its place and must keep up with the drawing.
    if ((shown || event->type() == QEvent::Hide) && watched == m_view && !event->spontaneous() && shown != m_onScreen) {
        m_onScreen = shown;
        korvel::callModule("a view controller", [&] { shown ? viewDidAppear() : viewWillDisappear(); });
    }
    return false;
}
