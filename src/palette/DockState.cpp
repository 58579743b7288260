/*
 * Reads the host's dock variable as a yes or no and writes it back; a failed read or another type
 * gives no answer.
 */
#include "palette/DockState.h"

#include "hostdb/Kved.h"

#include <korvel/Editor.h>

namespace {

enum DockStateValue : short { kFloating = 0, kDocked = 1 };

} // namespace

std::optional<bool> readDockState()
{
    KvResultValue value;
    if (kvedGetVar(SysVar::kXrefDockState, value) != Korv::kResultNormal || value.restype != Korv::kTypeShort)
        return std::nullopt;
    // A short other than 1 reads as floating.
    return value.integer == kDocked;
}

void writeDockState(bool docked)
{
    kved::SetVar(SysVar::kXrefDockState, docked ? kDocked : kFloating);
}
