/*
 * Stacks a read-only history above a row that holds the prompt and the input field. Printed text
 * gathers in m_unshown and goes into the history in one insertion when a zero timer fires. A typed
 * line is taken out of the field, kept for recall and sent on through entered(). The input field
 * holds the focus for the whole widget: its events pass the filter first, and keys it leaves alone
 * come up to keyPressEvent().
 */
#include "ui/window/CommandLine.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace korvel {
namespace {

constexpr int kHistoryLines = 500;
constexpr int kVisibleLines = 4;
constexpr int kTextInset = 8;
constexpr int kWidestPrompt = 560;

} // namespace

CommandLine::CommandLine(QWidget* parent)
    : QWidget(parent), m_history(new QPlainTextEdit), m_prompt(new QLabel), m_input(new QLineEdit)
{
    setBackgroundRole(QPalette::AlternateBase);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_history->setObjectName("commandHistory");
    m_history->setAccessibleName("Command history");
    m_history->setReadOnly(true);
    m_history->setFrameShape(QFrame::NoFrame);
    m_history->setFocusPolicy(Qt::ClickFocus);
    m_history->setMaximumBlockCount(kHistoryLines);
    m_history->document()->setDocumentMargin(kTextInset);
    // Without a little to spare, the last line does not count as fitting and is scrolled up.
    m_history->setFixedHeight(kVisibleLines * fontMetrics().lineSpacing() + 2 * kTextInset + kTextInset / 2);
    // The viewport paints no background of its own, so this widget's AlternateBase colour shows
    // through.
    m_history->viewport()->setAutoFillBackground(false);

    m_prompt->setObjectName("commandPrompt");
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setForegroundRole(QPalette::Link);
    m_input->setObjectName("commandInput");
    m_input->setAccessibleName("Command line");
    m_input->setFrame(false);
    m_input->installEventFilter(this);
    setFocusProxy(m_input);

    auto* line = new QWidget;
    line->setBackgroundRole(QPalette::Base);
    line->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(kTextInset, kTextInset / 2, kTextInset, kTextInset / 2);
    row->setSpacing(kTextInset / 2);
    row->addWidget(m_prompt);
    row->addWidget(m_input);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(m_history);
    column->addWidget(line);

    m_showTimer.setSingleShot(true);
    connect(&m_showTimer, &QTimer::timeout, this, &CommandLine::showPrinted);
    connect(m_input, &QLineEdit::returnPressed, this, &CommandLine::enterLine);
    setPrompt({});
}

void CommandLine::print(const QString& text)
{
    m_unshown += text;
    // Further calls before the event loop runs only add to m_unshown, so a burst of prints is laid
    // out once.
    if (!m_showTimer.isActive())
        m_showTimer.start(0);
}

void CommandLine::showPrinted()
{
    // The last line break waits for the text after it, or the history would always end in a blank line.
    const bool endsLine = m_unshown.endsWith('\n');
    const QString text = m_unshown.chopped(endsLine ? 1 : 0);
    // Printing "a\n" and later "b\n" inserts "a", then "\nb", and holds the second break back in
    // turn.
    m_unshown = endsLine ? "\n" : "";

    QTextCursor end(m_history->document());
    end.movePosition(QTextCursor::End);
    // The 500 breaks in the last 501 pieces make 500 new blocks. The first piece joins the old
    // last block, which the block limit then drops, so nothing that would stay is cut.
    end.insertText(text.count('\n') > kHistoryLines ? text.section('\n', -kHistoryLines - 1) : text);
    m_history->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
}

void CommandLine::setPrompt(const QString& prompt)
{
    const QString text =
        prompt.isEmpty() ? "Command:" : fontMetrics().elidedText(prompt.trimmed(), Qt::ElideMiddle, kWidestPrompt);
    // The window sets the prompt again at every refresh. Comparing with the shown text before it
    // is replaced keeps an unchanged question from pulling the focus out of a pane.
    if (!prompt.isEmpty() && text != m_prompt->text())
        setFocus();
    m_prompt->setText(text);
    m_input->setPlaceholderText(prompt.isEmpty() ? "" : "Esc cancels");
}

void CommandLine::enterLine()
{
    const QString line = m_input->text();
    m_input->clear();
    // An empty line is still sent on, but not kept for recall.
    if (!line.isEmpty())
        m_typedLines << line;
    m_recalled = m_typedLines.size();
    emit entered(line);
}

bool CommandLine::eventFilter(QObject*, QEvent* event)
{
    // With nothing typed, Undo, Redo and Delete are meant for the drawing, so the line edit may not claim them.
    return event->type() == QEvent::ShortcutOverride && m_input->text().isEmpty();
}

void CommandLine::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        m_input->clear();
        emit escaped();
    } else if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        m_recalled = std::clamp<qsizetype>(m_recalled + (event->key() == Qt::Key_Up ? -1 : 1), 0, m_typedLines.size());
        m_input->setText(m_typedLines.value(m_recalled));
    } else {
        event->ignore();
    }
}

} // namespace korvel
