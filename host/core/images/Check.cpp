/*
 * Turns questions about image and PDF files into jobs for the pool of checking processes, and
 * words each job's end as a verdict, a header, a picture or PDF facts. One group of functions
 * sends a job and waits for its end, while the request functions hand the end to a callback from
 * the event loop. Three maps live as long as the process: headers learnt, PDF facts learnt and
 * checks started ahead, each entry good only while the file's stamp matches. A load may call
 * checkFileAhead, then takeHeaderLearntAhead, then checkImages, which takes the stored verdict
 * instead of checking again.
 */
#include "core/images/Check.h"

#include "core/images/Checkers.h"

#include "core/Disk.h"
#include "core/TestHooks.h"

#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

namespace korvel::images {
namespace {

using namespace std::chrono_literals;

// A double, so that dividing a whole count of milliseconds by it keeps the fraction that reasonOf
// rounds up.
constexpr double kMillisecondsPerSecond = 1000;
constexpr wchar_t kCheckerEndedTwice[] = L"its check failed: the checking process ended on it twice";

// Set by misbehaveInNextCheck and used up by the next job sent from here, whatever that job's task
// is.
std::optional<protocol::Task> plannedMisbehaviour;

double pixelsOf(const StoredImage& header)
{
    return header.pixels[0] * header.pixels[1];
}

// Without a header the number of pixels is unknown, so the job starts with the time for opening a
// file; when the checker reports the header, the pool sets a new limit from its pixels.
std::chrono::milliseconds timeLimitFor(const std::optional<StoredImage>& header)
{
    return header ? protocol::timeLimitFor(pixelsOf(*header)) : protocol::kTimeToOpen;
}

KvString wide(const std::string& text)
{
    return QString::fromStdString(text).toStdWString();
}

// The header alone shows that it cannot be checked.
std::optional<Verdict> refusal(const StoredImage& header)
{
    // An image of exactly kMostPixels is still checked.
    if (pixelsOf(header) <= protocol::kMostPixels)
        return std::nullopt;
    // Rounded to a whole number first, since to_wstring of a double would print six decimals, as
    // in 4000.000000.
    const auto number = [](double pixels) { return std::to_wstring(std::llround(pixels)); };
    return Verdict{.outcome = Outcome::kTooLarge,
                   .reason = L"at " + number(header.pixels[0]) + L" × " + number(header.pixels[1]) +
                             L" pixels it is larger than can be checked"};
}

// Each job of this namespace goes through here, so the decodes are counted in one place. The count
// goes by the task asked for, before a planned fault takes its place, and the job keeps its own
// time limit and side.
JobId send(Job job, const KvString& path)
{
    // A header or a PDF's facts alone are no picture decoded.
    if (job.task != protocol::Task::kLearn && job.task != protocol::Task::kPdfFacts)
        ++callCounts().decodes;
    // The exchange empties the plan, so only this one job misbehaves; with no plan the job keeps
    // its task.
    job.task = std::exchange(plannedMisbehaviour, std::nullopt).value_or(job.task);
    job.fileName = QFile::encodeName(toQt(path)).toStdString();
    return sendJob(std::move(job));
}

JobId send(protocol::Task task, const KvString& path, const std::optional<StoredImage>& header, int side)
{
    return send({.task = task,
                 .loader = header ? header->loader : std::string(),
                 .side = side,
                 .timeLimit = timeLimitFor(header)},
                path);
}

// What a job's end says of the file, in words for checking an image, opening a PDF or drawing its page.
struct EndingWords {
    const wchar_t* outOfTime; // Followed by the seconds.
    const wchar_t* outOfMemory;
    const wchar_t* failed;
};
constexpr EndingWords kChecking{L"it could not be checked within ",
                                L"checking it needs more memory than a check may take",
                                L"the image library failed on it, so it is damaged"};
constexpr EndingWords kOpening{L"it could not be opened within ", L"opening it needs more memory than a check may take",
                               L"the PDF library failed on it, so it is damaged"};
constexpr EndingWords kDrawing{L"its page could not be drawn within ",
                               L"drawing its page needs more memory than a check may take",
                               L"the PDF library failed on its page"};

// Of a job that made nothing: a reply of the checker's says that a library failed or ran out of memory.
Outcome outcomeOf(const JobEnd& ended)
{
    switch (ended.ending) {
    case Ending::kReplied:
        // Callers take a kDecodes reply out first, because here a reply that is not out of memory
        // counts as damage.
        return ended.result == protocol::Result::kOutOfMemory ? Outcome::kOutOfMemory : Outcome::kDamaged;
    case Ending::kOutOfTime:
        return Outcome::kOutOfTime;
    case Ending::kOutOfMemory:
        return Outcome::kOutOfMemory;
    // Neither ending comes with a library's word on the file's data, so both become kFailed and
    // not kDamaged.
    case Ending::kDied:
    case Ending::kNoChecker:
        break;
    }
    return Outcome::kFailed;
}

// The outcome's counterpart in words: both switch over the same endings, so a new Ending needs a
// case in each. The limit is only printed here, not applied.
KvString reasonOf(const JobEnd& ended, std::chrono::milliseconds limit, const EndingWords& words)
{
    switch (ended.ending) {
    case Ending::kReplied:
        return ended.result == protocol::Result::kOutOfMemory ? words.outOfMemory : words.failed;
    case Ending::kOutOfTime: {
        // Rounded up, so that a limit below one second never reads as 0: 2500 ms gives 2.5 and
        // then 3. The lround after it only makes an integer, so that no decimals are printed.
        const auto seconds = std::ceil(limit.count() / kMillisecondsPerSecond);
        return words.outOfTime + std::to_wstring(std::lround(seconds)) + L" seconds";
    }
    case Ending::kOutOfMemory:
        return words.outOfMemory;
    // Whatever killed the first checker, the file also ended a fresh one; still, no library said that it is damaged.
    case Ending::kDied:
        return kCheckerEndedTwice;
    case Ending::kNoChecker:
        break;
    }
    return L"no checking process could be started for it";
}

// Of a job whose header was read before it, or by the checker.
Verdict verdictOf(JobEnd ended, const std::optional<StoredImage>& header)
{
    if (ended.ending == Ending::kReplied) {
        if (ended.result == protocol::Result::kDecodes)
            return {.outcome = Outcome::kDecodes, .picture = std::move(ended.picture)};
        // The words for an image that is too large come from refusal, which needs the header's
        // width and height, so they match those given when the host refuses the header itself.
        if (std::optional<Verdict> refused = header ? refusal(*header) : std::nullopt;
            refused && ended.result == protocol::Result::kTooLarge)
            return std::move(*refused);
        // A file changed since its load may be no image now.
        if (ended.result == protocol::Result::kNoImage)
            return {.outcome = Outcome::kDamaged, .reason = L"the file is damaged or of another kind"};
        // The decoder's own words, where it gave some.
        if (ended.result != protocol::Result::kOutOfMemory && !ended.reason.empty())
            return {.outcome = Outcome::kDamaged, .reason = wide(ended.reason)};
    }
    // Reached by an end without a reply, and by a reply that ran out of memory or brought no words
    // of its own.
    return {.outcome = outcomeOf(ended), .reason = reasonOf(ended, timeLimitFor(header), kChecking)};
}

// What checkers read of headers, by path, while each file keeps the stamp that it had then: a refresh reads them again
// and again, and nothing of a file that the person did not make is read in the host's own process.
struct Learnt {
    // An entry without a stamp never answers a later question, since learnHeader asks for a stamp
    // that matches.
    std::optional<FileStamp> stamp{};
    std::optional<StoredImage> header{}; // None when the file is no image.
};
constexpr std::size_t kMostHeadersKept = 100'000;

std::map<KvString, Learnt>& headersLearnt()
{
    static std::map<KvString, Learnt> learnt;
    return learnt;
}

void keepHeader(const KvString& path, const std::optional<FileStamp>& stamp, const std::optional<StoredImage>& header)
{
    // At the limit the whole map goes, not its oldest entry: with 100,000 headers kept, the next
    // call leaves just one, even if its path was there before. So no argument may refer to an
    // entry of the map.
    if (headersLearnt().size() >= kMostHeadersKept)
        headersLearnt().clear();
    headersLearnt()[path] = {.stamp = stamp, .header = header};
}

// A check started ahead, by the path of its file: the job ends, or the header refused it.
struct Ahead {
    int pictureSide = 0;
    // Taken before the job is sent, so that a file changed during its check no longer matches.
    std::optional<FileStamp> stamp{};
    // Left at its default while learnsHeader is true; takeHeaderLearntAhead fills it in.
    StoredImage header{};
    // While it holds a job, that job must be waited for or forgotten before the entry goes, or the
    // pool would keep its end for good.
    std::variant<JobId, Verdict> check{};
    bool learnsHeader = false; // Its job reads the header too, which the host has not read.
};

std::map<KvString, Ahead>& checksAhead()
{
    static std::map<KvString, Ahead> ahead;
    return ahead;
}

Ahead startCheck(const CheckJob& job)
{
    Ahead ahead{.pictureSide = job.pictureSide, .stamp = stampOf(job.path), .header = job.header};
    // A refused header costs no job: the verdict is stored at once, and checkImages passes it on
    // without waiting.
    if (std::optional<Verdict> refused = refusal(job.header))
        ahead.check = std::move(*refused);
    else
        ahead.check = send(protocol::Task::kCheck, job.path, job.header, job.pictureSide);
    return ahead;
}

// The check of the same file, unchanged since, if one was started ahead.
std::optional<Ahead> takeAhead(const CheckJob& job)
{
    const auto found = checksAhead().find(job.path);
    if (found == checksAhead().end())
        return std::nullopt;
    // The entry leaves the map whether or not it still fits, so it serves once: of two jobs for
    // the same path, the first takes it and the second starts a check of its own.
    Ahead ahead = std::move(found->second);
    checksAhead().erase(found);
    // Its verdict is the file's whatever side of picture it makes.
    if (ahead.stamp && ahead.stamp == stampOf(job.path))
        return ahead;
    // Nobody will wait for the outdated job, so the pool is told to drop its end.
    if (const JobId* id = std::get_if<JobId>(&ahead.check))
        forgetJob(*id);
    return std::nullopt;
}

std::chrono::milliseconds pageTimeLimit(int side)
{
    // A page fits in a square of this side, so side × side is the most pixels it can have: 2000
    // gives 4,000,000. Multiplied as doubles, because an int would overflow from a side of 46,341.
    return protocol::timeLimitFor(double(side) * side);
}

// The stamp is left for the caller to set, as this sees only the job's end.
Verdict pageVerdictOf(JobEnd ended, int side)
{
    if (ended.ending == Ending::kReplied && ended.result == protocol::Result::kDecodes)
        return {.outcome = Outcome::kDecodes, .picture = std::move(ended.picture), .pictureSide = side};
    return {.outcome = outcomeOf(ended), .reason = reasonOf(ended, pageTimeLimit(side), kDrawing), .pictureSide = side};
}

JobId sendPage(const KvString& path, int page, int side)
{
    return send({.task = protocol::Task::kPdfPage, .side = side, .timeLimit = pageTimeLimit(side), .page = page}, path);
}

// What checkers told of PDFs, by path and page, while each file keeps its stamp.
struct PdfLearnt {
    // Not optional, unlike that of a learnt header: learnPdf keeps nothing for a file without a
    // stamp.
    FileStamp stamp{};
    PdfFacts facts{};
};
constexpr std::size_t kMostPdfsKept = 10'000;

std::map<std::pair<KvString, int>, PdfLearnt>& pdfsLearnt()
{
    static std::map<std::pair<KvString, int>, PdfLearnt> learnt;
    return learnt;
}

// A successful reply carries its facts as the raw bytes of a protocol::PdfFacts in the field that
// otherwise holds the reason, so both sides must agree on that struct's layout.
PdfFacts pdfFactsOf(JobEnd ended)
{
    if (ended.ending == Ending::kReplied && ended.result == protocol::Result::kLocked)
        return {.opening = PdfOpening::kNeedsPassword};
    protocol::PdfFacts record;
    if (ended.ending == Ending::kReplied && ended.result == protocol::Result::kPdfFacts &&
        ended.reason.size() == sizeof record) {
        // The size was compared first, so this stays within the reply. Copying avoids reading the
        // struct through a string's bytes, which need not be aligned for it.
        std::memcpy(&record, ended.reason.data(), sizeof record);
        return {.opening = PdfOpening::kOpens,
                .pages = record.pages,
                .pageSize = QSizeF(record.pageWidth, record.pageHeight)};
    }
    if (ended.ending == Ending::kReplied && ended.result == protocol::Result::kDamaged)
        return {.opening = PdfOpening::kDamaged};
    // The opening keeps its default, kNotRead, which tells learnPdf not to remember this answer.
    return {.reason = reasonOf(ended, protocol::kTimeToOpen, kOpening)};
}

} // namespace

// Sends or takes over all the checks before it waits for any, so that they run side by side, and
// answers one verdict for each job, in the order of the jobs.
std::vector<Verdict> checkImages(const std::vector<CheckJob>& jobs)
{
    std::vector<Ahead> checks;
    checks.reserve(jobs.size());
    std::vector<JobId> running;
    for (const CheckJob& job : jobs) {
        std::optional<Ahead> ahead = takeAhead(job);
        checks.push_back(ahead ? std::move(*ahead) : startCheck(job));
        // A refused header has no job, so this list may be shorter than the list of checks.
        if (const JobId* id = std::get_if<JobId>(&checks.back().check))
            running.push_back(*id);
    }
    std::vector<JobEnd> ended = waitForJobs(running);
    std::vector<Verdict> verdicts;
    verdicts.reserve(jobs.size());
    // Moves on only for checks that had a job. With three files of which the second is refused,
    // two ends come back: the first belongs to file one and the second to file three.
    auto nextEnded = ended.begin();
    for (Ahead& check : checks) {
        // An entry that still learns its header was not claimed through takeHeaderLearntAhead, so
        // it is judged by the header that its job read. That end is copied, not moved, because its
        // facts are passed along in the same call.
        if (Verdict* refused = std::get_if<Verdict>(&check.check))
            verdicts.push_back(std::move(*refused));
        else if (check.learnsHeader)
            verdicts.push_back(verdictOf(*nextEnded, nextEnded->facts)), ++nextEnded;
        else
            verdicts.push_back(verdictOf(std::move(*nextEnded++), check.header));
        // The side of the check that was used, which for one started ahead may differ from the
        // side in the job.
        verdicts.back().pictureSide = check.pictureSide;
        verdicts.back().stamp = check.stamp;
    }
    return verdicts;
}

Verdict checkImage(const CheckJob& job)
{
    return std::move(checkImages({job}).front());
}

void requestCheck(const KvString& path, int pictureSide, std::function<void(Verdict)> done)
{
    const std::optional<FileStamp> stamp = stampOf(path);
    // A job that ends before the callback is registered is not lost: the pool keeps its end and
    // delivers it from the event loop, so `done` does not run inside this call.
    whenJobEnds(send(protocol::Task::kLearnAndCheck, path, std::nullopt, pictureSide),
                [done = std::move(done), pictureSide, stamp](JobEnd ended) {
                    // Copied out first, because the next line moves the end away.
                    const std::optional<StoredImage> header = ended.facts;
                    Verdict verdict = verdictOf(std::move(ended), header);
                    verdict.pictureSide = pictureSide;
                    verdict.stamp = stamp;
                    done(std::move(verdict));
                });
}

void checkFileAhead(const KvString& path, int pictureSide)
{
    auto& ahead = checksAhead();
    const std::optional<FileStamp> stamp = stampOf(path);
    if (const auto found = ahead.find(path); found != ahead.end()) {
        // Its verdict serves a load whatever side of picture it makes.
        if (found->second.stamp == stamp)
            return;
        // The file has changed, so the old job is forgotten before its id is overwritten below.
        if (const JobId* id = std::get_if<JobId>(&found->second.check))
            forgetJob(*id);
    }
    ahead[path] = {.pictureSide = pictureSide,
                   .stamp = stamp,
                   .check = send(protocol::Task::kLearnAndCheck, path, std::nullopt, pictureSide),
                   .learnsHeader = true};
}

std::optional<LearntHeader> takeHeaderLearntAhead(const KvString& path)
{
    const auto found = checksAhead().find(path);
    if (found == checksAhead().end() || !found->second.learnsHeader)
        return std::nullopt;
    Ahead& ahead = found->second;
    if (!ahead.stamp || ahead.stamp != stampOf(path)) {
        // While learnsHeader is true the entry holds a job and no verdict, so this get cannot
        // throw; the flag and the variant must change together.
        forgetJob(std::get<JobId>(ahead.check));
        checksAhead().erase(found);
        return std::nullopt;
    }
    // The end comes only after the pixels were checked too, so this waits for the whole check and
    // not just the header.
    JobEnd ended = std::move(waitForJobs({std::get<JobId>(ahead.check)}).front());
    // An end without a reply, such as a time limit, does not show that the file is no image. It
    // counts as one with no header, so that the check's verdict can tell what went wrong.
    const LearntHeader learnt{.isImage = ended.ending != Ending::kReplied || ended.result != protocol::Result::kNoImage,
                              .header = ended.facts};
    if (!learnt.isImage) {
        keepHeader(path, ahead.stamp, std::nullopt);
        checksAhead().erase(found);
        return learnt;
    }
    if (ended.ending == Ending::kReplied)
        keepHeader(path, ahead.stamp, learnt.header);
    // The load's check takes the verdict.
    ahead.header = learnt.header.value_or(StoredImage{});
    // The entry stays in the map with its verdict in place of the job, until takeAhead or
    // dropChecksAhead removes it.
    ahead.check = verdictOf(std::move(ended), learnt.header);
    // From here on a second call for this path answers none, and checkImages uses the stored
    // verdict.
    ahead.learnsHeader = false;
    return learnt;
}

std::optional<StoredImage> learnHeader(const KvString& path, KvString* whyNot)
{
    return learnHeader(path, stampOf(path), whyNot);
}

std::optional<StoredImage> learnHeader(const KvString& path, const std::optional<FileStamp>& stamp, KvString* whyNot)
{
    // A file remembered as no image answers none as well. In that case, as after a fresh reply,
    // `whyNot` is left untouched; it is written only when the checker gave no reply.
    if (const auto known = headersLearnt().find(path);
        known != headersLearnt().end() && stamp && known->second.stamp == stamp)
        return known->second.header;
    JobEnd ended = std::move(waitForJobs({send(protocol::Task::kLearn, path, std::nullopt, 0)}).front());
    // What ran past a limit may read another time, when the machine is less busy.
    if (ended.ending != Ending::kReplied) {
        if (whyNot)
            *whyNot = verdictOf(std::move(ended), std::nullopt).reason;
        return std::nullopt;
    }
    keepHeader(path, stamp, ended.facts);
    return std::move(ended.facts);
}

void dropChecksAhead()
{
    // A stored verdict goes with the map, but a job would run on and leave its end in the pool, so
    // the jobs are forgotten while their ids are still at hand.
    for (const auto& [path, ahead] : checksAhead())
        if (const JobId* id = std::get_if<JobId>(&ahead.check))
            forgetJob(*id);
    checksAhead().clear();
}

QImage pictureOf(const KvString& path, const StoredImage& header, int side)
{
    if (refusal(header))
        return {};
    JobEnd ended = std::move(waitForJobs({send(protocol::Task::kPicture, path, header, side)}).front());
    // A reply that brought no pixels has a null picture, so a failed decode answers the same as a
    // limit.
    return ended.ending == Ending::kReplied ? std::move(ended.picture) : QImage();
}

void requestPicture(const KvString& path, const StoredImage& header, int side, std::function<void(QImage)> done)
{
    if (refusal(header)) {
        // Goes through the event loop even though the answer is known, so that `done` runs after
        // this function returns, as it does for a picture that is decoded.
        QTimer::singleShot(0, [done = std::move(done)] { done({}); });
        return;
    }
    whenJobEnds(send(protocol::Task::kPicture, path, header, side), [done = std::move(done)](const JobEnd& ended) {
        done(ended.ending == Ending::kReplied ? ended.picture : QImage());
    });
}

PdfFacts learnPdf(const KvString& path, int page)
{
    const std::optional<FileStamp> stamp = stampOf(path);
    // The page is part of the key because the facts hold that page's size; two pages of one file
    // are two entries.
    const std::pair key(path, page);
    if (const auto known = pdfsLearnt().find(key); known != pdfsLearnt().end() && stamp && known->second.stamp == stamp)
        return known->second.facts;
    PdfFacts facts = pdfFactsOf(std::move(
        waitForJobs({send({.task = protocol::Task::kPdfFacts, .timeLimit = protocol::kTimeToOpen, .page = page}, path)})
            .front()));
    // What ran past a limit may open another time, when the machine is less busy.
    if (stamp && facts.opening != PdfOpening::kNotRead) {
        // Emptied as a whole when full, like the headers. Damaged and locked files are remembered
        // too, so they are not opened again until they change.
        if (pdfsLearnt().size() >= kMostPdfsKept)
            pdfsLearnt().clear();
        pdfsLearnt()[key] = {.stamp = *stamp, .facts = facts};
    }
    return facts;
}

Verdict pageOf(const KvString& path, int page, int side)
{
    // Taken before the page is drawn, so that a change during the drawing shows as a different
    // stamp.
    const std::optional<FileStamp> stamp = stampOf(path);
    Verdict verdict = pageVerdictOf(std::move(waitForJobs({sendPage(path, page, side)}).front()), side);
    verdict.stamp = stamp;
    return verdict;
}

void requestPage(const KvString& path, int page, int side, std::function<void(Verdict)> done)
{
    // The side goes along because the job's end does not name it, and both the verdict and the
    // wording of its time limit need it.
    whenJobEnds(sendPage(path, page, side), [done = std::move(done), side, stamp = stampOf(path)](JobEnd ended) {
        Verdict verdict = pageVerdictOf(std::move(ended), side);
        verdict.stamp = stamp;
        done(std::move(verdict));
    });
}

} // namespace korvel::images

namespace korvel {

void misbehaveInNextCheck(CheckerFault fault)
{
    using images::protocol::Task;
    // Each fault stands for a task that is sent in place of the real one. A new CheckerFault needs
    // a row here, since the search result below is used without testing for the end.
    constexpr std::pair<CheckerFault, Task> kTasks[] = {
        {CheckerFault::kHangs, Task::kHang},
        {CheckerFault::kDies, Task::kDie},
        {CheckerFault::kSwells, Task::kSwell},
        {CheckerFault::kLeaks, Task::kLeak},
    };
    // Replaces a plan that no job has taken yet; plans do not queue up.
    images::plannedMisbehaviour = std::ranges::find(kTasks, fault, &std::pair<CheckerFault, Task>::first)->second;
}

} // namespace korvel
