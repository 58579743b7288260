#include "TreeFixture.h"

#include "palette/KvOCXrefManagerController.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

using DetailsScrolling = TreeFixture;

// A scroll bar that takes width away can make a field wrap onto one more line, the very line that calls for the bar.
// The length of path that does it depends on the font, so all are tried.
TEST_F(DetailsScrolling, SettlesWhenThePanelOnlyJustFits)
{
    constexpr int kLongestName = 45;
    std::string xrefs = R"({"name": "Short", "path": "./s.dwg"})";
    for (int length = 1; length <= kLongestName; ++length)
        xrefs +=
            R"(, {"name": ")" + std::to_string(length) + R"(", "path": "./)" + std::string(length, 'n') + ".dwg\"}";
    open("\"xrefs\": [" + xrefs + ']');

    QWidget& palette = *getXrefViewController().view();
    const QScrollArea& pane = *palette.findChild<QScrollArea*>("scrollView");
    select({xref("Short")});
    goIdle();
    const int spare = pane.viewport()->height() - pane.widget()->minimumSizeHint().height();
    palette.resize(palette.width(), palette.height() - spare + pane.fontMetrics().height() / 2);

    std::set<bool> scrolls;
    for (int length = 1; length <= kLongestName; ++length) {
        select({xref(std::to_string(length))});
        goIdle();
        ASSERT_EQ(pane.widget()->width(), pane.viewport()->width()) << length;
        const QScrollBar& bar = *pane.verticalScrollBar();
        ASSERT_EQ(bar.isVisible(), bar.maximum() > 0) << length;
        scrolls.insert(bar.isVisible());
    }
    EXPECT_EQ(scrolls.size(), 2U) << "some of the panels must fit, and some not";
}

} // namespace
