// Walking an xref graph without recursion, so that neither a long chain nor a cycle can exhaust the stack.
#pragma once

#include <korvel/Xrefs.h>

#include <unordered_set>

namespace FvxUtil {

using XrefNodeSet = std::unordered_set<const KvDbXrefGraphNode*>;

enum class XrefDirection { kDown, kUp }; // To what a drawing attaches, or to what attaches it.

// Calls `visit(node)` for `start` and every node it leads to, depth first, until one answers false.
// Nodes in `visited` are passed over, and those that are visited are added.
template <class Visit>
void WalkXrefGraph(const KvDbXrefGraphNode* start, XrefDirection direction, XrefNodeSet& visited, Visit visit)
{
    std::vector<const KvDbXrefGraphNode*> pending{start};
    while (!pending.empty()) {
        const KvDbXrefGraphNode* node = pending.back();
        pending.pop_back();
        if (!node || !visited.insert(node).second)
            continue;
        if (!visit(*node))
            return;
        const auto& next = direction == XrefDirection::kDown ? node->outgoing() : node->incoming();
        pending.insert(pending.end(), next.rbegin(), next.rend());
    }
}

// The first node, in the graph's order, that passes `matches(node)`; null when none does.
template <class Matches>
const KvDbXrefGraphNode* FindXrefNode(const KvDbXrefGraph& graph, Matches matches)
{
    for (int index = 0; index < graph.numNodes(); ++index)
        if (const KvDbXrefGraphNode* node = graph.xrefNode(index); node && matches(*node))
            return node;
    return nullptr;
}

} // namespace FvxUtil
