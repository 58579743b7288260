// Building a drawing's xref graph costs as much as the drawing is large, and each children or status request needs
// one. While a scope is open on a document, all its requests share one graph, built again only after the drawing has
// changed. Scopes live on the stack and nest; nothing outlives the outermost.
#pragma once

#include <boost/optional/optional.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>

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
    // Shared too, since finding out may search the disk.
    bool isDgnSupported() const;

private:
    const KvApDocument& m_document;
    SharedGraphScope* m_previous;         // The scope opened before this one, on any document.
    SharedGraphScope* m_outermost = this; // On this document; only its members below are used.

    boost::shared_ptr<ReferenceGraph> m_graph;
    std::uint64_t m_changeCount = 0; // The drawing's, when the graph was built.
    boost::optional<bool> m_dgnSupported;
};

} // namespace Request
