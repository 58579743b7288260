#include "core/images/Facts.h"

#include "core/images/Decoding.h"
#include "core/images/Library.h"

#include <openexr.h>
#include <png.h>
#include <tiffio.h>

#include "core/Disk.h"

#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string_view>
#include <vector>

using namespace korvel;
using namespace korvel::images;

namespace {

using Organization = KvDbRasterImageDef::Organization;

constexpr double kMillimetresPerInch = 25.4;
constexpr double kMillimetresPerCentimetre = 10;
constexpr double kMillimetresPerMetre = 1000;
constexpr int kBitsPerByte = 8;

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

// The library's own format keeps the metadata of the file that it was made from, a palette's bits too, but stores
// the pixels as they are.
constexpr std::string_view kOwnFormatLoader = "vipsload";

// What the library tells of any image it reads. Palettes and sub-byte samples it widens; see the refinements below.
StoredImage factsOf(VipsImage* image, const std::string& loader)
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
    if (const int indexBits = numberOf(image, "palette-bit-depth"); indexBits > 0 && loader != kOwnFormatLoader) {
        facts.organization = KvDbRasterImageDef::kPalette;
        facts.depth = indexBits;
    }

    // The loaders give a default resolution to a file that states none, and name a unit only for one that does. A
    // JFIF may name a unit beside a density of 0, which states none either.
    const std::string unit = textOf(image, "resolution-unit");
    const double across = vips_image_get_xres(image), down = vips_image_get_yres(image);
    if (across <= 0 || down <= 0)
        return facts;
    if (unit == "in")
        facts.resolution = {{across * kMillimetresPerInch, down * kMillimetresPerInch}, KvDbRasterImageDef::kInches};
    else if (unit == "cm")
        facts.resolution = {{across * kMillimetresPerCentimetre, down * kMillimetresPerCentimetre},
                            KvDbRasterImageDef::kCentimetres};
    return facts;
}

// The library's own loaders are named after their formats: "pngload" reads PNG. The loader that read the file names
// it, not the metadata that the file carries: the library's own format keeps that of the file it was made from.
KvString fileTypeOf(std::string loader)
{
    if (loader.ends_with("load"))
        loader.resize(loader.size() - 4);
    return inCapitals(KvString(loader.begin(), loader.end()));
}

// The PNG loader widens samples of 1, 2 and 4 bits and does not tell whether a resolution was stored, so the file's
// own header is read with the PNG library.
struct PngHeader {
    png_uint_32 width = 0, height = 0;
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
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    header.colourType = png_get_color_type(png, info);
    header.bitDepth = png_get_bit_depth(png, info);
    if (png_get_pHYs(png, info, &header.across, &header.down, &header.unit) == 0)
        header.unit = PNG_RESOLUTION_UNKNOWN;
    return true;
}

// All that is kept of a PNG's header, read by the PNG library alone at a fraction of what the image library's loader
// costs to open. False when it cannot read the header.
bool factsFromPng(const std::string& fileName, StoredImage& facts)
{
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(fileName.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    png_structp png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, nullptr, [](png_structp reader, png_const_charp) { png_longjmp(reader, 1); },
        [](png_structp, png_const_charp) {});
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    PngHeader header;
    const bool read = info && readPngInfo(png, info, file.get(), header);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read || header.width == 0 || header.height == 0)
        return false;

    facts.fileType = L"PNG";
    facts.pixels = {1.0 * header.width, 1.0 * header.height};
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
    return true;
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

// The OpenEXR loader gives every file four channels of floats; the file's header tells which channels it stores, of
// half floats, floats or whole numbers.
constexpr std::string_view kExrLoader = "openexrload";

void refineFromExr(const std::string& fileName, StoredImage& facts)
{
    exr_context_initializer_t init = EXR_DEFAULT_CONTEXT_INITIALIZER;
    init.error_handler_fn = [](exr_const_context_t, exr_result_t, const char*) {};
    exr_context_t context = nullptr;
    if (exr_start_read(&context, fileName.c_str(), &init) != EXR_ERR_SUCCESS) {
        exr_finish(&context);
        return;
    }
    const exr_attr_chlist_t* channels = nullptr;
    if (exr_get_channels(context, 0, &channels) == EXR_ERR_SUCCESS && channels && channels->num_channels > 0) {
        constexpr int kHalfBits = 16, kFullBits = 32;
        bool colour = false, alpha = false;
        facts.depth = 0;
        for (int channel = 0; channel < channels->num_channels; ++channel) {
            const exr_attr_chlist_entry_t& entry = channels->entries[channel];
            facts.depth += entry.pixel_type == EXR_PIXEL_HALF ? kHalfBits : kFullBits;
            // A layer's channels are named after it: "diffuse.R".
            const std::string_view name(entry.name.str, static_cast<std::size_t>(entry.name.length));
            const std::string_view last =
                name.substr(name.rfind('.') == std::string_view::npos ? 0 : name.rfind('.') + 1);
            colour |= last == "R" || last == "G" || last == "B" || last == "RY" || last == "BY";
            alpha |= last == "A";
        }
        facts.organization = colour ? colourOf(alpha, KvDbRasterImageDef::kRgb) : KvDbRasterImageDef::kGreyscale;
    }
    exr_finish(&context);
}

// The loaders that read what is no picture: documents and drawings that the library renders, and tables of numbers.
// Every other loader of the library's own reads its header without decoding a pixel.
constexpr std::string_view kNoPictureLoaders[] = {"pdfload", "svgload", "csvload", "matrixload"};
// The loader that reads everything else, ImageMagick's: it decodes the whole picture to learn even its size, so its
// headers are read otherwise.
constexpr std::string_view kDecodingLoader = "magickload";

// The EXIF resolution that a loader keeps as metadata without taking it for its own: "72/1 (72, Rational, ...)".
std::optional<StoredResolution> exifResolutionOf(VipsImage* image)
{
    constexpr int kInchUnit = 2, kCentimetreUnit = 3;
    const auto ratio = [&](const char* field) {
        double numerator = 0, denominator = 0;
        const std::string text = textOf(image, field);
        if (std::sscanf(text.c_str(), "%lf/%lf", &numerator, &denominator) != 2 || numerator <= 0 || denominator <= 0)
            return 0.0;
        return numerator / denominator;
    };
    const double across = ratio("exif-ifd0-XResolution"), down = ratio("exif-ifd0-YResolution");
    const std::string unitText = textOf(image, "exif-ifd0-ResolutionUnit");
    const int unit = unitText.empty() ? kInchUnit : std::atoi(unitText.c_str());
    if (across <= 0 || down <= 0 || (unit != kInchUnit && unit != kCentimetreUnit))
        return std::nullopt;
    return StoredResolution{{across, down},
                            unit == kInchUnit ? KvDbRasterImageDef::kInches : KvDbRasterImageDef::kCentimetres};
}

// The library's loader of PNM files takes a second comment line for the sides, and fills in missing pixels; Qt's reader
// does neither, so it reads their headers and decodes them. The floating-point maps only the library reads.
constexpr std::string_view kPortableMapLoader = "ppmload";

// "P1" to "P6": the maps of bits, greys and colours.
bool isPortableMap(const std::string& fileName)
{
    constexpr char kFirst = '1', kLast = '6';
    std::array<char, 2> magic{};
    std::ifstream file(fileName, std::ios::binary);
    return file.read(magic.data(), magic.size()) && magic[0] == 'P' && magic[1] >= kFirst && magic[1] <= kLast;
}

// Qt's reader gives 8-bit samples of a map whose maximum needs 16 bits, which the library's loader keeps. Where that
// loader misreads the sides it is not believed about the samples either.
void refineFromPortableMap(const std::string& fileName, StoredImage& facts)
{
    constexpr int kWideSampleBits = 16, kColourBands = 3;
    const Image image = opened(std::string(kPortableMapLoader), fileName, false);
    vips_error_clear();
    if (!image || vips_image_get_width(image.get()) != facts.pixels[0] ||
        vips_image_get_height(image.get()) != facts.pixels[1] ||
        vips_image_get_format(image.get()) != VIPS_FORMAT_USHORT)
        return;
    const int bands = vips_image_get_bands(image.get());
    facts.depth = bands * kWideSampleBits;
    facts.organization = bands >= kColourBands ? KvDbRasterImageDef::kRgb : KvDbRasterImageDef::kGreyscale;
}

std::optional<StoredImage> headerThroughLibrary(const std::string& fileName, const std::string& loader)
{
    if (StoredImage facts; loader == "pngload" && factsFromPng(fileName, facts))
        return facts;
    const Image image = opened(loader, fileName, false);
    vips_error_clear();
    if (!image)
        return std::nullopt;
    StoredImage facts = factsOf(image.get(), loader);
    facts.fileType = fileTypeOf(loader);
    // The JPEG and TIFF loaders read the resolution that the file stores (and a PNG's is read again below); the others
    // state their defaults, with a unit that they may take from metadata whose numbers they leave aside.
    if (loader != "jpegload" && loader != "tiffload")
        facts.resolution = exifResolutionOf(image.get());
    if (loader == "tiffload")
        refineFromTiff(fileName, facts);
    else if (loader == kExrLoader)
        refineFromExr(fileName, facts);
    return facts;
}

// BMP, TGA and PCX are read by the loader that decodes to learn a header; what they store of themselves is in a few
// fixed fields at the start of the file, which are all that is read of them here.
constexpr std::size_t kMostHeaderBytes = 128;
using LeadingBytes = std::vector<unsigned char>;

LeadingBytes leadingBytesOf(const std::string& fileName)
{
    LeadingBytes bytes(kMostHeaderBytes);
    std::ifstream file(fileName, std::ios::binary);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return bytes;
}

// The caller has made sure that the bytes are there.
std::uint32_t littleEndian(const LeadingBytes& bytes, std::size_t at, std::size_t length)
{
    std::uint32_t value = 0;
    for (std::size_t byte = length; byte-- > 0;)
        value = value << kBitsPerByte | bytes.at(at + byte);
    return value;
}

bool isBmp(const LeadingBytes& bytes)
{
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

std::optional<StoredImage> bmpHeaderOf(const LeadingBytes& bytes)
{
    constexpr std::size_t kFileHeader = 14, kOldInfo = 12, kShortestInfo = 16, kLongestInfo = 124;
    constexpr std::size_t kCompressionInfo = 20, kCompression = 30, kResolutionInfo = 32, kAlphaMaskInfo = 56,
                          kAlphaMask = 66;
    constexpr std::uint32_t kBitFields = 3, kAlphaBitFields = 6;
    if (bytes.size() < kFileHeader + 4)
        return std::nullopt;
    const std::size_t info = littleEndian(bytes, kFileHeader, 4);
    if ((info != kOldInfo && (info < kShortestInfo || info > kLongestInfo)) ||
        bytes.size() < kFileHeader + std::min<std::size_t>(info, kAlphaMaskInfo))
        return std::nullopt;

    const bool old = info == kOldInfo;
    const std::size_t side = old ? 2 : 4;
    // The old header's sides are unsigned; the newer one's height is negative for rows stored from the top down.
    const auto across = static_cast<std::int32_t>(littleEndian(bytes, 18, side));
    auto down = static_cast<std::int32_t>(littleEndian(bytes, 18 + side, side));
    if (down == std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    down = std::abs(down);
    const auto bitsPerPixel = static_cast<int>(littleEndian(bytes, 18 + 2 * side + 2, 2));
    constexpr std::array kDepths{1, 2, 4, 8, 16, 24, 32};
    if (across <= 0 || down <= 0 || std::find(kDepths.begin(), kDepths.end(), bitsPerPixel) == kDepths.end())
        return std::nullopt;

    StoredImage facts{.fileType = L"BMP", .pixels = {1.0 * across, 1.0 * down}, .depth = bitsPerPixel};
    // Writers fill the alpha mask of the newer headers whatever the pixels hold; only bit fields make it count.
    const std::uint32_t compression = info >= kCompressionInfo ? littleEndian(bytes, kCompression, 4) : 0;
    const bool withAlpha = info >= kAlphaMaskInfo && (compression == kBitFields || compression == kAlphaBitFields) &&
                           littleEndian(bytes, kAlphaMask, 4) != 0;
    facts.organization =
        bitsPerPixel <= kBitsPerByte ? KvDbRasterImageDef::kPalette : colourOf(withAlpha, KvDbRasterImageDef::kRgb);
    if (info >= kResolutionInfo) {
        constexpr std::size_t kAcross = 38, kDown = 42;
        const auto perMetreAcross = static_cast<std::int32_t>(littleEndian(bytes, kAcross, 4));
        const auto perMetreDown = static_cast<std::int32_t>(littleEndian(bytes, kDown, 4));
        if (perMetreAcross > 0 && perMetreDown > 0)
            facts.resolution = perMetre(perMetreAcross, perMetreDown);
    }
    return facts;
}

std::optional<StoredImage> tgaHeaderOf(const LeadingBytes& bytes)
{
    constexpr std::size_t kHeader = 18, kMapType = 1, kImageType = 2, kAcross = 12, kDown = 14, kPixelDepth = 16,
                          kDescriptor = 17;
    constexpr unsigned kRunLength = 8, kColourMapped = 1, kTrueColour = 2, kGrey = 3, kAlphaBits = 0x0f;
    if (bytes.size() < kHeader || bytes[kMapType] > 1)
        return std::nullopt;
    const unsigned type = bytes[kImageType] & ~kRunLength;
    const int depth = bytes[kPixelDepth];
    const auto across = littleEndian(bytes, kAcross, 2), down = littleEndian(bytes, kDown, 2);
    constexpr std::array kDepths{1, 8, 15, 16, 24, 32};
    // A colour map is needed for colour-mapped pixels, and allowed, unused, beside the others.
    if ((type != kColourMapped && type != kTrueColour && type != kGrey) ||
        (type == kColourMapped && !bytes[kMapType]) || across == 0 || down == 0 ||
        std::find(kDepths.begin(), kDepths.end(), depth) == kDepths.end())
        return std::nullopt;

    // A TGA states only the shape of its pixels, no resolution.
    StoredImage facts{.fileType = L"TGA", .pixels = {1.0 * across, 1.0 * down}, .depth = depth};
    if (type == kColourMapped)
        facts.organization = KvDbRasterImageDef::kPalette;
    else if (type == kGrey)
        facts.organization = depth == 1 ? KvDbRasterImageDef::kBitonal : KvDbRasterImageDef::kGreyscale;
    else
        facts.organization = colourOf((bytes[kDescriptor] & kAlphaBits) != 0, KvDbRasterImageDef::kRgb);
    return facts;
}

bool isPcx(const LeadingBytes& bytes)
{
    constexpr unsigned char kMaker = 0x0a, kLastVersion = 5, kRunLength = 1;
    return bytes.size() >= 3 && bytes[0] == kMaker && bytes[1] <= kLastVersion && bytes[2] == kRunLength;
}

std::optional<StoredImage> pcxHeaderOf(const LeadingBytes& bytes)
{
    constexpr std::size_t kBits = 3, kLeft = 4, kTop = 6, kRight = 8, kBottom = 10, kAcrossPerInch = 12,
                          kDownPerInch = 14, kPlanes = 65;
    if (bytes.size() < kMostHeaderBytes)
        return std::nullopt;
    const auto left = littleEndian(bytes, kLeft, 2), top = littleEndian(bytes, kTop, 2);
    const auto right = littleEndian(bytes, kRight, 2), bottom = littleEndian(bytes, kBottom, 2);
    const int bits = bytes[kBits], planes = bytes[kPlanes];
    if (right < left || bottom < top || planes < 1 || planes > 4 || (bits != 1 && bits != 2 && bits != 4 && bits != 8))
        return std::nullopt;

    StoredImage facts{.fileType = L"PCX", .pixels = {right - left + 1.0, bottom - top + 1.0}, .depth = bits * planes};
    if (bits == kBitsPerByte && planes >= 3)
        facts.organization = colourOf(planes == 4, KvDbRasterImageDef::kRgb);
    else if (facts.depth == 1)
        facts.organization = KvDbRasterImageDef::kBitonal;
    else
        facts.organization = KvDbRasterImageDef::kPalette;
    const auto acrossPerInch = littleEndian(bytes, kAcrossPerInch, 2),
               downPerInch = littleEndian(bytes, kDownPerInch, 2);
    if (acrossPerInch > 0 && downPerInch > 0)
        facts.resolution = {{1.0 * acrossPerInch, 1.0 * downPerInch}, KvDbRasterImageDef::kInches};
    return facts;
}

// The other pictures of that loader, and PNM files, as Qt reads their headers; Qt then decodes them too, in the format
// it took them for. Qt tells no resolution without decoding. Its readers take a cursor's hot spot for its bit count,
// and tell no pixel format for an XPM of more colours than a palette holds: those, small by nature, are decoded to
// learn it.
std::optional<StoredImage> headerThroughQt(const KvString& path, bool cursor = false)
{
    QImageReader reader(toQt(path));
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    const QByteArray format = reader.format().toLower();
    // Qt's X bitmap reader takes a file that ends before its pixels do for whole; ImageMagick's coder refuses it.
    const bool byMagick = format == "xbm";
    const images::Decoder decoder{.reader = byMagick ? images::Decoder::Reader::kMagick : images::Decoder::Reader::kQt,
                                  .format = byMagick ? std::string("XBM") : format.toStdString(),
                                  .width = size.width(),
                                  .height = size.height()};
    if (size.isEmpty() || format.startsWith("svg") || format == "pdf")
        return std::nullopt;
    // Some of Qt's readers name no format until they have read the picture.
    StoredImage facts{.fileType =
                          inCapitals(format.isEmpty() ? extensionOf(path) : QString::fromLatin1(format).toStdWString()),
                      .pixels = {1.0 * size.width(), 1.0 * size.height()},
                      .loader = textOf(decoder)};
    // Only to learn a pixel format: what claims more pixels than such files hold is not decoded for it.
    constexpr qint64 kMostPixelsToDecode = qint64{1} << 22;
    QImage::Format stored = reader.imageFormat();
    if ((stored == QImage::Format_Invalid || cursor) && qint64{size.width()} * size.height() <= kMostPixelsToDecode)
        stored = QImageReader(toQt(path), format).read().format();
    const QPixelFormat pixel = QImage::toPixelFormat(stored);
    constexpr int kOpaqueColourDepth = 24;
    facts.depth = stored == QImage::Format_RGB32 ? kOpaqueColourDepth : pixel.bitsPerPixel();
    if (stored == QImage::Format_Invalid)
        facts.organization = KvDbRasterImageDef::kUnknownOrganization;
    else if (facts.depth == 1)
        facts.organization = KvDbRasterImageDef::kBitonal;
    else if (pixel.colorModel() == QPixelFormat::Indexed)
        facts.organization = KvDbRasterImageDef::kPalette;
    else if (pixel.colorModel() == QPixelFormat::Grayscale)
        facts.organization = KvDbRasterImageDef::kGreyscale;
    else
        facts.organization = colourOf(pixel.alphaUsage() == QPixelFormat::UsesAlpha, KvDbRasterImageDef::kRgb);
    return facts;
}

// The coders that decode what is read here by its fixed fields, told the format so that they take the file for what its
// facts say it is.
images::Decoder coderFor(const StoredImage& facts)
{
    return {.reader = images::Decoder::Reader::kMagick,
            .format = kvutToUtf8(facts.fileType),
            .width = static_cast<int>(facts.pixels[0]),
            .height = static_cast<int>(facts.pixels[1])};
}

// An icon or a cursor: a reserved zero, its kind, and how many images it holds.
constexpr unsigned char kIcon = 1, kCursor = 2;

bool isIcon(const LeadingBytes& bytes)
{
    return bytes.size() >= 6 && bytes[0] == 0 && bytes[1] == 0 && (bytes[2] == kIcon || bytes[2] == kCursor) &&
           bytes[3] == 0 && littleEndian(bytes, 4, 2) > 0;
}

// The image that an icon's or a cursor's first entry holds, which is the one that is decoded: a bitmap's header
// without the file's, or a PNG. Qt widens its pixels, so its own header tells its depth.
void refineFromIconEntry(const std::string& fileName, const LeadingBytes& bytes, StoredImage& facts)
{
    constexpr std::size_t kImageOffsetAt = 18, kBitCountAt = 14, kPngColourTypeAt = 25, kPngBitDepthAt = 24;
    constexpr std::string_view kPngSignature = "\x89PNG";
    if (bytes.size() < kImageOffsetAt + 4)
        return;
    std::ifstream file(fileName, std::ios::binary);
    LeadingBytes entry(kPngColourTypeAt + 1);
    file.seekg(littleEndian(bytes, kImageOffsetAt, 4));
    if (!file.read(reinterpret_cast<char*>(entry.data()), static_cast<std::streamsize>(entry.size())))
        return;
    if (std::equal(kPngSignature.begin(), kPngSignature.end(), entry.begin())) {
        const int bitDepth = entry[kPngBitDepthAt], colourType = entry[kPngColourTypeAt];
        const bool withAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0;
        if (colourType == PNG_COLOR_TYPE_PALETTE)
            facts.organization = KvDbRasterImageDef::kPalette, facts.depth = bitDepth;
        else if ((colourType & PNG_COLOR_MASK_COLOR) != 0)
            facts.organization = colourOf(withAlpha, KvDbRasterImageDef::kRgb),
            facts.depth = (withAlpha ? 4 : 3) * bitDepth;
        else
            facts.organization = KvDbRasterImageDef::kGreyscale, facts.depth = (withAlpha ? 2 : 1) * bitDepth;
        return;
    }
    constexpr int kWithAlphaBits = 32;
    const auto bits = static_cast<int>(littleEndian(entry, kBitCountAt, 2));
    if (bits <= 0 || bits > kWithAlphaBits)
        return;
    facts.depth = bits;
    facts.organization = bits <= kBitsPerByte ? KvDbRasterImageDef::kPalette
                                              : colourOf(bits == kWithAlphaBits, KvDbRasterImageDef::kRgb);
}

// Formats that ImageMagick reads and the library's own loaders do not, known by a signature or else by their names,
// with the coder that ImageMagick is told to read them with.
struct CoderFormat {
    std::wstring_view fileType;
    std::string_view signature; // Empty for a format that has none.
    std::wstring_view extensions;
};
constexpr CoderFormat kCoderFormats[] = {
    {L"PSD", "8BPS", L""},
    {L"DDS", "DDS ", L""},
    {L"PICT", "", L"PIC,PCT,PICT"},
    {L"CALS", "", L"CAL,CALS,GP4,MIL,RST"},
    // A bitmap without its file header; one with it is a BMP.
    {L"DIB", "", L"DIB"},
};

// A bitmap with a file header is a BMP whatever its name.
const CoderFormat* coderFormatOf(const KvString& path, const LeadingBytes& bytes)
{
    for (const CoderFormat& format : kCoderFormats) {
        if (!format.signature.empty()) {
            if (bytes.size() >= format.signature.size() &&
                std::equal(format.signature.begin(), format.signature.end(), bytes.begin()))
                return &format;
        } else if (hasExtensionIn(path, format.extensions)) {
            return isBmp(bytes) ? nullptr : &format;
        }
    }
    return nullptr;
}

std::optional<StoredImage> headerThroughCoder(const std::string& fileName, const CoderFormat& format)
{
    const std::string coder = kvutToUtf8(KvString(format.fileType));
    const std::optional<images::CoderHeader> header = images::headerThroughCoder(fileName, coder);
    if (!header)
        return std::nullopt;
    StoredImage facts{.fileType = KvString(format.fileType),
                      .pixels = {1.0 * header->width, 1.0 * header->height},
                      .depth = header->sampleBits * (header->palette ? 1 : header->channels)};
    if (header->palette)
        facts.organization = KvDbRasterImageDef::kPalette;
    else if (header->grey)
        facts.organization = header->sampleBits == 1 && !header->withAlpha ? KvDbRasterImageDef::kBitonal
                                                                           : KvDbRasterImageDef::kGreyscale;
    else
        facts.organization =
            colourOf(header->withAlpha, header->cmyk ? KvDbRasterImageDef::kCmyk : KvDbRasterImageDef::kRgb);
    if (header->across > 0 && header->down > 0)
        facts.resolution = {{header->across, header->down},
                            header->perCentimetre ? KvDbRasterImageDef::kCentimetres : KvDbRasterImageDef::kInches};
    facts.loader = textOf(images::Decoder{
        .reader = images::Decoder::Reader::kMagick, .format = coder, .width = header->width, .height = header->height});
    return facts;
}

constexpr std::string_view kTiffLoader = "tiffload";
constexpr CoderFormat kTiffByCoder{L"TIFF", "", L""};

std::optional<StoredImage> headerWithoutDecoding(const KvString& path, const std::string& fileName)
{
    const LeadingBytes bytes = leadingBytesOf(fileName);
    if (const CoderFormat* format = coderFormatOf(path, bytes))
        return headerThroughCoder(fileName, *format);
    std::optional<StoredImage> facts;
    // A TGA has no signature, and its first bytes may pass for a PCX's or, true-colour, for a cursor's; its name tells
    // first, and then its fields, which a PCX's seldom fill as a TGA's.
    if (isBmp(bytes))
        facts = bmpHeaderOf(bytes);
    else if (inCapitals(extensionOf(path)) == L"TGA")
        facts = tgaHeaderOf(bytes);
    else if (isIcon(bytes)) {
        facts = headerThroughQt(path, bytes[2] == kCursor);
        if (facts)
            refineFromIconEntry(fileName, bytes, *facts);
        return facts;
    } else if (isPcx(bytes))
        facts = pcxHeaderOf(bytes);
    else if (facts = tgaHeaderOf(bytes); !facts)
        return headerThroughQt(path);
    if (facts)
        facts->loader = textOf(coderFor(*facts));
    return facts;
}

// The library's own loaders decode what they read, but for a GIF whose frame ends before its data does, whose damage
// ImageMagick's coder sees where the library's does not.
images::Decoder decoderFor(const std::string& loader, const StoredImage& facts)
{
    images::Decoder decoder{
        .format = loader, .width = static_cast<int>(facts.pixels[0]), .height = static_cast<int>(facts.pixels[1])};
    if (loader == "gifload") {
        decoder.reader = images::Decoder::Reader::kMagick;
        decoder.format = "GIF";
    }
    return decoder;
}

} // namespace

namespace korvel {

std::optional<StoredImage> readImageHeader(const KvString& path)
{
    if (!startLibrary())
        return std::nullopt;
    const std::string fileName = encodedPathOf(path);
    // Documents and drawings that the library renders, a PDF or an SVG, are no pictures, whatever they are named.
    const std::string loader = loaderOf(fileName);
    std::optional<StoredImage> facts;
    // The library's loaders find some of ImageMagick's formats by their content, and others not at all.
    if (loader == kDecodingLoader)
        facts = headerWithoutDecoding(path, fileName);
    else if (const CoderFormat* format = loader.empty() ? coderFormatOf(path, leadingBytesOf(fileName)) : nullptr)
        facts = headerThroughCoder(fileName, *format);
    else if (loader == kPortableMapLoader && isPortableMap(fileName)) {
        facts = headerThroughQt(path);
        if (facts)
            refineFromPortableMap(fileName, *facts);
    } else if (!loader.empty() && std::find(std::begin(kNoPictureLoaders), std::end(kNoPictureLoaders), loader) ==
                                      std::end(kNoPictureLoaders))
        facts = headerThroughLibrary(fileName, loader);
    // The library's TIFF loader has no format for samples of 64-bit floats, which ImageMagick's coder reads.
    if (!facts && loader == kTiffLoader)
        facts = headerThroughCoder(fileName, kTiffByCoder);
    if (facts && facts->loader.empty())
        facts->loader = textOf(decoderFor(loader, *facts));
    return facts;
}

} // namespace korvel
