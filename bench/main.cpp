// kvxref-bench: times the palette on huge drawings. It fails when a piece of work was not done, never for being slow.
#include "bench/Measurements.h"
#include "driver/Offscreen.h"

#include <QApplication>
#include <QCommandLineParser>

#include <iostream>

using namespace bench;

namespace {

// The most that each ratio may be.
constexpr double kRefreshToFloor = 5;
constexpr double kSelectOneToFloor = 1;
constexpr double kSelectAllToFloor = 10;
constexpr double kLoadingToOpening = 3;
constexpr double kTenfoldGrowth = 15;
constexpr double kFourfoldGrowth = 6;

void measureShape(Measurements& table, int size)
{
    const int tenth = size / 10;
    table.againstFloor(kRefresh, size, kRefreshToFloor);
    table.againstSmaller(kRefresh, size, tenth, kTenfoldGrowth);
    table.againstSmaller(kRefresh, 10 * size, size, kTenfoldGrowth);
    for (const Work* work : {&kRefreshMissing, &kRefreshOutdated, &kRefreshRestricted})
        table.againstFloor(*work, size, kRefreshToFloor);
    table.againstFloor(kSelectOne, size, kSelectOneToFloor);
    table.againstFloor(kRepaint, size, kSelectOneToFloor);
    table.againstFloor(kSelectAll, size, kSelectAllToFloor);

    for (const Work* work : {&kReloadAll, &kRepair}) {
        table.againstOpening(*work, 4 * tenth, kLoadingToOpening);
        table.againstSmaller(*work, 4 * tenth, tenth, kFourfoldGrowth);
    }
    for (const Work& work : otherWork())
        table.againstSmaller(work, size, tenth, kTenfoldGrowth);
}

} // namespace

int main(int argc, char** argv)
try {
    const driver::Offscreen offscreen;
    const QApplication application(argc, argv);

    const QCommandLineOption size("size", "References in a project; growth goes from a tenth to tenfold.", "N",
                                  "10000");
    const QCommandLineOption rounds("rounds", "Times to do each piece of work.", "N", "5");
    const QCommandLineOption only("only", "Measure only the rows whose title holds this.", "TEXT");
    QCommandLineParser parser;
    parser.setApplicationDescription("Times the palette on huge drawings.");
    parser.addHelpOption();
    parser.addOptions({size, rounds, only});
    parser.process(application);
    const int references = parser.value(size).toInt();
    expect(references >= 10 && parser.value(rounds).toInt() > 0, "a size of 10 or more, and at least one round");

    Measurements table(parser.value(rounds).toInt(), parser.value(only));
    for (const auto& [shape, name] : kShapes) {
        table.useShape(shape, name);
        if (shape == Shape::kFlat)
            table.memory(references);
        measureShape(table, references);
    }
    // After the memory of the palette, which shows it.
    table.photos(std::max(references / 10, 10), kTenfoldGrowth);
    std::cout << "\nTargets missed: " << table.missedTargets() << '\n';
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    std::cerr << "kvxref-bench: " << error.what() << '\n';
    return EXIT_FAILURE;
}
