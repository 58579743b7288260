/*
 * Builds a small notice of fixed width, whose height follows its text, and keeps it in the bottom
 * right corner of its parent. The constructor lays out the heading and message, adds the optional
 * parts that the parameters ask for, then sizes and places the result. An event filter on the
 * parent, which must not be null, places it again at each resize.
 */
#include "ui/window/Balloon.h"

#include "core/Application.h"
#include "core/Disk.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace korvel {
namespace {

constexpr int kWidth = 340;
constexpr int kInset = 12;

QLabel* plainLabel(const KvString& text)
{
    auto* label = new QLabel;
    // Left to itself, QLabel would render text that looks like markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(toQt(text));
    label->setWordWrap(true);
    return label;
}

} // namespace

Balloon::Balloon(const KvApInfoBalloonDialogParams& params, QWidget* parent) : QFrame(parent), m_params(params)
{
    setObjectName("balloon");
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_NoMousePropagation);
    setCursor(Qt::ArrowCursor);
    setStyleSheet("#balloon { background: palette(base); border: 1px solid palette(link); border-radius: 6px }"
                  "#balloonHeading { font-weight: bold }"
                  "#balloonLink { border: none; padding: 0; color: palette(link); text-decoration: underline }");

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(kInset, kInset, kInset, kInset);
    QLabel* heading = plainLabel(params.heading.empty() ? params.title : params.heading);
    heading->setObjectName("balloonHeading");
    grid->addWidget(heading, 0, 0);
    QLabel* message = plainLabel(params.message);
    message->setObjectName("balloonMessage");
    grid->addWidget(message, 1, 0, 1, 2);
    // rowCount() is the next free row, so an absent footnote leaves no gap above the link.
    if (!params.footnote.empty())
        grid->addWidget(plainLabel(params.footnote), grid->rowCount(), 0, 1, 2);

    if (params.showCloseButton) {
        auto* button = new QToolButton;
        button->setObjectName("balloonClose");
        button->setText("✕");
        button->setAccessibleName("Close");
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, &QWidget::close);
        grid->addWidget(button, 0, 1);
    }

    if (!params.linkText.empty()) {
        auto* link = new QPushButton;
        link->setObjectName("balloonLink");
        // A single ampersand would mark a shortcut key and not be shown.
        link->setText(toQt(params.linkText).replace('&', "&&"));
        link->setCursor(Qt::PointingHandCursor);
        // The call-back may open a dialog or show the next balloon, so it waits until the click is over.
        connect(link, &QPushButton::clicked, this, [this] {
            // Tied to the parent and given its own copy of the parameters, since closing may
            // delete the balloon before this runs.
            QTimer::singleShot(0, parentWidget(), [params = m_params] { runBalloonCallback(params); });
            if (m_params.closeOnLinkClick)
                close();
        });
        grid->addWidget(link, grid->rowCount(), 0, 1, 2, Qt::AlignLeft);
    }

    if (params.timerInterval > 0)
        QTimer::singleShot(static_cast<int>(params.timerInterval), this, &QWidget::close);
    // The style sheet's bold heading must be in force before the height is measured.
    ensurePolished();
    resize(kWidth, heightForWidth(kWidth));
    moveToCorner();
    parent->installEventFilter(this);
}

bool Balloon::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        moveToCorner();
    return false;
}

void Balloon::moveToCorner()
{
    // In a parent of 1000 by 700, a balloon of 340 by 120 goes to (648, 568).
    move(parentWidget()->width() - width() - kInset, parentWidget()->height() - height() - kInset);
}

} // namespace korvel
