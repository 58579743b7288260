// Putting a file into a drawing as a reference, an image or an underlay, with one entity that shows it.
#pragma once

#include "core/Contents.h"

namespace korvel {

// Numbered as "REFPATHTYPE" is.
enum class PathType { kNone = 0, kRelative = 1, kFull = 2 };

struct NewAttachment {
    KvDbDatabase* host = nullptr; // An open drawing.
    KvString file;                // Full.
    KvString name;
    PathType pathType = PathType::kRelative;
    // Null for a drawing.
    const DefinitionKind* kind = nullptr;

    // Only for a drawing.
    bool overlay = false;
    bool geolocated = false;
    KvPoint3d at{0, 0, 0};
    KvPoint3d scale{1, 1, 1};
    double rotation = 0;
    double unitFactor = 1; // 1 leaves it to the units of the two drawings.
};

// By the file's extension; null for what is neither an image nor an underlay.
const DefinitionKind* kindOfFile(const KvString& path);
// The file's attachment as the host's settings would have it, named after the file.
NewAttachment defaultAttachment(KvDbDatabase& host, const KvString& path);

// Reads the file, and settles what depends on it: the unit factor and the geographic place. Answers why it cannot be
// attached; empty when it can.
KvString examine(NewAttachment& attachment);

// Each must have been examined. A name that already stands for the file gets one more entity, and keeps its path and
// type; a name that stands for something else is numbered.
void attach(const std::vector<NewAttachment>& attachments);

} // namespace korvel
