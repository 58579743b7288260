// Sets each record's load status, and whether it is in memory and modified, afresh every time.
// Open a SharedGraphScope around many such requests.
#pragma once

#include "requests/Processor.h"

namespace Request {

void KorvelStatus(const KvApDocument& document, Attachment::FileData& record, int context);
void KorvelStatus(const KvApDocument& document, std::vector<Attachment::FileData>& records, int context);

} // namespace Request
