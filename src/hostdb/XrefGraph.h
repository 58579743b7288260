// The graph of what attaches what, and the databases of the drawings in it.
#pragma once

#include <korvel/Database.h>
#include <korvel/Xrefs.h>

namespace Util {
class AbsoluteFilePath;
}

namespace FvxUtil {

// The graph of the given drawing, and that of the current one. The mechanical edition's add-in builds them when it
// is loaded.
Korv::ErrorStatus GetHostDwgXrefGraph(const KvDbDatabase& database, KvDbXrefGraph& graph, bool includeGhosts);
Korv::ErrorStatus GetXrefGraph(const KvDbDatabase& database, KvDbXrefGraph& graph, bool includeGhosts);

// The database of the first attached drawing, depth first, that was read from the path; null when none was.
KvDbDatabase* FindXrefDatabase(const Util::AbsoluteFilePath& path, const KvDbXrefGraph& graph);
KvDbDatabase* FindXrefDatabase(const KvDbDatabase* database, const Util::AbsoluteFilePath& path);

// Whether the current drawing has references, and the object lies in one of the drawings of its graph.
bool IsObjectInXref(const KvDbDatabase* database, const KvDbObjectId& objectId);

} // namespace FvxUtil
