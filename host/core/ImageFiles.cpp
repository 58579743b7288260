#include "core/ImageFiles.h"

// GLib names a member "signals", which Qt's headers make a keyword.
#include <png.h>
#include <tiffio.h>
#include <vips/vips.h>

#include "core/Disk.h"

#include <QFile>
#include <QImage>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

using namespace korvel;

namespace {

using Organization = KvDbRasterImageDef::Organization;
using Units = KvDbRasterImageDef::Units;

constexpr double kMillimetresPerInch = 25.4;
constexpr double kMillimetresPerCentimetre = 10;
constexpr double kMillimetresPerMetre = 1000;
constexpr int kBitsPerByte = 8;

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
        // What is wrong with a file is told on the command line, once, by the caller.
        g_log_set_handler(
            "VIPS", static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
            [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
        std::atexit(vips_shutdown);
        return true;
    }();
    return started;
}

struct Unreference {
    void operator()(VipsImage* image) const { g_object_unref(image); }
};
using Image = std::unique_ptr<VipsImage, Unreference>;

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

// Files that count in metres mean a whole number of dots per inch, rounded; if this finds one, it is what was meant.
StoredResolution perMetre(double across, double down)
{
    const double perInch = across * kMillimetresPerInch / kMillimetresPerMetre;
    const double roundingError = kMillimetresPerInch / kMillimetresPerMetre;
    if (perInch >= 1 && std::abs(perInch - std::round(perInch)) <= roundingError) {
        const double scale = std::round(perInch) / across;
        return {{std::round(perInch), down * scale}, KvDbRasterImageDef::kInches};
    }
    const double perCentimetre = kMillimetresPerCentimetre / kMillimetresPerMetre;
    return {{across * perCentimetre, down * perCentimetre}, KvDbRasterImageDef::kCentimetres};
}

Organization colourOf(bool withAlpha, Organization plain)
{
    return withAlpha ? static_cast<Organization>(plain + 1) : plain;
}

// What the library tells of any image it reads. Palettes and sub-byte samples it widens; see the refinements below.
StoredImage factsOf(VipsImage* image)
{
    StoredImage facts;
    facts.pixels = {1.0 * vips_image_get_width(image), 1.0 * vips_image_get_height(image)};
    const int bands = vips_image_get_bands(image);
    facts.depth = bands * static_cast<int>(vips_format_sizeof(vips_image_get_format(image))) * kBitsPerByte;

    switch (vips_image_get_interpretation(image)) {
    case VIPS_INTERPRETATION_sRGB:
    case VIPS_INTERPRETATION_RGB:
    case VIPS_INTERPRETATION_RGB16:
    case VIPS_INTERPRETATION_scRGB:
        facts.organization = colourOf(bands > 3, KvDbRasterImageDef::kRgb);
        break;
    case VIPS_INTERPRETATION_CMYK:
        facts.organization = colourOf(bands > 4, KvDbRasterImageDef::kCmyk);
        break;
    case VIPS_INTERPRETATION_LAB:
    case VIPS_INTERPRETATION_LABS:
    case VIPS_INTERPRETATION_LABQ:
        facts.organization = KvDbRasterImageDef::kLab;
        break;
    case VIPS_INTERPRETATION_B_W:
    case VIPS_INTERPRETATION_GREY16:
        facts.organization = KvDbRasterImageDef::kGreyscale;
        break;
    default:
        facts.organization = bands <= 2 ? KvDbRasterImageDef::kGreyscale : KvDbRasterImageDef::kOtherColour;
    }
    if (const int indexBits = numberOf(image, "palette-bit-depth"); indexBits > 0) {
        facts.organization = KvDbRasterImageDef::kPalette;
        facts.depth = indexBits;
    }

    // The loaders give a default resolution to a file that states none, and name a unit only for one that does.
    const std::string unit = textOf(image, "resolution-unit");
    const double across = vips_image_get_xres(image), down = vips_image_get_yres(image);
    if (unit == "in")
        facts.resolution = {{across * kMillimetresPerInch, down * kMillimetresPerInch}, KvDbRasterImageDef::kInches};
    else if (unit == "cm")
        facts.resolution = {{across * kMillimetresPerCentimetre, down * kMillimetresPerCentimetre},
                            KvDbRasterImageDef::kCentimetres};
    return facts;
}

KvString fileTypeOf(VipsImage* image)
{
    std::string loader = textOf(image, "vips-loader");
    if (loader == "magickload") {
        // "BMP3" is a BMP of the third version.
        loader = textOf(image, "magick-format");
        while (!loader.empty() && std::isdigit(static_cast<unsigned char>(loader.back())))
            loader.pop_back();
    } else if (loader.ends_with("load")) {
        loader.resize(loader.size() - 4);
    }
    return inCapitals(KvString(loader.begin(), loader.end()));
}

// The PNG loader widens samples of 1, 2 and 4 bits and does not tell whether a resolution was stored, so the file's
// own header is read with the PNG library.
struct PngHeader {
    int colourType = 0;
    int bitDepth = 0;
    png_uint_32 across = 0, down = 0;
    int unit = PNG_RESOLUTION_UNKNOWN;
};

// No object with a destructor may live here: an error leaves by a long jump.
bool readPngInfo(png_structp png, png_infop info, FILE* file, PngHeader& header)
{
    if (setjmp(png_jmpbuf(png)) != 0) // NOLINT(cert-err52-cpp): the PNG library reports errors no other way.
        return false;
    png_init_io(png, file);
    png_read_info(png, info);
    header.colourType = png_get_color_type(png, info);
    header.bitDepth = png_get_bit_depth(png, info);
    if (png_get_pHYs(png, info, &header.across, &header.down, &header.unit) == 0)
        header.unit = PNG_RESOLUTION_UNKNOWN;
    return true;
}

void refineFromPng(const std::string& fileName, StoredImage& facts)
{
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(fileName.c_str(), "rb"), &std::fclose);
    if (!file)
        return;
    png_structp png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, nullptr, [](png_structp reader, png_const_charp) { png_longjmp(reader, 1); },
        [](png_structp, png_const_charp) {});
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    PngHeader header;
    const bool read = info && readPngInfo(png, info, file.get(), header);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read)
        return;

    facts.resolution.reset();
    if (header.unit == PNG_RESOLUTION_METER && header.across > 0 && header.down > 0)
        facts.resolution = perMetre(header.across, header.down);
    const bool withAlpha = (header.colourType & PNG_COLOR_MASK_ALPHA) != 0;
    if (header.colourType == PNG_COLOR_TYPE_PALETTE) {
        facts.organization = KvDbRasterImageDef::kPalette;
        facts.depth = header.bitDepth;
    } else if ((header.colourType & PNG_COLOR_MASK_COLOR) != 0) {
        facts.organization = colourOf(withAlpha, KvDbRasterImageDef::kRgb);
        facts.depth = (withAlpha ? 4 : 3) * header.bitDepth;
    } else {
        facts.organization =
            header.bitDepth == 1 && !withAlpha ? KvDbRasterImageDef::kBitonal : KvDbRasterImageDef::kGreyscale;
        facts.depth = (withAlpha ? 2 : 1) * header.bitDepth;
    }
}

int ignoreTiffMessage(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// The TIFF loader widens palettes and samples of fewer than 8 bits; the TIFF library tells what the tags store.
void refineFromTiff(const std::string& fileName, StoredImage& facts)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, ignoreTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreTiffMessage, nullptr);
    const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpenExt(fileName.c_str(), "r", options), &TIFFClose);
    TIFFOpenOptionsFree(options);
    std::uint16_t photometric = 0;
    if (!tiff || TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric) != 1)
        return;
    std::uint16_t bitsPerSample = 1, samples = 1, unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_RESOLUTIONUNIT, &unit);

    facts.depth = samples * bitsPerSample;
    switch (photometric) {
    case PHOTOMETRIC_PALETTE:
        facts.organization = KvDbRasterImageDef::kPalette;
        facts.depth = bitsPerSample;
        break;
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
        facts.organization = facts.depth == 1 ? KvDbRasterImageDef::kBitonal : KvDbRasterImageDef::kGreyscale;
        break;
    case PHOTOMETRIC_RGB:
    case PHOTOMETRIC_YCBCR:
        facts.organization = colourOf(samples > 3, KvDbRasterImageDef::kRgb);
        break;
    case PHOTOMETRIC_SEPARATED:
        facts.organization = colourOf(samples > 4, KvDbRasterImageDef::kCmyk);
        break;
    case PHOTOMETRIC_CIELAB:
    case PHOTOMETRIC_ICCLAB:
    case PHOTOMETRIC_ITULAB:
        facts.organization = KvDbRasterImageDef::kLab;
        break;
    default:
        facts.organization = KvDbRasterImageDef::kOtherColour;
    }

    float across = 0, down = 0;
    facts.resolution.reset();
    if (TIFFGetField(tiff.get(), TIFFTAG_XRESOLUTION, &across) == 1 &&
        TIFFGetField(tiff.get(), TIFFTAG_YRESOLUTION, &down) == 1 && across > 0 && down > 0 && unit != RESUNIT_NONE)
        facts.resolution = {{across, down},
                            unit == RESUNIT_CENTIMETER ? KvDbRasterImageDef::kCentimetres
                                                       : KvDbRasterImageDef::kInches};
}

// BMP and TGA go through ImageMagick, which hands over every pixel as colour: it says nothing of the palette or the
// stored bits per pixel, and only these few fixed fields of the file's header do.
constexpr std::size_t kLeadingBytes = 54;
using LeadingBytes = std::array<unsigned char, kLeadingBytes>;

std::optional<LeadingBytes> leadingBytesOf(const std::string& fileName)
{
    LeadingBytes bytes{};
    std::ifstream file(fileName, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), bytes.size()))
        return std::nullopt;
    return bytes;
}

std::uint32_t littleEndian(const LeadingBytes& bytes, std::size_t at, std::size_t length)
{
    std::uint32_t value = 0;
    for (std::size_t byte = length; byte-- > 0;)
        value = value << kBitsPerByte | bytes[at + byte];
    return value;
}

void refineFromBmp(const LeadingBytes& bytes, StoredImage& facts)
{
    constexpr std::size_t kInfoSize = 14, kOldInfoSize = 12, kOldBitCount = 24, kBitCount = 28, kAcross = 38,
                          kDown = 42;
    const bool old = littleEndian(bytes, kInfoSize, 4) == kOldInfoSize;
    const auto bitsPerPixel = static_cast<int>(littleEndian(bytes, old ? kOldBitCount : kBitCount, 2));
    if (bitsPerPixel <= kBitsPerByte)
        facts.organization = KvDbRasterImageDef::kPalette;
    facts.depth = bitsPerPixel;
    facts.resolution.reset();
    const auto across = static_cast<std::int32_t>(littleEndian(bytes, kAcross, 4));
    const auto down = static_cast<std::int32_t>(littleEndian(bytes, kDown, 4));
    if (!old && across > 0 && down > 0)
        facts.resolution = perMetre(across, down);
}

void refineFromTga(const LeadingBytes& bytes, StoredImage& facts)
{
    constexpr std::size_t kImageType = 2, kPixelDepth = 16, kDescriptor = 17;
    constexpr unsigned kRunLength = 8, kColourMapped = 1, kGrey = 3, kAlphaBits = 0x0f;
    const unsigned type = bytes[kImageType] & ~kRunLength;
    facts.depth = bytes[kPixelDepth];
    if (type == kColourMapped)
        facts.organization = KvDbRasterImageDef::kPalette;
    else if (type == kGrey)
        facts.organization = facts.depth == 1 ? KvDbRasterImageDef::kBitonal : KvDbRasterImageDef::kGreyscale;
    else
        facts.organization = colourOf((bytes[kDescriptor] & kAlphaBits) != 0, KvDbRasterImageDef::kRgb);
    facts.resolution.reset(); // A TGA states only the shape of its pixels.
}

} // namespace

namespace korvel {

std::optional<StoredImage> readImageHeader(const KvString& path)
{
    if (!startLibrary())
        return std::nullopt;
    const std::string fileName = encodedPathOf(path);
    const Image image(vips_image_new_from_file(fileName.c_str(), nullptr));
    vips_error_clear();
    if (!image)
        return std::nullopt;

    StoredImage facts = factsOf(image.get());
    facts.fileType = fileTypeOf(image.get());
    if (facts.fileType == L"PNG")
        refineFromPng(fileName, facts);
    else if (facts.fileType == L"TIFF")
        refineFromTiff(fileName, facts);
    else if (facts.fileType == L"BMP" || facts.fileType == L"TGA")
        if (const std::optional<LeadingBytes> bytes = leadingBytesOf(fileName))
            (facts.fileType == L"BMP" ? refineFromBmp : refineFromTga)(*bytes, facts);
    return facts;
}

bool imageDecodes(const KvString& path)
{
    if (!startLibrary())
        return false;
    // Read in order, a few lines at a time, and fail on any error that the decoder meets, truncation included.
    const Image image(vips_image_new_from_file(encodedPathOf(path).c_str(), "access", VIPS_ACCESS_SEQUENTIAL, "fail_on",
                                               VIPS_FAIL_ON_ERROR, nullptr));
    double mean = 0;
    const bool decodes = image && vips_avg(image.get(), &mean, nullptr) == 0;
    vips_error_clear();
    return decodes;
}

QImage pictureThroughLibrary(const KvString& path, int side)
{
    constexpr int kRgbaBands = 4;
    constexpr double kOpaque = 255;
    if (!startLibrary())
        return {};
    VipsImage* made = nullptr;
    const auto step = [&](Image& from, auto operation, auto... arguments) {
        if (!from || operation(from.get(), &made, arguments..., nullptr) != 0)
            return Image();
        return Image(made);
    };
    Image picture(
        vips_thumbnail(encodedPathOf(path).c_str(), &made, side, "height", side, "size", VIPS_SIZE_DOWN, nullptr) == 0
            ? made
            : nullptr);
    picture = step(picture, vips_colourspace, VIPS_INTERPRETATION_sRGB);
    if (picture && vips_image_get_bands(picture.get()) < kRgbaBands)
        picture = step(picture, vips_bandjoin_const1, kOpaque);
    if (picture && vips_image_get_bands(picture.get()) > kRgbaBands)
        picture = step(picture, vips_extract_band, 0, "n", kRgbaBands);
    picture = step(picture, vips_cast_uchar);
    std::size_t bytes = 0;
    void* pixels = picture ? vips_image_write_to_memory(picture.get(), &bytes) : nullptr;
    vips_error_clear();
    if (!pixels)
        return {};
    const int width = vips_image_get_width(picture.get()), height = vips_image_get_height(picture.get());
    const QImage borrowed(static_cast<const uchar*>(pixels), width, height, qsizetype{width} * kRgbaBands,
                          QImage::Format_RGBA8888, &g_free, pixels);
    return borrowed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace korvel
