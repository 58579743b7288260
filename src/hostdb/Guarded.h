// The last line of defence where the host or Qt calls into the plug-in: neither can cope with an exception of ours.
#pragma once

#include <type_traits>
#include <utility>

namespace Util {

// For use in a catch block: says on the command line that the action could not be completed.
void ReportCurrentException() noexcept;

template <class Action>
void Guarded(Action&& action) noexcept
{
    try {
        std::forward<Action>(action)();
    } catch (...) {
        ReportCurrentException();
    }
}

// Answers the action's result, or the fallback when it throws.
template <class Action>
std::invoke_result_t<Action> Guarded(Action&& action, std::invoke_result_t<Action> fallback) noexcept
{
    try {
        return std::forward<Action>(action)();
    } catch (...) {
        ReportCurrentException();
        return fallback;
    }
}

// For clean-up in destructors, where the remaining steps must still run and there is nobody to tell.
template <class Action>
void IgnoringExceptions(Action&& action) noexcept
{
    try {
        std::forward<Action>(action)();
    } catch (...) {
    }
}

} // namespace Util
