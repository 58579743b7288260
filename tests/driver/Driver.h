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
    // "dialogs" and "opened". What the host's idle check found is part of the error, and is listed in "breaches".
    QJsonObject run(const QJsonArray& step);

    // Drops the answers that no dialog has taken.
    void forgetAnswers();
    // From now on every file chooser answers this file without coming up, which takes a fraction of the time.
    // The empty text brings the choosers back.
    void alwaysChoose(const QString& file);

private:
    QJsonValue perform(const QString& name, const QJsonArray& words);
    void waitUntilIdle();

    std::unique_ptr<DialogWorker> m_dialogs;
    std::unique_ptr<WatchedWindow> m_window;
};

} // namespace driver
