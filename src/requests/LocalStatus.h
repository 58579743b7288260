// Fills whether each record's file has a local copy.
#pragma once

#include "requests/Processor.h"

namespace Request {

class LocalStatus_ final : public Processor {
public:
    explicit LocalStatus_(const KvApDocument& document) : Processor(document) {}

    using Processor::Process;
    // Fills the types, then handles only records that have no answer yet.
    void Process(std::vector<Attachment::FileData>& records, int context) override;
    // Keeps an existing answer; a local file gets a blank time and checksum.
    void Get(Attachment::FileData& record) const override;
    // Copies time and checksum only from a record whose file is local.
    void Copy(Attachment::FileData& to, const Attachment::FileData& from) const override;
};

void LocalStatus(const KvApDocument& document, Attachment::FileData& record);
void LocalStatus(const KvApDocument& document, std::vector<Attachment::FileData>& records);

} // namespace Request
