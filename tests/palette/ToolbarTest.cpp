/*
 * Exercises the row of buttons above the reference tree through the widgets themselves, found by
 * object name in the controller's view. One test compares the set of enabled buttons with what
 * each kind of selection allows, the other follows the checked state of the details button while
 * the pane is hidden and shown. Both work on the drawing that openOneOfEach builds.
 */
#include "TreeFixture.h"

#include "palette/KvOCXrefManagerController.h"

#include <QToolButton>

#include <set>

namespace {

class Toolbar : public TreeFixture {
protected:
    static QToolButton& segment(const char* name)
    {
        if (auto* button = getXrefViewController().view()->findChild<QToolButton*>(name))
            return *button;
        // Throwing makes a renamed or missing button fail the test with its name instead of
        // through a null pointer.
        throw std::out_of_range(std::string("no segment ") + name);
    }

    static std::set<std::string> enabledSegments()
    {
        std::set<std::string> names;
        for (const char* name : {"attachSegment", "refeditSegment", "toggleSegment", "detachSegment", "refreshSegment",
                                 "selectNewPathSegment", "pathMappingSegment", "detailsSegment"})
            if (segment(name).isEnabled())
                names.emplace(name);
        return names;
    }
};

TEST_F(Toolbar, SegmentsThatNeedARowFollowTheSelection)
{
    const std::set<std::string> always = {"attachSegment", "refreshSegment", "pathMappingSegment", "detailsSegment"};
    // Adds to the four names that stay enabled whatever is selected, so a case lists just what its
    // selection switches on.
    const auto with = [&](const Texts& more) {
        std::set<std::string> names = always;
        names.insert(more.begin(), more.end());
        return names;
    };
    const struct {
        const char* what;
        Texts selection;
        std::set<std::string> enabled;
    } cases[] = {
        {"nothing", {}, always},
        {"a drawing",
         {xref("Site")},
         with({"refeditSegment", "toggleSegment", "detachSegment", "selectNewPathSegment"})},
        // One row that allows them is enough for these two, but the others need one row alone.
        {"a drawing and a group", {xref("Site"), "Images"}, with({"toggleSegment", "detachSegment"})},
        {"a group", {"Images"}, always},
        {"a nested drawing", {xref("Site/Trees")}, with({"refeditSegment"})},
    };
    openOneOfEach();
    for (const auto& c : cases) {
        select(c.selection);
        EXPECT_EQ(enabledSegments(), c.enabled) << c.what;
    }
}

TEST_F(Toolbar, DetailsSegmentShowsWhetherThePaneIsShown)
{
    KvOCXrefManagerController& manager = getXrefViewController();
    openOneOfEach();
    select({xref("Site")});
    ASSERT_TRUE(manager.isDetailShown());
    EXPECT_TRUE(segment("detailsSegment").isChecked());

    // The pane starts out shown, so the first click hides it and the second shows it again;
    // manager and button are compared after each.
    for (const bool shown : {false, true}) {
        segment("detailsSegment").click();
        EXPECT_EQ(manager.isDetailShown(), shown);
        EXPECT_EQ(segment("detailsSegment").isChecked(), shown);
    }

    // The rows' menus hide the pane too, and another segment leaves it as it is.
    choose(xref("Site"), "Show Details");
    EXPECT_FALSE(manager.isDetailShown());
    EXPECT_FALSE(segment("detailsSegment").isChecked());
    segment("refreshSegment").click();
    EXPECT_FALSE(segment("detailsSegment").isChecked());

    segment("detailsSegment").click();
    EXPECT_TRUE(segment("detailsSegment").isChecked());
}

} // namespace
