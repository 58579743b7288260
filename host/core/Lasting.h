#pragma once

namespace korvel {

// The one T of the process. It is never destroyed: a module's statics still call the host while the process exits.
template <class T>
T& lasting()
{
    static T* const instance = new T();
    return *instance;
}

} // namespace korvel
