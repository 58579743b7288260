// The images of the palette's own views; the rows' icons are the resource manager's.
#pragma once

#include "operations/KvXrefResourceManager.h"

// The palette's place among the host's tabs, and the image on its tab.
inline constexpr int kPaletteTabIndex = 400;
inline constexpr char kPaletteImageName[] = "references_manager_palette_large";

inline QIcon themedImage(const QString& name)
{
    return LoadKvXrefImage(name, "png");
}
