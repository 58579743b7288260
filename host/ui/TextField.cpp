/*
 * A text field for one value that wraps its text and grows with it. m_value is the accepted value
 * and the document holds the typing, with its modified flag telling whether there has been any.
 * Enter or a lasting loss of focus runs commitEditing, which asks the formatter, stores the result
 * through setText and then emits committed. A refused text stays in place with the message below
 * it until the text changes or the edit is dropped. showValue ends an edit by putting m_value back
 * into the document, and fitHeight makes room for text and message.
 */
#include <korvel/ui/TextField.h>

#include <korvel/ui/Stylizer.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QtMath>

namespace {

constexpr int kLeastWidth = 60;
constexpr qreal kCornerRadius = 3;
constexpr qreal kBorderOpacity = 0.3;

// The field's own menu, a dialog and a visit to another application all come back to the edit.
bool focusWillReturn(Qt::FocusReason reason)
{
    // No active window means that another application has come to the front, and an active modal
    // widget means a dialog. A change to another window of this program fits neither and ends the
    // edit.
    if (reason == Qt::ActiveWindowFocusReason)
        return !QApplication::activeWindow() || QApplication::activeModalWidget();
    return reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

} // namespace

KvOCUiTextField::KvOCUiTextField(QWidget* parent) : QTextEdit(parent), m_refusal(new QLabel(this))
{
    m_refusal->setTextFormat(Qt::PlainText);
    m_refusal->setWordWrap(true);
    m_refusal->setContentsMargins(kTextMargin, kTextMargin, 0, kTextMargin);
    m_refusal->hide();

    setAcceptRichText(false);
    setTabChangesFocus(true);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFrameShape(QFrame::NoFrame);
    // Leaves the background to paintEvent, which draws the box behind the text.
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(kTextMargin);

    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &KvOCUiTextField::fitHeight);
    // Any change of the text makes the message out of date, so it goes at once.
    connect(this, &QTextEdit::textChanged, this, [this] { setRefusal({}); });
    connect(&KvOCStylizer::instance(), &KvOCStylizer::themeChanged, this, &KvOCUiTextField::updateLook);
    updateLook();
    showValue();
}

// Without typing, m_value itself is the answer, so whatever the document does to a text in showing
// it cannot count as an edit.
QString KvOCUiTextField::text() const
{
    // Unlike toPlainText(), this leaves no-break spaces as they are.
    return document()->isModified() ? document()->toRawText().replace(QChar::ParagraphSeparator, u'\n') : m_value;
}

void KvOCUiTextField::setText(const QString& text)
{
    const QString value = m_formatter ? m_formatter->stringForObjectValue(text) : text;
    // The same value with nothing typed leaves the cursor alone. If something has been typed, even
    // the same value goes on and discards it.
    if (value == m_value && !document()->isModified())
        return;
    m_value = value;
    showValue();
}

bool KvOCUiTextField::isEdited() const
{
    // Compares texts, not the modified flag: "5" changed to "50" and back to "5" is no edit.
    return text() != m_value;
}

void KvOCUiTextField::commitEditing()
{
    if (!isEdited())
        return;
    // Goes in as the typed text, and the formatter may replace it with the value it has read.
    QVariant value = text();
    QString message;
    if (m_formatter && !m_formatter->getObjectValue(value, text(), &message)) {
        // Without a word, the typed text would stand there as if it had been taken.
        setRefusal(message.isEmpty() ? QStringLiteral("This text cannot be used.") : message);
        return;
    }
    // The edit is over before anyone hears of it, since they may well take the focus away.
    setText(value.toString());
    // Listeners get the value as the formatter read it, while the field shows the text that
    // setText made of it.
    emit committed(value.toString());
}

void KvOCUiTextField::abortEditing()
{
    if (document()->isModified())
        showValue();
}

QString KvOCUiTextField::refusal() const
{
    return m_refusal->text();
}

QSize KvOCUiTextField::sizeHint() const
{
    // fitHeight fixes the height, so the minimum height is the height the content needs.
    return {kLeastWidth, minimumHeight()};
}

QSize KvOCUiTextField::minimumSizeHint() const
{
    return sizeHint();
}

bool KvOCUiTextField::event(QEvent* event)
{
    // With no typing to take back, Undo and Redo are meant for the drawing, so the field does not claim their keys.
    if (event->type() == QEvent::ShortcutOverride && !document()->isUndoAvailable() && !document()->isRedoAvailable()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Left unaccepted, the key goes on to the window's shortcuts.
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
            return false;
    }
    return QTextEdit::event(event);
}

void KvOCUiTextField::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange)
        updateLook();
    // A field that can no longer be edited drops its typing; without any, abortEditing does
    // nothing.
    if (isReadOnly() || !isEnabled())
        abortEditing();
}

void KvOCUiTextField::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    // The border's colour depends on the focus.
    viewport()->update();
    if (focusWillReturn(event->reason()))
        return;

    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
    // A field that is hidden or disabled loses the focus through no wish of the person's.
    if (isVisible() && isEnabled())
        commitEditing();
    else
        abortEditing();
}

void KvOCUiTextField::keyPressEvent(QKeyEvent* event)
{
    // Enter puts in no line break, and insertFromMimeData removes those in pasted text. Escape
    // with nothing edited goes on like any other key.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        commitEditing();
    else if (event->key() == Qt::Key_Escape && isEdited())
        abortEditing();
    else
        QTextEdit::keyPressEvent(event);
}

void KvOCUiTextField::insertFromMimeData(const QMimeData* source)
{
    // A copied path often brings the end of its line along.
    if (!isReadOnly())
        insertPlainText(source->text().remove(u'\n').remove(u'\r'));
}

void KvOCUiTextField::paintEvent(QPaintEvent* event)
{
    if (!isReadOnly() && isEnabled()) {
        QColor border = palette().color(QPalette::Text);
        border.setAlphaF(kBorderOpacity);
        // A refusal outranks the focus, so the border stays in the error colour while the person
        // is in the field.
        if (!refusal().isEmpty())
            border = KvOCStylizer::errorTextColor();
        else if (hasFocus())
            border = palette().color(QPalette::Link);

        // The painter ends with this block, before the base class opens its own on the same
        // viewport.
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(border);
        painter.setBrush(palette().base());
        // Moving in by half a pixel puts the centre of the one-pixel line in the middle of the
        // pixels, so the straight sides stay sharp.
        painter.drawRoundedRect(QRectF(viewport()->rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius,
                                kCornerRadius);
    }
    QTextEdit::paintEvent(event);
}

void KvOCUiTextField::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    // A new width wraps both the text and the message anew.
    fitHeight();
}

void KvOCUiTextField::setRefusal(const QString& message)
{
    if (message == refusal())
        return;
    m_refusal->setText(message);
    m_refusal->setHidden(message.isEmpty());
    setAccessibleDescription(message);
    fitHeight();
    viewport()->update();
}

void KvOCUiTextField::updateLook()
{
    // Tab goes only where there is something to type.
    setFocusPolicy(isReadOnly() ? Qt::ClickFocus : Qt::StrongFocus);
    QPalette colours;
    colours.setColor(QPalette::WindowText, KvOCStylizer::errorTextColor());
    m_refusal->setPalette(colours);
    viewport()->update();
}

void KvOCUiTextField::fitHeight()
{
    // Even an empty field keeps the height of one line and its margins.
    const int textHeight = std::max(qCeil(document()->size().height()), fontMetrics().height() + 2 * kTextMargin);
    const int refusalHeight = refusal().isEmpty() ? 0 : m_refusal->heightForWidth(width());
    m_refusal->setGeometry(0, textHeight, width(), refusalHeight);
    // A text 40 high with a message of 18 gives a field of 58, with the message starting at 40.
    setFixedHeight(textHeight + refusalHeight);
    // New margins resize the viewport, which leads back here through resizeEvent; setting them
    // only on a change ends that round.
    if (viewportMargins().bottom() != refusalHeight)
        setViewportMargins(0, 0, 0, refusalHeight);
}

void KvOCUiTextField::showValue()
{
    // Also clears the undo history, so that Undo and Redo are left to the drawing again.
    setPlainText(m_value);
    document()->setModified(false);
    if (hasFocus())
        moveCursor(QTextCursor::End);
    setRefusal({});
    fitHeight();
}
