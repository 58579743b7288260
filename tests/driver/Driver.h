// Works the host's window one step at a time, as a person would, and tells what each step brought about.
// Making it starts the host and loads the plug-in; destroying it quits the host. It needs a QApplication.
#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace driver {

class DialogWorker;
class WatchedWindow;

class Driver {
public:
    // Throws when the plug-in does not load.
    Driver();
    ~Driver();

    // Does the step, lets the host go idle, and answers "ok", "result" or "error", "ms", "printed", "commands",
    // "dialogs" and "opened".
    QJsonObject run(const QJsonArray& step);

private:
    QJsonValue perform(const QString& name, const QJsonArray& words);
    void waitUntilIdle();

    std::unique_ptr<DialogWorker> m_dialogs;
    std::unique_ptr<WatchedWindow> m_window;
};

} // namespace driver
