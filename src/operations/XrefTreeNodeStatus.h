// The state that a row shows. It chooses the row's icon, tooltip, menu entries and toolbar rules.
#pragma once

enum class XrefTreeNodeStatus : int {
    kNone = 0, // No valid record, or a state without a code of its own.
    kLoaded = 1,
    kUnloaded = 2,
    kOverlay = 3,
    kUnloadedOverlay = 4,
    kNotFound = 5,
    kAccessDenied = 6,
    kUnreferenced = 7,
    kNeedsReloading = 8,
    kComparable = 9, // Changed, and neither reloaded nor compared since.
    kInCompare = 10,
};
