#include "core/images/Library.h"

#include "core/Disk.h"

#include <QFile>

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string_view>

namespace korvel::images {

namespace {

// The warnings of the check under way; none is kept while none runs.
std::mutex warningsGuard;
std::vector<std::string> warnings;
bool keepingWarnings = false;

void keepWarning(const gchar*, GLogLevelFlags, const gchar* message, gpointer)
{
    const std::scoped_lock lock(warningsGuard);
    if (keepingWarnings && message)
        warnings.emplace_back(message);
}

// What the JPEG decoder says, as a warning only, when the data ends or breaks off before the rows that the frame
// claims: it fills in the rest itself. Its other warnings (an unknown revision, stray bytes between segments, which
// cameras write) leave the pixels whole.
constexpr std::string_view kMissingDataWarnings[] = {
    "premature end of data segment",
    "Premature end of JPEG file",
    "instead of RST",
};

// Bytes that the decoder passed over before a restart marker were scan data that it could not place: a marker is
// missing or out of order, and the rows from there on are guessed. Restart markers are 0xd0 to 0xd7.
constexpr std::string_view kSkippedBeforeMarker = "extraneous bytes before marker 0xd";
constexpr char kFirstRestart = '0', kLastRestart = '7';

bool tellsOfMissingData(const std::string& warning)
{
    if (std::any_of(std::begin(kMissingDataWarnings), std::end(kMissingDataWarnings),
                    [&](std::string_view phrase) { return warning.find(phrase) != std::string::npos; }))
        return true;
    const std::size_t skipped = warning.find(kSkippedBeforeMarker);
    const std::size_t digit = skipped + kSkippedBeforeMarker.size();
    return skipped != std::string::npos && digit < warning.size() && warning[digit] >= kFirstRestart &&
           warning[digit] <= kLastRestart;
}

} // namespace

LoaderWarnings::LoaderWarnings()
{
    const std::scoped_lock lock(warningsGuard);
    warnings.clear();
    keepingWarnings = true;
}

LoaderWarnings::~LoaderWarnings()
{
    const std::scoped_lock lock(warningsGuard);
    warnings.clear();
    keepingWarnings = false;
}

bool LoaderWarnings::tellOfMissingData() const
{
    const std::scoped_lock lock(warningsGuard);
    return std::any_of(warnings.begin(), warnings.end(), tellsOfMissingData);
}

bool tellOfDamage(const std::string& errors)
{
    // The JPEG decoder's warnings come here too, under its label, and only some of them tell of damage.
    constexpr std::string_view kJpegLabel = "VipsJpeg: ";
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && (!line.starts_with(kJpegLabel) || tellsOfMissingData(line)))
            return true;
    return false;
}

// The library is started on the first image, once, so that a drawing without images costs nothing.
bool startLibrary()
{
    static const bool started = [] {
        if (VIPS_INIT("korvel") != 0)
            return false;
        // Nothing is kept between two reads: the file may have changed, and a load must not hold a huge image.
        vips_cache_set_max(0);
        // Loading decodes one image after the other; more threads would only hold more of it in memory.
        vips_concurrency_set(1);
        // What is wrong with a file is told on the command line, once, by the caller; a check reads the warnings.
        g_log_set_handler("VIPS", static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE), keepWarning,
                          nullptr);
        std::atexit(vips_shutdown);
        return true;
    }();
    return started;
}

std::string encodedPathOf(const KvString& path)
{
    return QFile::encodeName(toQt(path)).toStdString();
}

std::string textOf(VipsImage* image, const char* field)
{
    const char* text = nullptr;
    if (vips_image_get_typeof(image, field) == 0 || vips_image_get_string(image, field, &text) != 0 || !text)
        return {};
    return text;
}

int numberOf(VipsImage* image, const char* field)
{
    int number = 0;
    if (vips_image_get_typeof(image, field) == 0 || vips_image_get_int(image, field, &number) != 0)
        return 0;
    return number;
}

// The loader that would read the file, found from its first bytes (and for some formats its name) alone. A PNG, the
// most common image of all, is known by its signature, as its loader knows it, without asking every loader in turn.
std::string loaderOf(const std::string& fileName)
{
    constexpr std::size_t kSignatureBytes = 8;
    std::array<png_byte, kSignatureBytes> signature{};
    if (const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(fileName.c_str(), "rb"), &std::fclose);
        file && std::fread(signature.data(), 1, signature.size(), file.get()) == signature.size() &&
        png_sig_cmp(signature.data(), 0, signature.size()) == 0)
        return "pngload";
    const char* type = vips_foreign_find_load(fileName.c_str());
    vips_error_clear();
    const char* nickname = type ? vips_nickname_find(g_type_from_name(type)) : nullptr;
    return nickname ? nickname : "";
}

// A header is never read through a loader that decodes to learn it.
Image opened(const std::string& loader, const std::string& fileName, bool toDecode)
{
    VipsImage* made = nullptr;
    // Read in order, a few lines at a time, and fail on any error that the decoder meets, truncation included. A JPEG
    // is read at its full size: this library aborts the process on some damaged ones when asked to shrink them.
    const int called = toDecode ? vips_call(loader.c_str(), fileName.c_str(), &made, "access", VIPS_ACCESS_SEQUENTIAL,
                                            "fail_on", VIPS_FAIL_ON_ERROR, nullptr)
                                : vips_call(loader.c_str(), fileName.c_str(), &made, nullptr);
    return Image(called == 0 ? made : nullptr);
}

} // namespace korvel::images
