#include "core/images/Pictures.h"

#include "core/images/Check.h"

#include "core/Disk.h"
#include "core/PathAccess.h"

#include <QCache>
#include <QHash>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace korvel::images {
namespace {

// The last few: a dozen of the canvas's largest pictures, or some sixty of a load's. A drawing of many photographs
// thus keeps only a little of each.
constexpr qsizetype kBudgetBytes = qsizetype{48} << 20;
constexpr qsizetype kEntryBytes = 256;

// The pictures of one file as it was when they were made.
struct Kept {
    std::map<int, QImage> bySide; // By the side asked for.
    bool hasNone = false;         // The file yields no picture at any side.

    qsizetype bytes() const
    {
        qsizetype total = kEntryBytes;
        for (const auto& [side, picture] : bySide)
            total += picture.sizeInBytes();
        return total;
    }
};

// A file's path with its stamp: another version of the file has another key, and its old pictures drop out unseen.
QString keyOf(const KvString& path, const FileStamp& stamp)
{
    return QStringLiteral("%1\n%2:%3:%4.%5:%6")
        .arg(QString::fromStdWString(path))
        .arg(stamp.device)
        .arg(stamp.inode)
        .arg(stamp.seconds)
        .arg(stamp.nanoseconds)
        .arg(stamp.size);
}

std::optional<QString> currentKeyOf(const KvString& path)
{
    const auto stamp = stampOf(path);
    return stamp ? std::optional(keyOf(path, *stamp)) : std::nullopt;
}

QCache<QString, Kept>& cache()
{
    static QCache<QString, Kept> kept(kBudgetBytes);
    return kept;
}

// Those who wait for a picture that is being made, by its key and side.
using Waiting = QHash<std::pair<QString, int>, std::vector<std::function<void()>>>;
Waiting& waiting()
{
    static Waiting asked;
    return asked;
}

void keep(const QString& key, int side, QImage picture)
{
    auto kept = std::make_unique<Kept>();
    if (const Kept* known = cache().object(key))
        *kept = *known;
    if (picture.isNull())
        kept->hasNone = true;
    else
        kept->bySide[side] = std::move(picture);
    const qsizetype bytes = kept->bytes();
    cache().insert(key, kept.release(), bytes);
}

KeptPicture best(const Kept& kept, int side)
{
    if (kept.hasNone)
        return {.isFinal = true};
    if (const auto larger = kept.bySide.lower_bound(side); larger != kept.bySide.end())
        return {larger->second, true};
    if (kept.bySide.empty())
        return {};
    const auto& [smallerSide, picture] = *kept.bySide.rbegin();
    // A picture that came out shorter than the side it was asked for is the whole image: nothing larger exists.
    return {picture, std::max(picture.width(), picture.height()) < smallerSide};
}

KeptPicture keptUnder(const QString& key, int side)
{
    const Kept* kept = cache().object(key);
    return kept ? best(*kept, side) : KeptPicture{};
}

} // namespace

int loadPictureSide(std::size_t images)
{
    constexpr int kLargest = 512, kSmallest = 32;
    constexpr qsizetype kBytesAPixel = 4;
    int side = kLargest;
    while (side > kSmallest && qsizetype(images) * side * side * kBytesAPixel > kBudgetBytes / 2)
        side /= 2;
    return side;
}

void keepPicture(const KvString& path, int side, QImage picture)
{
    if (const auto key = currentKeyOf(path))
        keep(*key, side, std::move(picture));
}

KeptPicture keptPicture(const KvString& path, int side)
{
    const auto key = currentKeyOf(path);
    return key ? keptUnder(*key, side) : KeptPicture{.isFinal = true};
}

QImage pictureAt(const KvString& path, int side, const StoredImage* header)
{
    const auto key = currentKeyOf(path);
    if (!key || checkReadable(path) != Korv::kOk)
        return {};
    if (KeptPicture kept = keptUnder(*key, side); kept.isFinal)
        return kept.picture;

    // Whoever waits may be shown this picture of a file that was never loaded: it comes from a check, so that a
    // damaged file shows none rather than what its decoder guessed.
    const std::optional<StoredImage> read = header ? std::nullopt : learnHeader(path);
    const StoredImage* facts = header ? header : read ? &*read : nullptr;
    Verdict verdict = facts ? checkImage({.path = path, .header = *facts, .pictureSide = side}) : Verdict();
    QImage picture = verdict.outcome == Outcome::kDecodes ? std::move(verdict.picture) : QImage();
    keep(*key, side, picture);
    return picture;
}

void askForPicture(const KvString& path, int side, const StoredImage& header, std::function<void()> arrived)
{
    const auto key = currentKeyOf(path);
    if (!key || keptUnder(*key, side).isFinal || checkReadable(path) != Korv::kOk)
        return;
    const std::pair asked(*key, side);
    const bool isNew = !waiting().contains(asked);
    waiting()[asked].push_back(std::move(arrived));
    if (!isNew)
        return;
    requestPicture(path, header, side, [asked](QImage picture) {
        keep(asked.first, asked.second, std::move(picture));
        for (const std::function<void()>& call : waiting().take(asked))
            if (call)
                call();
    });
}

void forgetPictures()
{
    cache().clear();
}

} // namespace korvel::images
