// The host's drawing context, which its own views observe.
#pragma once

// Tells the observers that anything may have changed.
void updateDrawingContext();
