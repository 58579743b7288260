#include "driver/Input.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTest>

namespace driver {
namespace {

constexpr int kMostRounds = 10'000;

void activate(QWidget& widget)
{
    // Without a window manager, nothing gives a window the focus back after a menu or a dialog.
    if (QGuiApplication::focusWindow() != widget.window()->windowHandle()) {
        widget.activateWindow();
        QCoreApplication::processEvents();
    }
}

// Answers the point in the widget's window.
QPoint approach(QWidget& widget, QPoint point)
{
    activate(widget);
    // On a real screen the pointer is the person's.
    if (QGuiApplication::platformName() == "offscreen")
        QCursor::setPos(widget.mapToGlobal(point));
    return widget.mapTo(widget.window(), point);
}

} // namespace

QString textOf(const QJsonValue& value)
{
    if (!value.isString())
        throw Refusal("a text is expected");
    return value.toString();
}

void click(QWidget& widget, QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(widget.window()->windowHandle(), button, modifiers, approach(widget, point));
}

void doubleClick(QWidget& widget, QPoint point)
{
    QTest::mouseDClick(widget.window()->windowHandle(), Qt::LeftButton, {}, approach(widget, point));
}

void drag(QWidget& widget, QPoint from, QPoint to)
{
    QWindow* window = widget.window()->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, approach(widget, from));
    QTest::mouseMove(window, approach(widget, to));
    QTest::mouseRelease(window, Qt::LeftButton, {}, approach(widget, to));
}

void focus(QWidget& widget)
{
    activate(widget);
    widget.setFocus();
}

void pressButton(QWidget& button)
{
    // A check box answers only at its left end.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(button.height() / 2, button.height() / 2));
}

void pressKey(QWidget& widget, QKeyCombination key)
{
    QTest::keyClick(&widget, key.key(), key.keyboardModifiers());
}

void replaceText(QWidget& field, const QString& text)
{
    pressKey(field, Qt::CTRL | Qt::Key_A);
    if (text.isEmpty())
        return pressKey(field, Qt::Key_Backspace);

    // One key event may carry any amount of text, but fields take a control character at its start for a command.
    if (QChar::isPrint(text.toUcs4().first())) {
        QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, text, Qt::NoModifier);
    } else {
        QInputMethodEvent composed;
        composed.setCommitString(text);
        QCoreApplication::sendEvent(&field, &composed);
    }
}

void settle()
{
    // A round that only delivers posted events reports no work, though these may have started a timer.
    for (int round = 0, quietRounds = 0; quietRounds < 2; ++round) {
        if (round == kMostRounds)
            throw Refusal("the program never goes idle");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool worked = QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
        quietRounds = worked ? 0 : quietRounds + 1;
    }
}

void saveScreenshot(const QPixmap& picture, const QString& file)
{
    if (!picture.save(file))
        throw Refusal("cannot write " + file);
}

} // namespace driver
