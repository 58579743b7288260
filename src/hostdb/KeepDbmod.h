// Whatever is done to the drawing within this scope does not make it count as modified.
#pragma once

#include <korvel/Documents.h>

namespace kvap {

class KeepDbmod {
public:
    explicit KeepDbmod(const KvApDocument& document) : m_document(document) { m_document.pushDbmod(); }
    ~KeepDbmod() { m_document.popDbmod(); }
    KeepDbmod(const KeepDbmod&) = delete;
    KeepDbmod& operator=(const KeepDbmod&) = delete;

private:
    const KvApDocument& m_document;
};

} // namespace kvap
