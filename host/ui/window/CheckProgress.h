// Keeps the window alive while the host waits for its checks of image files. Once a wait has lasted a moment, the
// window is painted, exposed and resized as it goes, and once it lasts longer the status bar's meter shows how many of
// the files are done. What a person clicks or types meanwhile is refused, never kept for afterwards, and nothing runs
// that could start a command: timers, the host's own idle turn among them, wait until the check is done.
#pragma once

#include "core/images/Checkers.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <cstddef>
#include <optional>

class QLabel;
class QProgressBar;

namespace korvel {

class CheckProgress : public QObject {
public:
    // The label and the meter are the status bar's, which others use too; what they showed comes back afterwards.
    CheckProgress(QLabel& label, QProgressBar& meter);
    ~CheckProgress() override;
    CheckProgress(const CheckProgress&) = delete;

    // Gives the meter back, and counts the checks anew from here. The host calls it when idle: what it checks for a
    // command it may wait for one file at a time, and checks that nobody waits for may outlast the command.
    void end();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Clock = std::chrono::steady_clock;

    struct Shown {
        bool visible = false;
        QString text{};
        int minimum = 0;
        int maximum = 0;
        int value = 0;
    };

    void waited(const images::JobCounts& counts);
    void show(std::size_t ended, std::size_t of);

    QLabel& m_label;
    QProgressBar& m_meter;
    images::JobCounts m_atIdle{};               // What the host had sent and seen end when it was last idle.
    std::optional<Clock::time_point> m_since{}; // When the first wait since then began.
    std::optional<Shown> m_before{};            // What the meter showed before it showed this wait.
    bool m_busy = false;                        // The pointer shows it.
    bool m_handlingEvents = false;
};

} // namespace korvel
