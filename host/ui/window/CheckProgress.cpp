#include "ui/window/CheckProgress.h"

#include "core/Application.h"
#include "core/Disk.h"
#include "core/images/Checkers.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace korvel {
namespace {

using namespace std::chrono_literals;

// A freeze shorter than this goes unseen; a wait that lasts it is kept painted.
constexpr auto kPaintAfter = 100ms;
// A wait that lasts this long says how far it is.
constexpr auto kShowAfter = 500ms;

// What a person does, refused while a check runs: acted on afterwards, it would act on what is no longer there.
constexpr QEvent::Type kInput[] = {
    QEvent::MouseButtonPress,
    QEvent::MouseButtonRelease,
    QEvent::MouseButtonDblClick,
    QEvent::MouseMove,
    QEvent::NonClientAreaMouseButtonPress,
    QEvent::NonClientAreaMouseButtonRelease,
    QEvent::NonClientAreaMouseButtonDblClick,
    QEvent::NonClientAreaMouseMove,
    QEvent::HoverEnter,
    QEvent::HoverLeave,
    QEvent::HoverMove,
    QEvent::Wheel,
    QEvent::KeyPress,
    QEvent::KeyRelease,
    QEvent::ShortcutOverride,
    QEvent::Shortcut,
    QEvent::InputMethod,
    QEvent::ContextMenu,
    QEvent::TouchBegin,
    QEvent::TouchUpdate,
    QEvent::TouchEnd,
    QEvent::TouchCancel,
    QEvent::TabletPress,
    QEvent::TabletMove,
    QEvent::TabletRelease,
    QEvent::NativeGesture,
    QEvent::Gesture,
    QEvent::DragEnter,
    QEvent::DragMove,
    QEvent::DragLeave,
    QEvent::Drop,
    QEvent::Close,
    // Not input, but what timers and watched files run may start commands. A timer's event that is not delivered comes
    // again, and so does a watched file's, while what it tells of is still unread.
    QEvent::Timer,
    QEvent::SockAct,
};

int clamped(std::size_t count)
{
    return static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
}

} // namespace

CheckProgress::CheckProgress(QLabel& label, QProgressBar& meter) : m_label(label), m_meter(meter)
{
    images::watchWaits([this](const images::JobCounts& counts) { waited(counts); });
    end();
}

CheckProgress::~CheckProgress()
{
    images::watchWaits({});
    end();
}

bool CheckProgress::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (std::ranges::find(kInput, event->type()) == std::end(kInput))
        return false;
    // A window that is asked to close stays open.
    event->ignore();
    return true;
}

void CheckProgress::waited(const images::JobCounts& counts)
{
    // What the window does in the meantime must not bring a wait of its own into this one.
    if (m_handlingEvents)
        return;
    const std::size_t ended = counts.ended - m_atIdle.ended;
    const std::size_t of = counts.sent - m_atIdle.sent;
    const Clock::time_point now = Clock::now();
    if (!m_since)
        m_since = now;
    if (now - *m_since < kPaintAfter)
        return;
    if (!std::exchange(m_busy, true)) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        // What the host is busy with may show, such as the drawing that is being opened.
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->isVisible())
                widget->update();
    }
    if (now - *m_since >= kShowAfter)
        show(ended, of);
    // Painting, exposing, resizing and what Qt posts for them; timers are left for later, and input is refused. Between
    // two waits a dialog may come up, which takes input as ever.
    m_handlingEvents = true;
    qApp->installEventFilter(this);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
    qApp->removeEventFilter(this);
    m_handlingEvents = false;
}

void CheckProgress::show(std::size_t ended, std::size_t of)
{
    if (!m_before) {
        m_before = Shown{.visible = m_meter.isVisible(),
                         .text = m_label.text(),
                         .minimum = m_meter.minimum(),
                         .maximum = m_meter.maximum(),
                         .value = m_meter.value()};
        m_label.show();
        m_meter.show();
    }
    // A check may show that another file needs one.
    m_meter.setRange(0, clamped(of));
    const KvString& opening = drawingBeingOpened();
    const QString checking = QString("Checking images: %1 of %2").arg(ended).arg(of);
    m_label.setText(opening.empty() ? checking : QString("Opening %1. %2").arg(toQt(fileNameOf(opening)), checking));
    m_meter.setValue(clamped(ended));
}

void CheckProgress::end()
{
    m_atIdle = images::jobCounts();
    m_since.reset();
    if (std::exchange(m_busy, false))
        QApplication::restoreOverrideCursor();
    if (const std::optional<Shown> before = std::exchange(m_before, std::nullopt)) {
        m_label.setText(before->text);
        m_meter.setRange(before->minimum, before->maximum);
        m_meter.setValue(before->value);
        m_label.setVisible(before->visible);
        m_meter.setVisible(before->visible);
    }
}

} // namespace korvel
