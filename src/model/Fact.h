// One thing that a record may or may not know yet. Unlike an optional it keeps its value when cleared, and one that
// was never set reads as zero.
#pragma once

#include <boost/optional/optional.hpp>

#include <utility>

namespace Attachment {

template <class T>
class Fact {
public:
    bool isSet() const { return m_isSet; }
    const T& value() const { return m_value; }
    boost::optional<T> optional() const { return boost::optional<T>(m_isSet, m_value); }

    void set(T value)
    {
        m_value = std::move(value);
        m_isSet = true;
    }
    void clear() { m_isSet = false; }
    // Sets or clears; clearing keeps the value, as always.
    void assign(const boost::optional<T>& value) { value ? set(*value) : clear(); }

private:
    T m_value{};
    bool m_isSet = false;
};

} // namespace Attachment
