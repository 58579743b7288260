// The checking process: it decodes the image files and draws the PDF pages that the host asks about, one after the
// other, under a limit of memory, so that a file that hangs, crashes or swells the image library takes only this
// process with it. The host limits each request's time, and ends this process when it overruns. It exits when its input
// closes.
//
// The memory limit is a count of what the allocator holds, taken at each allocation, so that a check may hold the same
// share whatever address space the library's threads reserve; an address-space limit far above it only stops what
// bypasses the allocator.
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

#include <magick/MagickCore.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <malloc.h>
#include <pthread.h>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace korvel::images;

namespace {

constexpr int kFromHost = STDIN_FILENO;
// The host's end of the conversation; the standard output is then the standard error, so that what a library prints
// is never taken for a reply.
int toHost = STDOUT_FILENO;

// Set when an allocation fails, or ImageMagick is refused memory for a picture, so that a decode that fails for want
// of memory is not called damaged.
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
    // One write for the whole reply: a small image's job costs little more than the calls that answer it.
    const std::size_t rowBytes = std::size_t(head.width) * protocol::kBytesPerPixel;
    std::string message(reinterpret_cast<const char*>(&head), sizeof head);
    message.reserve(message.size() + reason.size() + rowBytes * static_cast<std::size_t>(head.height));
    message += reason;
    for (int row = 0; row < head.height; ++row)
        message.append(reinterpret_cast<const char*>(picture.constScanLine(row)), rowBytes);
    return writeAll(message.data(), message.size());
}

std::string readText(std::uint32_t bytes)
{
    std::string text(bytes, '\0');
    return readAll(text.data(), bytes) ? text : std::string();
}

// A library that aborts or traps after an allocation fails, or crashes on the null pointer that it did not expect,
// still tells the host why the check ended.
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
std::atomic<std::size_t> mostAllocated = 0;

void onAllocation(const volatile void*, std::size_t)
{
    if (mostAllocated == 0 || __sanitizer_get_current_allocated_bytes() <= mostAllocated)
        return;
    static constexpr protocol::Reply kOutOfMemory{.result = protocol::Result::kOutOfMemory};
    (void)!::write(toHost, &kOutOfMemory, sizeof kOutOfMemory);
    ::_exit(EXIT_FAILURE);
}

// Each check may take its share beyond what the process holds when it begins.
void startShare()
{
    mostAllocated = __sanitizer_get_current_allocated_bytes() + protocol::kMemoryPerCheck;
}

// What the check may still take; all of a share before the limits are set.
std::size_t roomInShare()
{
    const std::size_t most = mostAllocated, held = __sanitizer_get_current_allocated_bytes();
    return most == 0 ? protocol::kMemoryPerCheck : most > held ? most - held : 0;
}
#else
// What the allocator holds for the process, counted at each call, and past which an allocation is refused; 0 before
// the limits are set. Signed: a block that the dynamic loader took before these functions were bound is freed here.
std::atomic<long long> heldBytes = 0;
std::atomic<long long> mostHeld = 0;

std::size_t addressSpace()
{
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

void startShare()
{
    mostHeld = heldBytes + static_cast<long long>(protocol::kMemoryPerCheck);
}

// What the check may still take; all of a share before the limits are set.
std::size_t roomInShare()
{
    const long long most = mostHeld, held = heldBytes;
    return most == 0 ? protocol::kMemoryPerCheck : static_cast<std::size_t>(std::max(most - held, 0LL));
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
    startShare();
    __sanitizer_install_malloc_and_free_hooks(onAllocation, nullptr);
    // The sanitizer reports crashes itself, and ends a check past its share before any allocation fails.
    std::signal(SIGABRT, onAbort);
#else
    // Each thread would otherwise reserve an arena of its own, which holds freed memory beyond a check's needs.
    mallopt(M_ARENA_MAX, 1);
    constexpr std::size_t kAddressSpacePerShare = 8;
    const std::size_t most = addressSpace() + kAddressSpacePerShare * protocol::kMemoryPerCheck;
    const rlimit memory{most, most};
    ::setrlimit(RLIMIT_AS, &memory);
    startShare();
    for (const int fatal : {SIGABRT, SIGILL, SIGTRAP, SIGSEGV, SIGBUS, SIGFPE})
        std::signal(fatal, onAbort);
#endif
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

// Keeps memory that is never freed, as a library's leak would, and decodes nothing.
bool leak()
{
    constexpr std::size_t kLeaked = std::size_t{96} << 20;
    void* kept = std::malloc(kLeaked);
    if (!kept)
        return reply(protocol::Result::kOutOfMemory);
    std::memset(kept, 1, kLeaked);
    return reply(protocol::Result::kDecodes);
}

// A decode that fails because the share of memory refused it says so, never that the file is damaged.
protocol::Result failureOf()
{
    return allocationFailed ? protocol::Result::kOutOfMemory : protocol::Result::kDamaged;
}

bool check(const std::string& fileName, const std::string& loader, int side)
{
    const Decoded decoded = decodeWhole(fileName, loader, side);
    if (decoded.decodes)
        return reply(protocol::Result::kDecodes, {}, decoded.picture);
    const protocol::Result result = failureOf();
    return reply(result, result == protocol::Result::kDamaged ? decoded.why : std::string());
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
        return reply(failureOf());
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
        return reply(failureOf());
    paper.fill(Qt::white);
    const QImage page = document.render(request.page, paper.size());
    if (page.isNull())
        return reply(failureOf());
    QPainter(&paper).drawImage(0, 0, page);
    return reply(protocol::Result::kDecodes, {}, paper);
}

bool answer(const protocol::Request& request, const std::string& fileName, const std::string& loader)
{
    allocationFailed = false;
    startShare();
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
        return reply(failureOf());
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
    case protocol::Task::kLeak:
        return leak();
    }
    return false;
}

// ImageMagick's own limits come from the system's policy file, which differs between machines, and past its memory
// limit it would keep a picture's pixels in a file. A checker grants them itself, so that a file gets the same verdict
// everywhere and nothing is written to disk: memory within what is left of the check's share, whose allocator count
// is the real bound; no map nor disk, so that pixels that do not fit in that share fail the decode for want of memory;
// and any width, height or area, since the header's pixels were capped before the decode. The library counts what it
// grants and gives back only through the functions below, so what it did not count it is not told of either.
enum class Grant { kByLibrary, kWithinShare, kNever, kAlways };

constexpr std::pair<ResourceType, Grant> kMagickGrants[] = {
    {MemoryResource, Grant::kWithinShare}, {MapResource, Grant::kNever},     {DiskResource, Grant::kNever},
    {WidthResource, Grant::kAlways},       {HeightResource, Grant::kAlways}, {AreaResource, Grant::kAlways},
};

Grant grantOf(ResourceType type)
{
    const auto* found = std::ranges::find(kMagickGrants, type, &std::pair<ResourceType, Grant>::first);
    return found == std::end(kMagickGrants) ? Grant::kByLibrary : found->second;
}

template <class Function>
Function inLibrary(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" MagickBooleanType AcquireMagickResource(const ResourceType type, const MagickSizeType size)
{
    using Acquire = MagickBooleanType (*)(ResourceType, MagickSizeType);
    static const auto library = inLibrary<Acquire>("AcquireMagickResource");
    switch (grantOf(type)) {
    case Grant::kWithinShare:
        if (size <= roomInShare())
            return MagickTrue;
        // The library then asks for disk, and fails the decode when that is refused.
        allocationFailed = true;
        return MagickFalse;
    case Grant::kNever:
        // A file the library would map to read it, it reads instead; only pixels that found no memory ask for disk.
        if (type == DiskResource)
            allocationFailed = true;
        return MagickFalse;
    case Grant::kAlways:
        return MagickTrue;
    case Grant::kByLibrary:
        break;
    }
    return library ? library(type, size) : MagickFalse;
}

extern "C" void RelinquishMagickResource(const ResourceType type, const MagickSizeType size)
{
    using Relinquish = void (*)(ResourceType, MagickSizeType);
    static const auto library = inLibrary<Relinquish>("RelinquishMagickResource");
    if (grantOf(type) == Grant::kByLibrary && library)
        library(type, size);
}

// What the library reads of its limits agrees with what it is granted.
extern "C" MagickSizeType GetMagickResourceLimit(const ResourceType type)
{
    using Limit = MagickSizeType (*)(ResourceType);
    static const auto library = inLibrary<Limit>("GetMagickResourceLimit");
    switch (grantOf(type)) {
    case Grant::kWithinShare:
        return protocol::kMemoryPerCheck;
    case Grant::kNever:
        return 0;
    case Grant::kAlways:
        return MagickResourceInfinity;
    case Grant::kByLibrary:
        break;
    }
    return library ? library(type) : 0;
}

// A thread that cannot be made for want of memory fails a decode as an allocation does.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*run)(void*),
                              void* argument) noexcept
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto library = inLibrary<Create>("pthread_create");
    const int failed = library ? library(thread, attributes, run, argument) : EAGAIN;
    if (failed == EAGAIN || failed == ENOMEM)
        allocationFailed = true;
    return failed;
}

#if !defined(__SANITIZE_ADDRESS__)
// Every allocation of the process passes here, to count what the allocator holds and to refuse what a check may not
// take. AddressSanitizer has allocators of its own, and counts for itself.
extern "C" {
void* __libc_malloc(std::size_t bytes) noexcept;
void* __libc_calloc(std::size_t count, std::size_t bytes) noexcept;
void* __libc_realloc(void* block, std::size_t bytes) noexcept;
void __libc_free(void* block) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t bytes) noexcept;
void* __libc_valloc(std::size_t bytes) noexcept;
void* __libc_pvalloc(std::size_t bytes) noexcept;
}

namespace {

long long usable(void* block)
{
    return block ? static_cast<long long>(malloc_usable_size(block)) : 0;
}

// False, and the failure noted, when the bytes would take the process past its share.
bool mayTake(std::size_t bytes)
{
    const long long most = mostHeld.load(std::memory_order_relaxed);
    if (most == 0 || heldBytes.load(std::memory_order_relaxed) + static_cast<long long>(bytes) <= most)
        return true;
    allocationFailed = true;
    errno = ENOMEM;
    return false;
}

void* taken(void* block)
{
    if (block)
        heldBytes.fetch_add(usable(block), std::memory_order_relaxed);
    else
        allocationFailed = true;
    return block;
}

} // namespace

extern "C" {
void* malloc(std::size_t bytes) noexcept
{
    return mayTake(bytes) ? taken(__libc_malloc(bytes)) : nullptr;
}

void* calloc(std::size_t count, std::size_t bytes) noexcept
{
    std::size_t total = 0;
    if (__builtin_mul_overflow(count, bytes, &total) || !mayTake(total)) {
        allocationFailed = true;
        return nullptr;
    }
    return taken(__libc_calloc(count, bytes));
}

void* realloc(void* block, std::size_t bytes) noexcept
{
    const long long before = usable(block);
    if (bytes > static_cast<std::size_t>(before) && !mayTake(bytes - static_cast<std::size_t>(before)))
        return nullptr;
    void* moved = __libc_realloc(block, bytes);
    if (!moved && bytes > 0) {
        allocationFailed = true;
        return nullptr;
    }
    heldBytes.fetch_add(usable(moved) - before, std::memory_order_relaxed);
    return moved;
}

void* reallocarray(void* block, std::size_t count, std::size_t bytes) noexcept
{
    std::size_t total = 0;
    if (__builtin_mul_overflow(count, bytes, &total)) {
        allocationFailed = true;
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, total);
}

void free(void* block) noexcept
{
    heldBytes.fetch_sub(usable(block), std::memory_order_relaxed);
    __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t bytes) noexcept
{
    return mayTake(bytes) ? taken(__libc_memalign(alignment, bytes)) : nullptr;
}

void* aligned_alloc(std::size_t alignment, std::size_t bytes) noexcept
{
    return memalign(alignment, bytes);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t bytes) noexcept
{
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* made = memalign(alignment, bytes);
    if (!made)
        return ENOMEM;
    *block = made;
    return 0;
}

void* valloc(std::size_t bytes) noexcept
{
    return mayTake(bytes) ? taken(__libc_valloc(bytes)) : nullptr;
}

void* pvalloc(std::size_t bytes) noexcept
{
    return mayTake(bytes) ? taken(__libc_pvalloc(bytes)) : nullptr;
}

// What a library maps for itself bypasses the allocator; one refused for want of memory fails a decode all the same.
void* mmap(void* at, std::size_t bytes, int protection, int flags, int file, off_t offset) noexcept
{
    const long mapped = ::syscall(SYS_mmap, at, bytes, protection, flags, file, offset);
    if (mapped < 0 && errno == ENOMEM)
        allocationFailed = true;
    return mapped < 0 ? MAP_FAILED : reinterpret_cast<void*>(mapped);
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
        // Freed memory goes back to the system between jobs, so that an idle checker holds no more than it needs.
        malloc_trim(0);
    }
    return EXIT_SUCCESS;
}
