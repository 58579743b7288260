// The command "EXTERNALREFERENCESCLOSE".
#pragma once

#include <string>

namespace Command {

class XrefClose {
public:
    static void add(const std::wstring& group);
    static void remove(const std::wstring& group);
    // Hides the palette, unless a reference is being edited in place.
    static void entry();
};

} // namespace Command
