/*
 * Builds the graph of a drawing's references and works on it. kvdbGetHostDwgXrefGraph() adds the
 * drawing as root, then a node for each live reference block, and last the edges between
 * references. markUnresolvedTrees() and kvdbXrefBreakCycles() then walk the finished edges. Edges
 * and m_byBlock hold the addresses of nodes, so nodes must stay in place while others are added.
 */
#include "core/References.h"
#include "core/TestHooks.h"

#include <korvel/Xrefs.h>

using namespace korvel;
using Node = KvDbXrefGraphNode;

Node* KvDbXrefGraph::xrefNode(int index) const
{
    return index >= 0 && index < numNodes() ? &m_nodes[index] : nullptr;
}

// The root is not found this way: its block id is null, and addNode() indexes only nodes that have
// one.
Node* KvDbXrefGraph::xrefNode(KvDbObjectId btrId) const
{
    const auto found = m_byBlock.find(btrId);
    return found == m_byBlock.end() ? nullptr : found->second;
}

Node* KvDbXrefGraph::xrefNode(const KvDbDatabase* database) const
{
    if (!database || m_nodes.empty())
        return nullptr;
    Node* node = rootNode()->database() == database ? rootNode() : xrefNode(database->xrefBlockId());
    // The block's node may hold another database, or none, so it counts only if it holds the one
    // asked for.
    return node && node->database() == database ? node : nullptr;
}

// Marks everything except the starting nodes, then clears the marks that can be reached through
// resolved nodes. If the root attaches an unresolved A, which attaches B, then A is cleared and B
// stays marked.
void KvDbXrefGraph::markUnresolvedTrees()
{
    // The nodes that nothing attaches start trees of their own, beside the root's.
    std::vector<Node*> reached;
    for (Node& node : m_nodes) {
        if (node.m_incoming.empty() || &node == rootNode())
            reached.push_back(&node);
        else
            node.m_flags |= Node::kUnresolvedTree;
    }
    while (!reached.empty()) {
        const Node* parent = reached.back();
        reached.pop_back();
        if (parent != rootNode() && parent->xrefStatus() != KvDb::kResolved)
            continue;
        for (Node* child : parent->m_outgoing) {
            // Must be tested before the mark is cleared below. The mark shows that the child was
            // not reached yet, so a child is queued once and cycles come to an end.
            if (child->isMarkedAs(Node::kUnresolvedTree))
                reached.push_back(child);
            child->m_flags &= ~Node::kUnresolvedTree;
        }
    }
}

void KvDbXrefGraph::clear()
{
    m_nodes.clear();
    m_byBlock.clear();
}

void KvDbXrefGraph::reserve(std::size_t nodes)
{
    m_byBlock.reserve(nodes);
}

Node* KvDbXrefGraph::addNode(Node::Facts facts)
{
    Node* node = &m_nodes.emplace_back(std::move(facts));
    if (!node->btrId().isNull())
        m_byBlock.emplace(node->btrId(), node);
    return node;
}

void KvDbXrefGraph::addEdge(Node* from, Node* to)
{
    from->m_outgoing.push_back(to);
    to->m_incoming.push_back(from);
    if (from == rootNode())
        to->markAs(Node::kFirstLevel);
}

void KvDbXrefGraph::removeEdge(Node* from, Node* to)
{
    // Removes every parallel edge between the two nodes, not just one.
    std::erase(from->m_outgoing, to);
    std::erase(to->m_incoming, from);
}

// The two flags have no effect here. The old content of the graph is dropped even when there is no
// database.
Korv::ErrorStatus kvdbGetHostDwgXrefGraph(const KvDbDatabase* database, KvDbXrefGraph& graph, bool, bool)
{
    graph.clear();
    if (!database)
        return Korv::kNoDatabase;

    const KvString fileName = fileNameOf(database->imp().fileName);
    Node* root = graph.addNode(
        {.name = fileName.substr(0, fileName.rfind(L'.')), .database = const_cast<KvDbDatabase*>(database)});
    const KvDbObjectIdArray& blocks = findObject(database->blockTableId())->imp().members;
    graph.reserve(blocks.size());
    // Nested edges wait until all nodes exist, because a reference may attach one that comes later
    // in the block table.
    std::vector<std::pair<Node*, const KvDbObjectIdArray*>> parents;
    for (const KvDbObjectId id : blocks) {
        const auto* block = static_cast<const KvDbBlockTableRecord*>(findObject(id));
        const auto* xref = stateOf<XrefState>(block);
        if (!xref || block->isErased())
            continue;

        Node* node =
            graph.addNode({block->name(), id, block->xrefDatabase(), block->xrefStatus(), block->xrefReadSubstatus(),
                           block->imp().changeNoticed ? Node::kNewerFileAvailable : Node::kNothingNoticed});
        // With no users, all_of() is true as well, so a reference without a live user gets a node
        // but no edge from the root.
        if (!std::ranges::all_of(block->imp().users, &KvDbObjectId::isEffectivelyErased))
            graph.addEdge(root, node);
        if (xref->database && !xref->database->imp().attachments.empty())
            parents.emplace_back(node, &xref->database->imp().attachments);
    }
    for (const auto& [parent, attachments] : parents)
        for (const KvDbObjectId attachment : *attachments)
            if (Node* child = graph.xrefNode(attachment))
                graph.addEdge(parent, child);

    ++callCounts().graphs;
    callCounts().graphNodes += graph.numNodes();
    return Korv::kOk;
}

Korv::ErrorStatus kvedGetCurDwgXrefGraph(KvDbXrefGraph& graph, bool includeGhosts)
{
    return kvdbGetHostDwgXrefGraph(curDwg(), graph, includeGhosts, true);
}

// Walks depth first with its own stack and removes the edges that lead back to a node on the
// current path: in A to B to A, the second edge goes. In `onPath`, true means on the path, false
// means finished, and absent means not entered.
Korv::ErrorStatus kvdbXrefBreakCycles(const KvDbDatabase*, KvDbXrefGraph& graph, bool, bool, bool)
{
    // A node that attaches nothing is on no cycle, and most nodes are such.
    std::unordered_map<const Node*, bool> onPath;
    std::vector<std::pair<Node*, std::size_t>> path;
    const auto enter = [&](Node* node) {
        if (!node->outgoing().empty() && onPath.emplace(node, true).second)
            path.emplace_back(node, 0);
    };

    // Starts from every node, since a cycle need not be reachable from the root.
    for (int index = 0; index < graph.numNodes(); ++index) {
        for (enter(graph.xrefNode(index)); !path.empty();) {
            auto& [node, edge] = path.back();
            if (edge == node->outgoing().size()) {
                onPath[node] = false;
                path.pop_back();
            } else if (const auto seen = onPath.find(node->outgoing()[edge]); seen != onPath.end() && seen->second) {
                // The position stays, because the next edge slides into the gap.
                graph.removeEdge(node, node->outgoing()[edge]);
            } else {
                // The position moves on before enter() runs, as a growing `path` would leave
                // `node` and `edge` dangling.
                enter(node->outgoing()[edge++]);
            }
        }
    }
    return Korv::kOk;
}
