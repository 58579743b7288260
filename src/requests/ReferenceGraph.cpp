/*
 * Takes the host's xref graph for a document and answers two questions about a reference's
 * ancestors. Each test starts from the nodes that pass by themselves or through a direct parent,
 * spreads that set down the graph, and says yes for a node left outside it. The sets stay in the
 * object, so later questions cost a lookup.
 */
#include "requests/ReferenceGraph.h"

#include "hostdb/AutoDocLock.h"
#include "hostdb/KeepDbmod.h"
#include "hostdb/XrefGraph.h"
#include "requests/Processor.h"

#include <algorithm>

namespace Request {

namespace {

using Node = KvDbXrefGraphNode;

template <class Test>
bool hasParent(const Node& node, Test test)
{
    return std::ranges::any_of(node.incoming(), [&](const Node* parent) { return parent && test(*parent); });
}

// The nodes that pass the test themselves, and those that inherit it: a node whose status is `passesOn` hands it down
// to all it attaches. Working downwards meets each edge once, where climbing would meet it once for each path.
template <class Test>
ReferenceGraph::NodeSet spreadDownwards(const KvDbXrefGraph& graph, KvDb::XrefStatus passesOn, Test test)
{
    ReferenceGraph::NodeSet reached(static_cast<std::size_t>(graph.numNodes()));
    std::vector<const Node*> pending;
    // Only a first insertion can queue a node, which is what ends the walk on a cycle.
    const auto reach = [&](const Node* node) {
        if (node && reached.insert(node).second && node->xrefStatus() == passesOn)
            pending.push_back(node);
    };

    for (int index = 0; index < graph.numNodes(); ++index) {
        if (const Node* node = graph.xrefNode(index); test(*node))
            reach(node);
    }
    while (!pending.empty()) {
        const Node* parent = pending.back();
        pending.pop_back();
        std::ranges::for_each(parent->outgoing(), reach);
    }
    return reached;
}

bool isHostOrLoaded(const Node& node)
{
    return node.btrId().isNull() || node.xrefStatus() < KvDb::kUnloaded || node.xrefStatus() > KvDb::kUnresolved;
}

} // namespace

ReferenceGraph::ReferenceGraph(const KvApDocument& document)
{
    // Made before the lock, so it is destroyed after the lock has been released.
    const kvap::KeepDbmod keepDbmod(document);
    const Pelvo::AutoDocLock lock(const_cast<KvApDocument*>(&document), false);
    FvxUtil::GetHostDwgXrefGraph(*document.database(), *this, true);
    markUnresolvedTrees();
}

bool ReferenceGraph::IsOrphaned(const KvDbObjectId& blockId, int context)
{
    const Node* asked = xrefNode(blockId);
    if (context == kContextNoOrphanTest || !asked || asked->isMarkedAs(Node::kFirstLevel))
        return false;
    // An unreferenced node hands its rescue on: if A has a loaded parent and A is itself
    // unreferenced, its child B is not orphaned either.
    if (!m_notOrphaned) {
        m_notOrphaned = spreadDownwards(*this, KvDb::kUnreferenced, [](const Node& node) {
            return node.incoming().empty() || hasParent(node, isHostOrLoaded);
        });
    }
    return !m_notOrphaned->contains(asked);
}

bool ReferenceGraph::IsUnreferenced(const KvDbObjectId& blockId)
{
    const Node* asked = xrefNode(blockId);
    if (asked && asked->isMarkedAs(Node::kFirstLevel))
        return false;
    if (!m_referenced) {
        const auto isHost = [this](const Node& node) {
            return &node == rootNode() || node.xrefStatus() == KvDb::kNotXref;
        };
        m_referenced = spreadDownwards(*this, KvDb::kResolved, [&](const Node& node) {
            return node.xrefStatus() == KvDb::kNotXref || node.xrefStatus() == KvDb::kNotFound ||
                   hasParent(node, isHost);
        });
    }
    // Where xrefNode finds nothing, the null pointer is in no set, so the answer is true;
    // IsOrphaned says false for the same id.
    return !m_referenced->contains(asked);
}

} // namespace Request
