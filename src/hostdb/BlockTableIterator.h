// Ranges over the records of a block table, which the caller keeps open for the life of the range:
//
//     for (const KvDbBlockTableRecord* record : kvdb::ConstBlockTableIterator(*table, true, false))
//         if (record) ...
//
// A range is good for one pass, since the copies of an iterator share the host's.
#pragma once

#include <korvel/Blocks.h>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <limits>

namespace kvdb {

// Records are opened for reading when `Record` is const, and otherwise for writing.
template <class Record>
class BlockTableRange {
public:
    class iterator {
    public:
        iterator() = default;

        // Null when the record could not be opened; errorStatus() then says why.
        Record* operator*() const { return m_record ? m_record->object() : nullptr; }
        Korv::ErrorStatus errorStatus() const { return m_status; }

        iterator& operator++() { return *this += 1; }
        // The host's iterator cannot step back.
        iterator& operator--() { return *this; }

        // Stops at the end.
        iterator& operator+=(int steps)
        {
            m_record.reset();
            if (!m_position)
                return *this;
            for (; steps > 0 && !m_position->done(); --steps)
                m_position->step(m_range->m_skipDeleted);
            openCurrent();
            return *this;
        }

        bool operator==(const iterator& other) const
        {
            if (!m_position || !other.m_position)
                return !m_position && !other.m_position;
            if (m_position->done() || other.m_position->done())
                return m_position->done() && other.m_position->done();
            if (!m_record || !other.m_record)
                return !m_record && !other.m_record;
            return (**this)->objectId() == (*other)->objectId();
        }

    private:
        friend class BlockTableRange;
        using OpenRecord = KvDbObjectPointer<KvDbBlockTableRecord>;

        iterator(const BlockTableRange& range, bool atEnd) : m_range(&range)
        {
            std::unique_ptr<KvDbBlockTableIterator> position;
            m_status = range.m_table.newIterator(position);
            if (m_status != Korv::kOk)
                return;
            m_position = std::move(position);
            m_position->start(range.m_skipDeleted);
            *this += atEnd ? std::numeric_limits<int>::max() : 0;
        }

        void openCurrent()
        {
            if (m_position->done())
                return;
            constexpr KvDb::OpenMode mode = std::is_const_v<Record> ? KvDb::kRead : KvDb::kWrite;
            auto record = boost::make_shared<OpenRecord>(m_position->objectId(), mode, m_range->m_openErased);
            m_status = record->openStatus();
            if (m_status == Korv::kOk)
                m_record = std::move(record);
        }

        boost::shared_ptr<OpenRecord> m_record;               // Empty when none is open.
        boost::shared_ptr<KvDbBlockTableIterator> m_position; // Empty when the host gave none.
        const BlockTableRange* m_range = nullptr;
        Korv::ErrorStatus m_status = Korv::kOk;
    };

    BlockTableRange(const KvDbBlockTable& table, bool skipDeleted, bool openErased)
        : m_table(table), m_skipDeleted(skipDeleted), m_openErased(openErased)
    {
    }
    BlockTableRange(const BlockTableRange&) = delete;

    iterator& begin() const { return cached(m_begin, false); }
    iterator& end() const { return cached(m_end, true); }

private:
    iterator& cached(boost::shared_ptr<iterator>& slot, bool atEnd) const
    {
        if (!slot)
            slot = boost::make_shared<iterator>(iterator(*this, atEnd));
        return *slot;
    }

    mutable boost::shared_ptr<iterator> m_begin;
    mutable boost::shared_ptr<iterator> m_end;
    const KvDbBlockTable& m_table;
    bool m_skipDeleted;
    bool m_openErased;
};

using ConstBlockTableIterator = BlockTableRange<const KvDbBlockTableRecord>;
using MutableBlockTableIterator = BlockTableRange<KvDbBlockTableRecord>;

} // namespace kvdb
