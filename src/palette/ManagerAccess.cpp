/*
 * Passes calls on to the one manager that getXrefViewController() returns, so that callers need
 * not know the manager's class. The two global functions do their work inside Util::Guarded. Those
 * in the namespace do not, so an exception from the manager reaches their caller.
 */
#include "palette/ManagerAccess.h"

#include "hostdb/Guarded.h"
#include "palette/KvOCXrefManagerController.h"

void DisableXrefMgr(bool disable)
{
    Util::Guarded([=] { getXrefViewController().disableXrefMgr(disable); });
}

void UpdateXrefState(const KvDbObjectId& id)
{
    Util::Guarded([&] {
        KvOCXrefManagerController& manager = getXrefViewController();
        // An object that no row shows gives null, and then nothing is done.
        if (KvOCXrefTreeNodeItem* row = manager.firstRowOf(id))
            manager.updateNode(row);
    });
}

namespace ManagerAccess {

bool isNested(const KvOCGeneralTreeNodeItem* item)
{
    return getXrefViewController().isNested(item);
}

bool xrefIsUnhandledComparable(const KvDbObjectId& id)
{
    return getXrefViewController().xrefIsUnhandledComparable(id);
}

// Paired with the release() in the destructor; a copied scope would release twice for one hold.
ComparableListScope::ComparableListScope()
{
    getXrefViewController().comparableXrefs().hold();
}

ComparableListScope::~ComparableListScope()
{
    getXrefViewController().comparableXrefs().release();
}

void onCommandWillStart(const QString& name)
{
    getXrefViewController().onCommandWillStart(name);
}

void onCommandEnded(const QString& name)
{
    getXrefViewController().onCommandEnded(name);
}

void onCommandCancelled(const QString& name)
{
    getXrefViewController().onCommandCancelled(name);
}

void onCommandFailed(const QString& name)
{
    getXrefViewController().onCommandFailed(name);
}

} // namespace ManagerAccess
