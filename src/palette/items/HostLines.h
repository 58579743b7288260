// What the tree and its rows send to the host's command line, other than lines that carry a name (see NamedLine).
#pragma once

#include "hostdb/KrxUtil.h"

#include <korvel/Editor.h>

// Does nothing without a current document.
inline void queueOnCurrentDocument(const std::wstring& line, bool echo = false)
{
    if (KvApDocument* document = kvapCurrentDocument())
        KrxUtil::sendStringToExecute(*document, line, echo);
}

inline void queueAfterCancelling(const std::wstring& command)
{
    queueOnCurrentDocument(KrxUtil::kCancelCharacters + command);
}

// For after an operation that may have printed a report.
inline void showPromptAgain()
{
    kvedPrompt({});
}
