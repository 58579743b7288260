// The host's own side of an open drawing, and of the list of them.
#pragma once

#include "core/Undo.h"

#include <map>

struct KvApImpDocument {
    std::unique_ptr<KvDbDatabase> database;
    bool titled = false;
    bool readOnly = false;

    long dbmod = 0;
    std::vector<long> pushedDbmods;
    std::vector<KvAp::LockMode> locks;
    korvel::UndoHistory history;
    // Databases that references have let go of, kept until the host is idle since a caller may still be using one.
    std::vector<std::shared_ptr<KvDbDatabase>> retired;

    KvDbObjectIdArray picked;
    KvDbObjectId rollover;
    std::map<KvDbObjectId, std::set<KvDbObjectIdArray>> highlights; // By outermost entity.
};

namespace korvel {

// The bit of "DBMOD" that says that objects have changed.
inline constexpr long kObjectsModified = 1;

// Null when no drawing is open.
KvApDocument* currentDocument();
// Null for a database that is no document's and is not attached to one.
KvApDocument* documentOf(const KvDbDatabase& database);
bool isOpen(const KvApDocument* document);
// Adds what is wrong with the documents of an idle host.
void checkDocuments(std::vector<std::string>& breaches);
void closeAllDrawings();

// The write lock that the host holds while it calls a module. The document, which may be null, may be closed meanwhile.
class HostLock {
public:
    explicit HostLock(KvApDocument* document);
    ~HostLock();
    HostLock(const HostLock&) = delete;

private:
    KvApDocument* m_document;
};

} // namespace korvel
