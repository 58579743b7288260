#include "palette/reactors/KvXRefEditorReactor.h"

#include "hostdb/Guarded.h"
#include "palette/ManagerAccess.h"

#include <korvel/ui/Conversions.h>

namespace {

void forward(void (&event)(const QString&), const wchar_t* name)
{
    Util::Guarded([&] { event(wcharToNSString(name ? name : L"")); });
}

} // namespace

void KvXRefEditorReactor::commandWillStart(const wchar_t* name)
{
    commandActive = true;
    forward(ManagerAccess::onCommandWillStart, name);
}

void KvXRefEditorReactor::commandEnded(const wchar_t* name)
{
    commandActive = false;
    forward(ManagerAccess::onCommandEnded, name);
}

void KvXRefEditorReactor::commandCancelled(const wchar_t* name)
{
    commandActive = false;
    forward(ManagerAccess::onCommandCancelled, name);
}

void KvXRefEditorReactor::commandFailed(const wchar_t* name)
{
    commandActive = false;
    forward(ManagerAccess::onCommandFailed, name);
}
