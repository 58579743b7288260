// The desktop around the host: its file chooser, its applications and its files.
#pragma once

#include <QDateTime>
#include <QPixmap>
#include <QString>

#include <optional>

class KvOCOpenFileDialog {
public:
    // Extensions are separated by ";". A null string means that the person cancelled.
    static QString selectSingleFile(const QString& title, const QString& filterDescription,
                                    const QString& filterExtension, const QString& initialPath);
};

namespace KvWorkspace {
// Opens the file in its default application.
bool openFile(const QString& path);
// Shows the file in its folder.
bool selectFile(const QString& path);
} // namespace KvWorkspace

// Either separator is accepted in a path.
namespace KvFileManager {

struct Attributes {
    quint64 size = 0;
    QDateTime modificationDate;
};

// 0 when the path-access list grants the path.
int pathHasReadAccess(const QString& path);
// Whether it is a plain file that is granted and can be read.
bool isReadableFileAtPath(const QString& path);
bool fileExistsAtPath(const QString& path, bool* isDirectory = nullptr);
std::optional<Attributes> attributesOfItemAtPath(const QString& path);
// A picture of the image file that fits in `size`, or smaller when the image is. The host decodes it apart from
// itself, within limits of time and memory, and keeps the last few. Null when the file may not be read, is no image
// that the host reads, or cannot be decoded within the limits.
QPixmap previewOfFileAtPath(const QString& path, QSize size);

} // namespace KvFileManager
