#include "core/images/Pictures.h"

#include "core/images/Check.h"

#include "core/Definitions.h"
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
// An image's pictures have no page.
constexpr int kNoPage = -1;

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

// A file's path with its stamp, and the page: another version of the file has another key, and its old pictures drop
// out unseen.
QString keyOf(const KvString& path, const FileStamp& stamp, int page)
{
    const QString key = QStringLiteral("%1\n%2:%3:%4.%5:%6")
                            .arg(QString::fromStdWString(path))
                            .arg(stamp.device)
                            .arg(stamp.inode)
                            .arg(stamp.seconds)
                            .arg(stamp.nanoseconds)
                            .arg(stamp.size);
    return page == kNoPage ? key : key + QStringLiteral("\n%1").arg(page);
}

std::optional<QString> currentKeyOf(const KvString& path, int page = kNoPage)
{
    const auto stamp = stampOf(path);
    return stamp ? std::optional(keyOf(path, *stamp, page)) : std::nullopt;
}

// The stamp of each image file when a check last found all its pixels: a picture decoded without checking them shows
// the file only while it keeps that stamp.
std::map<KvString, FileStamp>& wholeStamps()
{
    static std::map<KvString, FileStamp> stamps;
    return stamps;
}

void noteWhole(const KvString& path, const FileStamp& stamp)
{
    constexpr std::size_t kMostStampsKept = 100'000;
    if (wholeStamps().size() >= kMostStampsKept)
        wholeStamps().clear();
    wholeStamps()[path] = stamp;
}

bool isWholeAsChecked(const KvString& path)
{
    const auto checked = wholeStamps().find(path);
    return checked != wholeStamps().end() && stampOf(path) == checked->second;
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

// Keeps what a check or a drawing of a page ended with, under the file's stamp as the job began, and says why a file
// that has a picture no longer does; answers the picture.
QImage settle(const KvString& path, int page, Verdict verdict)
{
    if (!verdict.stamp)
        return {};
    const bool made = verdict.outcome == Outcome::kDecodes;
    if (made && page == kNoPage)
        noteWhole(path, *verdict.stamp);
    const QString key = keyOf(path, *verdict.stamp, page);
    // Of two that asked at once, the second to fail has nothing new to say.
    const bool toldBefore = cache().contains(key) && cache().object(key)->hasNone;
    keep(key, verdict.pictureSide, made ? verdict.picture : QImage());
    if (!made && !toldBefore && !verdict.reason.empty())
        sayNoPicture(path, page, verdict.reason);
    return made ? std::move(verdict.picture) : QImage();
}

// Notes one more who waits for the picture; true for the first, who is to ask for it.
bool waitFor(const std::pair<QString, int>& asked, std::function<void()> arrived)
{
    const bool isNew = !waiting().contains(asked);
    waiting()[asked].push_back(std::move(arrived));
    return isNew;
}

void arrive(const std::pair<QString, int>& asked)
{
    for (const std::function<void()>& call : waiting().take(asked))
        if (call)
            call();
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

void keepChecked(const KvString& path, Verdict verdict)
{
    if (verdict.outcome != Outcome::kDecodes || !verdict.stamp)
        return;
    noteWhole(path, *verdict.stamp);
    if (!verdict.picture.isNull())
        keep(keyOf(path, *verdict.stamp, kNoPage), verdict.pictureSide, std::move(verdict.picture));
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

    const std::optional<StoredImage> read = header ? std::nullopt : learnHeader(path);
    const StoredImage* facts = header ? header : read ? &*read : nullptr;
    if (!facts) {
        keep(*key, side, {});
        return {};
    }
    // A file unchanged since a check found it whole needs no second check, which for a large photo takes most of
    // what a checker may hold. A picture job that ended at a limit, or a file that changed while it ran, tells nothing
    // of the file: a check then says what it is.
    if (isWholeAsChecked(path)) {
        if (QImage picture = pictureOf(path, *facts, side); !picture.isNull() && isWholeAsChecked(path)) {
            keep(*key, side, picture);
            return picture;
        }
    }
    // Whoever waits may be shown this picture of a file that was never loaded, or that changed since: it comes from a
    // check, so that a damaged file shows none rather than what its decoder guessed.
    return settle(path, kNoPage, checkImage({.path = path, .header = *facts, .pictureSide = side}));
}

void askForPicture(const KvString& path, int side, const StoredImage& header, std::function<void()> arrived)
{
    const auto key = currentKeyOf(path);
    if (!key || keptUnder(*key, side).isFinal || checkReadable(path) != Korv::kOk)
        return;
    const std::pair asked(*key, side);
    if (!waitFor(asked, std::move(arrived)))
        return;
    // The file changed since its load's check, or its picture could not be made: nothing shows it before a check
    // finds it whole, and one that does not says why.
    const auto check = [asked, path] {
        requestCheck(path, asked.second, [asked, path](Verdict verdict) {
            settle(path, kNoPage, std::move(verdict));
            arrive(asked);
        });
    };
    if (!isWholeAsChecked(path))
        return check();
    requestPicture(path, header, side, [asked, path, check](QImage picture) {
        if (picture.isNull() || !isWholeAsChecked(path))
            return check();
        keep(asked.first, asked.second, std::move(picture));
        arrive(asked);
    });
}

KeptPicture keptPage(const KvString& path, int page, int side)
{
    const auto key = currentKeyOf(path, page);
    return key ? keptUnder(*key, side) : KeptPicture{.isFinal = true};
}

QImage pageAt(const KvString& path, int page, int side)
{
    const auto key = currentKeyOf(path, page);
    if (!key || checkReadable(path) != Korv::kOk)
        return {};
    if (KeptPicture kept = keptUnder(*key, side); kept.isFinal)
        return kept.picture;
    return settle(path, page, pageOf(path, page, side));
}

void askForPage(const KvString& path, int page, int side, std::function<void()> arrived)
{
    const auto key = currentKeyOf(path, page);
    if (!key || keptUnder(*key, side).isFinal || checkReadable(path) != Korv::kOk)
        return;
    const std::pair asked(*key, side);
    if (!waitFor(asked, std::move(arrived)))
        return;
    requestPage(path, page, side, [asked, path, page](Verdict verdict) {
        settle(path, page, std::move(verdict));
        arrive(asked);
    });
}

void forgetPictures()
{
    cache().clear();
}

} // namespace korvel::images
