// Loads of many images at once: each file is checked once, side by side with the others.
#include "RobustnessTest.h"
#include "core/TestHooks.h"
#include "core/images/Checkers.h"
#include "support/Cores.h"

#include <algorithm>

namespace {

using ImageBatch = RobustnessTest;

TEST_F(ImageBatch, AReloadAllARepairAndAToggleOfSeveralCheckEachImageOnceSideBySide)
{
    constexpr int kImages = 6;
    Drawing drawing;
    std::vector<QJsonArray> rows;
    for (int index = 0; index < kImages; ++index) {
        const QString name = QString("Image %1").arg(index);
        writeFile(kImage, "New/" + name);
        drawing.with(kImage, name, "./Old/" + name + kImage.extension);
        rows.push_back({kImage.group, name});
    }
    open(drawing);
    QJsonArray selectAll{"select"};
    for (const QJsonArray& row : rows)
        selectAll.append(row);
    const struct {
        const char* what;
        Steps steps;
    } cases[] = {
        {"a repair of the moved folder",
         {{"answer", QJsonObject{{"files", QJsonArray{path("New/Image 0.png")}}}, "yes"},
          {"menu", rows.front(), "Select New Path"}}},
        {"Reload All", {{"menu", QJsonArray{}, "Reload All"}}},
        // The first toggle unloads them all, which decodes nothing; the second loads them again.
        {"a toggle of the selected rows, twice",
         {selectAll, {"toolbar", "toggleSegment"}, {"toolbar", "toggleSegment"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        korvel::images::takeMostBusyCheckers();
        const long before = korvel::callCounts().decodes;
        for (const QJsonArray& words : c.steps)
            step(words);
        EXPECT_EQ(korvel::callCounts().decodes - before, kImages);
        // Side by side on as many cores as the tests may use, two at least where there are two.
        EXPECT_GE(korvel::images::takeMostBusyCheckers(), std::min(2, coresAllowed()));
        for (const QJsonArray& row : rows)
            EXPECT_EQ(detailsOf(row)["status"], "Loaded");
    }
}

} // namespace
