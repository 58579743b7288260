/*
 * Watches the whole application for dialogs and balloons, notes each one, and answers it with the
 * events a person would cause. Showing a dialog only records it and queues the work, which starts
 * once the event loop runs again. The work takes waiting answers from the front as long as they
 * fit, fills in the fields, presses a button, and declines whatever is still open at the end.
 * Balloons are only remembered here, and are clicked when followBalloon is called. Refusals are
 * gathered as errors.
 */
#include "driver/DialogWorker.h"

#include "driver/Input.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace driver {
namespace {

bool isYes(const QJsonValue& answer)
{
    return answer == "yes" || answer == "ok";
}

bool isNo(const QJsonValue& answer)
{
    return answer == "no" || answer == "cancel";
}

// The key under which an answer fills in each kind of dialog.
const QMap<QString, QString> kContentKeys{{"files", "files"}, {"access", "grant"}, {"attach", "fields"}};

QString kindOf(const QDialog& dialog)
{
    // Qt's file chooser has message boxes of its own.
    return dialog.objectName().isEmpty() ? "message" : dialog.objectName();
}

// For a message box this is its text with any informative text on a line below, for the access
// dialog the list of files, and for the rest the window title.
QString shownText(const QDialog& dialog)
{
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog))
        return box->informativeText().isEmpty() ? box->text() : box->text() + '\n' + box->informativeText();
    if (kindOf(dialog) == "access")
        return dialog.findChild<QPlainTextEdit*>("files")->toPlainText();
    return dialog.windowTitle();
}

// Decides whether the first waiting answer is meant for this dialog; if not, it is kept for a
// later one. An object fits by the key of the dialog's kind, and one that holds nothing but a
// screenshot fits them all.
bool fits(const QJsonValue& answer, const QDialog& dialog)
{
    if (answer.isObject())
        return answer.toObject().contains(kContentKeys.value(kindOf(dialog))) ||
               answer.toObject().keys() == QStringList{"screenshot"};
    // A box with nothing but an Ok button asks no question, so a waiting "yes" or "no" is not used
    // up on it.
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog); box && box->standardButtons() == QMessageBox::Ok)
        return answer == "ok" || answer == "cancel";
    // A bare yes does not fit a file chooser, which needs file names first.
    return isNo(answer) || kindOf(dialog) != "files";
}

// Answers false when the dialog has no such button, or has disabled it.
bool pressFirst(QDialog& dialog, std::initializer_list<QDialogButtonBox::StandardButton> candidates)
{
    // The order of the candidates is the order of preference, whatever the layout of the buttons.
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    for (const auto candidate : candidates) {
        if (QPushButton* button = buttons ? buttons->button(candidate) : nullptr; button && button->isEnabled()) {
            pressButton(*button);
            return true;
        }
    }
    return false;
}

void decline(QDialog& dialog)
{
    // Closing the window is the last resort, for a dialog that has none of these buttons enabled.
    if (!pressFirst(dialog, {QDialogButtonBox::No, QDialogButtonBox::Discard, QDialogButtonBox::Cancel}))
        dialog.close();
}

// A relative path starts at the working folder, as in every other step, unless nothing is there. The dialog then
// takes it as it would from a person.
QStringList pathsOf(const QJsonValue& array)
{
    QStringList paths;
    for (const QJsonValue path : array.toArray()) {
        const QFileInfo place(textOf(path));
        paths << (place.exists() && place.isRelative() ? place.absoluteFilePath() : textOf(path));
    }
    return paths;
}

void typeFiles(QDialog& dialog, const QStringList& files)
{
    // Several names go into the one field in quotes, as in "a.dwg" "b.dwg"; a single name goes in
    // bare.
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    // Completions would pop up whenever their thread has read the folder.
    name->setCompleter(nullptr);
    focus(*name);
    replaceText(*name, files.size() == 1 ? files.first() : '"' + files.join("\" \"") + '"');
}

// Walks a combo box or a list to the entry with the arrow keys.
template <class CurrentIndex>
void stepTo(QWidget& widget, int index, const CurrentIndex& current)
{
    // The direction and the number of presses are fixed at the start, so a list that skips an
    // entry cannot keep this going for ever. From entry 1 to entry 4 it presses Down at most three
    // times, and refuses if it ends elsewhere. A negative index is refused too.
    const Qt::Key key = current() < index ? Qt::Key_Down : Qt::Key_Up;
    for (int presses = std::abs(index - current()); presses > 0 && current() != index; --presses)
        pressKey(widget, key);
    if (index < 0 || current() != index)
        throw Refusal(widget.objectName() + " has no such choice");
}

bool isOn(const QJsonValue& value)
{
    // "No" and "cancel" in any letter case are off. Otherwise the usual conversion applies, so
    // true, 1 and "yes" are on, and 0 and "false" are off.
    return !isNo(value.toString().toLower()) && value.toVariant().toBool();
}

// An entry's text, or its number as a number or a text; negative when it is neither.
int choiceOf(const QComboBox& combo, const QJsonValue& value)
{
    // The number wins over the text: "2" means the entry at index 2, even where another entry
    // reads "2". Texts are compared without regard to case.
    bool isNumber = false;
    const int number = value.toVariant().toInt(&isNumber);
    return isNumber ? number : combo.findText(value.toString(), Qt::MatchFixedString);
}

double numberOf(const QJsonValue& value)
{
    bool isNumber = false;
    const double number = value.toVariant().toDouble(&isNumber);
    if (!isNumber)
        throw Refusal("a number is expected");
    return number;
}

bool shows(const QWidget& field, const QJsonValue& value)
{
    // Lists and text fields never count as showing the value, so setField always works them.
    if (const auto* box = qobject_cast<const QCheckBox*>(&field))
        return box->isChecked() == isOn(value);
    if (const auto* combo = qobject_cast<const QComboBox*>(&field))
        return combo->currentIndex() == choiceOf(*combo, value);
    const auto* number = qobject_cast<const QDoubleSpinBox*>(&field);
    return number && number->value() == numberOf(value);
}

void setField(QWidget& field, const QJsonValue& value)
{
    // Pressing a check box that is already right would turn it over. This also lets a disabled
    // field pass if it holds the wanted value.
    if (shows(field, value))
        return;
    if (!field.isEnabled())
        throw Refusal("the field " + field.objectName() + " is disabled");

    focus(field);
    if (qobject_cast<QCheckBox*>(&field)) {
        pressButton(field);
    } else if (auto* combo = qobject_cast<QComboBox*>(&field)) {
        stepTo(field, choiceOf(*combo, value), [=] { return combo->currentIndex(); });
    } else if (auto* list = qobject_cast<QListWidget*>(&field)) {
        // A text that no entry has gives row -1, which stepTo refuses.
        stepTo(field, list->row(list->findItems(textOf(value), Qt::MatchExactly).value(0)),
               [=] { return list->currentRow(); });
    } else {
        // A spin box gets the number in its own notation, with its decimals and locale. Tab then
        // leaves the field, so that it takes the text as finished.
        const auto* number = qobject_cast<QDoubleSpinBox*>(&field);
        replaceText(field, number ? number->textFromValue(numberOf(value)) : value.toVariant().toString());
        pressKey(field, Qt::Key_Tab);
    }
}

void setFields(QDialog& dialog, const QJsonObject& values)
{
    // All names are looked up before any field is touched, so an unknown one leaves the dialog as
    // it was.
    QList<QWidget*> waiting;
    for (const QString& name : values.keys()) {
        waiting << dialog.findChild<QWidget*>(name);
        if (!waiting.last())
            throw Refusal("the dialog has no field " + name);
    }

    // The list says whose options are shown, and choices enable other fields, so those come first.
    const auto rank = [](const QWidget* field) {
        // False sorts before true, so enabled fields come first, and among them lists, combo
        // boxes, check boxes and then the rest.
        return std::tuple(!field->isEnabled(), !field->inherits("QListWidget"), !field->inherits("QComboBox"),
                          !field->inherits("QCheckBox"));
    };
    // The ranks are worked out anew in each round, because the field just set may have enabled
    // others. A disabled field's turn comes only when no enabled one is left.
    while (!waiting.isEmpty()) {
        QWidget* field = *std::ranges::min_element(waiting, {}, rank);
        waiting.removeOne(field);
        setField(*field, values[field->objectName()]);
    }
}

} // namespace

DialogWorker::DialogWorker()
{
    qApp->installEventFilter(this);
}

void DialogWorker::keepAnswer(const QJsonValue& answer)
{
    // Only the form is checked here. Whether an object's keys suit a dialog shows when one comes
    // up.
    if (!answer.isObject() && !isYes(answer) && !isNo(answer))
        throw Refusal("that is no answer");
    m_answers << answer;
}

bool DialogWorker::eventFilter(QObject* watched, QEvent* event)
{
    // Spontaneous show events come from the window system, as when a window is restored, and would
    // record the same dialog twice.
    if (event->type() != QEvent::Show || event->spontaneous())
        return false;

    if (auto* dialog = qobject_cast<QDialog*>(watched)) {
        m_dialogs << QJsonObject{{"kind", kindOf(*dialog)}, {"text", shownText(*dialog)}};
        // The dialog is still being shown at this point, so the work waits for its event loop. As
        // the timer's context, the dialog takes the call with it if it is destroyed first.
        QTimer::singleShot(0, dialog, [this, dialog] { work(*dialog); });
    } else if (watched->objectName() == "balloon") {
        m_dialogs << QJsonObject{{"kind", "balloon"}, {"text", watched->findChild<QLabel*>("balloonMessage")->text()}};
        m_newBalloon = static_cast<QWidget*>(watched);
    }
    return false;
}

void DialogWorker::work(QDialog& dialog)
{
    // Refusals have to be caught here, since the call comes from the event loop. The answer is
    // taken off the list before it is tried, so one that fails is not tried again.
    try {
        // A dialog that refuses what it was given stays open for the next answer.
        while (dialog.isVisible() && !m_answers.isEmpty() && fits(m_answers.first(), dialog))
            give(m_answers.takeFirst(), dialog);
    } catch (const Refusal& refusal) {
        m_errors << refusal.what();
    }
    // A dialog left open would keep its caller waiting.
    if (dialog.isVisible())
        decline(dialog);
}

void DialogWorker::give(const QJsonValue& answer, QDialog& dialog)
{
    // A plain text such as "yes" has no keys, so its content is undefined.
    const QString key = kContentKeys.value(kindOf(dialog));
    const QJsonValue content = answer[key];
    if (key == "files" && content.isArray())
        typeFiles(dialog, pathsOf(content));
    else if (key == "grant" && content.isArray())
        replaceText(*dialog.findChild<QPlainTextEdit*>("folders"), pathsOf(content).join('\n'));
    else if (key == "fields")
        setFields(dialog, content.toObject());

    // The picture has to be taken before a button closes the dialog, and so it shows the fields
    // filled in.
    if (answer["screenshot"].isString())
        saveScreenshot(dialog.grab(), textOf(answer["screenshot"]));

    using enum QDialogButtonBox::StandardButton;
    // Where a dialog has both No and Cancel, decline would press No, so "cancel" looks for its own
    // button first.
    if (answer == "cancel" && pressFirst(dialog, {Cancel}))
        return;
    // A "no" ends here, and so does an object with only a screenshot: the picture is taken and the
    // dialog declined.
    if (!isYes(answer) && content.isUndefined())
        decline(dialog);
    else if (!pressFirst(dialog, {Yes, Ok, Open, Save}))
        throw Refusal("the " + kindOf(dialog) + " dialog does not take that answer");
}

bool DialogWorker::followBalloon()
{
    // Each balloon is considered once. If no yes is waiting first in line, the answers stay as
    // they are and the balloon is left alone.
    const QWidget* balloon = std::exchange(m_newBalloon, nullptr);
    QWidget* link = balloon ? balloon->findChild<QWidget*>("balloonLink") : nullptr;
    if (!link || !link->isVisible() || m_answers.isEmpty() || !isYes(m_answers.first()))
        return false;
    m_answers.removeFirst();
    pressButton(*link);
    return true;
}

} // namespace driver
