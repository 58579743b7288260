// Where the palette is shown, as the host's "XREFDOCKSTATE" keeps it.
#pragma once

#include <optional>

// The name by which the host knows the palette, docked or floating.
inline constexpr char kXrefPaneIdentifier[] = "xref";

// What ERSetState takes.
enum PaletteVisibility : short { kPaletteHidden = 0, kPaletteShown = 1 };

// True for docked; nothing when the variable cannot be read as a number.
std::optional<bool> readDockState();
void writeDockState(bool docked);

inline bool isXrefDocked()
{
    return readDockState().value_or(true);
}
