#include "palette/reactors/KvDataLinkFileReactor.h"

#include "palette/ManagerAccess.h"

namespace {

constexpr wchar_t kApplicationService[] = L"KorvKvApp";
constexpr wchar_t kApplicationModule[] = L"KvApp.bundle";

int callApplicationModule(const wchar_t* symbol, KvDataLinkFileManagerReactor* reactor)
{
    if (!kvrxServiceIsRegistered(kApplicationService))
        kvrxLoadModule(kApplicationModule, /*print=*/false, /*asCommand=*/true);
    const KvRxDynamicLinker* linker = kvrxDynamicLinker();
    void* function = linker ? linker->getSymbolAddress(kApplicationService, symbol) : nullptr;
    return function ? reinterpret_cast<KvDataLinkReactorFunction>(function)(reactor) : 0;
}

} // namespace

int KvDataLinkFileReactor::Start()
{
    return callApplicationModule(L"AddDataLinkFileManagerReactor", this);
}

int KvDataLinkFileReactor::Stop()
{
    return callApplicationModule(L"RemoveDataLinkFileManagerReactor", this);
}

void KvDataLinkFileReactor::dataLinkFileModified(const KvDbObjectId& dataLinkId)
{
    UpdateXrefState(dataLinkId);
}
