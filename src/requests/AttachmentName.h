// Fills each record's display name. An image or underlay of an attached drawing is called "Block|Name".
#pragma once

#include "requests/Processor.h"

class AttachmentName final : public Request::Processor {
public:
    explicit AttachmentName(const KvApDocument& document) : Processor(document) {}

    using Processor::Process;
    void Process(std::vector<Attachment::FileData>& records, int context) override;
};

namespace Request {

void AttachmentName(const KvApDocument& document, Attachment::FileData& record);
void AttachmentName(const KvApDocument& document, std::vector<Attachment::FileData>& records);

} // namespace Request
