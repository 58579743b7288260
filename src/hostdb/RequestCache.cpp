/*
 * Stores a document's file records while at least one scope is open, which it tells from a count
 * that each scope raises and lowers by one.
 */
#include "hostdb/RequestCache.h"

#include "hostdb/DocData.h"

namespace ovik_service {

void RequestCache::clear()
{
    m_lastXrefGraph.reset();
    m_records.clear();
}

Attachment::FileData* RequestCache::Find(const Attachment::FileIdentifier& identifier)
{
    // The pointer leads to the stored record itself. Later additions leave it valid, but clearing
    // the cache does not.
    const auto entry = m_records.find(identifier);
    return entry == m_records.end() ? nullptr : &entry->second;
}

void RequestCache::AddOrUpdateItem(const KvApDocument& document, const Attachment::FileData& record)
{
    RequestCache& cache = CDocData::Of(document).GetRequestCache();
    if (cache.Enabled() && !record.KvdbObjectId().isNull())
        cache.m_records.insert_or_assign(record.Identifier(), record);
}

AutoEnableRequestCache::AutoEnableRequestCache(const KvApDocument& document) : m_data(&CDocData::Of(document))
{
    init();
}

AutoEnableRequestCache::AutoEnableRequestCache(const KvApDocument& document,
                                               const std::vector<Attachment::FileData>& records)
    : AutoEnableRequestCache(document)
{
    // This also drops what outer scopes have gathered. The delegated constructor has raised the
    // count by now, without which AddOrUpdateItem would ignore the records.
    m_data->GetRequestCache().clear();
    for (const Attachment::FileData& record : records)
        RequestCache::AddOrUpdateItem(document, record);
}

AutoEnableRequestCache::~AutoEnableRequestCache()
{
    RequestCache& cache = m_data->GetRequestCache();
    // Lowered before the test, so that the last scope finds the cache disabled and empties it.
    --cache.m_enableCount;
    if (!cache.Enabled())
        cache.clear();
}

void AutoEnableRequestCache::init()
{
    RequestCache& cache = m_data->GetRequestCache();
    if (!cache.Enabled())
        cache.clear();
    ++cache.m_enableCount;
}

} // namespace ovik_service
