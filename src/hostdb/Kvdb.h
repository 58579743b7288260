// The host's functions on drawing databases, in our own terms.
#pragma once

#include <korvel/Xrefs.h>

#include <string>

namespace kvdb {

// With `includeGhosts`, the graph's cycles are broken too.
Korv::ErrorStatus GetHostDwgXrefGraph(const KvDbDatabase& database, KvDbXrefGraph& graph, bool includeGhosts);
// The file from which an attached drawing was read; empty for any other database.
std::wstring OriginalXrefFullPathFor(const KvDbDatabase& database);
// There is no preview on this platform: answers 0 and leaves the outputs alone.
int GetPreviewBitmapFromDwg(const std::wstring& path, void*& bitmap, void*& palette);

// Open referenced drawings as documents, through the host's xref-open service.
Korv::ErrorStatus OpenXrefFile(const KvDbObjectId& blockId, bool activate);
Korv::ErrorStatus OpenXrefFiles(const KvDbObjectIdArray& blockIds, bool activate);

} // namespace kvdb
