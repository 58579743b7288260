// The path-access list. Until it is restricted it grants everything; from then on only what was granted,
// judged on whole path components after ".." steps and links are resolved.
#pragma once

#include <korvel/Text.h>

#include <optional>

namespace korvel {

struct FileStamp;

void restrictAccess();
// Grants a folder with all below it, or one file. It has no effect on a list that is not restricted.
void grantAccess(const KvString& path);
void liftAccessRestriction();
bool isGranted(const KvString& fullPath);

// Why a file cannot be read: kFileMissing, kFileBlocked, kFileForbidden, or kBadDrawing for what is no plain file.
// Whoever reads a referenced file asks this first, so that a pipe is never waited on.
Korv::ErrorStatus checkReadable(const KvString& fullPath);
// The same for a file whose stamp the caller has just taken, none when it found nothing there.
Korv::ErrorStatus checkReadable(const KvString& fullPath, const std::optional<FileStamp>& stamp);

} // namespace korvel
