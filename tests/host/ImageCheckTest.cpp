#include "support/Cores.h"
#include "support/HostTest.h"

#include "core/images/Check.h"
#include "core/images/Checkers.h"
#include "core/images/Pictures.h"

#include <korvel/Images.h>

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using korvel::images::Outcome;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Gone, or a zombie that only its parent's wait would clear.
bool hasEnded(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/stat");
    std::string id, name, state;
    return !(status >> id >> name >> state) || state == "Z";
}

// Lets the event loop run until the condition holds, for at most the seconds given.
bool eventsUntil(const std::function<bool()>& holds, double mostSeconds)
{
    const Clock::time_point start = Clock::now();
    while (!holds() && secondsSince(start) < mostSeconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return holds();
}

class ImageCheck : public HostTest {
protected:
    korvel::images::CheckJob jobFor(const std::string& file, int pictureSide = 0)
    {
        std::optional<korvel::StoredImage> header = korvel::readImageHeader(project.path(file));
        EXPECT_TRUE(header) << file;
        return {
            .path = project.path(file), .header = header.value_or(korvel::StoredImage{}), .pictureSide = pictureSide};
    }

    std::string imagesOf(const std::vector<std::string>& files)
    {
        std::string images;
        for (const std::string& file : files)
            images +=
                std::string(images.empty() ? "" : ",") + R"({"name": ")" + file + R"(", "path": "./)" + file + "\"}";
        return R"("images": [)" + images + "]";
    }

    Korv::ErrorStatus reload(const KvString& name)
    {
        const LockedForTest lock;
        KvDbObjectPointer<KvDbRasterImageDef> definition(definitionId(name), KvDb::kWrite);
        definition->unload(true);
        return definition->load();
    }

    long decodesIn(const std::function<void()>& work)
    {
        const long before = korvel::callCounts().decodes;
        work();
        return korvel::callCounts().decodes - before;
    }
};

TEST_F(ImageCheck, ACheckerThatHangsDiesOrSwellsIsReplacedAndTheNextCheckWorks)
{
    // A small image's check may take the time to open a file, a few seconds.
    constexpr double kMostSeconds = 3 + 2;
    project.writeImage("Sound.png");
    const korvel::images::CheckJob job = jobFor("Sound.png");
    const struct {
        korvel::CheckerFault fault;
        Outcome outcome;
        const wchar_t* reason;
    } cases[] = {
        {korvel::CheckerFault::kHangs, Outcome::kOutOfTime, L"it could not be checked within 3 seconds"},
        // A checker that dies is replaced and the job runs again; only a file that ends a fresh checker too fails.
        {korvel::CheckerFault::kDies, Outcome::kFailed, L"its check failed: the checking process ended on it twice"},
        {korvel::CheckerFault::kSwells, Outcome::kOutOfMemory, L"checking it needs more memory than a check may take"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kvutToUtf8(c.reason));
        korvel::misbehaveInNextCheck(c.fault);
        const Clock::time_point start = Clock::now();
        const korvel::images::Verdict verdict = korvel::images::checkImage(job);
        EXPECT_EQ(verdict.outcome, c.outcome);
        EXPECT_EQ(verdict.reason, c.reason);
        EXPECT_LT(secondsSince(start), kMostSeconds);
        EXPECT_EQ(korvel::images::checkImage(job).outcome, Outcome::kDecodes);
    }
    EXPECT_EQ(korvel::images::checkerCount(), 1);
}

// As the system's memory killer or a person would kill one, while it works on a job or waits for one.
TEST_F(ImageCheck, ACheckerKilledFromOutsideBusyOrIdleCostsNoVerdict)
{
    project.writeImage("Sound.png");
    const korvel::images::CheckJob job = jobFor("Sound.png");
    ASSERT_EQ(korvel::images::checkImage(job).outcome, Outcome::kDecodes);
    ASSERT_EQ(korvel::images::checkerPids().size(), 1);

    // Idle: it is found dead before it is given the next job, which runs once.
    const pid_t idle = korvel::images::checkerPids().front();
    ::kill(idle, SIGKILL);
    ASSERT_TRUE(eventsUntil([&] { return hasEnded(idle); }, 5));
    korvel::images::takeJobsRunAgain();
    EXPECT_EQ(korvel::images::checkImage(job).outcome, Outcome::kDecodes);
    EXPECT_EQ(korvel::images::takeJobsRunAgain(), 0);
    EXPECT_EQ(std::ranges::count(korvel::images::checkerPids(), idle), 0);

    // Busy: stopped so that it cannot answer, it is given a job at its head and, once every core has one, a second
    // behind it; then it is killed. Both run again elsewhere.
    const pid_t busy = korvel::images::checkerPids().front();
    ::kill(busy, SIGSTOP);
    std::vector<korvel::images::JobId> jobs;
    for (unsigned index = 0; index <= std::max(1u, std::thread::hardware_concurrency()); ++index)
        jobs.push_back(korvel::images::sendJob({.fileName = project.utf8Path("Sound.png"),
                                                .loader = job.header.loader,
                                                .timeLimit = korvel::images::protocol::kTimeToOpen}));
    ::kill(busy, SIGKILL);
    for (const korvel::images::JobEnd& ended : korvel::images::waitForJobs(jobs)) {
        EXPECT_EQ(ended.ending, korvel::images::Ending::kReplied);
        EXPECT_EQ(ended.result, korvel::images::protocol::Result::kDecodes);
    }
    EXPECT_EQ(korvel::images::takeJobsRunAgain(), 1);
    EXPECT_EQ(std::ranges::count(korvel::images::checkerPids(), busy), 0);
}

TEST_F(ImageCheck, ACheckerThatHasGrownIsReplacedBetweenJobs)
{
    project.writeImage("Sound.png");
    const korvel::images::CheckJob job = jobFor("Sound.png");
    ASSERT_EQ(korvel::images::checkImage(job).outcome, Outcome::kDecodes);
    const std::vector<pid_t> first = korvel::images::checkerPids();
    ASSERT_EQ(first.size(), 1);
    // A check that keeps nothing leaves the checker as it was.
    EXPECT_EQ(korvel::images::checkImage(job).outcome, Outcome::kDecodes);
    EXPECT_EQ(korvel::images::checkerPids(), first);

    // One whose library leaks more than a checker may grow by ends it once the job is done.
    korvel::misbehaveInNextCheck(korvel::CheckerFault::kLeaks);
    EXPECT_EQ(korvel::images::checkImage(job).outcome, Outcome::kDecodes);
    EXPECT_TRUE(korvel::images::checkerPids().empty());
    EXPECT_TRUE(hasEnded(first.front()));
    EXPECT_EQ(korvel::images::checkImage(job).outcome, Outcome::kDecodes);
    ASSERT_EQ(korvel::images::checkerPids().size(), 1);
    EXPECT_NE(korvel::images::checkerPids(), first);
}

TEST_F(ImageCheck, IdleCheckersEndAndTheNextCheckStartsThemAgain)
{
    constexpr auto kIdle = std::chrono::milliseconds(200);
    constexpr double kMostSeconds = 10;
    korvel::images::endIdleCheckersAfter(kIdle);
    project.writeImage("Sound.png");
    const korvel::images::CheckJob job = jobFor("Sound.png");
    EXPECT_EQ(korvel::images::checkImages({job, job, job}).size(), 3);
    const std::vector<pid_t> first = korvel::images::checkerPids();
    ASSERT_FALSE(first.empty());
    // Nothing waits for a job: the event loop alone ends them.
    EXPECT_TRUE(eventsUntil([] { return korvel::images::checkerCount() == 0; }, kMostSeconds));
    for (const pid_t pid : first)
        EXPECT_TRUE(hasEnded(pid)) << pid;
    EXPECT_EQ(korvel::images::checkImage(job).outcome, Outcome::kDecodes);
    EXPECT_EQ(korvel::images::checkerCount(), 1);
    EXPECT_TRUE(eventsUntil([] { return korvel::images::checkerCount() == 0; }, kMostSeconds));
    korvel::images::endIdleCheckersAfter(std::chrono::seconds(10));
}

TEST_F(ImageCheck, APdfJobThatHangsDiesOrSwellsSaysWhyAndTheNextWorks)
{
    using korvel::CheckerFault;
    using korvel::images::PdfOpening;
    // A page's job may take the time to open a file, a few seconds.
    constexpr double kMostSeconds = 3 + 2;
    constexpr int kSide = 64;
    project.writePdf("Survey.pdf", 2);
    const KvString path = project.path("Survey.pdf");
    const struct {
        CheckerFault fault;
        bool opening; // Else drawing the page.
        const wchar_t* reason;
    } cases[] = {
        {CheckerFault::kHangs, true, L"it could not be opened within 3 seconds"},
        {CheckerFault::kDies, true, L"its check failed: the checking process ended on it twice"},
        {CheckerFault::kHangs, false, L"its page could not be drawn within 3 seconds"},
        {CheckerFault::kDies, false, L"its check failed: the checking process ended on it twice"},
        {CheckerFault::kSwells, false, L"drawing its page needs more memory than a check may take"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kvutToUtf8(c.reason));
        const Clock::time_point start = Clock::now();
        korvel::misbehaveInNextCheck(c.fault);
        if (c.opening) {
            const korvel::images::PdfFacts facts = korvel::images::learnPdf(path, 1);
            EXPECT_EQ(facts.opening, PdfOpening::kNotRead);
            EXPECT_EQ(facts.reason, c.reason);
        } else {
            const korvel::images::Verdict verdict = korvel::images::pageOf(path, 1, kSide);
            EXPECT_TRUE(verdict.picture.isNull());
            EXPECT_EQ(verdict.reason, c.reason);
        }
        EXPECT_LT(secondsSince(start), kMostSeconds);
    }
    // What ran into a limit is not kept: the file opens, and its page is drawn no longer than asked.
    const korvel::images::PdfFacts facts = korvel::images::learnPdf(path, 1);
    EXPECT_EQ(facts.opening, PdfOpening::kOpens);
    EXPECT_EQ(facts.pages, 2);
    const QImage page = korvel::images::pageOf(path, 1, kSide).picture;
    EXPECT_EQ(std::max(page.width(), page.height()), kSide);
    EXPECT_EQ(korvel::images::learnPdf(path, 2).pageSize, QSizeF());
}

TEST_F(ImageCheck, ARefreshLearnsAHeaderFromACheckerWithinItsLimitAndKeepsItWhileTheFileIsUnchanged)
{
    constexpr double kMostSeconds = 3 + 2;
    project.writeImage("Unloaded.png", 8, 6);
    project.writeDrawing("Unloaded.dwg",
                         R"("images": [{"name": "Unloaded", "path": "./Unloaded.png", "unloaded": true}])");
    const auto width = [&](bool refreshed) {
        const LockedForTest lock;
        KvDbObjectPointer<KvDbRasterImageDef> definition(definitionId(L"Unloaded"), KvDb::kWrite);
        if (refreshed) {
            EXPECT_NE(definition->searchForActivePath(), nullptr);
        }
        return definition->size()[0];
    };
    const auto refresh = [&] { return width(true); };

    // The host reads no header itself: one that hangs its reader costs the open no more than the limit.
    korvel::misbehaveInNextCheck(korvel::CheckerFault::kHangs);
    const Clock::time_point start = Clock::now();
    openFile("Unloaded.dwg");
    EXPECT_LT(secondsSince(start), kMostSeconds);
    EXPECT_EQ(width(false), 0);
    EXPECT_EQ(refresh(), 8);

    // Known while the file is unchanged: a checker that would hang is not asked.
    korvel::misbehaveInNextCheck(korvel::CheckerFault::kHangs);
    const Clock::time_point again = Clock::now();
    EXPECT_EQ(refresh(), 8);
    EXPECT_LT(secondsSince(again), 1);
    project.writeImage("Unloaded.png", 12, 6);
    EXPECT_EQ(refresh(), 0);
    EXPECT_EQ(refresh(), 12);

    // A load of a changed file whose header cannot be read within the limit says which limit.
    project.writeImage("Unloaded.png", 16, 6);
    korvel::misbehaveInNextCheck(korvel::CheckerFault::kHangs);
    EXPECT_NE(reload(L"Unloaded"), Korv::kOk);
    EXPECT_NE(frontend.printed.find(L"\"Unloaded\" is not loaded: it could not be checked within 3 seconds."),
              KvString::npos)
        << kvutToUtf8(frontend.printed);
    EXPECT_EQ(reload(L"Unloaded"), Korv::kOk);
    EXPECT_EQ(width(false), 16);
}

TEST_F(ImageCheck, AVerdictSaysSoWhenNoCheckerCanBeStarted)
{
    project.writeImage("Sound.png");
    const korvel::images::CheckJob job = jobFor("Sound.png");
    // None at all, one that ends at once, and one that answers what is no reply.
    for (const char* program : {"/nonexistent/checker", "/bin/true", "/bin/cat"}) {
        SCOPED_TRACE(program);
        korvel::useCheckerProgram(program);
        const Clock::time_point start = Clock::now();
        const korvel::images::Verdict verdict = korvel::images::checkImage(job);
        EXPECT_EQ(verdict.outcome, Outcome::kFailed);
        EXPECT_EQ(verdict.reason, L"no checking process could be started for it");
        EXPECT_LT(secondsSince(start), 1);
    }
    korvel::useCheckerProgram({});
    EXPECT_EQ(korvel::images::checkImage(job).outcome, Outcome::kDecodes);
}

TEST_F(ImageCheck, AnOpenChecksItsImagesSideBySideAndLoadsEach)
{
    if (coresAllowed() < 2)
        GTEST_SKIP() << "one core checks one image at a time";
    std::vector<std::string> files;
    for (int index = 0; index < 16; ++index) {
        files.push_back("Image " + std::to_string(index) + ".png");
        project.writeImage(files.back(), 10, 10);
    }
    project.write("Cut.png", project.read(files.front()).substr(0, 60));
    files.push_back("Cut.png");
    EXPECT_EQ(korvel::images::checkerCount(), 0);
    korvel::images::takeMostBusyCheckers();
    EXPECT_EQ(decodesIn([&] { open(imagesOf(files)); }), files.size());
    EXPECT_GT(korvel::images::takeMostBusyCheckers(), 1);
    for (const std::string& file : files) {
        const LockedForTest lock;
        const KvDbObjectPointer<KvDbRasterImageDef> image(definitionId(kvutFromUtf8(file)), KvDb::kRead);
        EXPECT_EQ(image->isLoaded(), file != "Cut.png") << file;
    }
    EXPECT_NE(frontend.printed.find(L"\"Cut.png\" is not loaded: "), KvString::npos) << kvutToUtf8(frontend.printed);
}

TEST_F(ImageCheck, AnUnloadedImagesHeaderIsReadOnlyWhenItsFactsAreFirstAsked)
{
    constexpr int kImages = 6;
    std::string images;
    std::vector<std::string> files;
    for (int index = 0; index < kImages; ++index) {
        files.push_back("Image " + std::to_string(index) + ".png");
        project.writeImage(files.back(), 10 + index, 20, index % 2 == 0 ? 0 : 72 * index);
    }
    project.write("Notes.png", "no picture at all");
    files.push_back("Notes.png");
    for (const std::string& file : files)
        images += std::string(images.empty() ? "" : ",") + R"({"name": ")" + file + R"(", "path": "./)" + file +
                  R"(", "unloaded": true})";
    const auto jobsSent = [] { return korvel::images::jobCounts().sent; };
    const std::size_t before = jobsSent();
    open(R"("images": [)" + images + "]");
    const auto definition = [&](const std::string& file) {
        return KvDbObjectPointer<KvDbRasterImageDef>(definitionId(kvutFromUtf8(file)), KvDb::kRead);
    };
    // What the tree asks of every row.
    for (const std::string& file : files) {
        const LockedForTest lock;
        EXPECT_FALSE(definition(file)->isLoaded()) << file;
        EXPECT_STRNE(definition(file)->fileType(), L"") << file;
    }
    EXPECT_EQ(jobsSent(), before);

    // The facts are those of the file when they are asked, though it changed since the open.
    project.writeImage(files.front(), 50, 60, 96);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::optional<korvel::StoredImage> header = korvel::readImageHeader(project.path(file));
        const LockedForTest lock;
        const KvDbObjectPointer<KvDbRasterImageDef> image = definition(file);
        const std::size_t asked = jobsSent();
        ASSERT_EQ(image->size()[0] > 0, header.has_value());
        EXPECT_EQ(jobsSent(), asked + 1);
        if (!header)
            continue;
        EXPECT_EQ(image->size(), header->pixels);
        EXPECT_EQ(KvString(image->fileType()), header->fileType);
        EXPECT_EQ(image->colorDepth(), header->depth);
        EXPECT_EQ(image->organization(), header->organization);
        EXPECT_EQ(image->resolutionUnits(),
                  header->resolution ? header->resolution->units : KvDbRasterImageDef::kNoUnits);
        EXPECT_EQ(jobsSent(), asked + 1);
    }
}

TEST_F(ImageCheck, ADrawingWithoutImagesStartsNoChecker)
{
    project.write("Fire.dwf");
    open(R"("underlays": [{"kind": "dwf", "name": "Fire", "path": "./Fire.dwf"}])");
    EXPECT_EQ(korvel::images::checkerCount(), 0);
}

TEST_F(ImageCheck, ALoadTakesTheVerdictOfACheckAheadOfTheSameUnchangedFile)
{
    project.writeImage("Aerial.png");
    open(imagesOf({"Aerial.png"}));
    const KvString path = project.path("Aerial.png");
    const struct {
        const char* when;
        std::function<void()> between;
        long decodes;
    } cases[] = {
        {"unchanged", [] {}, 1},
        {"written again", [&] { project.writeImage("Aerial.png", 41, 30); }, 2},
        {"after the host was idle", [&] { goIdle(); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        EXPECT_EQ(decodesIn([&] {
                      kvedImageCheckAhead({path, project.path("Missing.png"), L""});
                      c.between();
                      EXPECT_EQ(reload(L"Aerial.png"), Korv::kOk);
                  }),
                  c.decodes);
        goIdle();
    }
}

TEST_F(ImageCheck, AHeaderThatClaimsTooManyPixelsIsRefusedBeforeAnyDecode)
{
    // A portable pixmap's header is text, so a huge one needs no pixels after it.
    project.write("Vast.ppm", "P6 30000 20000 255\n");
    const korvel::images::CheckJob job = jobFor("Vast.ppm", 64);
    long decodes = 0;
    const Clock::time_point start = Clock::now();
    decodes = decodesIn([&] {
        const korvel::images::Verdict verdict = korvel::images::checkImage(job);
        EXPECT_EQ(verdict.outcome, Outcome::kTooLarge);
        EXPECT_EQ(verdict.reason, L"at 30000 × 20000 pixels it is larger than can be checked");
        EXPECT_TRUE(korvel::images::pictureOf(job.path, job.header, 64).isNull());
    });
    EXPECT_EQ(decodes, 0);
    EXPECT_LT(secondsSince(start), 1);
    EXPECT_EQ(korvel::images::checkerCount(), 0);
}

// Files whose decoders start threads and hold large buffers, where a limit of address space once made their verdicts
// hang on what the checker had done before.
TEST_F(ImageCheck, TheSameFileGetsTheSameVerdictAtEveryCheckWhateverIsCheckedBesideIt)
{
    constexpr int kChecks = 3;
    const struct {
        const char* fixture;
        Outcome outcome;
        const wchar_t* reason;
    } cases[] = {
        {"Large.jxl", Outcome::kDecodes, L""},     // 4000 × 4000.
        {"Animated.webp", Outcome::kDecodes, L""}, // Two frames of 6000 × 6000.
        // 9999 × 10001, within the pixels that are checked; its decoder needs more than a check's share.
        {"Vast.jxl", Outcome::kOutOfMemory, L"checking it needs more memory than a check may take"},
    };
    // Only memory may end the vast one, however slow the machine.
    constexpr auto kPatience = std::chrono::minutes(5);
    korvel::images::allowJobTime(kPatience);
    project.writeImage("Sound.png");
    const korvel::images::CheckJob sound = jobFor("Sound.png");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        project.copyFixture(std::string("images/") + c.fixture, c.fixture);
        korvel::images::CheckJob job = jobFor(c.fixture);
        for (int check = 0; check < kChecks; ++check) {
            job.pictureSide = check % 2 == 0 ? 0 : korvel::images::loadPictureSide(1);
            for (const korvel::images::Verdict& verdict : korvel::images::checkImages({job, sound, job})) {
                if (verdict.outcome == Outcome::kDecodes && verdict.reason.empty())
                    continue;
                EXPECT_EQ(verdict.outcome, c.outcome);
                EXPECT_EQ(verdict.reason, c.reason);
            }
        }
    }
    korvel::images::allowJobTime(std::nullopt);
}

// An 8-bit run-length BMP of many pixels in a small file: each row a few runs of one index.
std::string vastBitmap(unsigned width, unsigned height)
{
    constexpr unsigned kLongestRun = 255, kFileHeader = 14, kInfo = 40, kColours = 256;
    constexpr unsigned kBits = 8, kRunLength = 1;
    std::string row;
    for (unsigned column = 0; column < width; column += kLongestRun)
        row += {static_cast<char>(std::min(kLongestRun, width - column)), static_cast<char>(column / kLongestRun)};
    row += std::string(2, '\0'); // The end of a row.
    std::string pixels;
    pixels.reserve(row.size() * height + 2);
    for (unsigned line = 0; line < height; ++line)
        pixels += row;
    pixels += std::string("\0\1", 2); // The end of the picture.
    const auto field = [](unsigned value, int bytes) {
        std::string text;
        for (int byte = 0; byte < bytes; ++byte)
            text += static_cast<char>(value >> (8 * byte) & 0xff);
        return text;
    };
    const unsigned offset = kFileHeader + kInfo + 4 * kColours;
    std::string bytes = "BM" + field(offset + pixels.size(), 4) + field(0, 4) + field(offset, 4);
    bytes += field(kInfo, 4) + field(width, 4) + field(height, 4) + field(1, 2) + field(kBits, 2) +
             field(kRunLength, 4) + field(pixels.size(), 4) + field(0, 4) + field(0, 4) + field(kColours, 4) +
             field(0, 4);
    for (unsigned colour = 0; colour < kColours; ++colour)
        bytes += {static_cast<char>(colour), static_cast<char>(colour), static_cast<char>(colour), '\0'};
    return bytes + pixels;
}

// The files in the folder and in its folders: what the image libraries would keep on disk.
std::size_t filesIn(const std::filesystem::path& folder)
{
    std::size_t count = 0;
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
        count += !entry->is_directory(error);
    return count;
}

// The checkers that a test starts keep their temporary files in a folder of the test's own, which no other program's
// checks write to.
class CheckersOnDisk : public ImageCheck {
protected:
    CheckersOnDisk()
    {
        std::filesystem::create_directory(temporary);
        if (const char* set = std::getenv(kVariable))
            m_former = set;
        ::setenv(kVariable, temporary.c_str(), 1);
    }

    ~CheckersOnDisk() override
    {
        m_former ? void(::setenv(kVariable, m_former->c_str(), 1)) : void(::unsetenv(kVariable));
    }

    const std::filesystem::path temporary = project.utf8Path("Temporary");

private:
    static constexpr char kVariable[] = "TMPDIR";
    std::optional<std::string> m_former{};
};

// Bitmaps whose pixels the system's policy for ImageMagick would send to disk, or refuse for their width or height, get
// the verdict of the check's own share of memory, on any machine. Its pixel cache takes 10 bytes a pixel of a palette
// image.
TEST_F(CheckersOnDisk, ABitmapsPixelCacheStaysInTheChecksShareOfMemoryAndNeverOnDisk)
{
    const struct {
        unsigned width, height;
        Outcome outcome;
        const wchar_t* reason;
    } cases[] = {
        {6325, 6325, Outcome::kDecodes, L""},  // 40 million pixels: 400 MB of cache.
        {20000, 1500, Outcome::kDecodes, L""}, // Wider than the policy lets a picture be.
        {1500, 20000, Outcome::kDecodes, L""}, // Higher.
        {9999, 9999, Outcome::kOutOfMemory, L"checking it needs more memory than a check may take"}, // 1 GB.
    };
    std::vector<korvel::images::CheckJob> jobs;
    for (const auto& c : cases) {
        const std::string file = std::to_string(c.width) + "x" + std::to_string(c.height) + ".bmp";
        project.write(file, vastBitmap(c.width, c.height));
        jobs.push_back(jobFor(file));
    }
    std::atomic<bool> checking = true;
    std::atomic<std::size_t> mostFiles = 0;
    std::thread watch([&] {
        while (checking) {
            mostFiles = std::max<std::size_t>(mostFiles, filesIn(temporary));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const std::vector<korvel::images::Verdict> verdicts = korvel::images::checkImages(jobs);
    checking = false;
    watch.join();
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(std::to_string(cases[index].width) + " × " + std::to_string(cases[index].height));
        EXPECT_EQ(verdicts[index].outcome, cases[index].outcome) << kvutToUtf8(verdicts[index].reason);
        EXPECT_EQ(verdicts[index].reason, cases[index].reason);
    }
    EXPECT_EQ(mostFiles, 0);
    EXPECT_EQ(filesIn(temporary), 0);
}

TEST_F(CheckersOnDisk, AHostRemovesOnlyWhatTheCheckersOfAHostThatHasEndedLeft)
{
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const auto folderOf = [&](const std::string& name) {
        std::filesystem::create_directories(temporary / name);
        std::ofstream(temporary / name / "magick-1") << "pixels";
        return temporary / name;
    };
    const std::filesystem::path left = folderOf("korvel-check-" + std::to_string(ended) + "-a1B2c3");
    const std::filesystem::path kept[] = {
        folderOf("korvel-check-" + std::to_string(::getpid()) + "-d4E5f6"),
        folderOf("korvel-check-" + std::to_string(::getppid()) + "-g7H8i9"),
        folderOf("korvel-check-x-j0K1l2"),
        folderOf("korvel-checks"),
    };
    korvel::images::removeLeftoverScratch();
    EXPECT_FALSE(std::filesystem::exists(left));
    for (const std::filesystem::path& folder : kept)
        EXPECT_TRUE(std::filesystem::exists(folder / "magick-1")) << folder;
}

TEST_F(ImageCheck, APictureComesFromTheCheckOrAJobOfItsOwnNoLongerThanTheSide)
{
    constexpr int kSide = 16;
    project.writeImage("Wide.png", 40, 30);
    const korvel::images::CheckJob job = jobFor("Wide.png", kSide);
    const QImage fromCheck = korvel::images::checkImage(job).picture;
    EXPECT_EQ(fromCheck.size(), QSize(kSide, 12));
    EXPECT_EQ(korvel::images::pictureOf(job.path, job.header, kSide).size(), QSize(kSide, 12));
    EXPECT_TRUE(korvel::images::checkImage({.path = job.path, .header = job.header}).picture.isNull());

    std::optional<QImage> requested;
    korvel::images::requestPicture(job.path, job.header, kSide, [&](QImage picture) { requested = picture; });
    const Clock::time_point start = Clock::now();
    while (!requested && secondsSince(start) < 5)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(requested);
    EXPECT_EQ(requested->size(), QSize(kSide, 12));
    EXPECT_EQ(requested->pixelColor(8, 6), fromCheck.pixelColor(8, 6));
}

// A file that a check found whole has its larger pictures made by jobs of their own; one that ends for a cause outside
// the file is followed by a check, and leaves no image shown without a picture.
TEST_F(ImageCheck, APictureJobThatEndsAtALimitCostsAWholeFileNoPicture)
{
    constexpr int kSide = 1024;
    constexpr double kMostSeconds = 30;
    project.writeImage("Photo.png", 2000, 1500);
    const korvel::images::CheckJob job = jobFor("Photo.png", korvel::images::loadPictureSide(1));
    korvel::images::keepChecked(job.path, korvel::images::checkImage(job));
    const struct {
        korvel::CheckerFault fault;
        bool waits;
    } cases[] = {
        {korvel::CheckerFault::kDies, true},
        {korvel::CheckerFault::kSwells, true},
        {korvel::CheckerFault::kDies, false},
        {korvel::CheckerFault::kSwells, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.fault)) + (c.waits ? " waiting" : " asked"));
        korvel::images::forgetPictures();
        korvel::misbehaveInNextCheck(c.fault);
        if (c.waits) {
            EXPECT_EQ(korvel::images::pictureAt(job.path, kSide, &job.header).size(), QSize(kSide, 768));
        } else {
            bool arrived = false;
            korvel::images::askForPicture(job.path, kSide, job.header, [&] { arrived = true; });
            EXPECT_TRUE(eventsUntil([&] { return arrived; }, kMostSeconds));
        }
        EXPECT_EQ(korvel::images::keptPicture(job.path, kSide).picture.size(), QSize(kSide, 768));
    }
    EXPECT_EQ(frontend.printed.find(L"has no picture"), KvString::npos) << kvutToUtf8(frontend.printed);
}

// The file's own permissions keep this user out, where a path that is not granted keeps the person out.
TEST_F(ImageCheck, AnImageThatItsPermissionsKeepFromTheHostSaysWhyItIsNotLoaded)
{
    constexpr uid_t kNobody = 65534;
    project.writeImage("Locked.png");
    project.writeImage("Elsewhere.png");
    ::chmod(project.utf8Path().c_str(), 0755);
    ::chmod(project.utf8Path("Locked.png").c_str(), 0);
    korvel::restrictAccess();
    korvel::grantAccess(project.path("Main.dwg"));
    korvel::grantAccess(project.path("Locked.png"));
    project.writeDrawing("Main.dwg", imagesOf({"Locked.png", "Elsewhere.png"}));
    // Whoever may read every file is made someone else for the open.
    const bool asNobody = ::geteuid() == 0;
    if (asNobody) {
        ASSERT_EQ(::setresuid(kNobody, kNobody, 0), 0);
    }
    openFile("Main.dwg");
    if (asNobody) {
        ASSERT_EQ(::setresuid(0, 0, 0), 0);
    }
    EXPECT_NE(
        frontend.printed.find(L"\"Locked.png\" is not loaded: the file's permissions do not let the host read it."),
        KvString::npos)
        << kvutToUtf8(frontend.printed);
    EXPECT_EQ(frontend.printed.find(L"\"Elsewhere.png\""), KvString::npos) << kvutToUtf8(frontend.printed);
}

} // namespace
