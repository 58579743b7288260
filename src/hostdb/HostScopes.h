// The host's paired calls as scope objects. The larger scopes hold them as members, so that whatever was begun is
// undone even when a later step of the same constructor throws.
#pragma once

#include <korvel/Documents.h>

namespace Pelvo {

// Brackets the undo recording of a document's database; does nothing for a null document.
class UndoBracket {
public:
    explicit UndoBracket(const KvApDocument* document);
    ~UndoBracket();
    UndoBracket(const UndoBracket&) = delete;
    UndoBracket& operator=(const UndoBracket&) = delete;

private:
    KvDbUndoController* m_controller = nullptr; // The database's.
};

// A document's write lock, once acquired.
class WriteLock {
public:
    WriteLock() = default;
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    // The command names may be null.
    Korv::ErrorStatus acquire(const KvApDocument& document, const wchar_t* globalName, const wchar_t* localName);

private:
    KvApDocManager* m_manager = nullptr;
    const KvApDocument* m_locked = nullptr; // Null unless the lock was granted.
};

// Joins the open transaction or starts one, and ends only what it started.
class TransactionScope {
public:
    TransactionScope() = default;
    ~TransactionScope() { end(); }
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    // Null when the host has none to give.
    KvTransaction* joinOrStart(const KvApDocument& document);
    void end() noexcept;

private:
    KvDbTransactionManager* m_startedOn = nullptr;
};

} // namespace Pelvo
