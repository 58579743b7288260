// What the window's docks and the floating palettes share in showing a pane's view.
#pragma once

#include <korvel/ui/Panes.h>

#include <optional>

namespace korvel {

// Nothing when no creator of that identifier, in any case, is registered.
std::optional<KVPaneLayoutItem> findPane(const QString& identifier);

// Tells a dockable controller where its view is, and gives it the handler that moves it to the other place.
void placePane(KvViewController& controller, const QString& identifier, bool docked);

// Takes the controller's view out of `holder`, if that is where it is, so that it outlives the holder.
void giveViewBack(KvViewController* controller, const QWidget* holder);

} // namespace korvel
