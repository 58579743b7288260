/*
 * Builds the modal dialogs that the host asks the window for and turns what the person answers
 * into the host's codes and strings. Messages, task questions and the save question are described
 * by a Message and go through run(), while choosing files and granting access build dialogs of
 * their own. Each call runs a nested event loop until the person is done, so the answer is simply
 * the return value, and other events are handled in the meantime.
 */
#include "ui/window/Dialogs.h"

#include "core/Disk.h"
#include "ui/Colours.h"
#include "ui/window/FileChooser.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace korvel {
namespace {

// The icon is a value within these bits, not a flag of its own, so they are masked out and
// compared as a whole.
constexpr unsigned kIconBits = 0xf0;
constexpr QRect kBadge(0, 0, 36, 36);
constexpr QSize kFileChooserSize(720, 460);
constexpr QSize kAccessDialogSize(560, 400);

// What run() needs for one box. The kind becomes the object name, an empty title becomes the
// product's name, and the content is the smaller text below the main one.
struct Message {
    const char* kind;
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QString content;
    QMessageBox::StandardButtons buttons;
};

// The style's own icons do not follow the theme.
QPixmap badgeOf(QMessageBox::Icon icon, double pixelRatio)
{
    // At a pixel ratio of 2 the pixmap has 72 by 72 pixels, while the painter goes on drawing in
    // the 36 by 36 units of kBadge.
    QPixmap badge(kBadge.size() * pixelRatio);
    badge.setDevicePixelRatio(pixelRatio);
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(icon == QMessageBox::Warning ? colours().highlight : colours().accent);
    painter.drawEllipse(kBadge);

    QFont font = painter.font();
    font.setBold(true);
    // Integer arithmetic: 36 * 3 / 5 gives a letter 21 units high.
    font.setPixelSize(kBadge.height() * 3 / 5);
    painter.setFont(font);
    painter.setPen(colours().base);
    painter.drawText(kBadge, Qt::AlignCenter,
                     icon == QMessageBox::Warning    ? "!"
                     : icon == QMessageBox::Question ? "?"
                                                     : "i");
    return badge;
}

QMessageBox::StandardButton run(QWidget* parent, const Message& message)
{
    QMessageBox box(message.icon, message.title.isEmpty() ? kProductName : message.title, {}, message.buttons, parent);
    box.setObjectName(message.kind);
    if (message.icon != QMessageBox::NoIcon)
        box.setIconPixmap(badgeOf(message.icon, box.devicePixelRatio()));
    box.setTextFormat(Qt::PlainText);
    box.setText(message.text);
    box.setInformativeText(message.content);
    // This must follow both texts, because the box makes the label of its informative text only
    // when that text is set.
    for (QLabel* label : box.findChildren<QLabel*>()) {
        // The box's own format does not reach the label of its informative text.
        label->setTextFormat(Qt::PlainText);
        // The main text is told from the other labels by what it says. It turns bold only when
        // content follows that it can be a heading for.
        if (!message.content.isEmpty() && label->text() == message.text) {
            QFont heading = label->font();
            heading.setBold(true);
            label->setFont(heading);
        }
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

std::vector<KvString> toHost(const QStringList& texts)
{
    std::vector<KvString> converted;
    for (const QString& text : texts)
        converted.push_back(text.toStdWString());
    return converted;
}

// Adds a captioned list to the column and returns it, so that the caller can make it read-only or
// read it later. The layout's parent widget comes to own both widgets.
QPlainTextEdit* addList(QVBoxLayout& column, const QString& caption, const char* name, const QStringList& lines)
{
    auto* list = new QPlainTextEdit(lines.join('\n'));
    list->setObjectName(name);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control instead of typing a tab into a path.
    list->setTabChangesFocus(true);
    auto* label = new QLabel(caption);
    // The letter after the ampersand in the caption becomes a shortcut that puts the focus in the
    // list.
    label->setBuddy(list);
    column.addWidget(label);
    column.addWidget(list);
    return list;
}

} // namespace

int runMessageBox(QWidget* parent, const QString& text, unsigned flags, const QString& caption)
{
    const auto icon = (flags & kIconBits) == VnHostMessageBox::kWarningIcon       ? QMessageBox::Warning
                      : (flags & kIconBits) == VnHostMessageBox::kInformationIcon ? QMessageBox::Information
                                                                                  : QMessageBox::NoIcon;
    if (flags & VnHostMessageBox::kYesNoButtons) {
        const auto answer = run(parent, {"message", icon, caption, text, {}, QMessageBox::Yes | QMessageBox::No});
        // Whatever ends the box other than Yes counts as No, since the caller is given no third
        // answer.
        return answer == QMessageBox::Yes ? kAnswerYes : kAnswerNo;
    }
    run(parent, {"message", icon, caption, text, {}, QMessageBox::Ok});
    return kAnswerOk;
}

int runTaskDialog(QWidget* parent, const QString& title, const QString& question, const QString& content)
{
    const auto answer =
        run(parent, {"task", QMessageBox::Question, title, question, content, QMessageBox::Yes | QMessageBox::No});
    return answer == QMessageBox::Yes ? kAnswerYes : kAnswerNo;
}

KvDialogAnswer runSaveQuestion(QWidget* parent, const QString& drawingName)
{
    const auto answer = run(parent, {"message",
                                     QMessageBox::Warning,
                                     {},
                                     "Save the changes to " + drawingName + "?",
                                     "They are lost unless you save them.",
                                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel});
    if (answer == QMessageBox::Save)
        return kAnswerYes;
    return answer == QMessageBox::Discard ? kAnswerNo : kAnswerCancel;
}

std::vector<KvString> runFileChooser(QWidget* parent, const FileRequest& request)
{
    FileChooser dialog(parent);
    dialog.setObjectName("files");
    dialog.setAcceptMode(request.forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving wins over a request for several files. Only ExistingFiles makes FileChooser hand on
    // typed names of files that are missing.
    dialog.setFileMode(request.forSaving ? QFileDialog::AnyFile
                       : request.several ? QFileDialog::ExistingFiles
                                         : QFileDialog::ExistingFile);
    if (!request.title.empty())
        dialog.setWindowTitle(toQt(request.title));

    const QStringList extensions = toQt(request.extensions).split(';', Qt::SkipEmptyParts);
    if (!extensions.isEmpty()) {
        // A description may bring a list of patterns of its own.
        const QString description = toQt(request.description).section(" (*", 0, 0);
        // With the description "Images (*.png)" and the extensions "png;jpg", the first filter
        // reads "Images (*.png *.jpg)".
        dialog.setNameFilters({description + " (*." + extensions.join(" *.") + ")", "All files (*)"});
        if (request.forSaving)
            dialog.setDefaultSuffix(extensions.first());
    }

    // The place where a missing file used to be may be gone too.
    const QFileInfo start(toQt(request.initialPath));
    const bool startsAtFile = !request.initialPath.empty() && !start.isDir() && start.dir().exists();
    // A path that is a folder is opened itself, and a path to a file opens the folder around it.
    // If that folder is gone too, or no path was given, the dialog starts in the current folder.
    dialog.setDirectory(start.isDir() ? start.filePath() : startsAtFile ? start.path() : toQt(currentFolder()));
    // A missing file's name is offered only for saving, where the file need not exist yet.
    if (startsAtFile && (request.forSaving || start.exists()))
        dialog.selectFile(start.fileName());

    dialog.resize(kFileChooserSize);
    // chosenFiles() is asked rather than selectedFiles(), which would lose the missing files.
    // Cancelling gives an empty list.
    return dialog.exec() == QDialog::Accepted ? toHost(dialog.chosenFiles()) : std::vector<KvString>();
}

// Cancelling gives no value at all, which differs from the empty list that comes of allowing with
// every line deleted.
std::optional<std::vector<KvString>> runAccessDialog(QWidget* parent, const std::vector<KvString>& files)
{
    QStringList paths, proposed;
    for (const KvString& file : files) {
        paths << toQt(file);
        // A line break in a folder's name would make two folders of it, the first of them far too wide.
        if (const QString folder = toQt(folderOf(file)); !folder.contains(QRegularExpression("\\R")))
            proposed << folder;
    }
    // Files from the same folder propose it just once.
    proposed.removeDuplicates();

    QDialog dialog(parent);
    dialog.setObjectName("access");
    dialog.setWindowTitle("Allow Access");
    auto* column = new QVBoxLayout(&dialog);
    addList(*column, kProductName + " may not read these referenced &files:", "files", paths)->setReadOnly(true);
    QPlainTextEdit* folders = addList(*column, "Allow it to read these f&olders, one to a line:", "folders", proposed);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText("Allow");
    QObject::connect(
        buttons->addButton("Add Folder…", QDialogButtonBox::ResetRole), &QPushButton::clicked, &dialog, [&] {
            const QString folder = QFileDialog::getExistingDirectory(
                &dialog, "Add Folder", proposed.value(0), QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
            if (!folder.isEmpty())
                folders->appendPlainText(folder);
        });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    column->addWidget(buttons);

    dialog.resize(kAccessDialogSize);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // toPlainText() would turn non-breaking spaces into ordinary ones and so name a different
    // folder. The raw text parts its lines with paragraph separators, and blank lines are dropped.
    return toHost(folders->document()->toRawText().split(QChar::ParagraphSeparator, Qt::SkipEmptyParts));
}

} // namespace korvel
