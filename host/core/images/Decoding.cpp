#include "core/images/Decoding.h"

#include "core/images/Library.h"

#include <QFile>
#include <QImageReader>

#include <magick/MagickCore.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

namespace korvel::images {

namespace {

using Reader = Decoder::Reader;

constexpr std::array<std::pair<Reader, std::string_view>, 3> kReaderNames{{
    {Reader::kImageLibrary, "library"},
    {Reader::kMagick, "magick"},
    {Reader::kQt, "qt"},
}};
// Splits the fields of a decoder's text; no format or file name holds it.
constexpr char kFieldSeparator = '|';

constexpr int kRgbaBands = 4;
constexpr double kOpaque = 255;

// What follows "is not loaded: " on the command line.
constexpr const char* kUnreadable = "the image library cannot read it";
constexpr const char* kDamaged = "its data is damaged or cut short, so its pixels are not all there";
constexpr const char* kOtherSize = "its pixels do not fill the size that its header states, so it is damaged";

Decoded refused(const char* why)
{
    return {.why = why};
}

bool fillsItsHeader(const Decoder& decoder, long long width, long long height)
{
    return width == decoder.width && height == decoder.height;
}

// The sides of a picture no longer than `side`, of the shape of the image.
QSize fittedInto(const QSize& size, int side)
{
    if (size.width() <= side && size.height() <= side)
        return size;
    const QSize fitted = size.scaled(side, side, Qt::KeepAspectRatio);
    return {std::max(fitted.width(), 1), std::max(fitted.height(), 1)};
}

// Computes the image strip after strip, from the top, on this thread: for a small image the library's pool of threads
// would cost far more than its pixels. A streaming image is so read in order, each pixel once.
bool computed(VipsImage* image, const std::function<void(VipsRegion*)>& take = {})
{
    constexpr int kStripRows = 64;
    const std::unique_ptr<VipsRegion, void (*)(gpointer)> region(vips_region_new(image), &g_object_unref);
    const int width = vips_image_get_width(image), height = vips_image_get_height(image);
    for (int top = 0; top < height; top += kStripRows) {
        VipsRect strip{0, top, width, std::min(kStripRows, height - top)};
        if (!region || vips_region_prepare(region.get(), &strip) != 0)
            return false;
        if (take)
            take(region.get());
    }
    return true;
}

constexpr int kGreyWithAlpha = 2;

// The forms that files mostly store, which Qt holds as they are: 8-bit grey, grey with alpha, RGB and RGBA.
bool isOfCommonForm(VipsImage* image)
{
    const int bands = vips_image_get_bands(image);
    const VipsInterpretation interpretation = vips_image_get_interpretation(image);
    return vips_image_get_format(image) == VIPS_FORMAT_UCHAR && bands >= 1 && bands <= kRgbaBands &&
           (interpretation == VIPS_INTERPRETATION_sRGB || interpretation == VIPS_INTERPRETATION_B_W) &&
           (bands > kGreyWithAlpha) == (interpretation == VIPS_INTERPRETATION_sRGB);
}

// The pixels of an image of a common form, without a further step of the library; null when one does not decode.
QImage pictureOfCommonForm(VipsImage* image)
{
    constexpr std::array kForms{QImage::Format_Grayscale8, QImage::Format_RGBA8888, QImage::Format_RGB888,
                                QImage::Format_RGBA8888};
    const int bands = vips_image_get_bands(image);
    QImage picture(vips_image_get_width(image), vips_image_get_height(image), kForms.at(bands - 1));
    const bool copied = !picture.isNull() && computed(image, [&](VipsRegion* region) {
        for (int row = region->valid.top; row < VIPS_RECT_BOTTOM(&region->valid); ++row) {
            const auto* from = reinterpret_cast<const unsigned char*>(VIPS_REGION_ADDR(region, 0, row));
            unsigned char* to = picture.scanLine(row);
            if (bands != kGreyWithAlpha) {
                std::memcpy(to, from, static_cast<std::size_t>(picture.width()) * bands);
                continue;
            }
            for (int column = 0; column < picture.width(); ++column, from += kGreyWithAlpha, to += kRgbaBands)
                to[0] = to[1] = to[2] = from[0], to[3] = from[1];
        }
    });
    return copied ? picture.convertToFormat(QImage::Format_ARGB32_Premultiplied) : QImage();
}

// The library's image in a common form, as the canvas draws it: RGBA, unless it is already of such a form; null when
// it has no way there. `image` may stream. It stays as stored, never turned as its metadata says: its facts are the
// stored size, and the canvas fits the picture to them.
Image inCommonForm(VipsImage* source)
{
    Image image(VIPS_IMAGE(g_object_ref(source)));
    if (isOfCommonForm(source))
        return image;
    VipsImage* made = nullptr;
    const auto step = [&](Image& from, auto operation, auto... arguments) {
        if (!from || operation(from.get(), &made, arguments..., nullptr) != 0)
            return Image();
        return Image(made);
    };
    image = step(image, vips_colourspace, VIPS_INTERPRETATION_sRGB);
    if (image && vips_image_get_bands(image.get()) < kRgbaBands)
        image = step(image, vips_bandjoin_const1, kOpaque);
    if (image && vips_image_get_bands(image.get()) > kRgbaBands)
        image = step(image, vips_extract_band, 0, "n", kRgbaBands);
    return step(image, vips_cast_uchar);
}

// Shrinks the streaming image by the whole factor that leaves it no shorter than `side`, reading every one of its
// pixels: its edges are widened to a multiple of the factor first, so that the last rows and columns are decoded too.
// What is left, at most twice the side, is small enough to bring to the side in memory.
Image shrunkNearSide(Image image, int side)
{
    const int width = vips_image_get_width(image.get()), height = vips_image_get_height(image.get());
    const int factor = std::max(width, height) / side;
    if (factor <= 1)
        return image;
    VipsImage* made = nullptr;
    const int widened = (width + factor - 1) / factor * factor, deepened = (height + factor - 1) / factor * factor;
    if (vips_embed(image.get(), &made, 0, 0, widened, deepened, "extend", VIPS_EXTEND_COPY, nullptr) != 0)
        return {};
    image.reset(made);
    if (vips_shrink(image.get(), &made, factor, factor, nullptr) != 0)
        return {};
    return Image(made);
}

// Reads every pixel of the library's image, and the picture from the same pass when `side` is positive; false when a
// pixel does not decode.
bool readWhole(Image image, int side, QImage& picture)
{
    if (side <= 0)
        return computed(image.get());
    const QSize fitted = fittedInto({vips_image_get_width(image.get()), vips_image_get_height(image.get())}, side);
    image = shrunkNearSide(std::move(image), side);
    // An image of colours that the canvas cannot show is checked all the same, and has no picture.
    const Image shown = image ? inCommonForm(image.get()) : Image();
    if (!shown)
        return image && computed(image.get());
    picture = pictureOfCommonForm(shown.get());
    if (picture.isNull())
        return false;
    if (picture.size() != fitted)
        picture = picture.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return true;
}

// A PNG of so few pixels is decoded by the PNG library itself, whole: for a small file the image library's pipeline
// costs many times its pixels.
constexpr double kMostPixelsOfSmallPng = 256.0 * 256;
constexpr int kBitsOfSmallPng = 8;
constexpr png_uint_32 kOpaqueFiller = 0xff;

// Sets the PNG library to give 8-bit RGBA rows whatever the file stores. False for a file that it does not suit, of
// deeper samples, or whose header it cannot read; the image library's loader then tells why. No object with a
// destructor may live here: an error leaves by a long jump.
bool startPngRead(png_structp png, png_infop info, FILE* file, png_uint_32& width, png_uint_32& height)
{
    if (setjmp(png_jmpbuf(png)) != 0) // NOLINT(cert-err52-cpp): the PNG library reports errors no other way.
        return false;
    png_init_io(png, file);
    png_read_info(png, info);
    if (png_get_bit_depth(png, info) > kBitsOfSmallPng)
        return false;
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, kOpaqueFiller, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    return png_get_rowbytes(png, info) == std::size_t{width} * kRgbaBands;
}

// Every row: any error, the data ending before the pixels do among them, makes it damaged, as it does in the image
// library's loader; warnings do not, and neither does what follows the pixels. No object with a destructor may live
// here.
bool finishPngRead(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)) != 0) // NOLINT(cert-err52-cpp): the PNG library reports errors no other way.
        return false;
    png_read_image(png, rows);
    return true;
}

// None when the PNG library does not suit the file, which the image library then reads.
std::optional<Decoded> throughPng(const std::string& fileName, const Decoder& decoder, int side)
{
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(fileName.c_str(), "rb"), &std::fclose);
    if (!file)
        return std::nullopt;
    png_structp png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, nullptr, [](png_structp reader, png_const_charp) { png_longjmp(reader, 1); },
        [](png_structp, png_const_charp) {});
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const auto destroy = [&] { png_destroy_read_struct(&png, &info, nullptr); };
    png_uint_32 width = 0, height = 0;
    if (!info || !startPngRead(png, info, file.get(), width, height)) {
        destroy();
        return std::nullopt;
    }
    if (!fillsItsHeader(decoder, width, height)) {
        destroy();
        return refused(kOtherSize);
    }
    QImage pixels(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888);
    std::vector<png_bytep> rows;
    for (int row = 0; !pixels.isNull() && row < pixels.height(); ++row)
        rows.push_back(pixels.scanLine(row));
    const bool read = !pixels.isNull() && finishPngRead(png, rows.data());
    destroy();
    if (!read)
        return refused(kDamaged);
    Decoded decoded{.decodes = true};
    if (side > 0) {
        const QSize fitted = fittedInto(pixels.size(), side);
        decoded.picture =
            (fitted == pixels.size() ? pixels : pixels.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return decoded;
}

Decoded throughLibrary(const std::string& fileName, const Decoder& decoder, int side)
{
    if (decoder.format == "pngload" && 1.0 * decoder.width * decoder.height <= kMostPixelsOfSmallPng)
        if (std::optional<Decoded> decoded = throughPng(fileName, decoder, side))
            return std::move(*decoded);
    if (!startLibrary())
        return refused(kUnreadable);
    const LoaderWarnings warnings;
    // Some decoders report an error and carry on, filling in what they could not read: a JPEG 2000 whose codestream
    // they refuse comes out black, a JPEG tile that ends early grey.
    vips_error_clear();
    Image image = opened(decoder.format, fileName, true);
    if (!image) {
        vips_error_clear();
        return refused(kDamaged);
    }
    if (!fillsItsHeader(decoder, vips_image_get_width(image.get()), vips_image_get_height(image.get())))
        return refused(kOtherSize);
    Decoded decoded;
    // The loader tells its warnings as it closes, with the last image that it feeds.
    const bool read = readWhole(std::move(image), side, decoded.picture);
    const bool reported = tellOfDamage(vips_error_buffer());
    vips_error_clear();
    if (!read || reported || warnings.tellOfMissingData())
        return refused(kDamaged);
    decoded.decodes = true;
    return decoded;
}

// The TIFF library reports to one handler for the whole process, which the image library takes for its own at every
// file that it opens. ImageMagick's TIFF coder, which its CALS coder reads through too, learns of damage only through
// the handler that it set when it was registered: that one is set again before each of its reads, or a file would
// pass or fail by what the checker read before it.
struct TiffHandlers {
    TIFFErrorHandler errors = nullptr;
    TIFFErrorHandler warnings = nullptr;
};

TiffHandlers& magickTiffHandlers()
{
    static TiffHandlers handlers;
    return handlers;
}

bool startMagick()
{
    static const bool started = [] {
        MagickCoreGenesis(nullptr, MagickFalse);
        // One image is decoded at a time; more threads would only hold more of it.
        SetMagickResourceLimit(ThreadResource, 1);
        ExceptionInfo* exception = AcquireExceptionInfo();
        GetMagickInfo("TIFF", exception); // Registers the coder, which sets its handlers.
        DestroyExceptionInfo(exception);
        TiffHandlers& handlers = magickTiffHandlers();
        handlers.errors = TIFFSetErrorHandler(nullptr);
        TIFFSetErrorHandler(handlers.errors);
        handlers.warnings = TIFFSetWarningHandler(nullptr);
        TIFFSetWarningHandler(handlers.warnings);
        return true;
    }();
    TIFFSetErrorHandler(magickTiffHandlers().errors);
    TIFFSetWarningHandler(magickTiffHandlers().warnings);
    return started;
}

struct MagickImageDeleter {
    void operator()(::Image* image) const { DestroyImageList(image); }
};
using MagickImage = std::unique_ptr<::Image, MagickImageDeleter>;

struct MagickExceptionDeleter {
    void operator()(ExceptionInfo* exception) const { DestroyExceptionInfo(exception); }
};
struct MagickInfoDeleter {
    void operator()(ImageInfo* info) const { DestroyImageInfo(info); }
};

QImage pictureFromMagick(::Image* image, int side, ExceptionInfo* exception)
{
    const QSize size = fittedInto(QSize(static_cast<int>(image->columns), static_cast<int>(image->rows)), side);
    MagickImage resized;
    if (size.width() != static_cast<int>(image->columns) || size.height() != static_cast<int>(image->rows)) {
        resized.reset(ThumbnailImage(image, size.width(), size.height(), exception));
        if (!resized)
            return {};
        image = resized.get();
    }
    // The coders leave the alpha of an opaque image as it falls, so only an image with alpha gives it.
    const bool withAlpha = image->matte != MagickFalse;
    QImage picture(static_cast<int>(image->columns), static_cast<int>(image->rows),
                   withAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    for (int row = 0; !picture.isNull() && row < picture.height(); ++row)
        if (ExportImagePixels(image, 0, row, image->columns, 1, withAlpha ? "RGBA" : "RGB", CharPixel,
                              picture.scanLine(row), exception) == MagickFalse)
            return {};
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The coders that ImageMagick may use, each told the format of the file: raster formats alone.
constexpr std::string_view kMagickRasters[] = {"BMP",  "CALS", "DDS", "DIB",  "GIF", "PCX",
                                               "PICT", "PSD",  "TGA", "TIFF", "XBM"};

// The coders that only warn where they leave a picture undecoded: a PSD's merged image whose compression they do not
// know, a CALS scan whose fax lines do not fit its width.
constexpr std::string_view kCodersThatWarnOfDamage[] = {"CALS", "PSD"};

// Whether ImageMagick may read files with the coder of that name: only raster formats that it is always told, never
// one that it would pick from a file's name or content, and none that runs a script or draws from other files.
bool isMagickRaster(const std::string& coder)
{
    return std::find(std::begin(kMagickRasters), std::end(kMagickRasters), coder) != std::end(kMagickRasters);
}

using MagickException = std::unique_ptr<ExceptionInfo, MagickExceptionDeleter>;
using MagickRequest = std::unique_ptr<ImageInfo, MagickInfoDeleter>;

// The request to read the first image of the file with that coder, which is named in front of the file's name so that
// no guess of ImageMagick's own can take the file for another; null when the coder may not read it.
MagickRequest requestFor(const std::string& fileName, const std::string& coder)
{
    const std::string named = coder + ':' + fileName;
    if (!isMagickRaster(coder) || named.size() >= MaxTextExtent)
        return {};
    startMagick();
    MagickRequest info(AcquireImageInfo());
    std::copy(named.begin(), named.end(), info->filename);
    info->filename[named.size()] = '\0';
    info->number_scenes = 1;
    return info;
}

// Errors that the coder meets after the image is made, such as the data ending early, it reports beside the image:
// they make it damaged.
Decoded throughMagick(const std::string& fileName, const Decoder& decoder, int side, bool strictly)
{
    const MagickRequest info = requestFor(fileName, decoder.format);
    if (!info)
        return refused(kUnreadable);
    const MagickException exception(AcquireExceptionInfo());
    const MagickImage image(ReadImage(info.get(), exception.get()));
    const bool warnsOfDamage = std::find(std::begin(kCodersThatWarnOfDamage), std::end(kCodersThatWarnOfDamage),
                                         decoder.format) != std::end(kCodersThatWarnOfDamage);
    if (!image || (strictly && exception->severity >= (warnsOfDamage ? WarningException : ErrorException)))
        return refused(kDamaged);
    if (strictly &&
        !fillsItsHeader(decoder, static_cast<long long>(image->columns), static_cast<long long>(image->rows)))
        return refused(kOtherSize);
    Decoded decoded{.decodes = true};
    if (side > 0)
        decoded.picture = pictureFromMagick(image.get(), side, exception.get());
    return decoded;
}

Decoded throughQt(const std::string& fileName, const Decoder& decoder, int side, bool strictly)
{
    QImageReader reader(QFile::decodeName(QByteArray::fromStdString(fileName)),
                        QByteArray::fromStdString(decoder.format));
    reader.setDecideFormatFromContent(decoder.format.empty());
    const QImage image = reader.read();
    if (image.isNull())
        return refused(kDamaged);
    if (strictly && !fillsItsHeader(decoder, image.width(), image.height()))
        return refused(kOtherSize);
    Decoded decoded{.decodes = true};
    if (side > 0)
        decoded.picture = image.scaled(fittedInto(image.size(), side), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return decoded;
}

} // namespace

std::optional<CoderHeader> headerThroughCoder(const std::string& fileName, const std::string& coder)
{
    const MagickRequest info = requestFor(fileName, coder);
    if (!info)
        return std::nullopt;
    const MagickException exception(AcquireExceptionInfo());
    const MagickImage image(PingImage(info.get(), exception.get()));
    if (!image || exception->severity >= ErrorException || image->columns == 0 || image->rows == 0)
        return std::nullopt;
    CoderHeader header{.width = static_cast<int>(image->columns),
                       .height = static_cast<int>(image->rows),
                       .sampleBits = static_cast<int>(image->depth),
                       .withAlpha = image->matte != MagickFalse,
                       .grey = image->colorspace == GRAYColorspace,
                       .cmyk = image->colorspace == CMYKColorspace};
    header.palette = image->storage_class == PseudoClass && image->colors > 0 && !header.grey;
    header.channels = (header.cmyk ? 4 : header.grey || header.palette ? 1 : 3) + (header.withAlpha ? 1 : 0);
    // The coders keep the numbers of a resolution that the file leaves without a unit; such a file states none.
    if ((image->units == PixelsPerInchResolution || image->units == PixelsPerCentimeterResolution) &&
        image->x_resolution > 0 && image->y_resolution > 0) {
        header.across = image->x_resolution;
        header.down = image->y_resolution;
        header.perCentimetre = image->units == PixelsPerCentimeterResolution;
    }
    return header;
}

std::string textOf(const Decoder& decoder)
{
    const auto named = std::find_if(kReaderNames.begin(), kReaderNames.end(),
                                    [&](const auto& entry) { return entry.first == decoder.reader; });
    std::ostringstream text;
    text << named->second << kFieldSeparator << decoder.format << kFieldSeparator << decoder.width << kFieldSeparator
         << decoder.height;
    return text.str();
}

Decoder decoderOf(const std::string& text)
{
    std::istringstream fields(text);
    std::string reader;
    Decoder decoder;
    if (!std::getline(fields, reader, kFieldSeparator) || !std::getline(fields, decoder.format, kFieldSeparator) ||
        !(fields >> decoder.width) || fields.get() != kFieldSeparator || !(fields >> decoder.height))
        return {};
    const auto named = std::find_if(kReaderNames.begin(), kReaderNames.end(),
                                    [&](const auto& entry) { return entry.second == reader; });
    if (named == kReaderNames.end())
        return {};
    decoder.reader = named->first;
    return decoder;
}

Decoded decodeWhole(const std::string& fileName, const std::string& decoderText, int side)
{
    const Decoder decoder = decoderOf(decoderText);
    if (decoder.format.empty() && decoder.reader != Reader::kQt)
        return refused(kUnreadable);
    switch (decoder.reader) {
    case Reader::kImageLibrary:
        return throughLibrary(fileName, decoder, side);
    case Reader::kMagick:
        return throughMagick(fileName, decoder, side, true);
    case Reader::kQt:
        return throughQt(fileName, decoder, side, true);
    }
    return refused(kUnreadable);
}

QImage decodePicture(const std::string& fileName, const std::string& decoderText, int side)
{
    const Decoder decoder = decoderOf(decoderText);
    if (decoder.reader == Reader::kMagick && !decoder.format.empty())
        return throughMagick(fileName, decoder, side, false).picture;
    if (decoder.reader == Reader::kQt)
        return throughQt(fileName, decoder, side, false).picture;
    if (decoder.format.empty() || !startLibrary())
        return {};
    // The library shrinks what it can while it loads, a JPEG by a whole factor as it decodes. It finds the loader
    // itself, so it must find the one that the check used; and the loader through ImageMagick, which would let that
    // library guess at the file and run a script for a picture, is barred meanwhile.
    constexpr char kGuessingLoader[] = "VipsForeignLoadMagick";
    vips_operation_block_set(kGuessingLoader, TRUE);
    VipsImage* made = nullptr;
    Image picture(loaderOf(fileName) == decoder.format &&
                          vips_thumbnail(fileName.c_str(), &made, side, "height", side, "size", VIPS_SIZE_DOWN,
                                         "no_rotate", TRUE, nullptr) == 0
                      ? made
                      : nullptr);
    vips_operation_block_set(kGuessingLoader, FALSE);
    picture = picture ? inCommonForm(picture.get()) : Image();
    QImage decoded = picture ? pictureOfCommonForm(picture.get()) : QImage();
    vips_error_clear();
    return decoded;
}

} // namespace korvel::images
