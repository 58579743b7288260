// The things that a drafter does in a huge drawing. Each opens the project, does its work so many times, makes sure
// that the work was really done, and answers what each time cost. Whoever calls one closes the drawings afterwards.
#pragma once

#include "bench/GeneratedProject.h"
#include "bench/Workbench.h"

namespace bench {

using Costs = std::vector<Cost>;

struct Work {
    const char* name;
    Costs (*run)(Workbench& bench, const GeneratedProject& project, int rounds);
};

extern const Work kOpen, kOpenMissing, kOpenUnloaded, kRefresh, kRefreshMissing, kRefreshOutdated, kRefreshRestricted;
extern const Work kSelectOne, kRepaint, kSelectAll, kReloadAll, kRepair, kRepairByChoosing;

// What else must grow no faster than the drawing.
const std::vector<Work>& otherWork();

} // namespace bench
