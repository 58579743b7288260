// A host in which the numbered texts are loaded, as they are once the plug-in has started.
#pragma once

#include "hostdb/TextId.h"
#include "support/HostTest.h"

class HostWithTextsTest : public HostTest {
protected:
    HostWithTextsTest() { SetResourceInstance(LoadLibrary(L"KvXrefTybRes.dll")); }
    ~HostWithTextsTest() override
    {
        FreeLibrary(GetResourceInstance());
        SetResourceInstance(nullptr);
    }
};
