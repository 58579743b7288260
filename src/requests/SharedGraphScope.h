// Building a drawing's xref graph costs as much as the drawing is large, and each children or status request needs
// one. While a scope is open on a document, all its requests share one graph, built again only after the drawing has
// changed. Scopes live on the stack and nest; nothing outlives the outermost.
#pragma once

#include <korvel/ObjectId.h>

#include <boost/optional/optional.hpp>
#include <boost/shared_ptr.hpp>

#include <unordered_set>

class KvApDocument;

namespace Request {

class ReferenceGraph;

class SharedGraphScope {
public:
    explicit SharedGraphScope(const KvApDocument& document);
    ~SharedGraphScope();
    SharedGraphScope(const SharedGraphScope&) = delete;
    SharedGraphScope& operator=(const SharedGraphScope&) = delete;

    bool isOutermost() const { return m_outermost == this; }
    // Never null.
    boost::shared_ptr<ReferenceGraph> graph() const;

    // These are shared too, since finding them out searches the disk.
    bool isDgnSupported() const;
    // A reference whose file is nowhere keeps an empty name, so each request of a chain would look for it again.
    void noteFileMissing(KvDbObjectId id) const { upToDate().m_missingFiles.insert(id); }
    bool isFileMissing(KvDbObjectId id) const { return upToDate().m_missingFiles.contains(id); }

private:
    // The outermost scope, rid of what it knew before the drawing's last change.
    SharedGraphScope& upToDate() const;

    const KvApDocument& m_document;
    SharedGraphScope* m_previous;         // The scope opened before this one, on any document.
    SharedGraphScope* m_outermost = this; // On this document; only its members below are used.

    std::uint64_t m_changeCount = 0; // The drawing's, for which the graph and the missing files hold.
    boost::shared_ptr<ReferenceGraph> m_graph;
    std::unordered_set<KvDbObjectId> m_missingFiles;
    boost::optional<bool> m_dgnSupported;
};

} // namespace Request
