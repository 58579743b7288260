// Mouse and key events as a person's hands would make them.
#pragma once

#include <QJsonValue>
#include <QWidget>

#include <stdexcept>

namespace driver {

// Why a step cannot be done.
struct Refusal : std::runtime_error {
    explicit Refusal(const QString& why) : std::runtime_error(why.toStdString()) {}
};

// Refuses a value that is no text.
QString textOf(const QJsonValue& value);

// These go through the window system, so focus, hovering and context menus follow as they would on a desktop.
// Their timestamps keep separate clicks half a second apart.
void click(QWidget& widget, QPoint point, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = {});
void doubleClick(QWidget& widget, QPoint point);
// Presses the left button at one point of the widget, moves to the other and lets go.
void drag(QWidget& widget, QPoint from, QPoint to);
void focus(QWidget& widget);

// Goes straight to the button, so it also works in a dialog that another click is still waiting for.
void pressButton(QWidget& button);
void pressKey(QWidget& widget, QKeyCombination key);
// Types over whatever the field holds.
void replaceText(QWidget& field, const QString& text);

// Handles events until none is left: queued work, timers that are due, and painting.
void settle();
void saveScreenshot(const QPixmap& picture, const QString& file);

} // namespace driver
