#include "core/images/Check.h"
#include "core/images/Decoding.h"
#include "core/images/Facts.h"
#include "core/images/Library.h"
#include "support/HostTest.h"

#include <gtest/gtest.h>
#include <magick/MagickCore.h>
#include <tiffio.h>

#include <QImage>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using korvel::StoredImage;
using Organization = KvDbRasterImageDef::Organization;

constexpr int kPictureSide = 8;

std::string littleEndian(unsigned value, int bytes)
{
    std::string text;
    for (int byte = 0; byte < bytes; ++byte)
        text += static_cast<char>(value >> (8 * byte) & 0xff);
    return text;
}

void setBigEndian16(std::string& bytes, std::size_t at, unsigned value)
{
    bytes[at] = static_cast<char>(value >> 8 & 0xff);
    bytes[at + 1] = static_cast<char>(value & 0xff);
}

void setLittleEndian(std::string& bytes, std::size_t at, unsigned value, int length)
{
    bytes.replace(at, static_cast<std::size_t>(length), littleEndian(value, length));
}

// A 24-bit BMP of varied pixels; a negative height stores its rows from the top down.
std::string bitmap(int width, int height)
{
    constexpr unsigned kFileHeader = 14, kInfo = 40, kBits = 24, kPerMetre = 2835;
    const unsigned rowBytes = (static_cast<unsigned>(width) * 3 + 3) / 4 * 4;
    std::string pixels;
    for (int row = 0; row < std::abs(height); ++row) {
        std::string line;
        for (int column = 0; column < width; ++column)
            line += {static_cast<char>(column * 30), static_cast<char>(row * 40), '\x80'};
        pixels += line + std::string(rowBytes - line.size(), '\0');
    }
    std::string bytes = "BM" + littleEndian(kFileHeader + kInfo + pixels.size(), 4) + littleEndian(0, 4) +
                        littleEndian(kFileHeader + kInfo, 4);
    bytes += littleEndian(kInfo, 4) + littleEndian(static_cast<unsigned>(width), 4) +
             littleEndian(static_cast<unsigned>(height), 4) + littleEndian(1, 2) + littleEndian(kBits, 2) +
             littleEndian(0, 4) + littleEndian(pixels.size(), 4) + littleEndian(kPerMetre, 4) +
             littleEndian(kPerMetre, 4) + littleEndian(0, 4) + littleEndian(0, 4);
    return bytes + pixels;
}

// A 1-bit BMP with the oldest header, whose sides are unsigned, claiming `height` rows and holding `rows`.
std::string oldBitmap(unsigned height, unsigned rows)
{
    constexpr unsigned kFileHeader = 14, kInfo = 12, kPalette = 6, kRowBytes = 4;
    std::string bytes = "BM" + littleEndian(kFileHeader + kInfo + kPalette + rows * kRowBytes, 4) + littleEndian(0, 4) +
                        littleEndian(kFileHeader + kInfo + kPalette, 4);
    bytes += littleEndian(kInfo, 4) + littleEndian(8, 2) + littleEndian(height, 2) + littleEndian(1, 2) +
             littleEndian(1, 2) + std::string("\x00\x00\x00\xff\xff\xff", 6);
    for (unsigned row = 0; row < rows; ++row)
        bytes += std::string("\xaa\0\0\0", kRowBytes);
    return bytes;
}

// A true-colour TGA of 23 × 17 pixels, plain or run-length encoded, with the newer footer or without.
std::string targa(bool runLength, bool footer)
{
    constexpr int kWidth = 23, kHeight = 17;
    constexpr char kTrueColour = 2, kRunLengthTrueColour = 10, kBits = 24;
    std::string bytes{0, 0, runLength ? kRunLengthTrueColour : kTrueColour};
    bytes += std::string(9, '\0') + littleEndian(kWidth, 2) + littleEndian(kHeight, 2) + kBits + '\0';
    for (int row = 0; row < kHeight; ++row) {
        std::string raw;
        for (int column = runLength ? kWidth / 2 : 0; column < kWidth; ++column)
            raw += {static_cast<char>(column * 11), static_cast<char>(row * 15), '\xc8'};
        // A run of one colour for the first half of the row, then a packet of its own pixels.
        if (runLength)
            bytes += static_cast<char>(0x80 | (kWidth / 2 - 1)) + std::string("\x4d\x58\x63", 3) +
                     static_cast<char>(kWidth - kWidth / 2 - 1);
        bytes += raw;
    }
    if (footer)
        bytes += littleEndian(0, 4) + littleEndian(0, 4) + std::string("TRUEVISION-XFILE.\0", 18);
    return bytes;
}

// An 8-bit PCX of 16 × 16 pixels, with its palette at the end.
std::string paintbrush()
{
    constexpr int kSide = 16;
    constexpr char kMaker = 0x0a, kVersion = 5, kRunLength = 1, kBits = 8, kPlanes = 1, kPaletteMark = 0x0c;
    constexpr std::size_t kHeader = 128, kPlanesAt = 65;
    constexpr unsigned char kRunMark = 0xc0;
    std::string bytes{kMaker, kVersion, kRunLength, kBits};
    bytes += littleEndian(0, 4) + littleEndian(kSide - 1, 2) + littleEndian(kSide - 1, 2) + littleEndian(72, 2) +
             littleEndian(72, 2);
    bytes.resize(kPlanesAt);
    bytes += kPlanes + littleEndian(kSide, 2) + littleEndian(1, 2);
    bytes.resize(kHeader);
    for (int pixel = 0; pixel < kSide * kSide; ++pixel) {
        const auto value = static_cast<unsigned char>(pixel * 7);
        if (value >= kRunMark)
            bytes += static_cast<char>(kRunMark | 1);
        bytes += static_cast<char>(value);
    }
    bytes += kPaletteMark;
    for (int colour = 0; colour < 256; ++colour)
        bytes += std::string(3, static_cast<char>(colour));
    return bytes;
}

// An icon or a cursor of 16 × 16 pixels of 4, 24 or 32 bits; with `zeroed`, both its entry and its bitmap claim no
// size.
std::string icon(bool cursor, bool zeroed = false, unsigned bits = 32)
{
    constexpr unsigned kSide = 16, kInfo = 40, kDirectory = 6 + 16, kPaletteBits = 4;
    constexpr unsigned kHotSpot = 4;
    const unsigned side = zeroed ? 0 : kSide;
    std::string image = littleEndian(kInfo, 4) + littleEndian(side, 4) + littleEndian(2 * side, 4) +
                        littleEndian(1, 2) + littleEndian(bits, 2) + std::string(24, '\0');
    if (bits == kPaletteBits)
        for (unsigned colour = 0; colour < 16; ++colour)
            image += {static_cast<char>(colour * 16), '\x40', static_cast<char>(255 - colour * 16), '\0'};
    for (unsigned pixel = 0; pixel < kSide * kSide; ++pixel)
        if (bits == kPaletteBits && pixel % 2 == 0)
            image += static_cast<char>((pixel / kSide) << 4 | (pixel % kSide) / 2);
        else if (bits != kPaletteBits)
            image +=
                std::string{static_cast<char>(pixel), static_cast<char>(pixel / kSide * 16), '\x64', '\xff'}.substr(
                    0, bits / 8);
    image += std::string(kSide * 4, '\0'); // The mask, of 32-bit rows.
    std::string bytes = littleEndian(0, 2) + littleEndian(cursor ? 2 : 1, 2) + littleEndian(1, 2);
    bytes += {static_cast<char>(side), static_cast<char>(side), 0, 0};
    bytes +=
        cursor ? littleEndian(kHotSpot, 2) + littleEndian(kHotSpot, 2) : littleEndian(1, 2) + littleEndian(bits, 2);
    return bytes + littleEndian(image.size(), 4) + littleEndian(kDirectory, 4) + image;
}

// A GIF of one transparent pixel whose frame, and screen, claim `height` rows.
std::string dot(unsigned height = 1)
{
    constexpr std::size_t kScreenHeight = 8, kFrameHeight = 34;
    std::string bytes("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00"
                      "\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
                      "D\x01\x00;",
                      43);
    setLittleEndian(bytes, kScreenHeight, height, 2);
    setLittleEndian(bytes, kFrameHeight, height, 2);
    return bytes;
}

// An X bitmap of 16 × 2 pixels, its bytes written out as C.
std::string bits()
{
    return "#define bits_width 16\n#define bits_height 2\nstatic char bits_bits[] = {\n  0x0f, 0xf0, 0x03, 0xc0 };\n";
}

// The JPEG with the height in its frame header multiplied: its scans hold the rows they held.
std::string heightened(std::string jpeg)
{
    constexpr unsigned kMoreRows = 10;
    constexpr std::size_t kHeightInFrame = 5;
    const std::size_t frame = jpeg.find("\xff\xc0");
    EXPECT_NE(frame, std::string::npos);
    const std::size_t at = frame + kHeightInFrame;
    const unsigned rows = static_cast<unsigned char>(jpeg[at]) << 8 | static_cast<unsigned char>(jpeg[at + 1]);
    setBigEndian16(jpeg, at, rows * kMoreRows);
    return jpeg;
}

// The JPEG with stray bytes before its frame header, which its decoder warns of and passes over.
std::string strayed(std::string jpeg)
{
    const std::size_t frame = jpeg.find("\xff\xc0");
    EXPECT_NE(frame, std::string::npos);
    return jpeg.insert(frame, std::string("\0\1\2", 3));
}

// The bytes with those at `from` replaced, where `from` is found after `after`.
std::string replaced(std::string bytes, const std::string& from, const std::string& to, const std::string& after = "")
{
    const std::size_t at = bytes.find(from, bytes.find(after));
    EXPECT_NE(at, std::string::npos);
    return at == std::string::npos ? bytes : bytes.replace(at, from.size(), to);
}

// Writes the picture of the file at `from` with the image library's saver for the type that `to` names.
template <class... Options>
void resave(const std::string& from, const std::string& to, Options... options)
{
    ASSERT_TRUE(korvel::images::startLibrary());
    const korvel::images::Image image(vips_image_new_from_file(from.c_str(), nullptr));
    ASSERT_TRUE(image) << vips_error_buffer();
    EXPECT_EQ(vips_image_write_to_file(image.get(), to.c_str(), options..., nullptr), 0) << vips_error_buffer();
}

// Writes the picture of the file at `from` with ImageMagick's coder, of that type and bits per sample.
void writeWithCoder(const std::string& from, const std::string& coder, const std::string& to, ImageType type,
                    std::size_t depth = 8)
{
    if (IsMagickCoreInstantiated() == MagickFalse)
        MagickCoreGenesis(nullptr, MagickFalse);
    ExceptionInfo* exception = AcquireExceptionInfo();
    ImageInfo* info = AcquireImageInfo();
    std::strncpy(info->filename, from.c_str(), MaxTextExtent - 1);
    Image* image = ReadImage(info, exception);
    ASSERT_NE(image, nullptr);
    SetImageType(image, type);
    if (type == TrueColorMatteType)
        SetImageAlphaChannel(image, OpaqueAlphaChannel);
    image->depth = depth;
    std::strncpy(image->filename, (coder + ':' + to).c_str(), MaxTextExtent - 1);
    EXPECT_EQ(WriteImage(info, image), MagickTrue) << coder;
    DestroyImageList(image);
    DestroyImageInfo(info);
    DestroyExceptionInfo(exception);
}

// The TIFF `name`, of tiles, with its second tile's byte count halved as stored: the tile is cut short.
void cutSecondTile(const Project& project, const std::string& name)
{
    std::vector<std::uint64_t> counts;
    {
        const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(project.utf8Path(name).c_str(), "r"), &TIFFClose);
        ASSERT_TRUE(tiff);
        std::uint64_t* stored = nullptr;
        ASSERT_EQ(TIFFGetField(tiff.get(), TIFFTAG_TILEBYTECOUNTS, &stored), 1);
        counts.assign(stored, stored + TIFFNumberOfTiles(tiff.get()));
    }
    ASSERT_GE(counts.size(), 4u);
    std::string bytes = project.read(name);
    // The TIFF library stores the counts in 16 or 32 bits, whichever holds them.
    for (const int width : {4, 2}) {
        std::string array;
        for (std::size_t tile = 0; tile < 4; ++tile)
            array += littleEndian(static_cast<unsigned>(counts[tile]), width);
        if (const std::size_t at = bytes.find(array); at != std::string::npos) {
            setLittleEndian(bytes, at + width, static_cast<unsigned>(counts[1] / 2), width);
            project.write(name, bytes);
            return;
        }
    }
    FAIL() << "no tile byte counts in " << name;
}

// A TIFF of 6 × 4 pixels of 16-bit ink.
// How a TIFF that a test writes lays out its pixels, samples side by side.
struct TiffLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t samples = 0;
    std::uint16_t bits = 0;
    std::uint16_t photometric = PHOTOMETRIC_RGB;
    std::uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    std::uint32_t rowsPerStrip = 1;
};

// Null when the file cannot be written.
TIFF* tiffToWrite(const std::string& fileName, const TiffLayout& layout)
{
    TIFF* tiff = TIFFOpen(fileName.c_str(), "w");
    if (!tiff)
        return nullptr;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, layout.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, layout.height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, layout.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, layout.sampleFormat);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, layout.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, layout.rowsPerStrip);
    return tiff;
}

void writeDeepCmyk(const std::string& fileName)
{
    constexpr std::uint32_t kWidth = 6, kHeight = 4;
    constexpr std::uint16_t kInks = 4, kBits = 16;
    TIFF* tiff = tiffToWrite(fileName, {.width = kWidth,
                                        .height = kHeight,
                                        .samples = kInks,
                                        .bits = kBits,
                                        .photometric = PHOTOMETRIC_SEPARATED,
                                        .rowsPerStrip = kHeight});
    ASSERT_NE(tiff, nullptr);
    std::vector<std::uint16_t> row(kWidth * kInks);
    for (std::uint32_t line = 0; line < kHeight; ++line) {
        for (std::size_t sample = 0; sample < row.size(); ++sample)
            row[sample] = static_cast<std::uint16_t>((sample + line) * 4000);
        TIFFWriteScanline(tiff, row.data(), line, 0);
    }
    TIFFClose(tiff);
}

// A TIFF of 6 × 4 pixels of colour in 64-bit floats, a row a strip, which only ImageMagick's coder reads; with
// `pastTheEnd`, its last strip is said to start after the end of the file.
void writeDoubles(const Project& project, const std::string& name, bool pastTheEnd = false)
{
    constexpr std::uint32_t kWidth = 6, kHeight = 4;
    constexpr std::uint16_t kChannels = 3, kBits = 64;
    TIFF* tiff = tiffToWrite(
        project.utf8Path(name),
        {.width = kWidth, .height = kHeight, .samples = kChannels, .bits = kBits, .sampleFormat = SAMPLEFORMAT_IEEEFP});
    ASSERT_NE(tiff, nullptr);
    std::vector<double> row(kWidth * kChannels);
    std::string offsets;
    for (std::uint32_t line = 0; line < kHeight; ++line) {
        for (std::size_t sample = 0; sample < row.size(); ++sample)
            row[sample] = static_cast<double>(sample + line) / static_cast<double>(row.size() + kHeight);
        offsets += littleEndian(static_cast<unsigned>(8 + line * row.size() * sizeof(double)), 4);
        TIFFWriteScanline(tiff, row.data(), line, 0);
    }
    TIFFClose(tiff);
    if (!pastTheEnd)
        return;
    std::string bytes = project.read(name);
    const std::size_t at = bytes.find(offsets);
    ASSERT_NE(at, std::string::npos);
    setLittleEndian(bytes, at + offsets.size() - 4, static_cast<unsigned>(bytes.size()) * 2, 4);
    project.write(name, bytes);
}

class ImageFiles : public HostTest {
protected:
    // What the header tells, and what the check of its pixels finds, with a picture from the same pass.
    struct Read {
        std::optional<StoredImage> facts{};
        korvel::images::Decoded check{};
        korvel::images::Decoded checkAlone{}; // With no picture asked for.
        QImage picture{};                     // Decoded for itself.
        korvel::images::Verdict verdict{};    // Of the host's checking processes.
    };

    Read read(const std::string& name) const
    {
        Read result{.facts = korvel::readImageHeader(project.path(name))};
        const std::string decoder = result.facts ? result.facts->loader : std::string();
        result.check = korvel::images::decodeWhole(project.utf8Path(name), decoder, kPictureSide);
        result.checkAlone = korvel::images::decodeWhole(project.utf8Path(name), decoder, 0);
        result.picture = korvel::images::decodePicture(project.utf8Path(name), decoder, kPictureSide);
        if (result.facts)
            result.verdict = korvel::images::checkImage({.path = project.path(name), .header = *result.facts});
        return result;
    }
};

TEST_F(ImageFiles, RefusesAFileWhoseDataIsMissingCutOrPastItsEnd)
{
    project.writePicture("Colour.jpg", Project::Pixels::kColour);
    project.writePicture("Colour.png", Project::Pixels::kColour);
    const std::string picture = project.utf8Path("Colour.png");
    resave(picture, project.utf8Path("Restarts.jpg"), "restart_interval", 1);
    const std::string restarts = project.read("Restarts.jpg");
    resave(picture, project.utf8Path("Colour.jp2"));
    resave(picture, project.utf8Path("Cut tile.tif"), "compression", VIPS_FOREIGN_TIFF_COMPRESSION_JPEG, "tile", TRUE,
           "tile_width", 16, "tile_height", 16);
    cutSecondTile(project, "Cut tile.tif");
    resave(picture, project.utf8Path("Colour.v"));
    writeWithCoder(picture, "DDS", project.utf8Path("Colour.dds"), TrueColorType);
    writeWithCoder(picture, "PICT", project.utf8Path("Colour.pict"), TrueColorType);
    writeDoubles(project, "Strip past the end.tif", true);
    constexpr std::size_t kHeaderOfOwnFormat = 64;
    const struct {
        const char* file;
        std::string bytes;
    } cases[] = {
        {"No data.pbm", "P1\n4 4\n"},
        {"Cut.pgm", std::string("P5\n4 4\n255\n\x01\x02\x03\x04\x05", 16)},
        {"Cut ascii.pgm", "P2\n4 4\n255\n1 2 3 4 5 6"},
        // Its pixels are whole, but the palette that colours them is cut.
        {"Cut palette.pcx", paintbrush().substr(0, 500)},
        {"Pixels past the end.bmp",
         [] {
             std::string bytes = bitmap(8, 4);
             setLittleEndian(bytes, 10, static_cast<unsigned>(bytes.size()) + 10, 4);
             return bytes;
         }()},
        {"Claims 65535 rows.bmp", oldBitmap(65535, 1)},
        {"Tall frame.gif", dot(100)},
        {"More rows than scans.jpg", heightened(project.read("Colour.jpg"))},
        {"Zeroed sizes.ico", icon(false, true)},
        {"Cut.xbm", bits().substr(0, bits().find("0x03"))},
        // Scan data where a restart marker should be, or a marker of the wrong number: the rows after it are guessed.
        {"Restart missing.jpg", replaced(restarts, "\xff\xd0", "", "\xff\xda")},
        {"Restart out of order.jpg", replaced(restarts, "\xff\xd1", "\xff\xd5", "\xff\xda")},
        // A progression order that the decoder refuses; it makes a black picture all the same.
        {"Unknown progression.jp2",
         [&] {
             std::string bytes = project.read("Colour.jp2");
             constexpr std::size_t kProgressionInCoding = 5;
             const std::size_t coding = bytes.find("\xff\x52");
             EXPECT_NE(coding, std::string::npos);
             bytes.at(coding + kProgressionInCoding) = 9;
             return bytes;
         }()},
        {"Cut tile.tif", project.read("Cut tile.tif")},
        {"Cut.v", project.read("Colour.v").substr(0, kHeaderOfOwnFormat + 100)},
        {"Cut.dds", project.read("Colour.dds").substr(0, 300)},
        {"Cut.pict", project.read("Colour.pict").substr(0, project.read("Colour.pict").size() / 2)},
        // Read by ImageMagick's coder after the image library has read a TIFF above, as a checker may.
        {"Strip past the end.tif", project.read("Strip past the end.tif")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        project.write(c.file, c.bytes);
        const Read result = read(c.file);
        // Whatever its damage, it is of a type: the palette takes an image without one for a file kept from it.
        if (result.facts) {
            EXPECT_FALSE(result.facts->fileType.empty());
        }
        for (const korvel::images::Decoded& check : {result.check, result.checkAlone}) {
            EXPECT_FALSE(check.decodes);
            EXPECT_NE(check.why.find("damaged"), std::string::npos) << check.why;
            EXPECT_TRUE(check.picture.isNull());
        }
        EXPECT_EQ(result.verdict.outcome, korvel::images::Outcome::kDamaged);
        EXPECT_NE(result.verdict.reason.find(L"damaged"), KvString::npos) << kvutToUtf8(result.verdict.reason);
    }
}

TEST_F(ImageFiles, TakesAnIntactFileForWhatItsContentIs)
{
    project.write("Targa.vst", targa(false, false));
    project.write("Cursor.cur", icon(true));
    project.write("Icon.ico", icon(false));
    project.write("Top down.bmp", bitmap(8, -4));
    project.write("Run length.tga", targa(true, true));
    project.write("Plain.pcx", paintbrush());
    project.write("Dot.gif", dot());
    project.write("Grey.pgm", "P2\n2 2\n255\n1 2 3 4");
    project.write("Commented.pgm", std::string("P5\n# made by hand\n# on a rainy day\n3 2\n255\n\1\2\3\4\5\6"));
    project.write("Deep grey.pgm", "P5\n2 2\n65535\n" + std::string(8, '\x7f'));
    project.write("Deep colour.ppm", "P6\n2 1\n4095\n" + std::string(12, '\x05'));
    std::string colours = "/* XPM */\nstatic char *many[] = {\"300 1 300 2\",\n";
    std::string row = "\"";
    for (int colour = 0; colour < 300; ++colour) {
        const std::string code{static_cast<char>('a' + colour / 26), static_cast<char>('a' + colour % 26)};
        colours += "\"" + code + " c #" + std::to_string(100000 + colour) + "\",\n";
        row += code;
    }
    project.write("Many colours.xpm", colours + row + "\"};\n");
    project.write("Bits.xbm", bits());
    writeDeepCmyk(project.utf8Path("Deep ink.tif"));
    writeDoubles(project, "Doubles.tif");
    project.writePicture("Colour.jpg", Project::Pixels::kColour);
    project.write("Stray bytes.jpg", strayed(project.read("Colour.jpg")));
    project.write("Sixteen colours.ico", icon(false, false, 4));
    project.write("Full colour.ico", icon(false, false, 24));
    project.writePicture("Colour.png", Project::Pixels::kColour);
    const std::string picture = project.utf8Path("Colour.png");
    const struct {
        const char* file;
        const char* coder;
        ImageType type;
        std::size_t depth;
    } written[] = {
        {"Layers.psd", "PSD", TrueColorType, 8},       {"Deep layers.psd", "PSD", TrueColorMatteType, 16},
        {"Picture.pct", "PICT", TrueColorType, 8},     {"Texture.dds", "DDS", TrueColorType, 8},
        {"Scan.cal", "CALS", BilevelType, 1},          {"Headerless.dib", "DIB", TrueColorType, 8},
        {"Half floats.exr", "EXR", TrueColorType, 16}, {"Half floats with alpha.exr", "EXR", TrueColorMatteType, 16},
    };
    for (const auto& w : written)
        writeWithCoder(picture, w.coder, project.utf8Path(w.file), w.type, w.depth);
    const struct {
        const char* file;
        int width, height;
        Organization organization;
        int depth;
        bool opaque = true;
    } cases[] = {
        {"Targa.vst", 23, 17, KvDbRasterImageDef::kRgb, 24},
        {"Cursor.cur", 16, 16, KvDbRasterImageDef::kRgbWithAlpha, 32},
        {"Icon.ico", 16, 16, KvDbRasterImageDef::kRgbWithAlpha, 32},
        {"Top down.bmp", 8, 4, KvDbRasterImageDef::kRgb, 24},
        {"Run length.tga", 23, 17, KvDbRasterImageDef::kRgb, 24},
        {"Plain.pcx", 16, 16, KvDbRasterImageDef::kPalette, 8},
        {"Dot.gif", 1, 1, KvDbRasterImageDef::kPalette, 1, false},
        // Its last number ends at the end of the file.
        {"Grey.pgm", 2, 2, KvDbRasterImageDef::kGreyscale, 8},
        {"Commented.pgm", 3, 2, KvDbRasterImageDef::kGreyscale, 8},
        // Samples of 16 bits, for a maximum over 255.
        {"Deep grey.pgm", 2, 2, KvDbRasterImageDef::kGreyscale, 16},
        {"Deep colour.ppm", 2, 1, KvDbRasterImageDef::kRgb, 48},
        {"Deep ink.tif", 6, 4, KvDbRasterImageDef::kCmyk, 64},
        {"Doubles.tif", 6, 4, KvDbRasterImageDef::kRgb, 192},
        {"Many colours.xpm", 300, 1, KvDbRasterImageDef::kRgb, 24},
        {"Bits.xbm", 16, 2, KvDbRasterImageDef::kBitonal, 1},
        {"Stray bytes.jpg", 64, 48, KvDbRasterImageDef::kRgb, 24},
        // The entry's own bits, which Qt widens.
        {"Sixteen colours.ico", 16, 16, KvDbRasterImageDef::kPalette, 4},
        {"Full colour.ico", 16, 16, KvDbRasterImageDef::kRgb, 24},
        {"Layers.psd", 64, 48, KvDbRasterImageDef::kRgb, 24},
        {"Deep layers.psd", 64, 48, KvDbRasterImageDef::kRgbWithAlpha, 64},
        {"Picture.pct", 64, 48, KvDbRasterImageDef::kRgb, 24},
        {"Texture.dds", 64, 48, KvDbRasterImageDef::kRgb, 24},
        {"Scan.cal", 64, 48, KvDbRasterImageDef::kBitonal, 1},
        {"Headerless.dib", 64, 48, KvDbRasterImageDef::kRgb, 24},
        // Channels of half floats, which the library widens to four of floats.
        {"Half floats.exr", 64, 48, KvDbRasterImageDef::kRgb, 48},
        {"Half floats with alpha.exr", 64, 48, KvDbRasterImageDef::kRgbWithAlpha, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Read result = read(c.file);
        ASSERT_TRUE(result.facts);
        EXPECT_EQ(result.facts->pixels[0], c.width);
        EXPECT_EQ(result.facts->pixels[1], c.height);
        EXPECT_EQ(result.facts->organization, c.organization);
        EXPECT_EQ(result.facts->depth, c.depth);
        EXPECT_TRUE(result.check.decodes) << result.check.why;
        EXPECT_TRUE(result.checkAlone.decodes) << result.checkAlone.why;
        EXPECT_EQ(result.verdict.outcome, korvel::images::Outcome::kDecodes) << kvutToUtf8(result.verdict.reason);
        for (const QImage& picture : {result.check.picture, result.picture}) {
            ASSERT_FALSE(picture.isNull());
            EXPECT_EQ(std::max(picture.width(), picture.height()), std::min(kPictureSide, std::max(c.width, c.height)));
            EXPECT_EQ(qAlpha(picture.pixel(0, 0)), c.opaque ? 255 : 0);
        }
    }
}

TEST_F(ImageFiles, TellsTheResolutionAndDrawsThePictureAsTheFileStoresThem)
{
    project.writePicture("Colour.jpg", Project::Pixels::kColour);
    // Centimetres as the unit, and a density of 0 for each side.
    constexpr std::size_t kUnitInJfif = 7;
    std::string bytes = project.read("Colour.jpg");
    const std::size_t jfif = bytes.find("JFIF");
    ASSERT_NE(jfif, std::string::npos);
    bytes.replace(jfif + kUnitInJfif, 5, std::string("\x02\0\0\0\0", 5));
    project.write("No density.jpg", bytes);
    {
        ASSERT_TRUE(korvel::images::startLibrary());
        const korvel::images::Image stored(vips_image_new_from_file(project.utf8Path("Colour.jpg").c_str(), nullptr));
        VipsImage* turned = nullptr;
        ASSERT_EQ(vips_copy(stored.get(), &turned, nullptr), 0);
        const korvel::images::Image owned(turned);
        vips_image_set_int(turned, VIPS_META_ORIENTATION, 6);
        ASSERT_EQ(vips_image_write_to_file(turned, project.utf8Path("Turned.jpg").c_str(), nullptr), 0);
    }
    const Read noDensity = read("No density.jpg");
    ASSERT_TRUE(noDensity.facts);
    EXPECT_FALSE(noDensity.facts->resolution);
    // A quarter turn in its metadata: the facts are its stored size, and so is the picture that the canvas fits to
    // them.
    const Read turned = read("Turned.jpg");
    ASSERT_TRUE(turned.facts);
    EXPECT_EQ(turned.facts->pixels[0], 64);
    EXPECT_EQ(turned.facts->pixels[1], 48);
    for (const QImage& picture : {turned.check.picture, turned.picture})
        EXPECT_EQ(picture.size(), QSize(8, 6));
}

TEST_F(ImageFiles, SaysThatNoInstalledReaderReadsAListedTypeAndThatAnotherFileIsDamaged)
{
    project.write("Terrain.dem", "     1 elevation model of a hill");
    project.write("Broken.png", "not a picture");
    project.writeDrawing("Main.dwg", R"("images": [{"name": "Terrain", "path": "./Terrain.dem"},
                                                   {"name": "Broken", "path": "./Broken.png"}])");
    openFile("Main.dwg");
    const std::string printed = kvutToUtf8(frontend.printed);
    EXPECT_NE(printed.find("\"Terrain\" is not loaded: no installed image reader reads DEM rasters."),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("\"Broken\" is not loaded: the file is damaged or of another kind."), std::string::npos)
        << printed;
}

// A small PNG is decoded by the PNG library itself: in each form that files store, its check must see what the image
// library sees, pixel for pixel, and refuse it as that library does.
TEST_F(ImageFiles, ChecksASmallPngOfEachFormAsTheImageLibraryReadsIt)
{
    constexpr int kSide = 64;
    constexpr std::size_t kEndChunkBytes = 12;
    const struct {
        const char* file;
        QImage::Format format;
    } cases[] = {
        {"Grey.png", QImage::Format_Grayscale8},  {"Bits.png", QImage::Format_Mono},
        {"Palette.png", QImage::Format_Indexed8}, {"Colour.png", QImage::Format_RGB32},
        {"Alpha.png", QImage::Format_ARGB32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QImage source(12, 9, QImage::Format_ARGB32);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                source.setPixel(x, y, qRgba(x * 20, y * 25, (x + y) * 10, x < 6 ? 255 : 100));
        source =
            source.convertToFormat(c.format, c.format == QImage::Format_Indexed8 ? Qt::ThresholdDither : Qt::AutoColor);
        ASSERT_TRUE(source.save(QString::fromStdString(project.utf8Path(c.file)), "PNG"));
        const std::string whole = project.read(c.file);
        project.write("Cut in its pixels.png", whole.substr(0, whole.size() - kEndChunkBytes - 10));
        project.write("Without its end.png", whole.substr(0, whole.size() - kEndChunkBytes));

        const std::optional<StoredImage> facts = korvel::readImageHeader(project.path(c.file));
        ASSERT_TRUE(facts);
        const korvel::images::Decoded check =
            korvel::images::decodeWhole(project.utf8Path(c.file), facts->loader, kSide);
        ASSERT_TRUE(check.decodes) << check.why;
        const QImage picture = korvel::images::decodePicture(project.utf8Path(c.file), facts->loader, kSide);
        EXPECT_EQ(check.picture.convertToFormat(QImage::Format_ARGB32), picture.convertToFormat(QImage::Format_ARGB32));
        EXPECT_FALSE(korvel::images::decodeWhole(project.utf8Path("Cut in its pixels.png"), facts->loader, 0).decodes);
        EXPECT_TRUE(korvel::images::decodeWhole(project.utf8Path("Without its end.png"), facts->loader, 0).decodes);
    }
}

// A picture is made by the loader that the check used, or not at all: a file swapped for another behind the host's
// back is never read by whatever loader its content calls, such as ImageMagick's, which guesses at a file and would run
// a script of its own as readily as it reads a bitmap.
TEST_F(ImageFiles, MakesAPictureOnlyThroughTheLoaderThatTheCheckUsed)
{
    constexpr int kSide = 16;
    project.writeImage("Photo.png", 24, 18);
    const std::optional<StoredImage> facts = korvel::readImageHeader(project.path("Photo.png"));
    ASSERT_TRUE(facts);
    ASSERT_FALSE(korvel::images::decodePicture(project.utf8Path("Photo.png"), facts->loader, kSide).isNull());
    ASSERT_TRUE(
        QImage(24, 18, QImage::Format_RGB32).save(QString::fromStdString(project.utf8Path("Photo.png")), "BMP"));
    EXPECT_TRUE(korvel::images::decodePicture(project.utf8Path("Photo.png"), facts->loader, kSide).isNull());
}

TEST_F(ImageFiles, MakesThePictureOfTheSizeAskedForFromTheCheckingPass)
{
    // 64 × 48, shrunk by a whole factor to near the side, and then to it; a file cut in its last rows has none.
    constexpr int kSide = 7;
    constexpr std::size_t kLastRowsBytes = 40;
    project.writePicture("Colour.png", Project::Pixels::kColour);
    const std::string whole = project.read("Colour.png");
    project.write("Cut.png", whole.substr(0, whole.size() - kLastRowsBytes));
    const auto check = [&](const char* name) {
        const std::optional<StoredImage> facts = korvel::readImageHeader(project.path(name));
        EXPECT_TRUE(facts);
        return korvel::images::decodeWhole(project.utf8Path(name), facts ? facts->loader : "", kSide);
    };
    const korvel::images::Decoded intact = check("Colour.png");
    ASSERT_TRUE(intact.decodes) << intact.why;
    EXPECT_EQ(intact.picture.size(), QSize(7, 5));
    EXPECT_FALSE(check("Cut.png").decodes);
}

} // namespace
