// All that rows and reactors may ask of the palette's manager, which is made on first use and lives as long as the
// process.
#pragma once

#include <korvel/ObjectId.h>

class KvOCGeneralTreeNodeItem;
class QString;

// Disables the palette's controls, or enables them again.
void DisableXrefMgr(bool disable);

// Refreshes the first row that shows the object.
extern "C" void UpdateXrefState(const KvDbObjectId& id);

namespace ManagerAccess {

// Whether the row, or another row of the same reference, lies inside a drawing reference.
bool isNested(const KvOCGeneralTreeNodeItem* item);

// Whether the reference has changes to compare, and has been neither reloaded nor compared in the current document.
bool xrefIsUnhandledComparable(const KvDbObjectId& id);

// While one of these lives, xrefIsUnhandledComparable asks the host for its list only once. For a stretch of work
// that looks at many rows and changes no reference, such as a rebuild. Scopes may nest.
class ComparableListScope {
public:
    ComparableListScope();
    ~ComparableListScope();
    ComparableListScope(const ComparableListScope&) = delete;
};

// By the command's global name.
void onCommandWillStart(const QString& name);
void onCommandEnded(const QString& name);
void onCommandCancelled(const QString& name);
void onCommandFailed(const QString& name);

} // namespace ManagerAccess
