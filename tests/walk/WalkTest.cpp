// KVXREF_WALK_SEED and KVXREF_WALK_STEPS choose another walk than the few short ones that are taken by default.
#include "Walk.h"

#include "driver/Offscreen.h"

#include <gtest/gtest.h>

namespace {

constexpr int kDefaultSteps = 200;

std::vector<int> seeds()
{
    bool given = false;
    // The flag, not the value, tells whether a seed was given, so 0 is a seed like any other.
    const int seed = qEnvironmentVariableIntValue("KVXREF_WALK_SEED", &given);
    return given ? std::vector{seed} : std::vector{1, 2, 3, 4};
}

int steps()
{
    const int given = qEnvironmentVariableIntValue("KVXREF_WALK_STEPS");
    // An unset or unreadable variable reads as 0 and, like a negative number, falls back to the
    // default.
    return given > 0 ? given : kDefaultSteps;
}

using RandomWalk = testing::TestWithParam<int>;

TEST_P(RandomWalk, NothingCrashesAndNothingIsLost)
{
    // Declared before the walk, so it is set up first and outlives it.
    const driver::Offscreen offscreen;
    const std::string replay = "KVXREF_WALK_SEED=" + std::to_string(GetParam()) +
                               " KVXREF_WALK_STEPS=" + std::to_string(steps()) + " repeats this walk";
    std::cout << "# " << replay << '\n';
    SCOPED_TRACE(replay);
    // Stands outside the try block, so the tallies can still be printed after a fault.
    Walk walk(GetParam());
    try {
        walk.run(steps());
    } catch (const std::runtime_error& fault) {
        ADD_FAILURE() << fault.what();
    }

    int changes = 0;
    std::cout << "# Steps: taken, changed a drawing, changed anything\n";
    for (const auto& [kind, tally] : walk.tallies()) {
        std::cout << "#\t" << tally.taken << '\t' << tally.changedDrawing << '\t' << tally.changedAnything << '\t'
                  << kind.toStdString() << '\n';
        changes += tally.changedDrawing;
    }
    // A walk that was cut short may have too few changes for that reason alone. A full one of 200
    // steps needs at least 10.
    if (!HasFailure()) {
        EXPECT_GE(changes, steps() / 20) << "the walk hardly gets anywhere";
    }
}

INSTANTIATE_TEST_SUITE_P(Seed, RandomWalk, testing::ValuesIn(seeds()), testing::PrintToStringParamName());

} // namespace
