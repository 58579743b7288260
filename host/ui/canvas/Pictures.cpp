#include "ui/canvas/Pictures.h"

#include "core/Objects.h"
#include "core/PathAccess.h"
#include "core/images/Pictures.h"

#include <QCache>
#include <QPainter>
#include <QPdfDocument>

#include <bit>

namespace korvel {
namespace {

constexpr double kLongestPage = 2048;
// Several of the largest pictures fit in what the picture service keeps, so those shown do not push each other out.
constexpr double kLongestPicture = 1024;
constexpr qsizetype kCacheBytes = 96 << 20;
constexpr qsizetype kEntryBytes = 1024;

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

QImage pictureOf(const DefinitionState& definition, bool isPdf, double longestSide,
                 const std::function<void()>& arrived)
{
    // Sizes go in powers of two, so that resizing the window seldom decodes again.
    const auto side = static_cast<int>(
        std::bit_ceil(static_cast<unsigned>(std::clamp(longestSide, 1.0, isPdf ? kLongestPage : kLongestPicture))));
    if (!isPdf) {
        images::KeptPicture kept = images::keptPicture(definition.activePath, side);
        if (!kept.isFinal && arrived)
            images::askForPicture(definition.activePath, side, definition.image, arrived);
        return kept.picture;
    }

    const auto stamp = stampOf(definition.activePath);
    if (!stamp || checkReadable(definition.activePath) != Korv::kOk)
        return {};
    const int page = std::max(toQt(definition.item).toInt(), 1) - 1;
    static QCache<QList<qint64>, QImage> cache(kCacheBytes);
    const QList<qint64> key{
        qint64(stamp->device), qint64(stamp->inode), stamp->seconds, stamp->nanoseconds, stamp->size, page, side};
    if (const QImage* known = cache.object(key))
        return *known;

    QImage picture = decodePage(toQt(definition.activePath), page, side);
    cache.insert(key, new QImage(picture), picture.sizeInBytes() + kEntryBytes);
    return picture;
}

} // namespace korvel
