// The module's resource record, and the scope that makes its handle the host's current one.
#pragma once

#include <korvel/Resources.h>

struct KvResourceRecord {
    void* reserved[2];
    KvResourceHandle resources;
};

// Nothing fills it in, so its handle stays null, with which the host looks in every loaded resource module.
extern "C" KvResourceRecord KvXrefTybResource;

class ModuleResourceScope {
public:
    ModuleResourceScope() { AfxSetResourceHandle(KvXrefTybResource.resources); }
    ~ModuleResourceScope() { AfxSetResourceHandle(m_previous); }
    ModuleResourceScope(const ModuleResourceScope&) = delete;

private:
    KvResourceHandle m_previous = AfxGetResourceHandle();
};
