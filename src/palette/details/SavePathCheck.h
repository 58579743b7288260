// Whether a typed path can become a reference's saved path.
#pragma once

#include <string>

namespace Attachment {
class FileData;
}

enum class SavePathCheck : int {
    kAccepted = 0,
    kBadPath = 2, // It does not parse, names no file, or has the wrong extension for the reference's kind.
    kOwnDrawing = 3,
    kNotFound = 4,
};

// `reference` is the record whose path it is to be, `drawing` that of the open drawing; either may be null.
SavePathCheck checkSavePathFor(std::wstring path, const Attachment::FileData* reference,
                               const Attachment::FileData* drawing);

// Whether the texts differ in nothing but letter case.
bool equalButForCase(const std::wstring& a, const std::wstring& b);
