// Write-locks one document for the length of a scope, unless it is locked for writing already.
#pragma once

#include "hostdb/HostScopes.h"

namespace Pelvo {

class AutoDocLock {
public:
    explicit AutoDocLock(KvApDocument* document, bool noUndoBracket = false);
    // Locks the document whose database holds the object.
    explicit AutoDocLock(const KvDbObjectId& id, bool noUndoBracket = false);

    // 0 also when no lock was needed.
    Korv::ErrorStatus getLockStatus() const { return m_status; }
    KvApDocument* document() const { return m_document; }

private:
    Korv::ErrorStatus lockDocument();

    KvApDocument* m_document; // The host's; null when none was found.
    UndoBracket m_undoBracket;
    WriteLock m_lock;
    Korv::ErrorStatus m_status;
};

} // namespace Pelvo
