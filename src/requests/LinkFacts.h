// A data link tells all its facts at once, so several requests ask it in the same way.
#pragma once

#include "hostdb/DataLink.h"

namespace Request {

// Leaves the record alone when its link does not open.
inline void FillFromDataLink(Attachment::FileData& record)
{
    const KvDbObjectPointer<KvDbDataLink> link(record.KvdbObjectId(), KvDb::kRead);
    FvxUtil::DataLink::GetFileData(link.object(), record);
}

} // namespace Request
