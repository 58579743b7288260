// Reloading and unloading drawing references. The caller holds the document's lock.
#pragma once

#include "model/FileData.h"

#include <korvel/Database.h>

namespace FvxUtil::Xref {

Korv::ErrorStatus Reload(const KvDbObjectId& blockId);
// A record without an id is found by its full file name.
Korv::ErrorStatus Reload(const KvDbDatabase& database, const Attachment::FileData& record);
// In one call of the host.
Korv::ErrorStatus ReloadAll(const std::vector<Attachment::FileData>& records);
// One by one, with a status for each record. Answers the first error.
Korv::ErrorStatus ReloadAll(const std::vector<Attachment::FileData>& records, std::vector<Korv::ErrorStatus>& statuses);

// The reference is found by the record's full file name.
Korv::ErrorStatus Unload(const KvDbDatabase& database, const Attachment::FileData& record);
bool IsUnloaded(const Attachment::FileData& record);

// Whether the reference named after the record's file is attached only by other references.
bool IsNested(const KvDbDatabase& database, const Attachment::FileData& record);

} // namespace FvxUtil::Xref
