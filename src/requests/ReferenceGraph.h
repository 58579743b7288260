// A document's xref graph as the requests use it, with the tests that look at a reference's ancestors. It is a
// snapshot: each test is worked out once for all nodes, when it is first asked, and ends on a cycle too.
#pragma once

#include <korvel/Xrefs.h>

#include <boost/optional/optional.hpp>

#include <unordered_set>

namespace Request {

class ReferenceGraph : public KvDbXrefGraph {
public:
    using NodeSet = std::unordered_set<const KvDbXrefGraphNode*>;

    // Builds it without making the drawing count as modified. It is empty when the host fails.
    explicit ReferenceGraph(const KvApDocument& document);

    // Something attaches the reference, but only drawings that are not loaded.
    bool IsOrphaned(const KvDbObjectId& blockId, int context);
    // No chain of loaded drawings leads to it from the host drawing. One that was not found never counts as this.
    bool IsUnreferenced(const KvDbObjectId& blockId);

private:
    boost::optional<NodeSet> m_notOrphaned;
    boost::optional<NodeSet> m_referenced;
};

} // namespace Request
