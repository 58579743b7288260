#include "hostdb/TextId.h"

#include "model/Strings.h"

namespace {
KvResourceHandle ghResourceHandle = nullptr; // The entry function's, which loads and frees it.
}

KvResourceHandle GetResourceInstance()
{
    return ghResourceHandle;
}

void SetResourceInstance(KvResourceHandle module)
{
    ghResourceHandle = module;
}

std::wstring LoadText(TextId id)
{
    return Util::LoadStrW(ghResourceHandle, id);
}
