// The referenced files that the path-access list keeps the host from reading, and asking for them.
#pragma once

#include <korvel/ObjectId.h>
#include <korvel/Text.h>

#include <optional>

namespace korvel {

struct BlockedFile {
    KvDbObjectId id;
    KvString savedPath;
    KvString fullPath;
};

// Those of the current drawing and of the drawings attached to it.
std::vector<BlockedFile> blockedFiles();
// Asks the person, listing each file once, and grants the folders answered; nothing when cancelled.
std::optional<std::vector<KvString>> requestAccess(std::vector<KvString> files);

} // namespace korvel
