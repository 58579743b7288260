#include "ui/canvas/Pictures.h"

#include "core/Objects.h"
#include "core/PathAccess.h"
#include "core/images/Check.h"

#include <QCache>
#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>

#include <bit>

namespace korvel {
namespace {

constexpr double kLongestSide = 2048;
constexpr qint64 kMostSourcePixels = 40'000'000;
constexpr qsizetype kCacheBytes = 96 << 20;
constexpr qsizetype kEntryBytes = 1024;

// Qt reads few kinds of TGA; what it cannot read, the image library draws, unless it is too large to wait for.
QImage decodeImage(const QString& path, int side, const StoredImage& stored)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (stored.pixels[0] * stored.pixels[1] > kMostSourcePixels ||
        qint64{size.width()} * size.height() > kMostSourcePixels)
        return {};
    if (size.width() > side || size.height() > side)
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio).expandedTo({1, 1}));
    if (const QImage picture = reader.read(); !picture.isNull())
        return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return stored.pixels[0] > 0 ? images::pictureOf(path.toStdWString(), stored, side) : QImage();
}

QImage decodePage(const QString& path, int page, int side)
{
    QPdfDocument document(nullptr);
    if (document.load(path) != QPdfDocument::Error::None || page >= document.pageCount())
        return {};
    const QSizeF points = document.pagePointSize(page);
    if (points.isEmpty())
        return {};

    QImage paper(points.scaled(side, side, Qt::KeepAspectRatio).toSize().expandedTo({1, 1}), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, document.render(page, paper.size()));
    return paper;
}

} // namespace

QImage pictureOf(const DefinitionState& definition, bool isPdf, double longestSide)
{
    const auto stamp = stampOf(definition.activePath);
    if (!stamp || checkReadable(definition.activePath) != Korv::kOk)
        return {};

    // Sizes go in powers of two, so that resizing the window seldom decodes again.
    const auto side =
        static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::clamp(longestSide, 1.0, kLongestSide))));
    const int page = isPdf ? std::max(toQt(definition.item).toInt(), 1) - 1 : -1;

    static QCache<QList<qint64>, QImage> cache(kCacheBytes);
    const QList<qint64> key{
        qint64(stamp->device), qint64(stamp->inode), stamp->seconds, stamp->nanoseconds, stamp->size, page, side};
    if (const QImage* known = cache.object(key))
        return *known;

    const QString path = toQt(definition.activePath);
    QImage picture = isPdf ? decodePage(path, page, side) : decodeImage(path, side, definition.image);
    cache.insert(key, new QImage(picture), picture.sizeInBytes() + kEntryBytes);
    return picture;
}

} // namespace korvel
