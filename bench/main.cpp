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
// For ten times the references: linear work would cost 10 times as much and quadratic work 100
// times, so this leaves some room above linear.
constexpr double kTenfoldGrowth = 15;
// For four times the references, where linear work gives 4 and quadratic work 16.
constexpr double kFourfoldGrowth = 6;
constexpr double kImagesToMissing = 6;
constexpr double kImageRepairToMissing = 12;
constexpr double kUnloadedImagesToMissing = 3;
// Below 1, so the photos must be done in at most two fifths of the floor's time.
constexpr double kLargePhotosToFloor = 0.4;
constexpr double kMostBytesAddedByLargePhotos = 512.0 * 1024 * 1024;
constexpr double kMostMillisecondsToSelectAgain = 50;
constexpr double kIdleHeldToHost = 1.2;
constexpr double kMostMillisecondsToReloadAfterIdle = 300;

// The images, and the photos' side, at the full size of the drawings.
constexpr int kImagesAtFullSize = 2000;
constexpr int kFullSize = 10000;
constexpr QSize kLargePhoto(6000, 4000);
constexpr int kLargePhotos = 8;
constexpr int kLeastPhotoWidth = 60;
// Longer than the checking processes are kept once they have nothing to do.
constexpr auto kIdle = std::chrono::seconds(15);
constexpr int kPhotosBeforeIdle = 100;

void measureImages(Measurements& table, int references)
{
    table.useShape(Shape::kImages, "images");
    // Multiplies before dividing, since whole-number division of the two constants would give 0:
    // 1000 references make 200 images.
    const int images = std::max(references * kImagesAtFullSize / kFullSize, 1);
    table.against(kOpen, images, kOpenMissing, kImagesToMissing);
    table.against(kRepairByChoosing, images, kOpenMissing, kImageRepairToMissing);
    table.against(kOpenUnloaded, images, kOpenMissing, kUnloadedImagesToMissing);

    // Smaller photos at smaller sizes, so that a small run stays quick.
    const double scale = std::min(1.0, 1.0 * references / kFullSize);
    // 1000 references give a scale of 0.1 and photos 600 wide. Below 100 references the least
    // width of 60 holds, and above the full size the scale stays at 1.
    const int width = std::max(qRound(kLargePhoto.width() * scale), kLeastPhotoWidth);
    // Keeps the 3 to 2 shape of the large photo: a width of 600 gives a height of 400.
    const QSize photo(width, width * kLargePhoto.height() / kLargePhoto.width());
    table.largePhotos(kLargePhotos, photo, kLargePhotosToFloor, kMostBytesAddedByLargePhotos,
                      kMostMillisecondsToSelectAgain);
}

void measureShape(Measurements& table, int size)
{
    // At least 1, because main() refuses sizes below 10. The larger sizes below are multiples of
    // it, so 4 * tenth is exactly fourfold even when the size does not divide by ten.
    const int tenth = size / 10;
    table.againstFloor(kRefresh, size, kRefreshToFloor);
    table.againstSmaller(kRefresh, size, tenth, kTenfoldGrowth);
    // Growth is checked on both sides of the size: for 10000, from 1000 to 10000 and then on to
    // 100000.
    table.againstSmaller(kRefresh, 10 * size, size, kTenfoldGrowth);
    for (const Work* work : {&kRefreshMissing, &kRefreshOutdated, &kRefreshRestricted})
        table.againstFloor(*work, size, kRefreshToFloor);
    table.againstFloor(kSelectOne, size, kSelectOneToFloor);
    table.againstFloor(kRepaint, size, kSelectOneToFloor);
    table.againstFloor(kSelectAll, size, kSelectAllToFloor);

    // These are measured at four tenths of the size, 4000 for a size of 10000, and against opening
    // a drawing instead of the floor.
    for (const Work* work : {&kReloadAll, &kRepair}) {
        table.againstOpening(*work, 4 * tenth, kLoadingToOpening);
        table.againstSmaller(*work, 4 * tenth, tenth, kFourfoldGrowth);
    }
    for (const Work& work : otherWork())
        table.againstSmaller(work, size, tenth, kTenfoldGrowth);
}

} // namespace

// The try block is the whole body, so it also catches what the constructors throw. The locals are
// already destroyed when the handler runs, so it can use nothing but the error.
int main(int argc, char** argv)
try {
    // Must come before the application, which chooses its platform while it is constructed.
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
    // Prints the help or an error and exits by itself for --help or an unknown option.
    parser.process(application);
    // Text that is no number gives 0, which the check below turns away.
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
    measureImages(table, references);
    table.afterIdle(kPhotosBeforeIdle, kIdle, kIdleHeldToHost, kMostMillisecondsToReloadAfterIdle);
    std::cout << "\nTargets missed: " << table.missedTargets() << '\n';
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    std::cerr << "kvxref-bench: " << error.what() << '\n';
    return EXIT_FAILURE;
}
