// The checking process: it decodes the image files and draws the PDF pages that the host asks about, one after the
// other, under a limit of memory, so that a file that hangs, crashes or swells the image library takes only this
// process with it. The host limits each request's time, and ends this process when it overruns. It exits when its input
// closes.
#include "checker/Protocol.h"
#include "core/images/Checkers.h"
#include "core/images/Decoding.h"
#include "core/images/Facts.h"
#include "core/images/Library.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace korvel::images;

namespace {

constexpr int kFromHost = STDIN_FILENO;
// The host's end of the conversation; the standard output is then the standard error, so that what a library prints
// is never taken for a reply.
int toHost = STDOUT_FILENO;

// Set when an allocation fails, so that a decode that fails for want of memory is not called damaged.
std::atomic<bool> allocationFailed = false;

bool readAll(void* into, std::size_t bytes)
{
    return protocol::moveAll(static_cast<char*>(into), bytes,
                             [](char* at, std::size_t count) { return ::read(kFromHost, at, count); });
}

bool writeAll(const void* from, std::size_t bytes)
{
    return protocol::moveAll(static_cast<const char*>(from), bytes,
                             [](const char* at, std::size_t count) { return ::write(toHost, at, count); });
}

bool reply(protocol::Result result, const std::string& reason = {}, const QImage& picture = {})
{
    const protocol::Reply head{.result = result,
                               .reasonBytes = static_cast<std::uint32_t>(reason.size()),
                               .width = picture.isNull() ? 0 : picture.width(),
                               .height = picture.isNull() ? 0 : picture.height()};
    if (!writeAll(&head, sizeof head) || !writeAll(reason.data(), reason.size()))
        return false;
    const std::size_t rowBytes = std::size_t(head.width) * protocol::kBytesPerPixel;
    for (int row = 0; row < head.height; ++row)
        if (!writeAll(picture.constScanLine(row), rowBytes))
            return false;
    return true;
}

std::string readText(std::uint32_t bytes)
{
    std::string text(bytes, '\0');
    return readAll(text.data(), bytes) ? text : std::string();
}

// A library that aborts after an allocation fails still tells the host why the check ended.
void onAbort(int)
{
    static constexpr protocol::Reply kOutOfMemory{.result = protocol::Result::kOutOfMemory};
    if (allocationFailed)
        (void)!::write(toHost, &kOutOfMemory, sizeof kOutOfMemory);
    ::_exit(EXIT_FAILURE);
}

#if defined(__SANITIZE_ADDRESS__)
} // namespace

// The sanitizer's own calls, which this compiler ships no header for.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*onAllocation)(const volatile void*, std::size_t),
                                              void (*onRelease)(const volatile void*));
std::size_t __sanitizer_get_current_allocated_bytes();
}

namespace {

// What the sanitizer's allocator holds for the process, past which a check ends as one out of memory; 0 before the
// limits are set.
std::size_t mostAllocated = 0;

void onAllocation(const volatile void*, std::size_t)
{
    if (mostAllocated == 0 || __sanitizer_get_current_allocated_bytes() <= mostAllocated)
        return;
    static constexpr protocol::Reply kOutOfMemory{.result = protocol::Result::kOutOfMemory};
    (void)!::write(toHost, &kOutOfMemory, sizeof kOutOfMemory);
    ::_exit(EXIT_FAILURE);
}
#else
std::size_t addressSpace()
{
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}
#endif

// Once the library has started, so that what it takes to start is no part of a check's share.
void setLimits()
{
    // A checker outlives no host, and a crash leaves no core file behind.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves far more address space than it uses, so no address-space limit can bound a check; its
    // allocator counts what is held instead, at once, where the host's watch of resident memory looks only now and
    // then.
    mostAllocated = __sanitizer_get_current_allocated_bytes() + protocol::kMemoryPerCheck;
    __sanitizer_install_malloc_and_free_hooks(onAllocation, nullptr);
#else
    const std::size_t most = addressSpace() + protocol::kMemoryPerCheck;
    const rlimit memory{most, most};
    ::setrlimit(RLIMIT_AS, &memory);
#endif
    std::signal(SIGABRT, onAbort);
}

// Takes memory in pieces, touching each, until none is left or the host ends the process.
bool swell()
{
    constexpr std::size_t kPiece = std::size_t{16} << 20;
    std::vector<void*> pieces;
    for (void* piece = std::malloc(kPiece); piece; piece = std::malloc(kPiece)) {
        std::memset(piece, 1, kPiece);
        pieces.push_back(piece);
    }
    for (void* piece : pieces)
        std::free(piece);
    return reply(protocol::Result::kOutOfMemory);
}

protocol::Result failure()
{
    return allocationFailed ? protocol::Result::kOutOfMemory : protocol::Result::kDamaged;
}

bool check(const std::string& fileName, const std::string& loader, int side)
{
    const Decoded decoded = decodeWhole(fileName, loader, side);
    if (decoded.decodes)
        return reply(protocol::Result::kDecodes, {}, decoded.picture);
    return reply(failure(), decoded.why);
}

// The host learns the header from here, so that it need not read it itself; a check's time starts after it.
bool learn(const std::string& fileName, bool andCheck, int side)
{
    const std::optional<korvel::StoredImage> header =
        korvel::readImageHeader(QFile::decodeName(fileName.c_str()).toStdWString());
    if (!header || header->pixels[0] <= 0 || header->pixels[1] <= 0)
        return reply(protocol::Result::kNoImage);
    if (!reply(protocol::Result::kFacts, encodedFacts(*header)))
        return false;
    if (!andCheck)
        return reply(protocol::Result::kDecodes);
    if (header->pixels[0] * header->pixels[1] > protocol::kMostPixels)
        return reply(protocol::Result::kTooLarge);
    return check(fileName, header->loader, side);
}

// A PDF's facts, or its page drawn on white paper at the size asked, as the canvas and the preview show it.
bool answerPdf(const protocol::Request& request, const std::string& fileName)
{
    QPdfDocument document;
    switch (document.load(QFile::decodeName(fileName.c_str()))) {
    case QPdfDocument::Error::None:
        break;
    case QPdfDocument::Error::IncorrectPassword:
        return reply(protocol::Result::kLocked);
    default:
        return reply(failure());
    }
    const bool hasPage = request.page >= 0 && request.page < document.pageCount();
    const QSizeF points = hasPage ? document.pagePointSize(request.page) : QSizeF();
    if (request.task == protocol::Task::kPdfFacts) {
        const protocol::PdfFacts facts{
            .pages = document.pageCount(), .pageWidth = points.width(), .pageHeight = points.height()};
        return reply(protocol::Result::kPdfFacts, std::string(reinterpret_cast<const char*>(&facts), sizeof facts));
    }
    if (points.isEmpty() || request.side <= 0)
        return reply(protocol::Result::kDamaged);
    QImage paper(points.scaled(request.side, request.side, Qt::KeepAspectRatio).toSize().expandedTo({1, 1}),
                 QImage::Format_ARGB32_Premultiplied);
    if (paper.isNull())
        return reply(failure());
    paper.fill(Qt::white);
    const QImage page = document.render(request.page, paper.size());
    if (page.isNull())
        return reply(failure());
    QPainter(&paper).drawImage(0, 0, page);
    return reply(protocol::Result::kDecodes, {}, paper);
}

bool answer(const protocol::Request& request, const std::string& fileName, const std::string& loader)
{
    allocationFailed = false;
    switch (request.task) {
    case protocol::Task::kCheck:
        return check(fileName, loader, request.side);
    case protocol::Task::kLearnAndCheck:
        return learn(fileName, true, request.side);
    case protocol::Task::kLearn:
        return learn(fileName, false, 0);
    case protocol::Task::kPicture: {
        const QImage picture = decodePicture(fileName, loader, request.side);
        if (!picture.isNull())
            return reply(protocol::Result::kDecodes, {}, picture);
        return reply(failure());
    }
    case protocol::Task::kPdfFacts:
    case protocol::Task::kPdfPage:
        return answerPdf(request, fileName);
    case protocol::Task::kHang:
        for (;;)
            ::pause();
    case protocol::Task::kDie:
        std::abort();
    case protocol::Task::kSwell:
        return swell();
    }
    return false;
}

} // namespace

#if !defined(__SANITIZE_ADDRESS__)
// Every allocation of the process passes here, to note one that fails. AddressSanitizer has allocators of its own.
extern "C" {
void* __libc_malloc(std::size_t bytes) noexcept;
void* __libc_calloc(std::size_t count, std::size_t bytes) noexcept;
void* __libc_realloc(void* block, std::size_t bytes) noexcept;

void* malloc(std::size_t bytes) noexcept
{
    void* block = __libc_malloc(bytes);
    if (!block)
        allocationFailed = true;
    return block;
}

void* calloc(std::size_t count, std::size_t bytes) noexcept
{
    void* block = __libc_calloc(count, bytes);
    if (!block)
        allocationFailed = true;
    return block;
}

void* realloc(void* block, std::size_t bytes) noexcept
{
    void* moved = __libc_realloc(block, bytes);
    if (!moved && bytes > 0)
        allocationFailed = true;
    return moved;
}
}
#else
// The process ends when its input closes; what the library keeps until then is no leak of the host's.
extern "C" const char* __lsan_default_options()
{
    return "detect_leaks=0";
}

// Freed memory that the sanitizer holds back to catch late uses is resident too: a smaller share keeps what a check
// holds near what it allocates.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=32";
}
#endif

int main(int argc, char** argv)
{
    // Some headers are read through Qt's image plug-ins.
    const QCoreApplication application(argc, argv);
    toHost = ::dup(STDOUT_FILENO);
    if (toHost < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return EXIT_FAILURE;
    if (!startLibrary())
        return EXIT_FAILURE;
    // The PDF library starts with the first document and stops with the last, so one lives as long as the checker.
    const QPdfDocument pdfLibrary;
    setLimits();
    if (!reply(protocol::Result::kReady))
        return EXIT_FAILURE;
    protocol::Request request;
    while (readAll(&request, sizeof request)) {
        if (request.fileNameBytes > protocol::kLongestText || request.loaderBytes > protocol::kLongestText)
            return EXIT_FAILURE;
        const std::string fileName = readText(request.fileNameBytes);
        const std::string loader = readText(request.loaderBytes);
        if (!answer(request, fileName, loader))
            return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
