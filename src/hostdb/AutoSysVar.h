// Scopes that change a setting of the host and put it back when they end.
#pragma once

#include <boost/optional.hpp>

#include <string>

namespace KrxUtil {

// A variable that cannot be read is left alone, since it could not be put back.
class AutoSysVar {
public:
    AutoSysVar(const std::wstring& name, short value);
    ~AutoSysVar();
    AutoSysVar(const AutoSysVar&) = delete;
    AutoSysVar& operator=(const AutoSysVar&) = delete;

private:
    explicit AutoSysVar(const std::wstring& name);

    boost::optional<short> m_previous;
    std::wstring m_name;
};

// Switches off the echo of commands and the display of messages.
class QuellMessages : public AutoSysVar {
public:
    QuellMessages();
    ~QuellMessages();

private:
    boost::optional<bool> m_displayedMessages; // None without application services.
};

} // namespace KrxUtil
