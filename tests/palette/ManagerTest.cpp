/*
 * Drives the manager by direct calls, host events and clicks, and reads the outcome from its
 * widgets, from host variables and from what is highlighted in the drawing. The first test runs on
 * HostTest alone; the others use the fixture, whose constructor shows the view in a window 320
 * wide. The manager outlives each test, so a handler or a theme that a test sets has to be undone,
 * by the fixture's destructor or by the test itself.
 */
#include "ManagerFixture.h"
#include "core/InPlaceEditing.h"

#include "hostdb/Kved.h"
#include "palette/DockState.h"
#include "palette/KvOCXRefPaletteController.h"
#include "palette/ManagerAccess.h"

#include <korvel/ui/Stylizer.h>

#include <QToolButton>

using Manager = ManagerFixture;
using ManagerWithoutView = HostTest;

// Built on HostTest because the constructor of ManagerFixture asks for the view, and these calls
// have to arrive while there is none.
TEST_F(ManagerWithoutView, IgnoresWhatWouldReachTheTree)
{
    KvOCXrefManagerController& manager = getXrefViewController();
    // The manager is shared by the whole process, so an earlier test may have loaded its view
    // already.
    if (manager.isViewLoaded())
        GTEST_SKIP() << "needs a process of its own";

    project.writeDrawing("Site.dwg");
    open(attaching({"Site"}));
    RefreshXrefMgr();
    DisableXrefMgr(true);
    UpdateXrefState(blockId(L"Site"));
    korvel::pickEntities(document(), {entityId(L"Site")});
    manager.onCommandEnded("QSAVE");
    manager.onCommandCancelled("PDFATTACH");
    manager.toggleDetailViewFor(nullptr);
    manager.selectNewPathFor(nullptr);
    manager.toggleXrefDocking();
    UnloadXrefManager(false);
    // Lets work that was put off run while the drawing is still open.
    goIdle();
    korvel::closeDrawing(&document());

    EXPECT_FALSE(manager.isViewLoaded());
    EXPECT_TRUE(manager.xrefValidTreeNodes().empty());
    EXPECT_EQ(frontend.printed.find(L"could not"), KvString::npos);
}

// Of the five states, the numbers 0 and 2 float the manager. A variable that cannot be read, or
// one that holds the text 0, leaves it where the number 1 does.
TEST_F(Manager, FloatsOnlyWhenTheDockStateClearlySaysSo)
{
    open();
    const struct {
        const char* when;
        KvResultValue state;
        bool floats;
    } cases[] = {
        {"1", {Korv::kTypeShort, 1}, false},
        {"0", {Korv::kTypeShort, 0}, true},
        {"2", {Korv::kTypeShort, 2}, true},
        {"unreadable", {}, false},
        {"a text", {Korv::kTypeText, 0, L"0"}, false},
    };
    for (const auto& c : cases) {
        korvel::overrideVariable(SysVar::kXrefDockState, c.state);
        HideXrefManager();
        ShowXrefManager();
        const KvPaletteController* palette = KvOCXRefPaletteController::current();
        // Having no palette counts as not floating, so the null check comes first.
        EXPECT_EQ(palette && palette->isVisible() && palette->thePalette()->isAncestorOf(manager.view()), c.floats)
            << c.when;
        // Expected of the cases that do not float as well: the variable tells that the manager is
        // shown, not where.
        EXPECT_EQ(kved::ShortVar(L"ERSTATE"), kPaletteShown) << c.when;

        HideXrefManager();
        EXPECT_EQ(kved::ShortVar(L"ERSTATE"), kPaletteHidden) << c.when;
        UnloadXrefManager(false);
    }
}

TEST_F(Manager, DockingButtonDoesNothingWhileTheStateIsUnreadable)
{
    int moves = 0;
    // Refers to a local of this test. The fixture's destructor takes the handler away again.
    manager.setHandler([&] { ++moves; });
    auto* button = manager.view()->findChild<QToolButton*>("dockingButton");

    korvel::overrideVariable(SysVar::kXrefDockState);
    button->click();
    EXPECT_EQ(moves, 0);

    korvel::restoreVariables();
    button->click();
    EXPECT_EQ(moves, 1);
    EXPECT_FALSE(isXrefDocked());
    EXPECT_EQ(button->icon().name(), "dock_palette");
}

TEST_F(Manager, OnlyTheEditOfAReferenceDisablesIt)
{
    KvApDocument& blockEdit = open();
    for (const bool checkIn : {true, false}) {
        SCOPED_TRACE(checkIn ? "checked in" : "aborted");
        const KvDbObjectId block = korvel::beginLongTransaction(blockEdit, KvDbLongTransaction::kBlockEdit, L"Door");
        EXPECT_TRUE(tree().isEnabled());
        // Begins in a second drawing while the block's edit is still open in the first, so that
        // the two overlap and the block's can end before this one.
        const KvDbObjectId reference =
            korvel::beginLongTransaction(*korvel::newDrawing(), KvDbLongTransaction::kReferenceEdit, L"Site");
        EXPECT_FALSE(tree().isEnabled());
        korvel::endLongTransaction(block, checkIn);
        EXPECT_FALSE(tree().isEnabled()) << "the end of a block's edit";
        korvel::endLongTransaction(reference, checkIn);
        EXPECT_TRUE(tree().isEnabled());
    }
}

TEST_F(Manager, HighlightGoesOffWhenThePersonTurnsAway)
{
    project.writeDrawing("Site.dwg");
    open(attaching({"Site"}));
    // Moves the cursor before it sends the event, because the outcome depends on where the cursor
    // is: x = 10 lies inside the view, which is 320 wide, and x = 400 outside.
    const auto leaveFor = [&](QPoint point) {
        QCursor::setPos(manager.view()->mapToGlobal(point));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(manager.view(), &leave);
    };

    select("Site");
    leaveFor({10, 10});
    EXPECT_EQ(korvel::highlightedPaths(document()).size(), 1U) << "a menu has opened over the palette";
    leaveFor({400, 10});
    EXPECT_TRUE(korvel::highlightedPaths(document()).empty());

    // The row stayed selected when its highlight went off. Without this, selecting it again would
    // change nothing.
    tree().clearSelection();
    select("Site");
    ASSERT_EQ(korvel::highlightedPaths(document()).size(), 1U);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_TRUE(korvel::highlightedPaths(document()).empty());
}

TEST_F(Manager, ToolbarAndDockingImagesFollowTheTheme)
{
    // Icons have no comparison of their own, so they are drawn and compared as pixels. Index 0 is
    // the docking button, and 1 the refresh button.
    const auto images = [&] {
        QList<QImage> shown;
        for (const char* name : {"dockingButton", "refreshSegment"})
            shown.append(manager.view()->findChild<QToolButton*>(name)->icon().pixmap(16).toImage());
        return shown;
    };
    const QList<QImage> light = images();
    KvOCStylizer::setTheme(KvOCStylizer::Theme::kDark);
    EXPECT_NE(images()[0], light[0]);
    EXPECT_NE(images()[1], light[1]);
    // Checks the way back, and also leaves the light theme to the tests that follow.
    KvOCStylizer::setTheme(KvOCStylizer::Theme::kLight);
    EXPECT_TRUE(images() == light);
}

TEST_F(Manager, TabMeetsTheToolbarBeforeTheTree)
{
    open();
    QWidgetList order;
    // The focus chain is a ring, so the walk ends when it is back at the view. Widgets outside the
    // view, and those that Tab passes over, are left out.
    for (QWidget* next = manager.view()->nextInFocusChain(); next != manager.view(); next = next->nextInFocusChain())
        if (manager.view()->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus))
            order.append(next);
    const auto at = [&](const char* name) { return order.indexOf(manager.view()->findChild<QWidget*>(name)); };
    EXPECT_LT(at("attachSegment"), at("detailsSegment"));
    EXPECT_LT(at("detailsSegment"), at("treeView"));
}
