// Drawing references: the graph of what attaches what, and loading, unloading, detaching and comparing them.
#pragma once

#include <korvel/Blocks.h>

#include <deque>
#include <unordered_map>

class KvApDocument;

// What the graph knew of one drawing when it was built.
class KvDbXrefGraphNode {
public:
    enum Flag : unsigned { kFirstLevel = 0x10, kUnresolvedTree = 0x20 };
    enum NotificationStatus : int { kNothingNoticed = 0, kNewerFileAvailable = 4 };

    struct Facts {
        KvString name{};
        KvDbObjectId btrId{};             // Null for the root.
        KvDbDatabase* database = nullptr; // Null unless loaded.
        KvDb::XrefStatus xrefStatus = KvDb::kNotXref;
        Korv::ErrorStatus readSubstatus = Korv::kOk;
        NotificationStatus notificationStatus = kNothingNoticed;
    };

    explicit KvDbXrefGraphNode(Facts facts) : m_facts(std::move(facts)) {}

    const KvString& name() const { return m_facts.name; }
    KvDbObjectId btrId() const { return m_facts.btrId; }
    KvDbDatabase* database() const { return m_facts.database; }
    KvDb::XrefStatus xrefStatus() const { return m_facts.xrefStatus; }
    Korv::ErrorStatus xrefReadSubstatus() const { return m_facts.readSubstatus; }
    // What kvedXrefNotifyCheckFileChanged last found.
    NotificationStatus xrefNotificationStatus() const { return m_facts.notificationStatus; }

    // The drawings that this one attaches, and those that attach it.
    const std::vector<KvDbXrefGraphNode*>& outgoing() const { return m_outgoing; }
    const std::vector<KvDbXrefGraphNode*>& incoming() const { return m_incoming; }

    bool isMarkedAs(Flag flag) const { return (m_flags & flag) != 0; }
    void markAs(Flag flag) { m_flags |= flag; }

private:
    friend class KvDbXrefGraph;

    Facts m_facts;
    std::vector<KvDbXrefGraphNode*> m_outgoing;
    std::vector<KvDbXrefGraphNode*> m_incoming;
    unsigned m_flags = 0;
};

// A snapshot: node 0 is the drawing itself, the others follow in block-table order. The host's own graphs
// have no cycle; one that another module builds may.
class KvDbXrefGraph {
public:
    KvDbXrefGraph() = default;
    KvDbXrefGraph(const KvDbXrefGraph&) = delete;

    int numNodes() const { return static_cast<int>(m_nodes.size()); }
    // Each answers null when there is no such node.
    KvDbXrefGraphNode* xrefNode(int index) const;
    KvDbXrefGraphNode* xrefNode(KvDbObjectId btrId) const;
    KvDbXrefGraphNode* xrefNode(const KvDbDatabase* database) const;
    KvDbXrefGraphNode* rootNode() const { return xrefNode(0); }

    // Marks every node that the root reaches only through references that are not loaded.
    void markUnresolvedTrees();

    void clear();
    // Makes room for so many nodes, so that adding them never rebuilds the index of blocks.
    void reserve(std::size_t nodes);
    KvDbXrefGraphNode* addNode(KvDbXrefGraphNode::Facts facts);
    // An edge from the root marks its end as first-level.
    void addEdge(KvDbXrefGraphNode* from, KvDbXrefGraphNode* to);
    void removeEdge(KvDbXrefGraphNode* from, KvDbXrefGraphNode* to);

private:
    mutable std::deque<KvDbXrefGraphNode> m_nodes; // Nodes may be marked through a const graph.
    std::unordered_map<KvDbObjectId, KvDbXrefGraphNode*> m_byBlock;
};

// The stand-in always lists every reference, so it reads none of the flags.
Korv::ErrorStatus kvdbGetHostDwgXrefGraph(const KvDbDatabase* database, KvDbXrefGraph& graph, bool includeGhosts,
                                          bool includeUnloaded);
Korv::ErrorStatus kvedGetCurDwgXrefGraph(KvDbXrefGraph& graph, bool includeGhosts);
// Removes each edge that leads back to an ancestor.
Korv::ErrorStatus kvdbXrefBreakCycles(const KvDbDatabase* database, KvDbXrefGraph& graph, bool report, bool detach,
                                      bool quiet);

// The file from which an attached drawing was read; null for any other database.
const wchar_t* kvdbOriginalXrefFullPathFor(const KvDbDatabase* database);

// These need the document's lock. A null database means the working one. A list answers its first error.
Korv::ErrorStatus kvedXrefReload(const KvDbObjectIdArray& blockIds, bool quiet, KvDbDatabase* database);
Korv::ErrorStatus kvedXrefReload(const KvString& blockName, bool quiet, KvDbDatabase* database);
Korv::ErrorStatus kvedXrefUnload(const KvString& blockName, bool quiet, KvDbDatabase* database);
Korv::ErrorStatus kvedXrefDetach(const KvString& blockName, bool quiet, KvDbDatabase* database);

// Looks at the disk: has the file changed since it was loaded?
Korv::ErrorStatus kvedXrefNotifyCheckFileChanged(KvDbObjectId blockId, bool& changed);

// A marked reference, image or underlay gets a relative path when its drawing is first named.
void kvedMarkForDelayXRefRelativePathResolve(KvDbObjectId id);
void kvedUnmarkForDelayXRefRelativePathResolve(KvDbObjectId id);
bool kvedIsMarkedForDelayXRefRelativePathResolve(KvDbObjectId id);

// The references being compared, and the copies attached to compare them with; false when there are none.
// A null document means the current one.
bool kvdbComparedXref(KvDbObjectIdArray& compared, KvDbObjectIdArray& copies, const KvApDocument* document);
// The current drawing's references whose file had changed when it was last read. Its cost is the list's length.
bool kvdbComparableXref(KvDbObjectIdArray& comparable);
bool kvdbXrefIsComparable(const KvString& blockName, const KvApDocument* document);
// Whether the block is such a copy.
bool kvdbIsComparedReference(KvDbObjectId blockId);
bool kvdbiSkipDisplayForTrace(KvDbObjectId blockId);

// The lock that keeps others from changing a referenced file. The stand-in keeps no file open, so it only
// tracks what is asked of it.
class KvEdXrefFileLock {
public:
    enum LoadControl : int { kNotHeld = 0, kHeldOpen = 1 };

    Korv::ErrorStatus xloadctlType(int& type, KvDbObjectId blockId) const;
    Korv::ErrorStatus lockFile(int& type, KvDbObjectId blockId);
    Korv::ErrorStatus releaseFile(int type, bool reload, bool quiet);

private:
    KvDbObjectId m_locked;
};

namespace Vendrosk::Korvel::Core::Xrefs {
// Zooms the drawing to the entities that show the block, definition or data link.
void showInModelSpace(KvDbObjectId id);
} // namespace Vendrosk::Korvel::Core::Xrefs

// Exported as "kvdbOpenXrefFile" by the service "KorvXopen".
using KvOpenXrefFileFunction = Korv::ErrorStatus (*)(KvDbObjectIdArray& blockIds, bool activate);
