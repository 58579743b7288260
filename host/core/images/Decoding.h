// Decoding an image's pixels: what a checking process does for the host, never the host itself. A check reads every
// pixel once and keeps only a picture of the size asked for, made in the same pass. The library's own loaders stream
// the pixels in bounded memory where the format allows; what they read less strictly is read whole, BMP, TGA, PCX and
// GIF through ImageMagick's coders, and PNM files, icons, XPM and the like through Qt's readers.
#pragma once

#include <QImage>

#include <optional>
#include <string>

namespace korvel::images {

// Which reader decodes a file, decided once from its content when its header is read, so that the facts and the check
// take the file for the same format. It travels as one text beside the file's name.
struct Decoder {
    enum class Reader { kImageLibrary, kMagick, kQt };
    Reader reader = Reader::kImageLibrary;
    std::string format{}; // The library's loader, ImageMagick's coder, or Qt's format, by name.
    int width = 0;        // What the header states, which the decoded pixels must fill.
    int height = 0;
};
std::string textOf(const Decoder& decoder);
// An empty or unknown text gives no format, which decodes nothing.
Decoder decoderOf(const std::string& text);

// What ImageMagick's coder reads of a file's header alone, when it is told the format.
struct CoderHeader {
    int width = 0;
    int height = 0;
    int sampleBits = 0; // Of each channel, or of a palette's index.
    int channels = 0;   // Alpha included.
    bool withAlpha = false;
    bool palette = false;
    bool grey = false;
    bool cmyk = false;
    double across = 0, down = 0; // Pixels per inch or centimetre; 0 when the file states none.
    bool perCentimetre = false;
};
// None when the coder cannot read it, or may not.
std::optional<CoderHeader> headerThroughCoder(const std::string& fileName, const std::string& coder);

struct Decoded {
    bool decodes = false;
    std::string why{}; // When it does not: in plain words, such as "its data ends before its pixels do".
    QImage picture{};  // No longer than the side asked for, premultiplied ARGB; null when none was asked or made.
};

// Whether every pixel of the (first) image is in the file and decodes, through the decoder that `decoder` names, with
// a picture from the same pass when `side` is positive.
Decoded decodeWhole(const std::string& fileName, const std::string& decoder, int side);
// A picture no longer than `side`, decoded as cheaply as the format allows; it checks nothing. Null when the library
// cannot read it.
QImage decodePicture(const std::string& fileName, const std::string& decoder, int side);

} // namespace korvel::images
