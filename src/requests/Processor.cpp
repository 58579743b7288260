/*
 * Fills one record directly or through the document's request cache, where the cached entry's own
 * flag tells whether this kind of fact is already worked out.
 */
#include "requests/Processor.h"

#include "hostdb/DocData.h"

namespace Request {

void Processor::ProcessOne(Attachment::FileData& record, bool FileDataInfo::*done) const
{
    const KvApDocument* document = m_context.document;
    ovik_service::RequestCache* cache = document ? &ovik_service::CDocData::Of(*document).GetRequestCache() : nullptr;
    if (!cache || !cache->Enabled() || record.KvdbObjectId().isNull()) {
        Get(record);
        return;
    }
    if (record.*done)
        return;

    if (Attachment::FileData* cached = cache->Find(record.Identifier())) {
        if (!(cached->*done)) {
            Get(*cached);
            cached->*done = true;
        }
        Copy(record, *cached);
        record.*done = true;
    } else {
        Get(record);
        // Set before the record is stored, so that the cached entry carries the flag too and the
        // next request copies.
        record.*done = true;
        ovik_service::RequestCache::AddOrUpdateItem(*document, record);
    }
}

} // namespace Request
