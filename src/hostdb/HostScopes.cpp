/*
 * Pairs each begin call to the host with its end call, remembering in a member what was begun so
 * that the destructor undoes just that.
 */
#include "hostdb/HostScopes.h"

#include "hostdb/Guarded.h"

namespace Pelvo {

UndoBracket::UndoBracket(const KvApDocument* document)
{
    if (const KvDbDatabase* database = document ? document->database() : nullptr)
        m_controller = database->undoController();
    if (m_controller)
        m_controller->setBracket(true);
}

UndoBracket::~UndoBracket()
{
    if (m_controller)
        m_controller->setBracket(false);
}

// Meant for one call per object: only one document is remembered, so the destructor gives back
// only one lock.
Korv::ErrorStatus WriteLock::acquire(const KvApDocument& document, const wchar_t* globalName, const wchar_t* localName)
{
    m_manager = kvapDocManager();
    if (!m_manager)
        return Korv::kNoDocument;

    const Korv::ErrorStatus status =
        m_manager->lockDocument(&document, KvAp::kWriteLock, globalName, localName, /*prompt=*/false);
    if (status == Korv::kOk)
        m_locked = &document;
    return status;
}

WriteLock::~WriteLock()
{
    if (m_locked)
        Util::IgnoringExceptions([this] { m_manager->unlockDocument(m_locked); });
}

KvTransaction* TransactionScope::joinOrStart(const KvApDocument& document)
{
    KvDbTransactionManager* manager = document.transactionManager();
    // A joined transaction is not noted in m_startedOn, so end() leaves it to whoever opened it.
    if (KvTransaction* open = manager->topTransaction())
        return open;

    KvTransaction* started = manager->startTransaction();
    if (started)
        m_startedOn = manager;
    return started;
}

void TransactionScope::end() noexcept
{
    // The member is emptied before the call, so the destructor does nothing after an explicit
    // end().
    if (KvDbTransactionManager* manager = std::exchange(m_startedOn, nullptr))
        Util::IgnoringExceptions([manager] { manager->endTransaction(); });
}

} // namespace Pelvo
