// The snapshots of all underlay definitions of one kind, in the working database and in every drawing attached to
// it. It lives for one command: initialize it, mark the wanted changes on its entries, and process them.
#pragma once

#include "hostdb/UnderlayInfo.h"

#include <korvel/Xrefs.h>

#include <map>

namespace FvxUtil {

class UnderlayInfoList {
public:
    explicit UnderlayInfoList(const KvRxClass* definitionClass);
    virtual ~UnderlayInfoList() = default;

    // False, with the list empty, without a working database or its graph.
    bool initialize(bool includeGhosts);
    // Lists only these, at a cost that does not grow with the drawing. False, with the list empty, unless there are
    // some and all are the working database's own definitions of the class.
    bool initializeWithOwn(const KvDbObjectIdArray& definitionIds);
    void clear();

    std::size_t size() const { return m_entries.size(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    // The entries by definition id. They stay the list's.
    Korv::ErrorStatus getUnderlayInfoMap(std::map<KvDbObjectId, UnderlayInfo*>& entries) const;

    // Applies every entry's changes; false when one of them failed, or the list is not initialized.
    bool processChanges();

private:
    void add(const KvDbUnderlayDefinition& definition, const std::wstring& name, const KvDbObjectId& xrefBlockId);
    bool setListFromDb(const KvDbDatabase* database, const KvDbObjectId& xrefBlockId, const std::wstring& xrefName);
    bool setListFromXrefs(const KvDbXrefGraphNode* start);

    const KvRxClass* m_definitionClass; // The host's.
    KvString m_dictionaryKey;
    std::vector<std::unique_ptr<UnderlayInfo>> m_entries;
    bool m_initialized = false;
};

} // namespace FvxUtil
