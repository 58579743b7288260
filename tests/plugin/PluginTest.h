// A host that loads the built module, and knows it only as the host does: by its symbols.
#pragma once

#include "support/HostTest.h"

#include <dlfcn.h>

using Texts = std::vector<KvString>;

class PluginTest : public HostTest {
protected:
    static constexpr wchar_t kModule[] = L"KvXref.krx";

    ~PluginTest() override { korvel::unloadPlugin(kModule); }

    static void load() { ASSERT_TRUE(korvel::loadPlugin(kModule)); }

    template <class T>
    static T& exported(const std::string& name)
    {
        void* module = dlopen(kvutToUtf8(korvel::programFolder() + kModule).c_str(), RTLD_NOW | RTLD_NOLOAD);
        void* symbol = module ? dlsym(module, name.c_str()) : nullptr;
        if (!symbol)
            throw std::runtime_error(name + " is not exported");
        return *reinterpret_cast<T*>(symbol);
    }
};
