// Notes that something to do with a reference changed in the working drawing, so that an undo which touched no
// reference costs no rebuild. The manager owns it, and moves it from drawing to drawing.
#pragma once

#include <korvel/Database.h>

class KvXRefDbReactor : public KvDbDatabaseReactor {
public:
    KvXRefDbReactor() = default;
    ~KvXRefDbReactor() override { Stop(); }
    KvXRefDbReactor(const KvXRefDbReactor&) = delete;

    // Attaches to the working database, and leaves the one before.
    void Start();
    void Stop();

    void objectAppended(const KvDbDatabase*, const KvDbObject* object) override { refreshXrefMgrIfNeeded(object); }
    void objectUnAppended(const KvDbDatabase*, const KvDbObject* object) override { refreshXrefMgrIfNeeded(object); }
    void objectReAppended(const KvDbDatabase*, const KvDbObject* object) override { refreshXrefMgrIfNeeded(object); }
    void objectModified(const KvDbDatabase*, const KvDbObject* object) override { refreshXrefMgrIfNeeded(object); }
    void objectErased(const KvDbDatabase*, const KvDbObject* object, bool) override { refreshXrefMgrIfNeeded(object); }
    void goodbye(const KvDbDatabase* database) override;

    // Only ever set here; the manager clears it.
    bool m_needRefreshXrefMgr = false;

private:
    void refreshXrefMgrIfNeeded(const KvDbObject* object);

    const KvDbDatabase* m_lastActiveDb = nullptr; // The host's; null while detached.
};
