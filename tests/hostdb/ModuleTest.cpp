/*
 * Tests module lookup against modules that the test installs itself, then the free functions that
 * forward to an add-in. A fixture builds one table row for each forwarder, holding the symbol, the
 * function the add-in offers under it, the call to make, the arguments that must arrive and the
 * answer expected when nothing is forwarded. The add-in's functions write what they receive into
 * one shared variable, which is cleared before each call. The forwarder tests differ in which
 * modules they install before walking the table.
 */
#include "hostdb/Module.h"
#include "hostdb/MechanicalForwarders.h"

#include "support/HostTest.h"

#include <korvel/Xrefs.h>

namespace {

using ModuleTest = HostTest;

TEST_F(ModuleTest, IsPresentWhileItsServiceIsRegistered)
{
    int exported = 0;
    // Installed but not loaded: the module is known, yet presence and symbol lookup must both fail
    // until Load is called.
    korvel::installModule({L"pekv_startupUI.krx", {L"PeKvStartupService"}, {{L"known", &exported}}}, /*loaded=*/false);
    const Module::Id id = Module::Id::kStartup;
    EXPECT_FALSE(Module::IsLoaded(id));
    EXPECT_EQ(Module::GetSymbolAddress(id, L"known"), nullptr);

    EXPECT_TRUE(Module::Load(id));
    EXPECT_TRUE(Module::IsLoaded(id));
    EXPECT_EQ(Module::GetSymbolAddress(id, L"known"), &exported);
    EXPECT_EQ(Module::GetSymbolAddress(id, L"unknown"), nullptr);

    Module::Unload(id);
    EXPECT_FALSE(Module::IsLoaded(id));
}

TEST_F(ModuleTest, AnIdOfNoModuleIsAbsent)
{
    // Besides kNone, a positive and a negative number that name no module are tried, so a lookup
    // by index has to check both ends of its range.
    for (const Module::Id id : {Module::Id::kNone, Module::Id{13}, Module::Id{-1}}) {
        EXPECT_FALSE(Module::Load(id, /*print=*/false));
        EXPECT_FALSE(Module::IsLoaded(id));
    }
    EXPECT_EQ(Module::GetName(Module::Id{13}), L"");
}

// The stand-in add-in: each function notes its arguments as numbers, and answers kAnswer.
constexpr int kAnswer = 77;
// Marks a function that returns nothing. The row's call then yields -77 whether or not it was
// forwarded, so received alone tells the two apart.
constexpr int kNoResult = -77;
using Arguments = std::vector<std::uintptr_t>;
// No value means that no add-in function ran; an empty list means that one ran without arguments.
// It lives outside the fixture because the noting functions have to be captureless.
std::optional<Arguments> received;

std::uintptr_t numberOf(KvDbObjectId id)
{
    return id.value();
}
std::uintptr_t numberOf(bool flag)
{
    return flag;
}
std::uintptr_t numberOf(const void* value)
{
    return reinterpret_cast<std::uintptr_t>(value);
}
// A graph is compared by address, so the test fails if the add-in is handed a copy.
std::uintptr_t numberOf(const KvDbXrefGraph& graph)
{
    return numberOf(&graph);
}

// Makes one function per signature. The plus turns the captureless lambda into a plain function
// pointer, which can pass as a symbol address. With a void Result the cast drops kAnswer, and
// returning a void expression is allowed.
template <class Result, class... Parameters>
void* noting()
{
    return reinterpret_cast<void*>(+[](Parameters... arguments) {
        received = Arguments{numberOf(arguments)...};
        return static_cast<Result>(kAnswer);
    });
}

struct Forwarder {
    const wchar_t* symbol;
    void* addinFunction;
    std::function<int()> call;
    Arguments arguments;
    int fallback;
    bool needsEdition = false;
};

class ForwarderTest : public HostTest {
protected:
    // The call keeps references to the values, so they must outlive the row; the fixture's members
    // do. The expected arguments are turned into numbers at once, when the row is built.
    template <class Result, class... Parameters, class... Values>
    static Forwarder forwarder(const wchar_t* symbol, int fallback, Result (*function)(Parameters...),
                               Values&... values)
    {
        const auto call = [function, &values...]() -> int {
            if constexpr (std::is_void_v<Result>)
                return function(values...), kNoResult;
            else
                return function(values...);
        };
        return {symbol, noting<Result, Parameters...>(), call, {numberOf(values)...}, fallback};
    }

    static Forwarder ofEdition(Forwarder row)
    {
        row.needsEdition = true;
        return row;
    }

    // Replaces the function deduced from the forwarder's own signature, for a row whose add-in
    // side is spelled out separately, as with the bool& of fixFilePaths.
    static Forwarder implementedBy(void* addinFunction, Forwarder row)
    {
        row.addinFunction = addinFunction;
        return row;
    }

    void installAddin() const
    {
        korvel::StandInModule addin{L"KvmAddin.krx", {L"KvmAddinService"}};
        for (const Forwarder& row : forwarders)
            addin.symbols[row.symbol] = row.addinFunction;
        korvel::installModule(addin, /*loaded=*/true);
    }

    // This module offers no symbols. The functions of the edition rows also come from
    // KvmAddin.krx, and this one merely has to be present.
    static void installEdition() { korvel::installModule({L"kvme.krx", {L"KvMeServices"}}, /*loaded=*/true); }

    // A forwarded hasLock must answer 77 and leave the id in received; otherwise it answers 0 and
    // received stays empty. An edition row follows the second flag instead of the first.
    void expectForwarded(bool addinFunctions, bool editionFunctions) const
    {
        for (const Forwarder& row : forwarders) {
            SCOPED_TRACE(kvutToUtf8(row.symbol));
            const bool forwarded = row.needsEdition ? editionFunctions : addinFunctions;
            received.reset();
            EXPECT_EQ(row.call(), forwarded && row.fallback != kNoResult ? kAnswer : row.fallback);
            EXPECT_EQ(received, forwarded ? std::optional(row.arguments) : std::nullopt);
        }
    }

    KvDbObjectId id{42};
    KvDbXrefGraph graph;
    const KvDbDatabase drawing;
    // A variable of its own, because forwarder binds its values to non-const references and
    // &drawing is a temporary.
    const KvDbDatabase* address = &drawing;
    // Each pointer holds its own address, which gives four different non-null values, so swapped
    // arguments show up.
    void *a = &a, *b = &b, *c = &c, *d = &d;
    bool on = true;

    // Declared after the members it uses, since members are initialized in order of declaration
    // and the rows read them while being built.
    const std::vector<Forwarder> forwarders{
        forwarder(L"hasLock", 0, HasLock, id),
        forwarder(L"hasAnyXRefFileLocks", 0, HasAnyXRefFileLocks),
        forwarder(L"isQPXAvailable", 0, IsQPXAvailable),
        forwarder(L"isKorvmAvailable", 0, IsKorvmAvailable),
        implementedBy(noting<int, void*, void*, void*, void*, bool&>(),
                      forwarder(L"fixFilePaths", 0, FixFilePaths, a, b, c, d, on)),
        forwarder(L"lockXrefForMigration", 0, LockXrefForMigration, id),
        forwarder(L"purgeAllMechLocks", kNoResult, PurgeAllLocks),
        forwarder(L"kvdbMechGetHostDwgXrefGraph", 431, KvdbMechGetHostDwgXrefGraph, address, graph, on),
        forwarder(L"kvedMechGetCurDwgXrefGraph", 431, KvedMechGetCurDwgXrefGraph, graph, on),
        ofEdition(forwarder(L"getKvmeVersion", -1, GetKvmeVersion, a)),
        ofEdition(forwarder(L"getCurrentKvmeVersion", -1, GetCurrentKvmeVersion)),
        ofEdition(forwarder(L"saveKvmFile", 0, SaveKvmFile, a, b)),
        ofEdition(forwarder(L"downgradeSaveAsKorvelFile", 0, DowngradeSaveAsKorvelFile, a, b, on)),
        ofEdition(forwarder(L"kvmepurgeProtectSwitch", kNoResult, KvmePurgeProtectSwitch, on)),
    };
};

// Three states have to give the defaults: no module, the edition alone, and an add-in that is
// loaded but lacks the symbols.
TEST_F(ForwarderTest, AnswerTheirDefaultsWithoutTheAddinOrItsFunctions)
{
    expectForwarded(false, false);
    installEdition();
    expectForwarded(false, false);
    korvel::installModule({L"KvmAddin.krx", {L"KvmAddinService"}}, /*loaded=*/true);
    expectForwarded(false, false);
}

TEST_F(ForwarderTest, HandTheirArgumentsToTheAddin)
{
    installAddin();
    // The add-in already offers the edition functions here, yet they must not be called before the
    // edition is present.
    expectForwarded(true, false);
    installEdition();
    expectForwarded(true, true);
}

TEST_F(ForwarderTest, KeepAnExceptionOfTheAddinFromTheCaller)
{
    // The signature has to match the int() through which IsQPXAvailable is called; the expected 0
    // is that forwarder's default.
    const auto throwing = reinterpret_cast<void*>(+[]() -> int { throw korvel::InjectedException(); });
    korvel::installModule({L"KvmAddin.krx", {L"KvmAddinService"}, {{L"isQPXAvailable", throwing}}}, /*loaded=*/true);

    EXPECT_EQ(IsQPXAvailable(), 0);
}

} // namespace
