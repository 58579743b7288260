/*
 * Forwards calls from the host's other modules to functions that the mechanical add-in exports by
 * name. Each call looks its symbol up afresh through addinFunction, so no pointer outlives an
 * unloaded add-in. Calls with a result go through ask, which answers the caller's fallback when
 * the lookup gives null; calls without one go through tell, which then does nothing.
 */
#include "hostdb/MechanicalForwarders.h"

#include "hostdb/Guarded.h"
#include "hostdb/Module.h"

namespace {

constexpr Module::Id kAddin = Module::Id::kMechanicalAddin;
constexpr Module::Id kEdition = Module::Id::kMechanical;
constexpr int kUnknownVersion = -1;

// Whichever module must be present, the function is always the add-in's.
template <class Signature>
Signature* addinFunction(Module::Id required, const wchar_t* symbol)
{
    // GetSymbolAddress tests for the add-in itself, so this test matters for kEdition: those
    // functions need both modules. With the edition loaded but the add-in absent, the lookup below
    // gives null and GetKvmeVersion answers -1.
    if (!Module::IsLoaded(required))
        return nullptr;
    return reinterpret_cast<Signature*>(Module::GetSymbolAddress(kAddin, symbol));
}

// Signature must match the add-in's export exactly, since the cast hides any mismatch from the
// compiler. The arguments are taken as lvalue references so that a bool& parameter, as in
// FixFilePaths, can bind to the caller's variable.
template <class Signature, class Result, class... Arguments>
Result ask(Module::Id required, const wchar_t* symbol, Result fallback, Arguments&... arguments)
{
    return Util::Guarded(
        [&] {
            Signature* function = addinFunction<Signature>(required, symbol);
            return function ? function(arguments...) : fallback;
        },
        fallback);
}

// The called type is deduced from the arguments as passed: a bool makes it void(bool), and no
// arguments make it void(). A change of an argument's type therefore changes how the add-in is
// called.
template <class... Arguments>
void tell(Module::Id required, const wchar_t* symbol, Arguments... arguments)
{
    Util::Guarded([&] {
        if (auto* function = addinFunction<void(Arguments...)>(required, symbol))
            function(arguments...);
    });
}

} // namespace

int HasLock(KvDbObjectId blockId)
{
    // The forwarder's own declaration serves as the add-in's signature, so changing one changes
    // the other.
    return ask<decltype(HasLock)>(kAddin, L"hasLock", 0, blockId);
}

int HasAnyXRefFileLocks()
{
    return ask<int()>(kAddin, L"hasAnyXRefFileLocks", 0);
}

int IsQPXAvailable()
{
    return ask<int()>(kAddin, L"isQPXAvailable", 0);
}

int IsKorvmAvailable()
{
    return ask<int()>(kAddin, L"isKorvmAvailable", 0);
}

int FixFilePaths(void* first, void* second, void* third, void* fourth, bool flag)
{
    // The add-in takes the flag by reference; what it does to it stays here.
    return ask<int(void*, void*, void*, void*, bool&)>(kAddin, L"fixFilePaths", 0, first, second, third, fourth, flag);
}

int LockXrefForMigration(KvDbObjectId blockId)
{
    return ask<decltype(LockXrefForMigration)>(kAddin, L"lockXrefForMigration", 0, blockId);
}

void PurgeAllLocks()
{
    tell(kAddin, L"purgeAllMechLocks");
}

Korv::ErrorStatus KvdbMechGetHostDwgXrefGraph(const KvDbDatabase* database, KvDbXrefGraph& graph, bool includeGhosts)
{
    return ask<decltype(KvdbMechGetHostDwgXrefGraph)>(kAddin, L"kvdbMechGetHostDwgXrefGraph", Korv::kNotAvailable,
                                                      database, graph, includeGhosts);
}

Korv::ErrorStatus KvedMechGetCurDwgXrefGraph(KvDbXrefGraph& graph, bool includeGhosts)
{
    return ask<decltype(KvedMechGetCurDwgXrefGraph)>(kAddin, L"kvedMechGetCurDwgXrefGraph", Korv::kNotAvailable, graph,
                                                     includeGhosts);
}

int GetKvmeVersion(void* subject)
{
    return ask<decltype(GetKvmeVersion)>(kEdition, L"getKvmeVersion", kUnknownVersion, subject);
}

int GetCurrentKvmeVersion()
{
    return ask<int()>(kEdition, L"getCurrentKvmeVersion", kUnknownVersion);
}

int SaveKvmFile(void* first, void* second)
{
    return ask<decltype(SaveKvmFile)>(kEdition, L"saveKvmFile", 0, first, second);
}

int DowngradeSaveAsKorvelFile(void* first, void* second, bool flag)
{
    return ask<decltype(DowngradeSaveAsKorvelFile)>(kEdition, L"downgradeSaveAsKorvelFile", 0, first, second, flag);
}

void KvmePurgeProtectSwitch(bool on)
{
    tell(kEdition, L"kvmepurgeProtectSwitch", on);
}
