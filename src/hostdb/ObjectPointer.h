// Access to one database object for the length of a scope. When the host refuses to open it directly, usually because
// someone else has it open, it comes from the current document's transaction instead.
#pragma once

#include "hostdb/HostScopes.h"

namespace FvxUtil {

// Pointers must go in the reverse order of their making, so that a transaction that one started is the top one then.
template <class T>
class ObjectPointer {
public:
    ObjectPointer(KvDbObjectId id, KvDb::OpenMode mode, bool openErased = false) : m_direct(id, mode, openErased)
    {
        if (!m_direct)
            takeFromTransaction(id, mode, openErased);
    }

    // Null when neither way gave the object.
    T* object() const { return m_direct ? m_direct.object() : m_transactionObject; }
    // The direct open's, so it may be a failure although there is an object.
    Korv::ErrorStatus openStatus() const { return m_direct.openStatus(); }

    T* operator->() const { return object(); }
    T& operator*() const { return *object(); }
    explicit operator bool() const { return object() != nullptr; }

private:
    void takeFromTransaction(KvDbObjectId id, KvDb::OpenMode mode, bool openErased)
    {
        // A transaction makes no class test, and would hold on to an object that we cannot use.
        const KvRxClass* objectClass = id.objectClass();
        const KvApDocument* document = kvapCurrentDocument();
        if (!document || !objectClass || !objectClass->isDerivedFrom(T::desc()))
            return;

        KvTransaction* transaction = m_transaction.joinOrStart(*document);
        KvDbObject* object = nullptr;
        if (transaction && transaction->getObject(object, id, mode, openErased) == Korv::kOk)
            m_transactionObject = T::cast(object);
        if (!m_transactionObject)
            m_transaction.end();
    }

    KvDbObjectPointer<T> m_direct;
    Pelvo::TransactionScope m_transaction;
    T* m_transactionObject = nullptr; // The transaction's; never closed by us.
};

} // namespace FvxUtil
