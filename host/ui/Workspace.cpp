/*
 * Gives modules Qt-typed calls for choosing, opening and inspecting files, each a thin layer over
 * the korvel core. Each path that comes in passes through resolved() first, so relative paths are
 * completed against korvel::currentFolder() and an empty one stays empty. No state is kept here
 * between calls.
 */
#include <korvel/ui/Workspace.h>

#include "core/Disk.h"
#include "core/Frontend.h"
#include "core/PathAccess.h"
#include "core/images/Pictures.h"

#include <QFileInfo>

#include <cerrno>

namespace {

// The empty path names nothing, not the current folder.
KvString resolved(const QString& path)
{
    return path.isEmpty() ? KvString() : korvel::fullPath(path.toStdWString(), korvel::currentFolder());
}

} // namespace

QString KvOCOpenFileDialog::selectSingleFile(const QString& title, const QString& filterDescription,
                                             const QString& filterExtension, const QString& initialPath)
{
    const std::vector<KvString> files = korvel::frontend().chooseFiles({.title = title.toStdWString(),
                                                                        .description = filterDescription.toStdWString(),
                                                                        .extensions = filterExtension.toStdWString(),
                                                                        .initialPath = resolved(initialPath)});
    return files.empty() ? QString() : korvel::toQt(files.front());
}

bool KvWorkspace::openFile(const QString& path)
{
    const KvString file = resolved(path);
    // The stamp comes first, so a path that has none gives false and never reaches the desktop.
    return korvel::stampOf(file) && korvel::frontend().openOnDesktop(file);
}

bool KvWorkspace::selectFile(const QString& path)
{
    const KvString file = resolved(path);
    return korvel::stampOf(file) && korvel::frontend().openOnDesktop(korvel::folderOf(file));
}

int KvFileManager::pathHasReadAccess(const QString& path)
{
    // Zero means access, so the result reads the other way round from a bool.
    return korvel::isGranted(resolved(path)) ? 0 : EACCES;
}

bool KvFileManager::isReadableFileAtPath(const QString& path)
{
    return korvel::checkReadable(resolved(path)) == Korv::kOk;
}

bool KvFileManager::fileExistsAtPath(const QString& path, bool* isDirectory)
{
    const KvString file = resolved(path);
    const auto stamp = korvel::stampOf(file);
    // Written even when nothing exists, as false. Not being a plain file does not yet make it a
    // folder, so QFileInfo has the last word.
    if (isDirectory)
        *isDirectory = stamp && !stamp->isPlainFile && QFileInfo(korvel::toQt(file)).isDir();
    return stamp.has_value();
}

std::optional<KvFileManager::Attributes> KvFileManager::attributesOfItemAtPath(const QString& path)
{
    const auto stamp = korvel::stampOf(resolved(path));
    if (!stamp)
        return {};
    return Attributes{static_cast<quint64>(stamp->size), QDateTime::fromSecsSinceEpoch(stamp->seconds)};
}

QPixmap KvFileManager::previewOfFileAtPath(const QString& path, QSize size)
{
    const KvString file = resolved(path);
    if (size.isEmpty() || korvel::checkReadable(file) != Korv::kOk)
        return {};
    // Only the longest side can be asked for. For a size of 200 by 100, a square picture may come
    // back as 200 by 200 and is then scaled to 100 by 100; a smaller one is not enlarged.
    QImage picture = korvel::images::pictureAt(file, std::max(size.width(), size.height()));
    if (picture.width() > size.width() || picture.height() > size.height())
        picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QPixmap::fromImage(std::move(picture));
}
