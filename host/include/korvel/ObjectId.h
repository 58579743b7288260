// The name of a database object. Ids and handles are unique in the process and never reused, so a stale one
// is harmless: it names nothing.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <vector>

class KvDbDatabase;
class KvRxClass;

template <class T>
using KvArray = std::vector<T>;

enum class KvDbHandle : std::uint64_t {};

class KvDbObjectId {
public:
    constexpr KvDbObjectId() = default;
    constexpr explicit KvDbObjectId(std::uint64_t value) : m_value(value) {}

    constexpr std::uint64_t value() const { return m_value; }
    constexpr KvDbHandle handle() const { return KvDbHandle{m_value}; }
    constexpr bool isNull() const { return m_value == 0; }

    // Whether the object exists, erased or not.
    bool isValid() const;
    bool isErased() const;
    // Erased itself, or owned by something that is.
    bool isEffectivelyErased() const;
    KvDbDatabase* database() const;
    const KvRxClass* objectClass() const;

    // NOLINTNEXTLINE(modernize-use-nullptr): the 0 is in the comparison that the compiler writes.
    constexpr auto operator<=>(const KvDbObjectId&) const = default;

private:
    std::uint64_t m_value = 0;
};

using KvDbObjectIdArray = KvArray<KvDbObjectId>;

template <>
struct std::hash<KvDbObjectId> {
    std::size_t operator()(const KvDbObjectId& id) const noexcept { return id.value(); }
};
