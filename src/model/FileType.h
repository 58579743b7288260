// The kinds of file that a drawing can reference. Other modules know the numbers.
#pragma once

#include <cstdint>

namespace Attachment::FileType {

enum Enum : std::int32_t {
    kHostDrawing = 0, // The drawing whose references are listed.
    kDwg = 1,
    kRasterImage = 2,
    kDwf = 3,
    kDgn = 4,
    kDataLink = 5,
    kDataExtractionLink = 6,
    kPdf = 7,
    kPointCloud = 8,
    kPointCloudEx = 9,
    kOtherFile = 10,
    kQXModel = 11, // A coordination model.
};

} // namespace Attachment::FileType
