#include "Scenario.h"

namespace {

const std::string kB2 = "External References/B2";
const std::string kC3 = "External References/C3";
const std::string kD4 = "External References/D4";
const std::string kPlan = "External References/Plan";
const std::string kPlanCore = "External References/Plan/Core";
const std::string kAnnex = "External References/Annex";
const std::string kAnnexCore = "External References/Annex/Core";

QJsonArray typed(const char* line)
{
    return {"command", line};
}

bool has(const Lines& lines, const std::string& line)
{
    return std::ranges::find(lines, line) != lines.end();
}

const QJsonArray kDockingButton = {"click", "dockingButton"};
// Its menu is that of the drawing's own row, which the right click selects.
const QJsonArray kReloadAll = {"menu", QJsonArray(), "Reload All"};

class Selection : public Scenario {
protected:
    // B2, C3 and D4, attached in that order and inserted once each, tagged with their names. With `nested`, B2, Plan
    // and Annex, where Plan and Annex each hold a Core, which the drawing shows as one reference under both.
    void startDrawing(bool nested)
    {
        for (const char* name : {"B2", "C3", "D4", "Core"})
            project.writeDrawing(std::string(name) + ".dwg");
        for (const char* name : {"Plan", "Annex"})
            project.writeDrawing(std::string(name) + ".dwg", attaching({"Core"}));
        start(nested ? attaching({"B2", "Plan", "Annex"}) : attaching({"B2", "C3", "D4"}));
    }
};

// Whatever rebuilds the tree of the same drawing, the rows of the references chosen before stay chosen, and the
// details, the drawing's highlight and the toolbar follow them; the toolbar's Toggle then unloads those references.
TEST_F(Selection, StaysOnTheChosenReferencesThroughEveryRebuild)
{
    const struct {
        const char* when;
        bool nested;
        Lines chosen;
        std::vector<QJsonArray> rebuilds;
        Lines stillChosen;       // As the tree lists them.
        std::string detailsName; // Of the one row selected; none when several or none are.
        Lines highlighted;
        Lines toggled;   // None when the Toggle is disabled.
        Lines untouched; // Rows that stay attached drawings.
    } cases[] = {
        {"a row before it removed", false, {kC3}, {typed("-XREF _detach B2")}, {kC3}, "C3", {"C3"}, {kC3}, {kD4}},
        {"the row removed", false, {kC3}, {typed("-XREF _detach C3")}, {}, "", {}, {}, {kB2, kD4}},
        {"its removal undone", false, {kC3}, {typed("-XREF _detach C3"), typed("U")}, {}, "", {}, {}, {kC3, kD4}},
        // The undo brings back a row before the chosen one, which stood two rows further down between the two.
        {"a removal undone", false, {kD4}, {typed("-XREF _detach B2"), typed("U")}, {kD4}, "D4", {"D4"}, {kD4}, {kB2}},
        {"a removal redone",
         false,
         {kC3},
         {typed("-XREF _detach B2"), typed("U"), typed("REDO")},
         {kC3},
         "C3",
         {"C3"},
         {kC3},
         {kD4}},
        {"reload all", false, {kC3}, {typed("-XREF _unload D4"), kReloadAll}, {""}, "Main", {}, {}, {kB2, kC3, kD4}},
        {"floated", false, {kC3, kD4}, {kDockingButton}, {kC3, kD4}, "", {"C3", "D4"}, {kC3, kD4}, {kB2}},
        {"floated and docked", false, {kC3}, {kDockingButton, kDockingButton}, {kC3}, "C3", {"C3"}, {kC3}, {kB2, kD4}},
        {"a nested row and its parent",
         true,
         {kAnnex, kAnnexCore},
         {typed("-XREF _detach B2")},
         {kAnnex, kAnnexCore},
         "",
         {"Annex", "Annex/Core"},
         {kAnnex},
         {kPlan, kPlanCore}},
        {"a nested row alone",
         true,
         {kAnnexCore},
         {typed("-XREF _detach B2"), typed("-XREF _reload Annex"), typed("-XREF _reload Plan")},
         {kAnnexCore},
         "Core",
         {"Annex/Core"},
         {},
         {kPlan, kAnnex, kPlanCore}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        startDrawing(c.nested);
        selectRows(c.chosen);
        for (const QJsonArray& rebuild : c.rebuilds)
            step(rebuild);

        EXPECT_EQ(selectedRows(), c.stillChosen);
        if (c.detailsName.empty())
            EXPECT_EQ(details(), Fields{});
        else
            EXPECT_EQ(details()["referenceName"], c.detailsName);
        EXPECT_EQ(highlighted(), c.highlighted);
        EXPECT_EQ(has(enabledSegments(), "toggleSegment"), !c.toggled.empty());
        if (!c.toggled.empty()) {
            toolbar("toggleSegment");
            for (const std::string& name : c.toggled)
                EXPECT_EQ(row(name).icon, "dwg_unloaded") << name;
            // An unloaded drawing shows nothing inside it.
            const Lines now = rows();
            Lines shown;
            std::ranges::copy_if(c.stillChosen, std::back_inserter(shown),
                                 [&](const std::string& name) { return has(now, name); });
            EXPECT_EQ(selectedRows(), shown) << "after the toggle";
        }
        for (const std::string& name : c.untouched)
            EXPECT_EQ(row(name).icon, "dwg_attached") << name;
        quit();
    }
}

} // namespace
