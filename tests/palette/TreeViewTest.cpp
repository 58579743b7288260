#include "TreeFixture.h"

#include "palette/tree/KvOCXRefCustomButtonCell.h"
#include "palette/tree/KvOCXrefImageAndTextCell.h"

#include <korvel/ui/Stylizer.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

namespace {

class TreeView : public TreeFixture {
protected:
    QPoint centreOf(const std::string& name) const { return view().visualRect(indexOf(name)).center(); }

    void send(QEvent::Type type, QPoint point, quint64 time) const
    {
        QMouseEvent event(type, point, point, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        event.setTimestamp(time);
        QApplication::sendEvent(view().viewport(), &event);
    }

    void click(QPoint point, quint64 time = 0) const
    {
        send(QEvent::MouseButtonPress, point, time);
        send(QEvent::MouseButtonRelease, point, time);
    }

    void doubleClick(QPoint point, quint64 gap = 100, quint64 time = 5000) const
    {
        click(point, time);
        send(QEvent::MouseButtonDblClick, point, time + gap);
        send(QEvent::MouseButtonRelease, point, time + gap);
    }

    void pick(std::initializer_list<KvString> tags) const
    {
        KvDbObjectIdArray entities;
        for (const KvString& tag : tags)
            entities.push_back(entityId(tag));
        korvel::pickEntities(document(), entities);
    }

    // Whether the row's text has a pixel that is plainly red.
    bool showsRed(const std::string& name) const
    {
        const QImage image = view().viewport()->grab(view().visualRect(indexOf(name)).adjusted(24, 0, 0, 0)).toImage();
        const QColor red = KvOCStylizer::errorTextColor();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor c = image.pixelColor(x, y); std::abs(c.red() - red.red()) < 30 &&
                                                             std::abs(c.green() - red.green()) < 40 &&
                                                             std::abs(c.blue() - red.blue()) < 40)
                    return true;
        return false;
    }
};

TEST_F(TreeView, SelectedRowsLightTheirEntitiesUntilTheHighlightIsCleared)
{
    openOneOfEach();
    select({xref("Site/Trees")});
    EXPECT_EQ(korvel::highlightedPaths(document()),
              (std::vector<KvDbObjectIdArray>{{entityId(L"Site"), entityId(L"Trees")}}));

    select({"Images/Aerial", "Data Links/Costs", "Underlays"});
    tree().refreshWithCurrentDb();
    EXPECT_EQ(litCount(), 2U);

    tree().clearHighlight();
    tree().refreshWithCurrentDb();
    EXPECT_EQ(litCount(), 0U) << "a refresh does not bring it back";
    EXPECT_EQ(selectedRows().size(), 3U);

    select({"Images/Aerial"});
    KvApDocument& first = document();
    korvel::newDrawing();
    EXPECT_TRUE(korvel::highlightedPaths(first).empty());
}

TEST_F(TreeView, PickingOneReferenceSelectsItsFirstShownRow)
{
    project.writeDrawing("Core.dwg");
    project.writeDrawing("Plan.dwg",
                         R"("xrefs": [{"name": "Core", "path": "./Core.dwg"}], "model": [{"insert": "Core"}])");
    open(attaching({"Plan", "Core"}));

    pick({L"Core"});
    EXPECT_EQ(selectedRows(), Texts{xref("Plan/Core")});
    EXPECT_EQ(litCount(), 0U);

    view().collapse(indexOf(xref("Plan")));
    pick({});
    pick({L"Core"});
    EXPECT_EQ(selectedRows(), Texts{xref("Core")});

    view().collapse(indexOf("External References"));
    pick({L"Plan"});
    EXPECT_EQ(selectedRows(), Texts{xref("Core")});

    pick({L"Plan", L"Core"});
    EXPECT_EQ(selectedRows(), Texts{});
}

TEST_F(TreeView, OnlyAQuickDoubleClickOnADrawingsCellOpensIt)
{
    openOneOfEach();
    doubleClick(centreOf(xref("Site")), 350);
    doubleClick(centreOf("Images/Aerial"));
    doubleClick(centreOf("External References"));
    select({xref("Site")});
    const QRect group = view().visualRect(indexOf("Underlays"));
    doubleClick({group.left() - view().indentation() / 2, group.center().y()});
    EXPECT_EQ(korvel::documents().size(), 1U);
    EXPECT_TRUE(frontend.openedOnDesktop.empty());

    // The click before it, still waiting for a second one, must not get in its way.
    click(centreOf("Images/Aerial"), 1000);
    KvApDocument& first = document();
    doubleClick(centreOf(xref("Site")), 250);
    goIdle();
    EXPECT_EQ(document().fileName(), project.path("Site.dwg"));
    EXPECT_TRUE(korvel::highlightedPaths(first).empty());
}

// Where the platform counts a double click in less time than the tree does, the second press comes as a plain one.
TEST_F(TreeView, TwoPlainPressesWithinTheIntervalAreADoubleClick)
{
    openOneOfEach();
    click(centreOf(xref("Site")), 1000);
    click(centreOf(xref("Site")), 1350);
    EXPECT_EQ(korvel::documents().size(), 1U);

    click(centreOf(xref("Site")), 5000);
    click(centreOf(xref("Site")), 5250);
    goIdle();
    EXPECT_EQ(document().fileName(), project.path("Site.dwg"));
}

TEST_F(TreeView, ADoubleClickOnAMissingDrawingAsksForItsNewPath)
{
    project.writeDrawing("Site.dwg", attaching({"Inner"}));
    open(attaching({"Gone", "Site"}));

    doubleClick(centreOf(xref("Site/Inner")));
    EXPECT_EQ(frontend.fileRequests.size(), 0U);
    doubleClick(centreOf(xref("Gone")));
    EXPECT_EQ(frontend.fileRequests.size(), 1U);
}

TEST_F(TreeView, TheControllerLearnsWhetherAClickWasOnTheIcon)
{
    openOneOfEach();
    const QRect cell = view().visualRect(indexOf("Images/Aerial"));
    for (const auto& [x, onIcon] : {std::pair{3, true}, {2, false}, {18, true}, {19, false}}) {
        click({cell.x() + x, cell.center().y()});
        EXPECT_EQ(tree().isLeftClickOnImage(), onIcon) << x;
    }
}

TEST_F(TreeView, TheContextMenuIsThatOfOneRowAndClosesWhenTheRowsChange)
{
    openOneOfEach();
    const auto ask = [this](QContextMenuEvent::Reason reason, QPoint point) {
        QContextMenuEvent event(reason, point, point);
        QApplication::sendEvent(reason == QContextMenuEvent::Mouse ? view().viewport() : &view(), &event);
        return QApplication::activePopupWidget() ? QApplication::activePopupWidget()->objectName() : "none";
    };

    select({xref("Site"), "Data Links/Costs"});
    EXPECT_EQ(ask(QContextMenuEvent::Keyboard, {}), "dataLinksMenu");
    EXPECT_EQ(selectedRows(), Texts{"Data Links/Costs"});
    tree().refreshWithCurrentDb();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    EXPECT_EQ(ask(QContextMenuEvent::Mouse, view().viewport()->rect().bottomRight()), "none");
    EXPECT_EQ(selectedRows(), Texts{});

    korvel::beginLongTransaction(document(), KvDbLongTransaction::kReferenceEdit, L"Site");
    EXPECT_EQ(menuStates("Underlays/Survey"), "no menu");
}

TEST_F(TreeView, BrokenRowsAreCountedInRedEvenBehindALongTitle)
{
    const std::string longName(200, 'W');
    project.writeDrawing("Leaf.dwg");
    project.writeDrawing("Whole.dwg", attaching({"Leaf"}));
    project.writeDrawing(longName + ".dwg", attaching({"Gone", "Leaf"}));
    open(attaching({"Whole", longName}));

    EXPECT_TRUE(showsRed(xref(longName)));
    EXPECT_FALSE(showsRed(xref("Whole")));
    EXPECT_FALSE(showsRed("External References")) << "only the rows directly below count";
}

TEST_F(TreeView, RowsOfAnotherDrawingsReferencesAreWrittenQuieter)
{
    project.writeDrawing("Trees.dwg");
    project.writeDrawing("Site.dwg", attaching({"Trees"}));
    open(attaching({"Site", "Trees"}));
    const auto& cell = dynamic_cast<const KvOCXrefImageAndTextCell&>(*view().itemDelegate());
    const QColor quiet = KvOCUiGetThemeColor(KvOCStylizer::controlNormalTextColor(), true);
    const auto colourOf = [&](const QModelIndex& index) { return cell.textThemedColor({}, index); };

    EXPECT_NE(colourOf(indexOf(xref("Site"))), quiet);
    EXPECT_NE(colourOf(indexOf("External References")), quiet);
    EXPECT_EQ(colourOf(indexOf(xref("Site/Trees"))), quiet);
    EXPECT_EQ(colourOf(indexOf(xref("Trees"))), quiet) << "Site needs it too";
    EXPECT_EQ(colourOf({}), quiet) << "no row";
}

TEST_F(TreeView, SameStateMeansDrawingsOfOneKindOnly)
{
    project.writeDrawing("A.dwg");
    project.writeImage("Logo.png");
    open(R"("xrefs": [{"name": "A", "path": "./A.dwg"}, {"name": "B", "path": "./A.dwg"},
                      {"name": "Over", "path": "./A.dwg", "overlay": true},
                      {"name": "Off", "path": "./A.dwg", "unloaded": true},
                      {"name": "OverOff", "path": "./A.dwg", "overlay": true, "unloaded": true}],
            "images": [{"name": "Logo", "path": "./Logo.png"}])");
    const std::pair<Texts, bool> cases[] = {
        {{xref("A"), xref("B")}, true},      {{xref("Off"), xref("OverOff")}, true},
        {{xref("A"), xref("Over")}, false},  {{xref("Over"), xref("OverOff")}, false},
        {{xref("A"), "Images/Logo"}, false}, {{}, false},
    };
    for (const auto& [names, same] : cases) {
        select(names);
        EXPECT_EQ(tree().isSelectedXrefSameState(), same) << testing::PrintToString(names);
    }
}

TEST(LinkButton, IsUnderlinedOnlyWhileOn)
{
    KvOCXRefCustomButtonCell button;
    button.setText("Details");
    button.setCheckable(true);
    button.resize(120, 40);
    QRect title = button.getStringNeededWidth(button.text());
    title.moveCenter(button.rect().center());
    const auto underlined = [&] {
        return button.grab().toImage().pixelColor(title.bottomLeft()) ==
               KvOCStylizer::tableHoverTextColor(nullptr).colorAt(0);
    };

    EXPECT_FALSE(underlined());
    button.setChecked(true);
    EXPECT_TRUE(underlined());
}

} // namespace
