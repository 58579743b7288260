// The found path of a drawing reference, and the reference that belongs to a path.
#pragma once

#include <korvel/Database.h>
#include <korvel/Xrefs.h>

namespace FvxUtil {

// The file from which the host read the reference. Without one, or with `savedPathOnly`, the saved path resolved
// against the folder of `drawingPath`. When that is null it is the current drawing's folder or, for a nested
// reference, that of the drawing that attaches it.
std::wstring GetXrefPath(const KvDbDatabase& database, const KvDbBlockTableRecord* record,
                         const std::wstring* drawingPath = nullptr, bool savedPathOnly = false);
// Empty when the block does not open.
std::wstring GetXrefPath(const KvDbDatabase& database, const KvDbObjectId& blockId, bool openErased);

// The block of the current drawing's reference with this found path, preferring one named after the file.
KvDbObjectId GetXrefObjectId(const KvDbDatabase& database, const std::wstring& path);
// Whether the node's reference has this found path. `blockId` receives the node's block either way.
bool XrefPathsMatch(const KvDbDatabase& database, const std::wstring& path, const KvDbXrefGraphNode* node,
                    KvDbObjectId& blockId);

} // namespace FvxUtil
