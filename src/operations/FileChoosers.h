// Let the person pick one file. Each answers its full path, or a null string when they cancel. The initial path, a
// folder or a file, and the title may be empty.
#pragma once

#include <QString>

QString SelectSingleDwgFileFromDialog(const QString& initialPath, const QString& title);
QString SelectSinglePdfFileFromDialog(const QString& initialPath, const QString& title);
QString SelectSingleExcelFileFromDialog(const QString& initialPath, const QString& title);
// Null too when the host's image chooser is not available.
QString SelectSingleImageFileFromDialog(const QString& initialPath, const QString& title);

QString SelectSingleDwgFileForRelink();
QString SelectSingleImageImgFileForRelink();
// Has the host search the chosen file's folder too, where the other missing files may well lie.
void addFolderOfFileToProjectPath(const QString& path);

// Makes sure that the host's module with the image chooser is loaded.
void LoadUKT();
