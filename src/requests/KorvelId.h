// Finds, by its path, the host object of each record that has none. Types and names are filled first.
#pragma once

#include "requests/Processor.h"

namespace Request {

void KorvelId(const KvApDocument& document, Attachment::FileData& record);
void KorvelId(const KvApDocument& document, std::vector<Attachment::FileData>& records);

} // namespace Request
