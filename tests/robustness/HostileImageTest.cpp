// Image files of a few bytes whose headers claim pictures that would hang the image library or take gigabytes, and a
// PDF whose page would.
#include "RobustnessTest.h"
#include "support/ImageBytes.h"

#include <chrono>
#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

// What the checks may take beyond their limits: starting a checker, and a slow machine.
constexpr double kSlackSeconds = 3;
// The host's own peak may grow by what an open of a small drawing takes, never by a claimed picture.
constexpr long kMostGrowthKilobytes = 64 * 1024;

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void putLittleEndian(std::string& bytes, std::size_t at, int value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

void putBigEndian(std::string& bytes, std::size_t at, int value)
{
    bytes[at] = static_cast<char>(value >> 8);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
}

// One pixel, in a palette of two, with the size of its screen and of its one frame set to the claim.
std::string gifClaiming(int width, int height)
{
    constexpr std::size_t kScreenSize = 6, kFrameSize = 24;
    std::string bytes("GIF89a\1\0\1\0\x80\0\0"
                      "\0\0\0\xFF\xFF\xFF"
                      ",\0\0\0\0\1\0\1\0\0"
                      "\2\2D\1\0;",
                      35);
    for (const std::size_t at : {kScreenSize, kFrameSize}) {
        putLittleEndian(bytes, at, width);
        putLittleEndian(bytes, at + 2, height);
    }
    return bytes;
}

// A small progressive JPEG whose frame header claims the size.
std::string progressiveJpegClaiming(const Project& project, int width, int height)
{
    constexpr std::size_t kHeightInFrame = 5, kWidthInFrame = 7;
    project.writePicture("Small.jpg", Project::Pixels::kColour, true);
    std::string bytes = project.read("Small.jpg");
    const std::size_t frame = bytes.find("\xFF\xC2");
    EXPECT_NE(frame, std::string::npos) << "Qt wrote no progressive frame";
    if (frame != std::string::npos) {
        putBigEndian(bytes, frame + kHeightInFrame, height);
        putBigEndian(bytes, frame + kWidthInFrame, width);
    }
    return bytes;
}

class HostileImage : public RobustnessTest {
protected:
    QString statusOf(const QString& name) { return detailsOf({kImage.group, name})["status"].toString(); }

    // In a drawing of its own, so that it opens beside the main one.
    void openSound()
    {
        project.write("Sound.dwg", Drawing().with(kImage, "Sound", "Sound.png").text());
        step({"open", path("Sound.dwg")});
    }
};

TEST_F(HostileImage, AFileThatCannotBeCheckedWithinTheLimitsIsNotLoadedAndTheHostGoesOn)
{
    constexpr double kRefusedAtOnce = 0;
    // The time limit of a check of 6000 × 6000 pixels: a few seconds and a little for each pixel.
    constexpr double kSixThousandSquared = 3 + 3.6;
    constexpr char kTooLarge[] = "at 30000 × 30000 pixels it is larger than can be checked";
    const struct {
        const char* file;
        std::string bytes;
        const char* reason; // Empty where the decoder may say what it found before the time ran out.
        double mostSeconds;
    } cases[] = {
        {"Endless.pgm", "P2\n30000 30000\n255\n0 1 2\n", kTooLarge, kRefusedAtOnce},
        {"Slow.pgm", "P2\n6000 6000\n255\n0 1 2\n", "", kSixThousandSquared},
        {"Wide.gif", gifClaiming(30000, 30000), kTooLarge, kRefusedAtOnce},
        {"Widest.gif", gifClaiming(65535, 65535), "at 65535 × 65535 pixels it is larger than can be checked",
         kRefusedAtOnce},
        {"Wide.jpg", progressiveJpegClaiming(project, 30000, 30000), kTooLarge, kRefusedAtOnce},
    };
    project.writeImage("Sound.png");
    openSound();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        startOver();
        project.write(c.file, c.bytes);
        const long peakBefore = peakKilobytes();
        const Clock::time_point start = Clock::now();
        const QJsonObject reply = open(Drawing().with(kImage, "Subject", c.file));
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), c.mostSeconds + kSlackSeconds);
        EXPECT_LT(peakKilobytes() - peakBefore, kMostGrowthKilobytes);
        EXPECT_NE(statusOf("Subject"), "Loaded");
        const QString said = reply["printed"].toString();
        const QString lead = "\"Subject\" is not loaded: ";
        EXPECT_TRUE(said.contains(lead + c.reason)) << printed(reply);
        EXPECT_FALSE(said.contains(lead + ".")) << printed(reply);

        openSound();
        EXPECT_EQ(statusOf("Sound"), "Loaded");
        step({"menu", QJsonArray{kImage.group, "Sound"}, "Reload"});
        EXPECT_EQ(statusOf("Sound"), "Loaded");
    }
}

TEST_F(HostileImage, APdfPageThatCannotBeDrawnWithinTheLimitsIsShownAsItsFrameAndSaidWhy)
{
    // The page may take the time to open a file, and a little for each of its pixels.
    constexpr double kMostSeconds = 3 + 1;
    project.write("Nested.pdf", nestedFormsPdf(8, 10));
    const QJsonObject opened = open(Drawing().with(kPdf, "Nested", "Nested.pdf"));

    const Clock::time_point start = Clock::now();
    const QJsonObject selected = step({"select", QJsonArray{kPdf.group, "Nested"}});
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), kMostSeconds + kSlackSeconds);
    const QJsonObject details = step({"details"});
    EXPECT_EQ(details["result"]["status"].toString(), "Loaded");
    EXPECT_EQ(details["result"]["preview"].toString(), "");
    // The canvas asks for the page as the drawing opens, and the preview as the row is selected: one says why.
    const QString said = opened["printed"].toString() + selected["printed"].toString() + details["printed"].toString();
    EXPECT_EQ(said.count("\"Nested\" has no picture: "), 1) << printed(said);
}

} // namespace
