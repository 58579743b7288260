// A range over the documents open in the host, in the host's order:
//
//     for (KvApDocument* document : kvap::DocManagerAdapter(*manager))
#pragma once

#include <korvel/Documents.h>

#include <boost/shared_ptr.hpp>

#include <limits>

namespace kvap {

// Copies share the host's iterator, and so move together.
template <class Document>
class DocumentIterator {
public:
    DocumentIterator() = default;
    explicit DocumentIterator(const KvApDocManager& manager) : m_position(manager.newDocumentIterator()) {}

    // Null at the end.
    Document* operator*() const { return m_position ? m_position->document() : nullptr; }

    DocumentIterator& operator++() { return *this += 1; }
    // The host's iterator cannot step back.
    DocumentIterator& operator--() { return *this; }

    // Stops at the end.
    DocumentIterator& operator+=(int steps)
    {
        for (; steps > 0 && m_position && !m_position->done(); --steps)
            m_position->step();
        return *this;
    }

    bool operator==(const DocumentIterator& other) const
    {
        return !m_position == !other.m_position && **this == *other;
    }

private:
    boost::shared_ptr<KvApDocumentIterator> m_position;
};

class DocManagerAdapter {
public:
    using const_document_iterator = DocumentIterator<const KvApDocument>;
    using mutable_document_iterator = DocumentIterator<KvApDocument>;

    explicit DocManagerAdapter(const KvApDocManager& manager) : m_manager(manager) {}

    mutable_document_iterator begin() { return begin_<mutable_document_iterator>(); }
    mutable_document_iterator end() { return end_<mutable_document_iterator>(); }
    const_document_iterator begin() const { return begin_<const_document_iterator>(); }
    const_document_iterator end() const { return end_<const_document_iterator>(); }

    template <class Iterator = mutable_document_iterator>
    Iterator begin_() const
    {
        return Iterator(m_manager);
    }

    template <class Iterator = mutable_document_iterator>
    Iterator end_() const
    {
        Iterator last(m_manager);
        last += std::numeric_limits<int>::max();
        return last;
    }

private:
    const KvApDocManager& m_manager;
};

} // namespace kvap
