#include "ui/window/FileChooser.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace korvel {
namespace {

QSet<QString> existingAmong(const QStringList& files)
{
    QSet<QString> existing;
    for (const QString& file : files)
        if (const QFileInfo info(file); info.isFile())
            existing << info.canonicalFilePath();
    return existing;
}

} // namespace

FileChooser::FileChooser(QWidget* parent) : QFileDialog(parent)
{
    setOptions(DontUseNativeDialog | DontUseCustomDirectoryIcons);
    // The desktop guesses a file's type from its extension, and would not call our text drawings what they are.
    enum Column : int { kNameColumn, kSizeColumn, kTypeColumn, kDateColumn };
    auto* files = findChild<QTreeView*>("treeView");
    files->hideColumn(kTypeColumn);
    // With the last column hidden, none would take up the room that is left, and sizes and dates would be elided.
    QHeaderView* header = files->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    for (const int column : {kSizeColumn, kDateColumn})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    const auto* nameField = findChild<QLineEdit*>("fileNameEdit");
    connect(nameField, &QLineEdit::textEdited, this, [this](const QString& text) { m_typed = text; });
    connect(nameField, &QLineEdit::textChanged, this, [this] {
        if (takesMissingFiles())
            findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->setEnabled(true);
    });
}

QStringList FileChooser::chosenFiles() const
{
    return takesMissingFiles() ? typedFiles() : selectedFiles();
}

void FileChooser::accept()
{
    if (takesMissingFiles())
        QDialog::accept(); // NOLINT(bugprone-parent-virtual-call): QFileDialog's would refuse them.
    else
        QFileDialog::accept();
}

// One name, or several in quotation marks.
QStringList FileChooser::typedFiles() const
{
    QStringList files;
    for (const QString& name : m_typed.split('"'))
        if (!name.trimmed().isEmpty())
            files << directory().absoluteFilePath(name);
    return files;
}

// Not once the person has gone on to pick other files than those typed.
bool FileChooser::takesMissingFiles() const
{
    if (fileMode() != ExistingFiles)
        return false;
    const QStringList typed = typedFiles();
    const auto isMissing = [](const QString& file) { return !QFileInfo::exists(file); };
    return std::ranges::any_of(typed, isMissing) && existingAmong(typed) == existingAmong(selectedFiles());
}

} // namespace korvel
