/*
 * Registers pane creators and moves a pane's view between a dock and a floating palette. placePane
 * gives a dockable controller a handler that starts the move to the other place: undock fills and
 * shows the palette, and KVPaneUndockHandler::dock closes it and has the frontend show the pane.
 * showWindow calls placePane once the view is in the palette, so the next use of the handler leads
 * back. A palette only borrows the view, so giveViewBack must take it out before the window is
 * deleted.
 */
#include <korvel/ui/Panes.h>

#include "core/Frontend.h"
#include "ui/PaneHosting.h"

#include <QLayout>

namespace {

constexpr QSize kFloatingSize(340, 680);
constexpr QPoint kFloatingOffset(-40, 80); // From the main window's top right corner.

// Built on first use, so that a creator registered during static initialisation finds it ready.
// The creators are not owned and must live as long as they may be looked up. Keys are in lower
// case.
QMap<QString, const KVPaneCreator*>& paneCreators()
{
    static QMap<QString, const KVPaneCreator*> creators;
    return creators;
}

void undock(KvViewController* controller, const QString& identifier)
{
    // Without an opened palette for the identifier nothing moves. Identifier and controller are
    // set first because showWindow uses both.
    if (KvPaletteController* palette = KVPaneUndockHandler::sharedInstance().openedPalettes().value(identifier)) {
        palette->setPaneIdentifier(identifier);
        palette->setViewController(controller);
        palette->showWindow();
    }
}

} // namespace

std::optional<KVPaneLayoutItem> korvel::findPane(const QString& identifier)
{
    const KVPaneCreator* creator = paneCreators().value(identifier.toLower());
    // An unknown identifier gives a null creator and so nullopt; a known one makes a layout item
    // at each call.
    return creator ? std::optional(creator->makePaneLayoutItem()) : std::nullopt;
}

void korvel::placePane(KvViewController& controller, const QString& identifier, bool docked)
{
    auto* dockable = dynamic_cast<KVDockableViewControllerProtocol*>(&controller);
    if (!dockable)
        return;
    // A controller that is not dockable has been left alone. `docked` says where the view is now,
    // so the handler does the opposite.
    dockable->setDocked(docked);
    dockable->setHandler([controller = &controller, identifier, docked] {
        // Moving the view replaces this handler, captures and all.
        const QString pane = identifier; // NOLINT(performance-unnecessary-copy-initialization)
        docked ? undock(controller, pane) : KVPaneUndockHandler::sharedInstance().dock(pane);
    });
}

void korvel::giveViewBack(KvViewController* controller, const QWidget* holder)
{
    // isViewLoaded is asked before view(), which would otherwise make a view just to take it out.
    // A view that has since moved to another holder stays there.
    if (holder && controller && controller->isViewLoaded() && holder->isAncestorOf(controller->view()))
        controller->view()->setParent(nullptr);
}

struct KvPaletteController::Private {
    QString paneIdentifier;
    unsigned styleMask = 0;
    bool initialized = false;
    // Not owned; it turns null by itself when the controller is deleted.
    QPointer<KvViewController> viewController;
    QPointer<KvPalette> window; // Owned; its parent, the main window, only keeps it in front.
};

// The stand-in restores no palette at start-up, has no help and collapses no window. What it is told about those is
// kept as properties, for whoever asks.
KvPaletteController::KvPaletteController(const QString& startupName, const QString& krxApp, const QString& showCommand,
                                         int location, unsigned styleMask)
    : d(std::make_unique<Private>())
{
    setObjectName(startupName);
    setProperty("krxApp", krxApp);
    setProperty("showCommand", showCommand);
    setProperty("location", location);
    d->styleMask = styleMask;
}

KvPaletteController::~KvPaletteController()
{
    terminate();
}

void KvPaletteController::setPaletteHelpTag(const QString& tag)
{
    setProperty("helpTag", tag);
}

void KvPaletteController::setCollapses(bool collapses, int collapseHeight, int collapseStyle)
{
    setProperty("collapses", collapses);
    setProperty("collapseHeight", collapseHeight);
    setProperty("collapseStyle", collapseStyle);
}

void KvPaletteController::setPaneIdentifier(const QString& identifier)
{
    d->paneIdentifier = identifier;
}

void KvPaletteController::setViewController(KvViewController* controller)
{
    // The former controller's view leaves the window before another takes its place. Setting the
    // same controller again leaves its view where it is.
    if (controller != d->viewController)
        korvel::giveViewBack(d->viewController, d->window);
    d->viewController = controller;
}

void KvPaletteController::initPalette()
{
    d->initialized = true;
    if (d->window)
        d->window->setWindowIcon(paletteImage());
}

bool KvPaletteController::paletteInitialized() const
{
    // Both are needed, since the window can also go with its parent, the main window, while the
    // flag stays set.
    return d->initialized && d->window;
}

KvPalette* KvPaletteController::thePalette() const
{
    return d->window;
}

bool KvPaletteController::isVisible() const
{
    return d->window && d->window->isVisible();
}

void KvPaletteController::showWindow()
{
    // The window is made at the first show and used again after a close; only terminate or the
    // main window's end makes a new one necessary.
    if (!d->window) {
        auto* mainWindow = static_cast<QWidget*>(korvel::frontend().mainWindow());
        // CustomizeWindowHint drops the default title bar hints, so that the style mask alone
        // decides about title and close button.
        d->window = new KvPalette(mainWindow, Qt::Tool | Qt::CustomizeWindowHint);
        d->window->setWindowFlag(Qt::WindowTitleHint, d->styleMask & kTitled);
        d->window->setWindowFlag(Qt::WindowCloseButtonHint, d->styleMask & kClosable);
        d->window->resize(kFloatingSize);
        // Comes before setFixedSize, which freezes whatever size the window has by then.
        setUpWindow(*d->window);
        if (!(d->styleMask & kResizable))
            d->window->setFixedSize(d->window->size());
        // With the main window's top right corner at (1200, 100) and a palette 340 wide, the
        // palette goes to (820, 180), its right edge 40 inside the corner.
        if (mainWindow)
            d->window->move(mainWindow->geometry().topRight() + kFloatingOffset - QPoint(d->window->width(), 0));
        windowDidLoad();
    }

    if (d->viewController) {
        QWidget* view = d->viewController->view();
        if (!d->window->isAncestorOf(view))
            d->window->layout()->addWidget(view);
        korvel::placePane(*d->viewController, d->paneIdentifier, false);
        // Taking a view out of its former parent hides it, so it has to be shown again by itself.
        view->show();
    }
    d->window->show();
    d->window->raise();
}

void KvPaletteController::close()
{
    if (d->window)
        d->window->close();
}

void KvPaletteController::quitWillStart()
{
    if (d->window)
        d->window->setAppTerminate(true);
}

void KvPaletteController::terminate()
{
    // The window deletes its children, so the view must be out by now. Afterwards d->window is
    // null, and a second call finds nothing to delete.
    korvel::giveViewBack(d->viewController, d->window);
    delete d->window;
    d->initialized = false;
}

KVPaneUndockHandler& KVPaneUndockHandler::sharedInstance()
{
    static KVPaneUndockHandler handler;
    return handler;
}

void KVPaneUndockHandler::dock(const QString& paneIdentifier)
{
    // The pane is docked even when no palette is open for it.
    if (KvPaletteController* palette = m_openedPalettes.value(paneIdentifier))
        palette->close();
    korvel::frontend().showPane(paneIdentifier.toStdWString(), true);
}

KVPaneRegistrar& KVPaneRegistrar::defaultRegistrar()
{
    static KVPaneRegistrar registrar;
    return registrar;
}

void KVPaneRegistrar::registerPaneCreator(const KVPaneCreator* creator)
{
    // A null creator is ignored, and a later one replaces an earlier one whose identifier differs
    // only in case.
    if (creator)
        paneCreators().insert(creator->paneIdentifier().toLower(), creator);
}
