/*
 * Checks an id against the host's list of comparable references: each call asks afresh without a
 * hold, while under one the first call fills a set that the last release drops.
 */
#include "palette/ComparableXrefs.h"

#include <korvel/Xrefs.h>

#include <algorithm>

namespace {

KvDbObjectIdArray askHost()
{
    KvDbObjectIdArray comparable;
    // If the call returns false, anything already in the array is dropped.
    if (!kvdbComparableXref(comparable))
        comparable.clear();
    return comparable;
}

} // namespace

bool ComparableXrefs::contains(const KvDbObjectId& id)
{
    if (m_holds == 0)
        return std::ranges::count(askHost(), id) > 0;
    if (!m_heldList) {
        const KvDbObjectIdArray comparable = askHost();
        m_heldList.emplace(comparable.begin(), comparable.end());
    }
    return m_heldList->contains(id);
}

void ComparableXrefs::release()
{
    if (--m_holds == 0)
        m_heldList.reset();
}
