// The open drawings, their locks, and in-place editing.
#pragma once

#include <korvel/Database.h>

struct KvApImpDocument;

namespace KvAp {
enum LockMode : int { kLockUnknown = 0, kUnlocked = 2, kWriteLock = 4, kReadLock = 32 };
}

class KvApDocument {
public:
    explicit KvApDocument(std::unique_ptr<KvApImpDocument> imp);
    ~KvApDocument();

    // The full path, or "Drawing1.dwg" and so on until the drawing is named.
    const KvString& fileName() const;
    KvDbDatabase* database() const;
    KvDbTransactionManager* transactionManager() const { return database()->transactionManager(); }
    KvAp::LockMode lockMode() const;
    // True while no command is active.
    bool isQuiescent() const;
    bool isReadOnly() const;

    // Save and restore "DBMOD", in pairs.
    void pushDbmod() const;
    void popDbmod() const;

    // The host's own side of the document.
    KvApImpDocument& imp() const { return *m_imp; }

private:
    std::unique_ptr<KvApImpDocument> m_imp;
};

class KvApDocManagerReactor : public KvRxObject {
public:
    virtual void documentCreated(KvApDocument*) {}
    virtual void documentToBeDestroyed(KvApDocument*) {}
    virtual void documentDestroyed(const wchar_t* /*fileName*/) {}
    // Null after the last document was closed.
    virtual void documentActivated(KvApDocument*) {}
    virtual void documentTitleUpdated(KvApDocument*) {}
};

// Walks the documents in the order they were opened.
class KvApDocumentIterator {
public:
    bool done() const { return document() == nullptr; }
    KvApDocument* document() const;
    void step() { ++m_position; }

private:
    std::size_t m_position = 0;
};

class KvApDocManager {
public:
    KvApDocument* curDocument() const;
    // The document that holds the database, as its own drawing or as an attached one; null when none does.
    KvApDocument* document(const KvDbDatabase* database) const;
    std::unique_ptr<KvApDocumentIterator> newDocumentIterator() const;
    // Changes which document the host's calls work on. Without `activate`, it must be set back before the host is idle.
    Korv::ErrorStatus setCurDocument(KvApDocument* document, KvAp::LockMode lock, bool activate);

    // Locks nest; each granted one needs its unlock.
    Korv::ErrorStatus lockDocument(const KvApDocument* document, KvAp::LockMode mode, const wchar_t* globalName,
                                   const wchar_t* localName, bool prompt);
    Korv::ErrorStatus unlockDocument(const KvApDocument* document);

    // Queues input for the document. It runs when the host is idle and the document is active; U+0003 at its start
    // cancels a command that is waiting for input.
    Korv::ErrorStatus sendStringToExecute(KvApDocument* document, const KvString& text, bool activate,
                                          bool wrapUpInactiveDocument, bool echo);
    // Opens a drawing, or activates it if it is open.
    Korv::ErrorStatus openDocument(const KvString& path);

    // Stopping fails when activation is stopped already.
    Korv::ErrorStatus stopDocumentActivation();
    Korv::ErrorStatus allowDocumentActivation();

    void addReactor(KvApDocManagerReactor* reactor);
    void removeReactor(KvApDocManagerReactor* reactor);
};

// May be null.
KvApDocManager* kvapDocManager();

inline KvApDocument* kvapCurrentDocument()
{
    const KvApDocManager* manager = kvapDocManager();
    return manager ? manager->curDocument() : nullptr;
}

// Write-locks the document of a database for the length of a scope.
class KvAxDocLock {
public:
    enum LockType : int { kNormalLock = 0 };

    KvAxDocLock(const KvDbDatabase* database, LockType type);
    ~KvAxDocLock();
    KvAxDocLock(const KvAxDocLock&) = delete;

private:
    const KvApDocument* m_locked = nullptr;
};

// One T for each document, made on first use and dropped when the document is about to go.
template <class T>
class KvApDataManager : public KvApDocManagerReactor {
public:
    KvApDataManager() : m_manager(kvapDocManager())
    {
        if (m_manager)
            m_manager->addReactor(this);
    }
    ~KvApDataManager() override
    {
        if (m_manager)
            m_manager->removeReactor(this);
    }
    KvApDataManager(const KvApDataManager&) = delete;

    T& docData(const KvApDocument* document) { return m_data[document]; }
    void documentToBeDestroyed(KvApDocument* document) override { m_data.erase(document); }

protected:
    std::map<const KvApDocument*, T> m_data;

private:
    KvApDocManager* m_manager;
};

class KvDbLongTransaction : public KvDbObject {
    KV_RUNTIME_CLASS(KvDbLongTransaction)

    enum Type : int { kBlockEdit = 0, kReferenceEdit = 1 };
    Type type() const;
};

class KvApLongTransactionReactor : public KvRxObject {
public:
    virtual void beginCheckOut(KvDbLongTransaction&, KvDbObjectIdArray&) {}
    virtual void endCheckIn(KvDbLongTransaction&) {}
    virtual void abortLongTransaction(KvDbLongTransaction&) {}
};

class KvApLongTransactionManager {
public:
    // Null when there was none; erased when the last one has ended or its start was undone.
    KvDbObjectId currentLongTransactionFor(const KvApDocument* document) const;
    void addReactor(KvApLongTransactionReactor* reactor);
    void removeReactor(KvApLongTransactionReactor* reactor);
};

// May be null.
KvApLongTransactionManager* kvapLongTransactionManagerPtr();
