// The records that one batch of requests has filled so far. It is active only inside an AutoEnableRequestCache
// scope, so nothing in it outlives the batch.
#pragma once

#include "model/FileData.h"

#include <map>

class KvApDocument;

namespace ovik_service {

class CDocData;

class RequestCache {
public:
    bool Enabled() const { return m_enableCount > 0; }
    // Leaves it enabled if it was.
    void clear();

    // Null when there is no such record.
    Attachment::FileData* Find(const Attachment::FileIdentifier& identifier);
    // Does nothing outside a scope, or for a record without an object id.
    static void AddOrUpdateItem(const KvApDocument& document, const Attachment::FileData& record);

    // Kept, enabled or not, until it is replaced or the cache is cleared.
    const boost::shared_ptr<const KvDbXrefGraph>& LastXrefGraph() const { return m_lastXrefGraph; }
    void SetLastXrefGraph(boost::shared_ptr<const KvDbXrefGraph> graph) { m_lastXrefGraph = std::move(graph); }

private:
    friend class AutoEnableRequestCache;

    int m_enableCount = 0;
    boost::shared_ptr<const KvDbXrefGraph> m_lastXrefGraph;
    std::map<Attachment::FileIdentifier, Attachment::FileData> m_records;
};

// Enables a document's cache. Scopes nest; the outermost empties the cache when it opens and when it closes.
class AutoEnableRequestCache {
public:
    explicit AutoEnableRequestCache(const KvApDocument& document);
    // The cache then holds these records and no others, however many scopes are open.
    AutoEnableRequestCache(const KvApDocument& document, const std::vector<Attachment::FileData>& records);
    ~AutoEnableRequestCache();
    AutoEnableRequestCache(const AutoEnableRequestCache&) = delete;
    AutoEnableRequestCache& operator=(const AutoEnableRequestCache&) = delete;

    // The opening step, which the constructors have run already; the destructor undoes only one.
    void init();

private:
    CDocData* m_data; // Owned by the manager of per-document data.
};

} // namespace ovik_service
