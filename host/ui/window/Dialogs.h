// The window's modal dialogs. Each has its kind as its object name, and shows what it is given as plain text.
#pragma once

#include "core/Frontend.h"

#include <QWidget>

namespace korvel {

inline const QString kProductName = QStringLiteral("Korvel");

int runMessageBox(QWidget* parent, const QString& text, unsigned flags, const QString& caption);
int runTaskDialog(QWidget* parent, const QString& title, const QString& question, const QString& content);
// Yes for Save and no for Discard; any other way out of the box cancels.
KvDialogAnswer runSaveQuestion(QWidget* parent, const QString& drawingName);
std::vector<KvString> runFileChooser(QWidget* parent, const FileRequest& request);
std::optional<std::vector<KvString>> runAccessDialog(QWidget* parent, const std::vector<KvString>& files);

} // namespace korvel
