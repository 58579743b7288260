#include "support/HostTest.h"

#include "core/images/Check.h"
#include "core/images/Checkers.h"
#include "core/images/Pictures.h"

#include <korvel/Images.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using korvel::images::Outcome;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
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
        {korvel::CheckerFault::kDies, Outcome::kFailed, L"the image library failed on it, so it is damaged"},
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
        {CheckerFault::kDies, true, L"the PDF library failed on it, so it is damaged"},
        {CheckerFault::kHangs, false, L"its page could not be drawn within 3 seconds"},
        {CheckerFault::kDies, false, L"the PDF library failed on its page"},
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
    if (std::thread::hardware_concurrency() < 2)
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

// An 8-bit run-length BMP of the most pixels that are checked, in under a megabyte: each row a few runs of one index.
std::string vastBitmap()
{
    constexpr unsigned kSide = 9999, kLongestRun = 255, kFileHeader = 14, kInfo = 40, kColours = 256;
    constexpr unsigned kBits = 8, kRunLength = 1;
    std::string row;
    for (unsigned column = 0; column < kSide; column += kLongestRun)
        row += {static_cast<char>(std::min(kLongestRun, kSide - column)), static_cast<char>(column / kLongestRun)};
    row += std::string(2, '\0'); // The end of a row.
    std::string pixels;
    pixels.reserve(row.size() * kSide + 2);
    for (unsigned line = 0; line < kSide; ++line)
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
    bytes += field(kInfo, 4) + field(kSide, 4) + field(kSide, 4) + field(1, 2) + field(kBits, 2) +
             field(kRunLength, 4) + field(pixels.size(), 4) + field(0, 4) + field(0, 4) + field(kColours, 4) +
             field(0, 4);
    for (unsigned colour = 0; colour < kColours; ++colour)
        bytes += {static_cast<char>(colour), static_cast<char>(colour), static_cast<char>(colour), '\0'};
    return bytes + pixels;
}

// What the image libraries leave in the temporary folder, or in a folder there.
std::size_t spilledPixelFiles(const std::filesystem::path& folder)
{
    std::size_t count = 0;
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        count += entry->path().filename().string().starts_with("magick-");
        if (entry.depth() > 0)
            entry.disable_recursion_pending();
    }
    return count;
}

TEST_F(ImageCheck, ACheckerEndedAtItsLimitLeavesNoPixelsOnDisk)
{
    // A temporary folder of the test's own, which no other program's checks write to, for the checkers it starts.
    const std::filesystem::path temporary = project.utf8Path("Temporary");
    std::filesystem::create_directory(temporary);
    const char* const formerTemporary = std::getenv("TMPDIR");
    const std::string former = formerTemporary ? formerTemporary : "";
    ::setenv("TMPDIR", temporary.c_str(), 1);

    // Its pixels take more than the coder holds in memory, so it keeps them in a file, and the picture made from
    // there outlasts the time limit.
    project.write("Vast.bmp", vastBitmap());
    const korvel::images::CheckJob job = jobFor("Vast.bmp", korvel::images::loadPictureSide(1));
    ASSERT_EQ(job.header.pixels[0] * job.header.pixels[1], 9999.0 * 9999.0);
    const korvel::images::Verdict verdict = korvel::images::checkImage(job);
    EXPECT_NE(verdict.outcome, Outcome::kDecodes);
    EXPECT_EQ(spilledPixelFiles(temporary), 0) << kvutToUtf8(verdict.reason);
    if (formerTemporary)
        ::setenv("TMPDIR", former.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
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
