#include "hostdb/DefinitionInfo.h"

namespace FvxUtil {

void DefinitionInfo::wantStatus(int status, bool mark, std::uint32_t change)
{
    if (status < kNotFound || status > kDetached)
        return;
    m_status = static_cast<Status>(status);
    markIf(mark, change);
}

bool DefinitionInfo::readFileStatus()
{
    const bool found = KvUt::GetFileStatus(m_savedPath.c_str(), m_fileStatus);
    if (!found)
        m_fileStatus = {};
    return found;
}

} // namespace FvxUtil
