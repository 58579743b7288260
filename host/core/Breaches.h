// Breaches of the host's rules, kept until the idle check reports them.
#pragma once

#include <string>
#include <vector>

namespace korvel {

void recordBreach(const std::string& what);
std::vector<std::string> takeBreaches();

// Calls into a module. An exception that comes back would take a real host down; here it is a breach.
template <class Function>
bool callModule(const char* what, const Function& function) noexcept
{
    try {
        function();
        return true;
    } catch (...) {
        recordBreach(std::string("an exception left ") + what);
        return false;
    }
}

} // namespace korvel
