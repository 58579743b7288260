// Lists all that a drawing references, to any depth: each reference once, typed and named, in the order of the ids.
// An ApplicationException ends the walk silently, with what was gathered until then.
#pragma once

#include "requests/Processor.h"

class KorvelNestedChildren final : public Request::Processor {
public:
    explicit KorvelNestedChildren(const KvApDocument& document) : Processor(document) {}

    // Below the document's drawing.
    void Process() override;
    // Below the list's first record.
    void Process(std::vector<Attachment::FileData>& records, int context) override;

    std::vector<Attachment::FileData> TakeResult() { return std::move(m_result); }

private:
    void walk(Attachment::FileData* root);

    std::vector<Attachment::FileData> m_result;
};

namespace Request {

std::vector<Attachment::FileData> KorvelNestedChildren(const KvApDocument& document);
std::vector<Attachment::FileData> KorvelNestedChildren(Attachment::FileData& root, const KvApDocument& document);

} // namespace Request
