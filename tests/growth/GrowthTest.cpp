// Counts what the benchmark times, so that a cost which grows faster than the drawing fails on any machine.
#include "bench/Work.h"

#include <gtest/gtest.h>

using namespace bench;
using korvel::CallCounts;

TEST(Growth, HostCallsKeepStepWithTheReferences)
{
    constexpr int kSmall = 200, kFactor = 3;
    constexpr int kChecksForALink = 3, kSpareChecks = 10;
    const std::pair<const char*, long CallCounts::*> counters[] = {
        {"opens", &CallCounts::opens},
        {"loads", &CallCounts::loads},
        {"locks", &CallCounts::locks},
        {"graph nodes", &CallCounts::graphNodes},
        {"file checks", &CallCounts::fileChecks},
    };
    std::vector<Work> everything{kOpen,      kRefresh,   kRefreshMissing, kRefreshOutdated, kRefreshRestricted,
                                 kSelectOne, kSelectAll, kReloadAll,      kRepair};
    everything.insert(everything.end(), otherWork().begin(), otherWork().end());

    Workbench workbench;
    const auto callsOf = [&](const Work& work, const GeneratedProject& project) {
        const CallCounts calls = work.run(workbench, project, 1).front().calls;
        workbench.closeDrawings();
        return calls;
    };
    for (const auto& [shape, shapeName] : kShapes) {
        SCOPED_TRACE(shapeName);
        const GeneratedProject small(shape, kSmall), large(shape, kFactor * kSmall);
        for (const Work& work : everything) {
            const CallCounts few = callsOf(work, small), many = callsOf(work, large);
            // A scan for each reference would give the square of the factor.
            for (const auto& [name, counter] : counters)
                EXPECT_LE(many.*counter, (kFactor + 1) * few.*counter) << work.name << ": " << name;
        }

        // However many rows a drawing has, a refresh looks at its file once.
        QStringList drawings = large.files().filter(".dwg");
        drawings.removeDuplicates();
        const qsizetype links = large.files().filter(".xlsx").size();
        EXPECT_LE(callsOf(kRefresh, large).fileChecks, drawings.size() + kChecksForALink * links + kSpareChecks);

        const CallCounts painting = callsOf(kRepaint, large);
        EXPECT_EQ(painting.opens + painting.fileChecks, 0);
    }
}
