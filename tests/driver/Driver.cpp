/*
 * Runs one JSON step against the host's window and gathers all that came of it into one reply. A
 * step's name picks a function from a table, except for "answer", which stores answers for the
 * dialogs to come. After the step, the host is brought to rest, and only then are the window's
 * events and the dialog worker's records taken. Both are emptied by that, so a reply holds what
 * happened since the one before.
 */
#include "driver/Driver.h"

#include "core/Application.h"
#include "core/Disk.h"
#include "driver/DialogWorker.h"
#include "driver/Input.h"
#include "driver/PaletteSteps.h"
#include "driver/WindowSteps.h"
#include "ui/window/MainWindow.h"

#include <korvel/Editor.h>

#include <QElapsedTimer>

namespace driver {

// The window, noting what happens in it. It opens nothing on the desktop.
class WatchedWindow : public korvel::MainWindow, private KvEditorReactor {
public:
    struct Events {
        QString printed;
        QJsonArray commands;
        QJsonArray opened;
        QStringList breaches;
    };

    // The base class KvEditorReactor gets its calls only between these two registrations.
    WatchedWindow() { kvedEditor()->addReactor(this); }
    ~WatchedWindow() override { kvedEditor()->removeReactor(this); }

    // A step that printed nothing and started no command reports no prompt either.
    Events takeEvents()
    {
        // A prompt enters the history only with its answer, but whoever is to answer must see it first.
        if (!m_events.printed.isEmpty() || !m_events.commands.isEmpty())
            m_events.printed += korvel::toQt(korvel::currentPrompt());
        return std::exchange(m_events, {});
    }

    void alwaysChoose(const QString& file) { m_chosenFile = file.toStdWString(); }

private:
    std::vector<KvString> chooseFiles(const korvel::FileRequest& request) override
    {
        // With a file set, the request is answered at once and no dialog comes up, so none is
        // recorded.
        return m_chosenFile.empty() ? MainWindow::chooseFiles(request) : std::vector{m_chosenFile};
    }

    void print(const KvString& text) override
    {
        m_events.printed += korvel::toQt(text);
        MainWindow::print(text);
    }

    // The path is noted and reported as opened, so the host carries on as if it had been.
    bool openOnDesktop(const KvString& path) override
    {
        m_events.opened << korvel::toQt(path);
        return true;
    }

    void idleCheckFailed(const std::string& problem) override { m_events.breaches << QString::fromStdString(problem); }
    void commandWillStart(const wchar_t* name) override { m_events.commands << korvel::toQt(name); }

    Events m_events;
    KvString m_chosenFile;
};

// The worker is declared before the window in the class, so it already watches when the window is
// made, and outlives it on the way down.
Driver::Driver() : m_dialogs(std::make_unique<DialogWorker>()), m_window(std::make_unique<WatchedWindow>())
{
    m_window->show();
    const bool loaded = korvel::loadPlugin(kPluginFile);
    waitUntilIdle();
    // Taking the events here keeps the output of loading out of the first step's reply. If loading
    // failed, that output is the reason given.
    const QString printed = m_window->takeEvents().printed;
    if (!loaded)
        throw Refusal(printed);
}

// The destructor is defined here because the two members' classes are complete only in this file.
Driver::~Driver() = default;

QJsonObject Driver::run(const QJsonArray& step)
{
    QElapsedTimer clock;
    clock.start();

    QJsonValue result;
    QStringList errors;
    // The step and the wait are tried separately, so the host is brought to rest even after a
    // refused step, and both refusals can be reported.
    const auto attempt = [&errors](const auto& work) {
        try {
            work();
        } catch (const Refusal& refusal) {
            errors << refusal.what();
        }
    };
    attempt([&] {
        QJsonArray words = step;
        const QString name = words.isEmpty() ? QString() : words.takeAt(0).toString();
        result = perform(name, words);
    });
    attempt([this] { waitUntilIdle(); });
    // The time includes the wait for the host to go idle.
    const double milliseconds = static_cast<double>(clock.nsecsElapsed()) / 1e6;

    const WatchedWindow::Events events = m_window->takeEvents();
    errors << m_dialogs->takeErrors() << events.breaches;
    // Several idle checks in one step may find the same problem. The error names it once, while
    // "breaches" keeps each finding.
    errors.removeDuplicates();
    QJsonObject reply{{"ok", errors.isEmpty()},      {"result", result},
                      {"ms", milliseconds},          {"printed", events.printed},
                      {"commands", events.commands}, {"dialogs", m_dialogs->takeDialogs()},
                      {"opened", events.opened}};
    if (!errors.isEmpty())
        reply["error"] = errors.join("; ");
    if (!events.breaches.isEmpty())
        reply["breaches"] = QJsonArray::fromStringList(events.breaches);
    return reply;
}

void Driver::forgetAnswers()
{
    m_dialogs->forgetAnswers();
}

void Driver::alwaysChoose(const QString& file)
{
    m_window->alwaysChoose(file);
}

QJsonValue Driver::perform(const QString& name, const QJsonArray& words)
{
    // These functions need nothing from the driver, whereas "answer" needs the dialog worker and
    // is handled below.
    static const QMap<QString, QJsonValue (*)(const QJsonArray&)> steps{
        {"open", openStep},
        {"command", commandStep},
        {"click", clickStep},
        {"key", keyStep},
        {"pick", pickStep},
        {"highlighted", highlightedStep},
        {"theme", themeStep},
        {"plugin", pluginStep},
        {"wait", waitStep},
        {"screenshot", screenshotStep},
        {"window", windowStep},
        {"pane-width", paneWidthStep},
        {"palette", paletteStep},
        {"tree", treeStep},
        {"select", selectStep},
        {"select-all", selectAllStep},
        {"double-click", doubleClickStep},
        {"menu", menuStep},
        {"toolbar", toolbarStep},
        {"details", detailsStep},
    };
    if (const auto step = steps.value(name))
        return step(words);
    if (name != "answer")
        throw Refusal("no such step: a step is a JSON array that begins with its name");
    // The answers are kept one by one, so those before a refused one stay waiting.
    for (const QJsonValue answer : words)
        m_dialogs->keepAnswer(answer);
    return {};
}

void Driver::waitUntilIdle()
{
    // A followed link may start new work, so the host has to come to rest again. Each round but
    // the last uses up a waiting answer, so this ends.
    do {
        // Whatever the step did or left undone, it ends with the host's idle check.
        settle();
        m_window->goIdle();
        settle();
    } while (m_dialogs->followBalloon());
}

} // namespace driver
