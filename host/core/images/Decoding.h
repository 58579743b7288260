// Decoding an image's pixels: what a checking process does for the host, never the host itself. A check reads every
// pixel once and keeps only a picture of the size asked for. It streams the pixels in bounded memory where the format
// allows, and holds an interlaced PNG, a progressive JPEG, a GIF, and what the library reads through ImageMagick,
// whole.
#pragma once

#include <QImage>

#include <string>

namespace korvel::images {

struct Decoded {
    bool decodes = false;
    std::string why{}; // When it does not: in plain words, such as "its pixels do not decode, so it is damaged".
    QImage picture{};  // No longer than the side asked for, premultiplied ARGB; null when none was asked or made.
};

// Whether every pixel of the (first) image decodes, through `loader`, with a picture from the same pass when `side`
// is positive.
Decoded decodeWhole(const std::string& fileName, const std::string& loader, int side);
// A picture no longer than `side`, decoded as cheaply as the format allows; it checks nothing. Null when the library
// cannot read it.
QImage decodePicture(const std::string& fileName, const std::string& loader, int side);

} // namespace korvel::images
