// What an image file stores of itself, read from its header alone, at any size, without decoding a pixel.
#pragma once

#include <korvel/Images.h>

#include <optional>
#include <string>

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
    std::string loader{};                         // How a check decodes it: the text of a decoder, decided here.
};

// None when the file is no image that the libraries read.
std::optional<StoredImage> readImageHeader(const KvString& path);

} // namespace korvel
