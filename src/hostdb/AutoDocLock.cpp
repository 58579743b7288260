/*
 * The work is done in the initializers, in the order the header declares the members: m_lock must
 * exist before lockDocument() fills it for m_status, and the undo bracket, made before the lock,
 * outlives it.
 */
#include "hostdb/AutoDocLock.h"

#include "hostdb/KrxUtil.h"

namespace Pelvo {

AutoDocLock::AutoDocLock(KvApDocument* document, bool noUndoBracket)
    : m_document(document),
      m_undoBracket(noUndoBracket || !kvapDocManager() ? nullptr : document),
      m_status(lockDocument())
{
}

AutoDocLock::AutoDocLock(const KvDbObjectId& id, bool noUndoBracket)
    : AutoDocLock(KrxUtil::GetDocFromDb(id.database()), noUndoBracket)
{
    // Refines the status only when there is no database; a database without a document keeps
    // kNoDocument.
    if (!m_document && !id.database())
        m_status = id.isNull() ? Korv::kNullId : Korv::kNoDatabase;
}

Korv::ErrorStatus AutoDocLock::lockDocument()
{
    if (!m_document || !kvapDocManager())
        return Korv::kNoDocument;

    const KvAp::LockMode mode = m_document->lockMode();
    const bool needsLock = mode == KvAp::kLockUnknown || mode == KvAp::kUnlocked || mode == KvAp::kReadLock;
    return needsLock ? m_lock.acquire(*m_document, nullptr, nullptr) : Korv::kOk;
}

} // namespace Pelvo
