#include "core/images/Decoding.h"

#include "core/images/Library.h"

namespace korvel::images {

Decoded decodeWhole(const std::string& fileName, const std::string& loader, int side)
{
    if (loader.empty() || !startLibrary())
        return {.why = "the image library cannot read it"};
    const Image image = opened(loader, fileName, true);
    double mean = 0;
    const bool decodes = image && vips_avg(image.get(), &mean, nullptr) == 0;
    vips_error_clear();
    if (!decodes)
        return {.why = "its pixels do not decode, so it is damaged or cut short"};
    return {.decodes = true, .picture = side > 0 ? decodePicture(fileName, loader, side) : QImage()};
}

QImage decodePicture(const std::string& fileName, const std::string&, int side)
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
    Image picture(vips_thumbnail(fileName.c_str(), &made, side, "height", side, "size", VIPS_SIZE_DOWN, nullptr) == 0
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

} // namespace korvel::images
