/*
 * Puts the tabs, canvas, command line, menus and status bar together and serves the host as its
 * frontend, so that its printing, questions, progress and panes end up here. Menu commands reach
 * the host as lines, just like typed ones. workQueued() arms a single-shot timer whose goIdle()
 * lets the host run until it is idle, then showDocuments() reads the host's state back into the
 * window. Reports of changes only arm that timer, so many of them lead to one refresh.
 */
#include "ui/window/MainWindow.h"

#include "core/Application.h"
#include "core/Commands.h"
#include "core/Disk.h"
#include "ui/PaneHosting.h"
#include "ui/canvas/Canvas.h"
#include "ui/window/Balloon.h"
#include "ui/window/CheckProgress.h"
#include "ui/window/CommandLine.h"
#include "ui/window/Dialogs.h"
#include "ui/window/DrawingTabs.h"
#include "ui/window/PaneDock.h"

#include <korvel/ui/Stylizer.h>

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

namespace korvel {
namespace {

constexpr QSize kWindowSize(1360, 860);
constexpr QSize kProgressSize(200, 14);
constexpr int kStatusMargin = 8;
constexpr int kDialogPollMs = 50;
// A window that is never exposed, as one started minimized, is painted no sooner.
constexpr int kLongestWaitForPaintMs = 2000;

QWidget* divider()
{
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setBackgroundRole(QPalette::Mid);
    line->setAutoFillBackground(true);
    return line;
}

// Unlike activeModalWidget(), this still holds between a dialog's closing and the return of its event loop.
bool isDialogRunning()
{
    return std::ranges::any_of(QApplication::topLevelWidgets(), &QWidget::isModal);
}

bool isPaletteShown()
{
    return KvRxVariablesDictionary::getInt16(L"ERSTATE", 0) != 0;
}

// Does the work once, after the first paint of the widget or the time limit.
class AfterPaint : public QObject {
public:
    // The widget owns this object, so work still waiting when the widget goes is dropped with it.
    AfterPaint(QWidget& widget, std::function<void()> work) : QObject(&widget), m_work(std::move(work))
    {
        widget.installEventFilter(this);
        QTimer::singleShot(kLongestWaitForPaintMs, this, &AfterPaint::run);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        // Once the paint has reached the screen.
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, &AfterPaint::run);
        return false;
    }

private:
    void run()
    {
        if (!m_work)
            return;
        // Emptying m_work before the call makes the other pending timers find nothing to do, even
        // if the work runs an event loop of its own. The function lives on in the local copy.
        const std::function<void()> work = std::exchange(m_work, {});
        deleteLater();
        work();
    }

    std::function<void()> m_work;
};

} // namespace

MainWindow::MainWindow()
    : m_tabs(new DrawingTabs),
      m_canvas(new Canvas),
      m_commandLine(new CommandLine),
      m_progressLabel(new QLabel),
      m_progress(new QProgressBar)
{
    KvOCStylizer::setTheme(KvOCStylizer::theme());
    setCentralWidget(new QWidget);
    auto* column = new QVBoxLayout(centralWidget());
    column->setContentsMargins({});
    column->setSpacing(0);
    for (QWidget* part :
         std::initializer_list<QWidget*>{m_tabs, divider(), m_canvas, divider(), m_commandLine, divider()})
        column->addWidget(part);
    buildMenus();
    buildStatusBar();
    m_checks = std::make_unique<CheckProgress>(*m_progressLabel, *m_progress);
    setContextMenuPolicy(Qt::NoContextMenu);
    resize(kWindowSize);

    // Whatever is typed over the drawing goes to the command line.
    m_canvas->setFocusPolicy(Qt::ClickFocus);
    m_canvas->setFocusProxy(m_commandLine);
    m_commandLine->setFocus();

    connect(m_commandLine, &CommandLine::entered, this, [](const QString& line) { typeLine(line.toStdWString()); });
    connect(m_commandLine, &CommandLine::escaped, this, &MainWindow::escape);
    connect(m_tabs, &DrawingTabs::closingWanted, this, &MainWindow::closeByHand);
    connect(m_tabs, &DrawingTabs::activationWanted, this, [this](KvApDocument* document) {
        // The tabs and title are not touched here; they follow when the timer leads to
        // showDocuments().
        activateDrawing(document);
        workQueued();
    });
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, &MainWindow::goIdle);

    // The window is the frontend before start() and stays so until after quit(), so the host can
    // reach it during both. The reactor is added once the host has started, and showDocuments()
    // then fills the window for the first time.
    setFrontend(this);
    start();
    kvapDocManager()->addReactor(this);
    showDocuments();
}

MainWindow::~MainWindow()
{
    // What quitting waits for is no check that the person watches.
    m_checks.reset();
    quit();
    // There may be no manager left after quitting.
    if (KvApDocManager* manager = kvapDocManager())
        manager->removeReactor(this);
    // The plug-ins' views outlive this window, and must leave it while it is whole.
    for (KvPaletteController* palette : std::as_const(KVPaneUndockHandler::sharedInstance().openedPalettes()))
        if (palette)
            palette->terminate();
    qDeleteAll(findChildren<PaneDock*>());
    setFrontend(nullptr);
}

void MainWindow::buildMenus()
{
    // The action keeps only the pointer to the line, so the text must outlive the menu, as a
    // string literal does.
    const auto addCommand = [this](QMenu* menu, const char* title, const QKeySequence& keys, const wchar_t* line) {
        return menu->addAction(title, keys, this, [this, line] { runCommand(line); });
    };

    QMenu* file = menuBar()->addMenu("&File");
    addCommand(file, "&New", QKeySequence::New, L"NEW");
    addCommand(file, "&Open…", QKeySequence::Open, L"OPEN");
    file->addSeparator();
    // Actions gathered in m_drawingActions are enabled only while there is a current drawing;
    // showDocuments() sees to that.
    m_drawingActions << addCommand(file, "&Save", QKeySequence::Save, L"QSAVE")
                     << addCommand(file, "Save &As…", QKeySequence("Ctrl+Shift+S"), L"SAVEAS")
                     << file->addAction("&Close", QKeySequence("Ctrl+W"), this,
                                        [this] { closeByHand(kvapCurrentDocument()); });
    file->addSeparator();
    file->addAction("&Quit", QKeySequence("Ctrl+Q"), this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu("&Edit");
    m_drawingActions << addCommand(edit, "&Undo", QKeySequence::Undo, L"U")
                     << addCommand(edit, "&Redo", QKeySequence::Redo, L"REDO");
    edit->addSeparator();
    QAction* erase = addCommand(edit, "&Erase", QKeySequence::Delete, L"ERASE");
    // Delete pressed in a pane is meant for what that pane shows, not for the drawing's selection behind it.
    erase->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // With that context the key works only within widgets that hold the action, here the canvas
    // and the command line. While text is being typed, CommandLine lets its field claim Delete
    // first.
    centralWidget()->addAction(erase);
    m_drawingActions << erase;

    m_drawingActions << addCommand(menuBar()->addMenu("&Insert"), "&Attach Reference…", {}, L"ATTACH");

    QMenu* view = menuBar()->addMenu("&View");
    QAction* palette = view->addAction("E&xternal References", QKeySequence("Ctrl+R"), this, [this] {
        // The choice is made on each click, so the same entry opens and closes the palette.
        runCommand(isPaletteShown() ? L"EXTERNALREFERENCESCLOSE" : L"EXTERNALREFERENCES");
    });
    palette->setCheckable(true);
    m_drawingActions << palette
                     << view->addAction("Zoom to &Fit", QKeySequence("Ctrl+0"), m_canvas, &Canvas::zoomToFit);
    view->addSeparator();
    auto* themes = new QActionGroup(view);
    using enum KvOCStylizer::Theme;
    for (const KvOCStylizer::Theme theme : {kLight, kDark}) {
        const char* title = theme == kLight ? "&Light Theme" : "&Dark Theme";
        QAction* action = themes->addAction(view->addAction(title, this, [theme] { KvOCStylizer::setTheme(theme); }));
        action->setCheckable(true);
        // The theme is read each time the menu opens, so the mark is right however the theme was
        // set.
        connect(view, &QMenu::aboutToShow, action,
                [action, theme] { action->setChecked(KvOCStylizer::theme() == theme); });
    }
    // A click flips the mark by itself, whether or not the command has its effect. Reading the
    // state anew whenever the menu opens puts that right.
    connect(view, &QMenu::aboutToShow, palette, [palette] { palette->setChecked(isPaletteShown()); });
}

void MainWindow::buildStatusBar()
{
    auto* coordinates = new QLabel;
    coordinates->setForegroundRole(QPalette::PlaceholderText);
    coordinates->setIndent(6);
    connect(m_canvas, &Canvas::pointerMoved, coordinates, [coordinates](QPointF point) {
        coordinates->setText(QString("%1, %2").arg(point.x(), 0, 'f', 2).arg(point.y(), 0, 'f', 2));
    });
    m_progressLabel->setObjectName("progressLabel");
    m_progressLabel->setTextFormat(Qt::PlainText);
    m_progress->setObjectName("progress");
    m_progress->setFixedSize(kProgressSize);
    m_progress->setTextVisible(false);

    statusBar()->setSizeGripEnabled(false);
    // The meter keeps clear of the window's edge.
    statusBar()->setContentsMargins(0, 0, kStatusMargin, 0);
    // The stretch gives the coordinates all the room to spare and keeps the progress widgets at
    // the right.
    statusBar()->addWidget(coordinates, 1);
    statusBar()->addPermanentWidget(m_progressLabel);
    statusBar()->addPermanentWidget(m_progress);
    hideProgress();
}

void MainWindow::goIdle()
{
    // A dialog's event loop runs in the middle of whatever opened it.
    if (isDialogRunning()) {
        // Running the host now would re-enter the work that opened the dialog. The timer is
        // single-shot, so it is set again each time, every 50 ms, until the dialog has returned.
        m_idleTimer.start(kDialogPollMs);
    } else {
        runUntilIdle();
        // The run itself may have armed the timer through displayChanged(). The refresh below
        // covers that, and without the stop a run that reports a change each time would bring on
        // the next one for ever.
        m_idleTimer.stop();
        m_checks->end();
        for (const std::string& problem : idleCheck())
            idleCheckFailed(problem);
    }
    // This also happens behind an open dialog, so the window keeps up with the host meanwhile.
    showDocuments();
}

void MainWindow::whenPainted(std::function<void()> work)
{
    // The object belongs to the window and deletes itself once the work is taken up, so no pointer
    // is kept.
    new AfterPaint(*this, std::move(work));
}

void MainWindow::idleCheckFailed(const std::string& problem)
{
    print(L"A module broke the host's rules: " + kvutFromUtf8(problem) + L"\n");
}

// Reads everything from the host's present state, so it does not matter which change led here or
// how many came at once.
void MainWindow::showDocuments()
{
    const KvApDocument* current = kvapCurrentDocument();
    m_tabs->sync();
    setWindowTitle(current ? titleOf(*current) + " – " + kProductName : kProductName);
    for (QAction* action : std::as_const(m_drawingActions))
        action->setEnabled(current);
    m_canvas->updateIfChanged();
    promptChanged();
}

void MainWindow::runCommand(const KvString& line)
{
    // A command still asking for something would otherwise take the line as its answer.
    cancelCommand();
    typeLine(line);
}

void MainWindow::escape()
{
    // While a command is asking, Escape cancels it and leaves the selection alone. Only without a
    // prompt does it clear the selection, by picking an empty set.
    if (!currentPrompt().empty())
        cancelCommand();
    else if (KvApDocument* document = kvapCurrentDocument())
        pickEntities(*document, {});
    workQueued();
}

bool MainWindow::mayClose(KvApDocument& document)
{
    if (!isModified(document))
        return true;
    // QSAVE is typed like any other line and works on the current drawing, so this one must be
    // current first. It also lets the person see which drawing the question is about.
    activateDrawing(&document);
    showDocuments();
    const KvDialogAnswer answer = askToSave(document);
    if (answer == kAnswerYes) {
        runCommand(L"QSAVE");
        // The save has to run now, not at the next timer event, because the line below judges its
        // outcome.
        goIdle();
    }
    // After Yes, only a drawing that is no longer modified may close, so a save that was cancelled
    // or failed keeps it open. Cancel leaves it modified and gives false too.
    return answer == kAnswerNo || !isModified(document);
}

void MainWindow::closeByHand(KvApDocument* document)
{
    // There is no document when no drawing is current.
    if (document && mayClose(*document))
        closeDrawing(document);
    // Needed even after a refusal, since asking may have made another drawing the current one.
    workQueued();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The first refusal ends the questions and keeps the window open. Nothing is closed here, so
    // drawings already agreed to stay open as well, and those answered with No are asked about
    // again next time.
    event->setAccepted(
        std::ranges::all_of(documents(), [this](KvApDocument* document) { return mayClose(*document); }));
}

void MainWindow::documentToBeDestroyed(KvApDocument* document)
{
    // A balloon tied to this drawing must go before the drawing does.
    if (m_balloon && m_balloon->params().closeWithDocument == document)
        m_balloon->close();
    // This only arms the timer, so the tabs are read again after this call and not in the middle
    // of the closing.
    displayChanged();
}

void MainWindow::print(const KvString& text)
{
    m_commandLine->print(toQt(text));
}

void MainWindow::promptChanged()
{
    m_commandLine->setPrompt(toQt(currentPrompt()));
}

void MainWindow::workQueued()
{
    // A timer already waiting at zero is left alone, while the 50 ms wait of goIdle() is cut
    // short. If a dialog is still running, goIdle() goes back to the longer wait.
    if (!m_idleTimer.isActive() || m_idleTimer.interval() != 0)
        m_idleTimer.start(0);
}

void MainWindow::displayChanged()
{
    // One operation may say this thousands of times; the window catches up when the host is idle.
    workQueued();
}

void MainWindow::zoomTo(const KvDbObjectIdArray& entities)
{
    m_canvas->zoomTo(entities);
}

int MainWindow::showMessage(const KvString& text, unsigned flags, const KvString& caption)
{
    return runMessageBox(this, toQt(text), flags, toQt(caption));
}

int MainWindow::askTask(const KvString& title, const KvString& question, const KvString& content)
{
    return runTaskDialog(this, toQt(title), toQt(question), toQt(content));
}

KvDialogAnswer MainWindow::askToSave(const KvApDocument& document)
{
    return runSaveQuestion(this, titleOf(document));
}

std::vector<KvString> MainWindow::chooseFiles(const FileRequest& request)
{
    return runFileChooser(this, request);
}

std::optional<std::vector<KvString>> MainWindow::askForAccess(const std::vector<KvString>& files)
{
    return runAccessDialog(this, files);
}

void MainWindow::showBalloon(const KvApInfoBalloonDialogParams& params)
{
    // A new balloon takes the place of the one on show, so there is one at most for
    // documentToBeDestroyed() to check.
    if (m_balloon)
        m_balloon->close();
    m_balloon = new Balloon(params, m_canvas);
    m_balloon->show();
}

void MainWindow::showProgress(const KvString& label, int minimum, int maximum)
{
    m_progressLabel->setText(toQt(label));
    m_progress->setRange(minimum, maximum);
    // Without this the bar could start with the position that the last piece of work left behind.
    m_progress->setValue(minimum);
    m_progressLabel->show();
    m_progress->show();
    // No events are handled while the work goes on, so the bar is laid out and painted here.
    statusBar()->layout()->activate();
    statusBar()->repaint();
}

void MainWindow::setProgress(int position)
{
    // A visible progress bar repaints itself in setValue() when its look changes, so no events
    // need handling here either.
    m_progress->setValue(position);
}

void MainWindow::hideProgress()
{
    m_progressLabel->hide();
    m_progress->hide();
}

bool MainWindow::openOnDesktop(const KvString& path)
{
    // Without a program of the desktop's for it, Qt would only warn on the terminal, and the menu entry would seem
    // dead.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(toQt(path))))
        return true;
    say(inQuotes(path) + L" was not opened: the desktop has no program for it.");
    return false;
}

// Returns false for an unknown pane or a view that could not be shown. Hiding a pane that was
// never opened counts as done.
bool MainWindow::showPane(const KvString& identifier, bool show)
{
    const auto pane = findPane(toQt(identifier));
    if (!pane)
        return false;

    // The dock is sought among the window's children by object name. Hiding keeps it, so showing
    // the pane again reuses the same dock.
    auto* dock = findChild<PaneDock*>(pane->paneIdentifier);
    if (!show) {
        if (dock)
            dock->hide();
        return true;
    }
    if (dock)
        return dock->showView();

    dock = new PaneDock(*pane, this);
    // Hidden until showView() has its say, so a view that fails to appear leaves no empty dock on
    // screen.
    dock->hide();
    addDockWidget(Qt::RightDockWidgetArea, dock);
    const bool shown = dock->showView();
    // Only a newly made dock gets this width; one shown again keeps the width that the person gave
    // it.
    resizeDocks({dock}, {PaneDock::kWidth}, Qt::Horizontal);
    return shown;
}

} // namespace korvel
