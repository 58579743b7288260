// What an image file stores of itself, read through the image libraries, and whether its pixels decode.
//
// Facts come from the header alone, at any size. Decoding is for loading only: it reads the pixels once and keeps
// nothing; it streams them in bounded memory where the format allows, and holds an interlaced PNG, a progressive JPEG,
// a GIF, and what the library reads through ImageMagick, whole.
#pragma once

#include <korvel/Images.h>

#include <optional>
#include <string>

class QImage;

namespace korvel {

struct StoredResolution {
    KvVector2d perUnit{0, 0}; // Pixels per unit, across and down.
    KvDbRasterImageDef::Units units = KvDbRasterImageDef::kNoUnits;
};

struct StoredImage {
    KvString fileType; // "PNG" and so on.
    KvVector2d pixels{0, 0};
    KvDbRasterImageDef::Organization organization = KvDbRasterImageDef::kUnknownOrganization;
    int depth = 0;                                // Bits per pixel as stored: a palette's index bits.
    std::optional<StoredResolution> resolution{}; // None when the file stores none.
    std::string loader{};                         // The library's loader that decodes it.
};

// None when the file is no image that the libraries read.
std::optional<StoredImage> readImageHeader(const KvString& path);
// Whether every pixel of the (first) image decodes without error, through the loader that its header was read for:
// a truncated file does not.
bool imageDecodes(const KvString& path, const StoredImage& header);
// The picture in sRGB, no longer than `side` on either side, for the files that Qt cannot draw; null when the library
// cannot read it either.
QImage pictureThroughLibrary(const KvString& path, int side);

} // namespace korvel
