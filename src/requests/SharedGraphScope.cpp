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
    for (SharedGraphScope* scope = m_previous; scope && isOutermost(); scope = scope->m_previous) {
        if (&scope->m_document == &document)
            m_outermost = scope->m_outermost;
    }
}

SharedGraphScope::~SharedGraphScope()
{
    innermostScope = m_previous;
}

boost::shared_ptr<ReferenceGraph> SharedGraphScope::graph() const
{
    SharedGraphScope& shared = *m_outermost;
    const KvDbDatabase& database = *m_document.database();
    if (!shared.m_graph || shared.m_changeCount != database.changeCount()) {
        shared.m_graph = boost::make_shared<ReferenceGraph>(m_document);
        // Read afterwards, since building may itself change the drawing.
        shared.m_changeCount = database.changeCount();
    }
    return shared.m_graph;
}

bool SharedGraphScope::isDgnSupported() const
{
    boost::optional<bool>& supported = m_outermost->m_dgnSupported;
    if (!supported.has_value())
        supported = KrxUtil::IsDGNPartiallySupported();
    return *supported;
}

} // namespace Request
