// Whether image files' pixels decode, and their pictures, asked of a pool of checking processes so that no file,
// whatever it claims, can hang, kill or swell the host. Main thread only.
#pragma once

#include "core/Disk.h"
#include "core/images/Facts.h"

#include <QImage>
#include <QSizeF>

#include <functional>
#include <optional>
#include <vector>

namespace korvel::images {

enum class Outcome {
    kDecodes,
    kDamaged,     // The decoder failed, or the file's data ends before its pixels do.
    kTooLarge,    // Its header claims more pixels than can be checked.
    kOutOfTime,   // The check ran past its time limit.
    kOutOfMemory, // The check needed more memory than a checker may hold.
    kFailed,      // A fresh checker died on it too, or none could be started.
};

struct Verdict {
    Outcome outcome = Outcome::kFailed;
    KvString reason{};   // What follows "is not loaded: " on the command line; empty when it decodes.
    QImage picture{};    // From the checking pass, no longer than the side asked for; null when none was asked or made.
    int pictureSide = 0; // The side that the picture was asked for.
    std::optional<FileStamp> stamp{}; // Of the file as its check began.
};

struct CheckJob {
    KvString path{};
    StoredImage header{};
    int pictureSide = 0; // The picture wanted from the same pass; 0 for none.
};

// Checks the files side by side, on every core, and waits for all: each within the limits.
std::vector<Verdict> checkImages(const std::vector<CheckJob>& jobs);
Verdict checkImage(const CheckJob& job);
// Reads the file's header afresh and checks its pixels, without waiting: `done` is called on the main thread, unless
// the host quits first.
void requestCheck(const KvString& path, int pictureSide, std::function<void(Verdict)> done);

struct LearntHeader {
    bool isImage = false;                // False when the header is no image's.
    std::optional<StoredImage> header{}; // None too when the checker could not read it within the limits.
};
// Starts a checker reading the file's header and checking its pixels, so that the host need not read a header that may
// hang it. Before the host is next idle, while the file is unchanged, takeHeaderLearntAhead answers the header, and
// then a checkImage of it takes the verdict.
void checkFileAhead(const KvString& path, int pictureSide);
// None when no checker reads that file's header for the host.
std::optional<LearntHeader> takeHeaderLearntAhead(const KvString& path);

// What the file's header says, read by a checker within the limits, or as a checker read it before while the file is
// unchanged. None when the file is no image, or its header could not be read within the limits; then `whyNot`, if
// given, tells which limit, in the words that follow "is not loaded: ".
std::optional<StoredImage> learnHeader(const KvString& path, KvString* whyNot = nullptr);
// The same for a file whose stamp the caller has just taken, so that the file is not looked at again.
std::optional<StoredImage> learnHeader(const KvString& path, const std::optional<FileStamp>& stamp, KvString* whyNot);

// Forgets what was checked ahead and not taken; the host calls it whenever it goes idle.
void dropChecksAhead();

// A picture no longer than `side`, decoded in a checker within the limits; null when it cannot be made.
QImage pictureOf(const KvString& path, const StoredImage& header, int side);
// The same without waiting: `done` is called on the main thread, unless the host quits first.
void requestPicture(const KvString& path, const StoredImage& header, int side, std::function<void(QImage)> done);

// What opening a PDF in a checker told, of one of its pages.
enum class PdfOpening {
    kOpens,
    kNeedsPassword,
    kDamaged,
    kNotRead, // It could not be opened within the limits; the reason says which.
};
struct PdfFacts {
    PdfOpening opening = PdfOpening::kNotRead;
    int pages = 0;
    QSizeF pageSize{}; // In points; empty when it has no such page.
    KvString reason{}; // What follows "is not loaded: " when it was not read.
};
// Kept while the file is unchanged, so that a preview does not open it again.
PdfFacts learnPdf(const KvString& path, int page);

// The page drawn on white in a checker, within the limits, no longer than `side`; the verdict says why there is none.
Verdict pageOf(const KvString& path, int page, int side);
// The same without waiting: `done` is called on the main thread, unless the host quits first.
void requestPage(const KvString& path, int page, int side, std::function<void(Verdict)> done);

} // namespace korvel::images
