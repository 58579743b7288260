// The current drawing's references that have changes to compare, as the host lists them. The manager owns the only one.
#pragma once

#include <korvel/ObjectId.h>

#include <optional>
#include <unordered_set>

class ComparableXrefs {
public:
    bool contains(const KvDbObjectId& id);

    // Between these, which nest, the host is asked only once: its answer costs as much as the list is long.
    void hold() { ++m_holds; }
    void release();

private:
    int m_holds = 0;
    std::optional<std::unordered_set<KvDbObjectId>> m_heldList;
};
