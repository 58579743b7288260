/*
 * Builds small image and PDF files in memory and returns their bytes as strings, writing nothing
 * to disk. The paintbrush image is laid out at fixed offsets with little-endian numbers, while the
 * PDF is text whose cross-reference table is computed from the offsets noted as its objects are
 * appended.
 */
#include "support/ImageBytes.h"

#include <cstdio>
#include <vector>

// Lowest byte first: 0x0102 in two bytes gives 02 01. At most four bytes may be asked for where
// unsigned has 32 bits, as a wider shift is undefined.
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
    // Growing the string fills the gap with zeros, so the next field lands exactly at its offset.
    bytes.resize(kPlanesAt);
    bytes += kPlanes + littleEndian(2, 2) + littleEndian(1, 2);
    bytes.resize(kHeader);
    // The explicit length is needed because the text starts with a zero byte, which would
    // otherwise end it at once.
    bytes += std::string("\x00\x01", 2) + kPaletteMark;
    for (int colour = 0; colour < 256; ++colour)
        bytes += std::string(3, static_cast<char>(colour));
    return bytes;
}

// The number of drawings grows as copies to the power of depth while the file stays small: depth 2
// and copies 3 give forms 5, 6 and 7, with the last one painted 9 times. With depth 0 the page
// draws the filled rectangle directly.
std::string nestedFormsPdf(int depth, int copies)
{
    const auto stream = [](const std::string& dictionary, const std::string& body) {
        return "<< " + dictionary + " /Length " + std::to_string(body.size()) + " >>\nstream\n" + body + "\nendstream";
    };
    const std::string box = "/BBox [0 0 200 100]", form = "/Type /XObject /Subtype /Form " + box;
    // The page's form is object 5, and each form draws the one after it, a little smaller.
    constexpr int kFirstForm = 5;
    std::vector<std::string> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << /XObject << /X 5 0 R >> >> /Contents 4 0 R "
        ">>",
        stream("", "/X Do"),
    };
    for (int level = 0; level < depth; ++level) {
        std::string body;
        for (int copy = 0; copy < copies; ++copy)
            body += "q 0.9 0 0 0.9 1 1 cm /X Do Q\n";
        objects.push_back(stream(
            form + " /Resources << /XObject << /X " + std::to_string(kFirstForm + level + 1) + " 0 R >> >>", body));
    }
    objects.push_back(stream(form, "0 0 200 100 re f"));

    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        // Noted before the object is appended, since the table must point at its first byte.
        offsets.push_back(pdf.size());
        pdf += std::to_string(index + 1) + " 0 obj\n" + objects[index] + "\nendobj\n";
    }
    const std::size_t table = pdf.size();
    // One more than the objects, because the table starts with the free entry 0.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char entry[32];
        // Each entry must be exactly 20 bytes, including the space before the line break, as
        // readers find entries by position.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    return pdf + "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(table) + "\n%%EOF\n";
}
