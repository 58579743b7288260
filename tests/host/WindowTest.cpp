/*
 * Exercises the main window and its parts on real widgets: movable panes, message boxes, work put
 * off until painting, progress during image checks, the file chooser, icons and tree rows. Modal
 * boxes block the call that opens them, so their answers are scheduled beforehand through
 * onNextMessage. Paint events are observed through OnEvent, an event filter that runs before the
 * widget handles the event. What needs the event loop to turn is awaited with the QTRY macros.
 */
#include "support/HostTest.h"
#include "ui/window/FileChooser.h"
#include "ui/window/MainWindow.h"

#include <korvel/Resources.h>
#include <korvel/ui/Panes.h>
#include <korvel/ui/Stylizer.h>
#include <korvel/ui/TreeNodeItem.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSocketNotifier>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Window = HostTest;

// Runs `work` on the message box that comes up next.
void onNextMessage(std::function<void(QMessageBox&)> work)
{
    // The timer can only fire once an event loop runs, which is the box's own. The call must
    // therefore come before the one that opens the box, and the work is copied because it runs
    // after this function has returned.
    QTimer::singleShot(0, [work] { work(*qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); });
}

// Plays three parts at once: the view controller, its dockable side and the creator that offers
// it. The window stores a handler here, and calling move() later stands for the person's request
// to dock or undock.
struct Pane : KvViewController, KVDockableViewControllerProtocol, KVPaneCreator {
    QString paneIdentifier() const override { return "notes"; }
    KVPaneLayoutItem makePaneLayoutItem() const override
    {
        KVPaneLayoutItem item;
        item.paneIdentifier = paneIdentifier();
        // Gives out this very object instead of a new one, so the pane has to outlive whatever
        // shows it. The cast is needed because the layout item is made in a const method.
        item.viewControllerCreator = [this] { return const_cast<Pane*>(this); };
        return item;
    }

    QWidget* loadView() override { return new QWidget; }
    // Appearing and disappearing go into one string, so that their order can be checked as well as
    // their number.
    void viewDidAppear() override { notices += '+'; }
    void viewWillDisappear() override { notices += '-'; }
    Handler handler() const override { return move; }
    void setHandler(Handler handler) override { move = std::move(handler); }
    bool isDocked() const override { return docked; }
    void setDocked(bool isDocked) override { docked = isDocked; }

    std::string notices;
    Handler move;
    bool docked = false;
};

struct Floating : KvPaletteController {
    Floating() : KvPaletteController("NOTES", "Notes", "NOTES", 0, kTitled | kResizable) {}
    void setUpWindow(KvPalette& window) override { window.setLayout(new QVBoxLayout); }
};

TEST_F(Window, APaneMovesBetweenDockAndPaletteAndOutlivesBoth)
{
    // Both are declared outside the window's scope, so they are still alive when the window is
    // destroyed.
    Pane pane;
    Floating floating;
    KVPaneRegistrar::defaultRegistrar().registerPaneCreator(&pane);
    // The key is the pane's identifier; it ties the pane to the palette it floats in.
    KVPaneUndockHandler::sharedInstance().openedPalettes()["notes"] = &floating;
    {
        korvel::MainWindow window;
        window.show();
        EXPECT_FALSE(window.showPane(L"other", true));
        // The identifier is "notes", so upper and lower case must not matter.
        ASSERT_TRUE(window.showPane(L"NOTES", true));
        QApplication::processEvents();
        const auto* dock = window.findChild<QDockWidget*>();
        EXPECT_EQ(dock->width(), 320);

        // Each move switches sides. The pane starts docked, so three moves make it float, dock and
        // float again.
        for (const bool docked : {false, true, false}) {
            pane.move();
            EXPECT_EQ(pane.docked, docked);
            EXPECT_EQ(dock->isVisible(), docked);
            EXPECT_EQ(floating.isVisible(), !docked);
            EXPECT_TRUE(pane.view()->isVisible());
        }
    }
    EXPECT_TRUE(pane.isViewLoaded());
    // The first '+' is the pane being shown, each of the three moves adds "-+", and the last '-'
    // comes from the end of the scope while the pane floats.
    EXPECT_EQ(pane.notices, "+-+-+-+-");
}

TEST_F(Window, ClosingAModifiedDrawingAsksFirst)
{
    korvel::MainWindow window;
    open(R"("model": [{"line": [[0, 0], [1, 1]], "tag": "wall"}])");
    korvel::pickEntities(document(), {entityId(L"wall")});
    // Makes the drawing differ from its file, which still holds the line tagged "wall".
    run(L"ERASE");

    // Closing the box and pressing Escape must both count as Cancel, leaving the drawing open. The
    // unary plus turns each lambda into a function pointer, as the list needs a single type.
    for (const auto dismiss :
         {+[](QMessageBox& box) { box.close(); }, +[](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }}) {
        onNextMessage(dismiss);
        run(L"CLOSE");
        ASSERT_EQ(korvel::documents().size(), 1U);
    }

    // The order matters: Discard leaves the file as it was, so the erasure is still there to be
    // asked about, and Save comes last because it removes "wall" from the file.
    const struct {
        QMessageBox::StandardButton button;
        bool closes, saves;
    } cases[] = {
        {QMessageBox::Cancel, false, false}, {QMessageBox::Discard, true, false}, {QMessageBox::Save, true, true}};
    for (const auto& c : cases) {
        // Discard has closed the window by the time the Save case begins, so it is shown again.
        window.show();
        onNextMessage([&](QMessageBox& box) { box.button(c.button)->click(); });
        EXPECT_EQ(window.close(), c.closes) << c.button;
        EXPECT_EQ(project.read("Main.dwg").find("wall") == std::string::npos, c.saves) << c.button;
    }
}

TEST_F(Window, DialogsShowMarkupAsItIsWritten)
{
    korvel::MainWindow window;
    onNextMessage([](QMessageBox& box) {
        // A label left to detect the format itself would render the tags as rich text.
        for (const QLabel* label : box.findChildren<QLabel*>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        box.close();
    });
    // Closing the box without choosing a button counts as No.
    EXPECT_EQ(window.askTask(L"Title", L"<b>Question</b>", L"<img src='x'>"), kAnswerNo);
}

// Calls `work` on each event of the type that reaches the object, before it does.
class OnEvent : public QObject {
public:
    OnEvent(QObject& watched, QEvent::Type type, std::function<void()> work) : m_type(type), m_work(std::move(work))
    {
        watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == m_type)
            m_work();
        // Lets the event go on to the watched object, which still has to paint itself.
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_work;
};

TEST_F(Window, WorkThatWaitsForTheWindowStartsOnceItIsPainted)
{
    korvel::MainWindow window;
    bool painted = false;
    const OnEvent paint(window, QEvent::Paint, [&] { painted = true; });
    // Empty until the work has run, which keeps "not run yet" apart from "ran before the first
    // paint".
    std::optional<bool> paintedBefore;
    window.whenPainted([&] { paintedBefore = painted; });
    window.show();
    QTRY_VERIFY(paintedBefore.has_value());
    EXPECT_TRUE(*paintedBefore);
}

TEST_F(Window, ALongCheckKeepsThePaintedMeterMovingAndActsOnNothingDoneMeanwhile)
{
    korvel::MainWindow window;
    window.show();
    // A window that is not exposed gets no paint events, and the rest of the test relies on them.
    QTRY_VERIFY(window.windowHandle()->isExposed());
    project.writeImage("Hangs.png");
    project.writeImage("Changes.png");
    project.writeDrawing("Main.dwg", R"("images": [{"name": "Hangs", "path": "./Hangs.png"},
                                                    {"name": "Changes", "path": "./Changes.png"}])");

    // The first file's check hangs until its time limit. While it does, the second file changes, so that it is checked
    // again, and that check hangs too: the meter must move on from one to the other.
    auto& meter = *window.findChild<QProgressBar*>("progress");
    const auto& label = *window.findChild<QLabel*>("progressLabel");
    auto& line = *window.findChild<QLineEdit*>("commandInput");
    QStringList painted;
    bool timerFired = false;
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, [&] { timerFired = true; });
    // A watched file that has news, as a data link's source saved meanwhile.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    bool watchHeard = false;
    QSocketNotifier watch(pipe[0], QSocketNotifier::Read);
    QObject::connect(&watch, &QSocketNotifier::activated, [&] {
        watchHeard = true;
        // The byte is never read from the pipe, so the notifier would otherwise fire on every turn
        // of the loop.
        watch.setEnabled(false);
    });
    const OnEvent paint(meter, QEvent::Paint, [&] {
        // Keeps a text only when it is visible and differs from the last one, so repeated painting
        // of the same count adds nothing.
        if (!label.isVisible() || (!painted.isEmpty() && painted.last() == label.text()))
            return;
        // Happens once, at the first paint, when the first check is already hanging. The hang
        // planned here is therefore met by a later check.
        if (painted.isEmpty()) {
            // Rewriting the image with another size makes the earlier result out of date and adds
            // a third check to the total.
            project.writeImage("Changes.png", 20, 10);
            korvel::misbehaveInNextCheck(korvel::CheckerFault::kHangs);
            // What a person types meanwhile, and work put off to the next turn of the event loop.
            for (const QChar letter : QString("ERASE\r"))
                QCoreApplication::postEvent(
                    &line, new QKeyEvent(QEvent::KeyPress, letter == '\r' ? int(Qt::Key_Return) : int(letter.unicode()),
                                         {}, letter));
            later.start(0);
            ASSERT_EQ(::write(pipe[1], "!", 1), 1);
        }
        painted << label.text();
        // Asked at each new count, so neither the timer nor the watch may get through at any point
        // during the check.
        EXPECT_FALSE(timerFired);
        EXPECT_FALSE(watchHeard);
    });
    // Has to be planned before the drawing is opened, as opening it starts the checks.
    korvel::misbehaveInNextCheck(korvel::CheckerFault::kHangs);
    ASSERT_TRUE(korvel::openDrawing(project.path("Main.dwg")));
    EXPECT_FALSE(timerFired);
    EXPECT_FALSE(watchHeard);
    // The typed ERASE must have been dropped, not kept for later.
    EXPECT_FALSE(korvel::hasQueuedInput());
    window.goIdle();

    // Counts that only go forward, through the second file's hang, to the end; whether the second file waits behind
    // the first depends on how many checkers the cores allow.
    const QString lead = "Opening Main.dwg. Checking images: ";
    std::vector<std::pair<int, int>> counts;
    for (const QString& text : painted) {
        // For example, "Checking images: 2 of 3" leaves "2 of 3" after the lead and gives the pair
        // (2, 3).
        const QStringList words = text.mid(lead.size()).split(" of ");
        EXPECT_TRUE(text.startsWith(lead) && words.size() == 2) << text.toStdString();
        counts.emplace_back(words.value(0).toInt(), words.value(1).toInt());
    }
    // Pairs compare by the count first and then by the total, so (1, 2), (1, 3), (2, 3) is in
    // order while a count or total that falls back is not.
    EXPECT_TRUE(std::ranges::is_sorted(counts)) << painted.join(" | ").toStdString();
    EXPECT_EQ(counts.empty() ? 0 : counts.front().second, 2) << painted.join(" | ").toStdString();
    // Proves that the meter was painted while the last check was still outstanding, not just at
    // the end.
    EXPECT_NE(std::ranges::find(counts, std::pair{2, 3}), counts.end()) << painted.join(" | ").toStdString();
    EXPECT_TRUE(!counts.empty() && counts.back() == std::pair(3, 3)) << painted.join(" | ").toStdString();
    EXPECT_FALSE(label.isVisible());
    EXPECT_FALSE(meter.isVisible());
    // Neither typed then nor afterwards; the timer and the watch are heard once the check is done.
    QTRY_VERIFY(timerFired);
    QTRY_VERIFY(watchHeard);
    ::close(pipe[0]);
    ::close(pipe[1]);
    EXPECT_EQ(line.text(), "");
    EXPECT_FALSE(window.findChild<QPlainTextEdit*>()->toPlainText().contains("ERASE"));
}

TEST(Stylizer, AnIconKeepsItsNameAndHasBothResolutions)
{
    const KvBundle& bundle = KvBundle::withIdentifier(L"KvXref");
    // The trip through a QVariant is the one an icon makes as item data, and the name must survive
    // it.
    const QIcon icon = QVariant(KvOCStylizer::getImage("refedit", bundle, "png")).value<QIcon>();
    EXPECT_EQ(KvOCStylizer::imageName(icon).toStdString(), "refedit");
    const QSize size = icon.availableSizes().value(0);
    EXPECT_EQ(icon.pixmap(size, 1).size(), size);
    // The second argument is the device pixel ratio: at 2 the pixmap has twice as many pixels each
    // way.
    EXPECT_EQ(icon.pixmap(size, 2).size(), 2 * size);
    EXPECT_TRUE(KvOCStylizer::getImage("no such icon", bundle, "png").isNull());
}

TEST_F(Window, AFileChooserShowsSizesAndDatesWhole)
{
    project.write("Site.dwg", std::string(1000, ' '));
    korvel::FileChooser chooser(nullptr);
    chooser.setDirectory(QString::fromStdString(project.utf8Path("")));
    chooser.resize(720, 460);
    chooser.show();
    auto* files = chooser.findChild<QTreeView*>("treeView");
    // The listing may arrive only as events are handled, so the row is awaited before its index is
    // taken.
    QTRY_COMPARE(files->model()->rowCount(files->rootIndex()), 1);
    const QModelIndex file = files->model()->index(0, 0, files->rootIndex());
    for (int column = 0; column < files->model()->columnCount(); ++column) {
        const QString text = file.siblingAtColumn(column).data().toString();
        if (files->isColumnHidden(column))
            continue;
        // Text as wide as its column or wider would be cut short.
        EXPECT_LT(files->fontMetrics().horizontalAdvance(text), files->columnWidth(column)) << text.toStdString();
    }
}

// How far the icon's most visible pixel stands out from the window behind it.
int contrastWithWindow(const QIcon& icon, QIcon::Mode mode)
{
    const QColor window = QApplication::palette().color(QPalette::Window);
    QImage image(icon.availableSizes().value(0), QImage::Format_ARGB32_Premultiplied);
    image.fill(window);
    // The painter is a temporary and ends with this statement, so the drawing is finished before
    // the pixels are read. Transparent parts keep the window's colour and count as no contrast.
    QPainter(&image).drawPixmap(0, 0, icon.pixmap(image.size(), 1, mode));
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, std::abs(qGray(image.pixel(x, y)) - qGray(window.rgb())));
    return most;
}

TEST(Stylizer, ADisabledIconFadesOnEitherTheme)
{
    const KvBundle& bundle = KvBundle::withIdentifier(L"KvXref");
    for (const auto theme : {KvOCStylizer::Theme::kLight, KvOCStylizer::Theme::kDark}) {
        // Set before the icon is fetched, so that the icon is made under the theme being tested.
        KvOCStylizer::setTheme(theme);
        const QIcon icon = KvOCStylizer::getImage("refedit", bundle, "png");
        const int enabled = contrastWithWindow(icon, QIcon::Normal);
        // An icon that cannot be seen at all fails too, since 0 is not less than 0 / 2.
        EXPECT_LT(contrastWithWindow(icon, QIcon::Disabled), enabled / 2) << (theme == KvOCStylizer::Theme::kDark);
        EXPECT_EQ(contrastWithWindow(icon, QIcon::Selected), enabled);
    }
    // The theme is shared by the whole process, so it is set back for the tests that follow.
    KvOCStylizer::setTheme(KvOCStylizer::Theme::kLight);
}

TEST(TreeNodeItem, ARowThatIsHeldOutlivesATreeOfAnyDepth)
{
    auto root = std::make_shared<KvOCTreeNodeItem>();
    std::shared_ptr<KvOCTreeNodeItem> held;
    KvOCTreeNodeItem* last = root.get();
    // Builds one chain in which each row has a single child. At this depth, a destructor that
    // called itself for each child could run out of stack.
    for (int depth = 0; depth < 200'000; ++depth) {
        const auto child = std::make_shared<KvOCTreeNodeItem>();
        child->setParent(last);
        last->addChild(child);
        // A plain pointer is enough, because the parent keeps the child alive once this turn's
        // shared pointer is gone.
        last = child.get();
        if (depth == 150'000)
            held = child;
    }

    // Frees the root and the 150,000 rows above the held one, while the held row keeps the 49,999
    // below it.
    root.reset();
    // The parent is gone, so the link to it must have been cleared; the links below the held row
    // stay intact.
    EXPECT_EQ(held->parent(), nullptr);
    EXPECT_EQ(held->children().at(0)->parent(), held.get());
}

} // namespace
