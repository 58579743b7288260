/*
 * Shows, hides, refreshes and releases the palette for the plug-in's frame. Showing and hiding
 * first ask isXrefDocked(): a docked palette is switched by the host's pane command, a floating
 * one through its own window controller.
 */
#include "palette/XrefPalette.h"

#include "hostdb/Guarded.h"
#include "palette/DockState.h"
#include "palette/KvOCXRefPaletteController.h"
#include "palette/KvOCXrefManagerController.h"
#include "palette/KvXRefPaneCreator.h"

#include <korvel/Editor.h>
#include <korvel/Observers.h>

namespace {

void setPaneVisibility(PaletteVisibility visibility)
{
    kvedCommandS({L"_korvpane", L"_xref", visibility == kPaletteShown ? L"_show" : L"_hide"});
    ERSetState(visibility);
}

void showFloating()
{
    KvOCXrefManagerController& manager = getXrefViewController();
    KvOCXRefPaletteController& palette = KvOCXRefPaletteController::makeXrefPaletteController(manager);
    // Each time, since the pane system puts its own handler in whenever it docks the view.
    manager.setDocked(false);
    manager.setHandler([] { KVPaneRegistrar::defaultRegistrar().undockHandler().dock(kXrefPaneIdentifier); });
    if (!palette.isVisible())
        palette.showWindow();
}

void hideFloating()
{
    // Uses current(), which may be null, so that no palette is made merely to be closed.
    KvOCXRefPaletteController* palette = KvOCXRefPaletteController::current();
    if (palette && palette->paletteInitialized() && palette->isVisible())
        palette->close();
}

} // namespace

void registerXRefPane()
{
    // Static because the registrar is given its address, which must outlast this call.
    static const KvXRefPaneCreator paneCreator;
    Util::Guarded([] { KVPaneRegistrar::defaultRegistrar().registerPaneCreator(&paneCreator); });

    // The palette outlives an unload, and the rows that it has made since have no icons.
    static bool loadedBefore = false;
    // The exchange yields the old value: false on the first call, which skips the refresh, and
    // true on later ones.
    if (std::exchange(loadedBefore, true))
        RefreshXrefMgr();
}

void ShowXrefManager()
{
    Util::Guarded([] { isXrefDocked() ? setPaneVisibility(kPaletteShown) : showFloating(); });
}

void HideXrefManager()
{
    Util::Guarded([] { isXrefDocked() ? setPaneVisibility(kPaletteHidden) : hideFloating(); });
}

void UnloadXrefManager(bool quitting)
{
    Util::Guarded([=] { KvOCXRefPaletteController::release(quitting); });
}

void RefreshXrefMgr()
{
    Util::Guarded([] { getXrefViewController().refresh(); });
}
