/*
 * Brackets a change with an undo bracket, a document lock, a transaction and the host's start and
 * end notices. The members are released in reverse order of declaration, so the lock goes before
 * the undo bracket.
 */
#include "hostdb/ModelessOperation.h"

#include "hostdb/Guarded.h"
#include "hostdb/Module.h"

#include <korvel/Editor.h>

namespace Pelvo {

ModelessOperation::ModelessOperation(KvApDocument& document, const std::wstring& globalName,
                                     const std::wstring& localName, bool keepUndo)
    : m_document(&document), m_globalName(globalName), m_undoBracket(keepUndo ? nullptr : &document)
{
    m_lock.acquire(document, m_globalName.c_str(), localName.c_str());
    // With the mechanical module loaded, no transaction is joined or started here.
    if (!Module::IsLoaded(Module::Id::kMechanical))
        m_transaction.joinOrStart(document);
    kvedSendModelessOperationStart(m_globalName.c_str());
}

// Whoever hears the notice finds the changes committed and the document still locked.
ModelessOperation::~ModelessOperation()
{
    m_transaction.end();
    Util::IgnoringExceptions([this] { kvedSendModelessOperationEnded(m_globalName.c_str()); });
}

} // namespace Pelvo
