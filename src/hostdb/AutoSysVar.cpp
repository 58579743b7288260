/*
 * The old value is read before the new one is set, and an empty m_previous makes both the setting
 * and the restoring do nothing. QuellMessages puts the message display back first, then its base
 * restores the variable.
 */
#include "hostdb/AutoSysVar.h"

#include "hostdb/Guarded.h"
#include "hostdb/Kved.h"

#include <korvel/Database.h>

namespace KrxUtil {

AutoSysVar::AutoSysVar(const std::wstring& name) : m_name(name)
{
    if (short previous = 0; kved::GetVar(name, previous) == Korv::kResultNormal)
        m_previous = previous;
}

// After the delegation the object counts as made, so its destructor runs even if the setter throws.
AutoSysVar::AutoSysVar(const std::wstring& name, short value) : AutoSysVar(name)
{
    if (m_previous)
        kved::SetVar(m_name, value);
}

AutoSysVar::~AutoSysVar()
{
    // An exception leaving a destructor would end the program.
    if (m_previous)
        Util::IgnoringExceptions([this] { kved::SetVar(m_name, *m_previous); });
}

QuellMessages::QuellMessages() : AutoSysVar(SysVar::kCmdEcho, 0)
{
    if (KvDbHostApplicationServices* services = kvdbHostApplicationServices()) {
        // Remembering the state lets scopes nest: an inner one finds false and puts false back,
        // and the outer one restores the original.
        m_displayedMessages = services->canDisplayMessages();
        services->setDisplayMessages(false);
    }
}

QuellMessages::~QuellMessages()
{
    KvDbHostApplicationServices* services = kvdbHostApplicationServices();
    if (services && m_displayedMessages)
        services->setDisplayMessages(*m_displayedMessages);
}

} // namespace KrxUtil
