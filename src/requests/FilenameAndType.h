// Fills each record's file type and full file name, from its host object or else from its extension.
#pragma once

#include "requests/Processor.h"

class FilenameAndType final : public Request::Processor {
public:
    explicit FilenameAndType(const KvApDocument& document) : Processor(document) {}
    explicit FilenameAndType(const Request::Context& context) : Processor(context) {}

    using Processor::Process;
    void Process(std::vector<Attachment::FileData>& records, int context) override;
};

namespace Request {

void FilenameAndType(const KvApDocument& document, Attachment::FileData& record);
void FilenameAndType(const KvApDocument& document, std::vector<Attachment::FileData>& records);

} // namespace Request
