// The scope around every change that the palette makes outside a host command. While it lasts the document is
// write-locked, a transaction is open, and the host treats what happens as one command. Lines queued meanwhile run
// after it has ended.
#pragma once

#include "hostdb/HostScopes.h"

#include <string>

namespace Pelvo {

// The global name of the palette's operations; the local one is TextId::kExternalReferences.
inline constexpr wchar_t kExternalReferencesName[] = L"External References";

class ModelessOperation {
public:
    // A refused lock does not stop the operation: the host then refuses its changes one by one.
    ModelessOperation(KvApDocument& document, const std::wstring& globalName, const std::wstring& localName,
                      bool keepUndo);
    ~ModelessOperation();

    KvApDocument* document() const { return m_document; }

private:
    KvApDocument* m_document; // The host's.
    std::wstring m_globalName;
    UndoBracket m_undoBracket;
    WriteLock m_lock;
    TransactionScope m_transaction;
};

} // namespace Pelvo
