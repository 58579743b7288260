// What the host and a checking process say to each other, over one stream socket that is the checker's standard input
// and output. Both ends are built together, so each record is sent as it lies in memory, followed by its texts and
// pixels. The checker answers the requests in the order they came.
#pragma once

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sys/types.h>

namespace korvel::images::protocol {

// The memory a check may take beyond what the checker holds once it has started.
constexpr std::size_t kMemoryPerCheck = std::size_t{512} << 20;
// A picture held whole at this size takes most of what a check may take, so a header that claims more is refused.
constexpr double kMostPixels = 100'000'000;
// A check may take the time to open a file at all, and then a little for each pixel, as the slowest decoders read them.
constexpr std::chrono::milliseconds kTimeToOpen{3000};
constexpr double kNanosecondsPerPixel = 100;

inline std::chrono::milliseconds timeLimitFor(double pixels)
{
    constexpr double kNanosecondsPerMillisecond = 1e6;
    return kTimeToOpen +
           std::chrono::milliseconds(std::llround(pixels * kNanosecondsPerPixel / kNanosecondsPerMillisecond));
}

// Longer file names, loader names and reasons are no request or reply of ours.
constexpr std::uint32_t kLongestText = 64 * 1024;
// A picture's pixels are premultiplied ARGB, 32 bits each, row after row without padding.
constexpr int kBytesPerPixel = 4;

enum class Task : std::uint8_t {
    kCheck,         // Decode every pixel; send a picture from the same pass when a side is given.
    kPicture,       // Send a picture no longer than the side, decoded as cheaply as the format allows.
    kLearnAndCheck, // Read the header, send its facts, and then check the pixels as kCheck does.
    kLearn,         // Read the header and send its facts, then end as a check that decodes does.
    kPdfFacts,      // Open a PDF and send its PdfFacts, or why it does not open.
    kPdfPage,       // Draw the PDF's page on white, as a picture no longer than the side.
    // Misbehaviours that only tests ask for, to see a checker replaced: never answer, end at once, take memory until
    // stopped, or keep some memory after a check that decodes, as a library's leak would.
    kHang,
    kDie,
    kSwell,
    kLeak,
};

struct Request {
    Task task = Task::kCheck;
    std::int32_t side = 0; // Of the picture wanted; 0 for none.
    std::uint32_t fileNameBytes = 0;
    std::uint32_t loaderBytes = 0;
    std::int32_t page = 0; // Of a PDF, from 0.
};                         // The file name and the loader's name follow.

enum class Result : std::uint8_t {
    kReady,       // Sent once, when the checker has started and set its limits.
    kDecodes,     // For a picture: it was made.
    kDamaged,     // The reason follows.
    kOutOfMemory, // An allocation failed under the checker's limit.
    kFacts,       // What the header says, as the reason's bytes: a Facts record, then the file type and the loader.
    kNoImage,     // The header is no image's.
    kTooLarge,    // The header claims more pixels than can be checked.
    kPdfFacts,    // A PdfFacts record, as the reason's bytes.
    kLocked,      // The PDF needs a password.
};

// What a PDF's opening tells, of the page asked; the size is in points, and 0 when it has no such page.
struct PdfFacts {
    std::int32_t pages = 0;
    double pageWidth = 0;
    double pageHeight = 0;
};

// The header's facts, as the host keeps them. The texts are UTF-8.
struct Facts {
    double width = 0;
    double height = 0;
    std::int32_t organization = 0;
    std::int32_t depth = 0;
    std::uint8_t hasResolution = 0;
    double perUnitAcross = 0;
    double perUnitDown = 0;
    std::int32_t units = 0;
    std::uint32_t fileTypeBytes = 0;
    std::uint32_t loaderBytes = 0;
};

struct Reply {
    Result result = Result::kReady;
    std::uint32_t reasonBytes = 0;
    std::int32_t width = 0; // Of the picture that follows the reason; 0 for none.
    std::int32_t height = 0;
};

// Moves every byte through `step`, a read or a write of some of them, going on after an interrupted call. False when
// the stream ends or fails first.
template <class Byte, class Step>
bool moveAll(Byte* at, std::size_t bytes, Step step)
{
    while (bytes > 0) {
        const ssize_t moved = step(at, bytes);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0)
            return false;
        at += moved;
        bytes -= static_cast<std::size_t>(moved);
    }
    return true;
}

} // namespace korvel::images::protocol
