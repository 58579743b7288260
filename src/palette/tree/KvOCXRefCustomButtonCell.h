// A button that looks like a link: its title alone, centred, and underlined while the button is on.
#pragma once

#include <QAbstractButton>

class KvOCXRefCustomButtonCell : public QAbstractButton {
    Q_OBJECT

public:
    using QAbstractButton::QAbstractButton;

    // The whole box of the text in the button's font; empty for a null text.
    QRect getStringNeededWidth(const QString& text) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
