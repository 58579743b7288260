#include "support/ImageBytes.h"

std::string littleEndian(unsigned value, int bytes)
{
    std::string text;
    for (int byte = 0; byte < bytes; ++byte)
        text += static_cast<char>(value >> (8 * byte) & 0xff);
    return text;
}

std::string paintbrush()
{
    constexpr char kMaker = 0x0a, kVersion = 5, kRunLength = 1, kBits = 8, kPlanes = 1, kPaletteMark = 0x0c;
    constexpr std::size_t kHeader = 128, kPlanesAt = 65;
    std::string bytes{kMaker, kVersion, kRunLength, kBits};
    bytes += littleEndian(0, 4) + littleEndian(1, 2) + littleEndian(0, 2); // From (0, 0) to (1, 0).
    bytes.resize(kPlanesAt);
    bytes += kPlanes + littleEndian(2, 2) + littleEndian(1, 2);
    bytes.resize(kHeader);
    bytes += std::string("\x00\x01", 2) + kPaletteMark;
    for (int colour = 0; colour < 256; ++colour)
        bytes += std::string(3, static_cast<char>(colour));
    return bytes;
}
