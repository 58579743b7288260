/*
 * Keeps one floating window behind a static pointer. makeXrefPaletteController() fills the pointer
 * on first need, current() only looks at it, and release() empties it and then shuts the window
 * down.
 */
#include "palette/KvOCXRefPaletteController.h"

#include "palette/DockState.h"
#include "palette/PaletteLook.h"

#include "ui_XRefManager.h"

#include <utility>

namespace {

// Owned. It is no smart pointer because a window must not be destroyed with the statics, after Qt has gone.
KvOCXRefPaletteController* paletteController = nullptr;

} // namespace

KvOCXRefPaletteController::KvOCXRefPaletteController()
    : KvPaletteController("KORV_XREF_MANAGER", "KvXref", "EXTERNALREFERENCES", /*location=*/0,
                          kTitled | kClosable | kResizable)
{
    setPaletteHelpTag("reference_manager_palette");
}

KvOCXRefPaletteController* KvOCXRefPaletteController::current()
{
    return paletteController;
}

KvOCXRefPaletteController& KvOCXRefPaletteController::makeXrefPaletteController(KvViewController& viewController)
{
    // The view controller is taken only when the window is made; a later call returns the existing
    // window and ignores its argument.
    if (!paletteController) {
        paletteController = new KvOCXRefPaletteController;
        paletteController->setPaneIdentifier(kXrefPaneIdentifier);
        paletteController->setViewController(&viewController);
        KVPaneUndockHandler::sharedInstance().openedPalettes().insert(kXrefPaneIdentifier, paletteController);
    }
    return *paletteController;
}

void KvOCXRefPaletteController::release(bool quitting)
{
    // The static pointer is emptied before the teardown, so current() gives null while the window
    // closes and a second release finds nothing to do.
    const std::unique_ptr<KvOCXRefPaletteController> palette(std::exchange(paletteController, nullptr));
    if (!palette)
        return;
    if (palette->paletteInitialized())
        palette->thePalette()->setAppTerminate(true);
    if (!quitting)
        palette->quitWillStart();
    palette->close();
    palette->terminate();
}

void KvOCXRefPaletteController::initPalette()
{
    setCollapses(true, /*collapseHeight=*/0, /*collapseStyle=*/1);
    KvPaletteController::initPalette();
}

QIcon KvOCXRefPaletteController::paletteImage()
{
    // Loaded at the first request and then kept.
    if (m_paletteIcon.isNull())
        m_paletteIcon = themedImage(kPaletteImageName);
    return m_paletteIcon;
}

int KvOCXRefPaletteController::paletteTabIndex() const
{
    return kPaletteTabIndex;
}

void KvOCXRefPaletteController::setUpWindow(KvPalette& window)
{
    // The Ui helper may be a temporary, because the widgets that setupUi makes belong to the
    // window.
    Ui::XRefManager().setupUi(&window);
}
