/*
 * Switches an attached drawing's symbols to their original names and back; m_restored records a
 * successful restore, and forward, which the destructor also calls, acts only on that.
 */
#include "hostdb/KvMeSymbolRestore.h"

namespace FvxUtil {

KvMeSymbolRestore::KvMeSymbolRestore(KvDbDatabase* database)
{
    KvMeSymbolRestore::restore(database);
}

KvMeSymbolRestore::~KvMeSymbolRestore()
{
    KvMeSymbolRestore::forward();
}

Korv::ErrorStatus KvMeSymbolRestore::restore(KvDbDatabase* database)
{
    if (m_restored || !database)
        return Korv::kOk;
    m_database = database;
    if (database->xrefBlockId().isNull())
        return Korv::kOk;
    const Korv::ErrorStatus status = database->restoreOriginalXrefSymbols();
    m_restored = status == Korv::kOk;
    return status;
}

Korv::ErrorStatus KvMeSymbolRestore::forward()
{
    // The flag is cleared before the host is called, so a forward that fails is not repeated by
    // the destructor.
    return std::exchange(m_restored, false) ? m_database->restoreForwardingXrefSymbols() : Korv::kOk;
}

} // namespace FvxUtil
