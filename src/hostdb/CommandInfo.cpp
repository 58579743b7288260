#include "hostdb/CommandInfo.h"

#include "model/Strings.h"

#include <korvel/Editor.h>

#include <algorithm>

namespace KrxUtil {

CommandInfo::CommandInfo(const KvApDocument& document)
{
    if (kvedGetCommandForDocument(&document, m_name, /*localName=*/false) != Korv::kOk)
        m_name.clear();
}

CommandInfo::CommandInfo(const wchar_t* name) : m_name(Util::MakeWideString(name))
{
    // The empty name must not find a command whose local name could not be loaded.
    const KvEdCommandStack* stack = m_name.empty() ? nullptr : kvedCommandStack();
    if (const KvEdCommand* command = stack ? stack->lookupCommand(m_name) : nullptr)
        m_name = command->globalName;
}

bool CommandInfo::isOneOf(std::initializer_list<const wchar_t*> names) const
{
    return !m_name.empty() &&
           std::ranges::any_of(names, [this](const wchar_t* name) { return ms_wcsicmp(m_name.c_str(), name) == 0; });
}

} // namespace KrxUtil
