/*
 * Links the open scopes through the stack, and lets each work on the members of the outermost
 * scope for its document, which are renewed when the database's change count moves.
 */
#include "requests/SharedGraphScope.h"

#include "hostdb/KrxUtil.h"
#include "requests/ReferenceGraph.h"

#include <boost/make_shared.hpp>

namespace Request {

namespace {
SharedGraphScope* innermostScope = nullptr;
}

SharedGraphScope::SharedGraphScope(const KvApDocument& document)
    : m_document(document), m_previous(std::exchange(innermostScope, this))
{
    // The first match is enough, since that scope already points to the outermost; setting
    // m_outermost also ends the loop.
    for (SharedGraphScope* scope = m_previous; scope && isOutermost(); scope = scope->m_previous) {
        if (&scope->m_document == &document)
            m_outermost = scope->m_outermost;
    }
}

SharedGraphScope::~SharedGraphScope()
{
    // Right only while scopes close in the reverse order of their opening, as stack objects do.
    innermostScope = m_previous;
}

SharedGraphScope& SharedGraphScope::upToDate() const
{
    SharedGraphScope& shared = *m_outermost;
    const std::uint64_t changeCount = m_document.database()->changeCount();
    if (std::exchange(shared.m_changeCount, changeCount) != changeCount) {
        shared.m_graph.reset();
        shared.m_missingFiles.clear();
    }
    return shared;
}

boost::shared_ptr<ReferenceGraph> SharedGraphScope::graph() const
{
    SharedGraphScope& shared = upToDate();
    if (!shared.m_graph) {
        auto built = boost::make_shared<ReferenceGraph>(m_document);
        // Building may itself change the drawing, which must not make the new graph stale.
        upToDate().m_graph = std::move(built);
    }
    return shared.m_graph;
}

bool SharedGraphScope::isDgnSupported() const
{
    // Kept across drawing changes, unlike the graph, because the answer does not depend on the
    // drawing.
    boost::optional<bool>& supported = m_outermost->m_dgnSupported;
    if (!supported.has_value())
        supported = KrxUtil::IsDGNPartiallySupported();
    return *supported;
}

} // namespace Request
