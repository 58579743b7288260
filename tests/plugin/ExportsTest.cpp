#include "PluginTest.h"

#include <korvel/Attach.h>
#include <korvel/Xrefs.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace {

class Exports : public PluginTest {
protected:
    Exports() { load(); }
};

TEST_F(Exports, TheRecordsAccessorsHavePlainNames)
{
    for (const std::string name :
         {"GetFileType",      "SetFileType",      "KvdbObjectId",     "SetKvdbObjectId", "SetIdentifier",
          "GetInMemory",      "SetInMemory",      "IsModified",       "SetModified",     "GetFullFileName",
          "SetFullFileName",  "GetFileName",      "GetDisplayName",   "SetDisplayName",  "GetLocal",
          "SetLocal",         "GetLocalTime",     "SetKvDbLocalTime", "SetLocalTime",    "ClearLocalTime",
          "GetLocalCheckSum", "SetLocalCheckSum", "GetMostRecent",    "SetMostRecent"})
        EXPECT_NO_THROW(exported<void()>("AttachmentFileData_" + name)) << name;
}

TEST_F(Exports, TheGlobalsHaveTheirFirstValues)
{
    EXPECT_TRUE(exported<bool>("s_bDefInsertPrompt"));
    for (const char* name : {"s_bDefScalePrompt", "s_bDefRotatePrompt", "s_bDefUniformScale", "isQuitting"})
        EXPECT_FALSE(exported<bool>(name)) << name;
    EXPECT_EQ(exported<int>("s_nDefPathType"), 1);

    using Record = std::array<std::uint64_t, 3>;
    EXPECT_EQ(exported<Record>("KvXrefTybResource"), Record());
    EXPECT_EQ(exported<void*()>("hResDllKvArray")(), nullptr);
}

// Other modules find these under their namespaced names, so each must leave the module with its text.
TEST_F(Exports, TheServiceNamesOfTheSiblingModulesAreThere)
{
    const std::pair<std::string, const wchar_t*> constants[] = {
        {"kAddinService", L"PeKvAddinService"},
        {"kOvikIntService", L"OvikInterfaceService"},
        {"kTYBService", L"OvikTYBService"},
        {"kStartupService", L"PeKvStartupService"},
        {"kOvikSvcService", L"OvikServiceService"},
        {"kPeKvSvcService", L"PeKvServiceService"},
        {"kKvYOXService", L"KvYOXService"},
        {"kKvMeService", L"KvMeServices"},
        {"kKvmAddinService", L"KvmAddinService"},
        {"kPublishService", L"VndrPublish"},
        {"kVerticalsService", L"PeKvVerticalsService"},
        {"kKveAddinService", L"KveAddinService"},
    };
    for (const auto& [name, service] : constants) {
        const std::string mangled = "_ZN6Module" + std::to_string(name.size()) + name + "E";
        EXPECT_STREQ(exported<const wchar_t* const>(mangled), service) << name;
    }
}

TEST_F(Exports, ThePalettesEntriesCopeWithoutADrawingOrAPalette)
{
    exported<void()>("RefreshXrefPalette")();
    exported<void(const KvDbObjectId&)>("UpdateXrefState")(KvDbObjectId(1));
    EXPECT_EQ(frontend.printed, L"");
}

TEST_F(Exports, TheAttachDialogAttachesTheChosenFile)
{
    project.writeDrawing("Site.dwg");
    open();
    QTimer::singleShot(0, [] { qobject_cast<QDialog*>(QApplication::activeModalWidget())->accept(); });
    {
        const LockedForTest lock;
        exported<std::remove_pointer_t<KvXAttachUIFunction>>("XAttachUI")({project.path("Site.dwg")});
    }
    run(L"0,0");
    EXPECT_FALSE(blockId(L"Site").isNull());
}

const char* calledInAddin = nullptr;

// A forwarder, and a stand-in for the add-in's function that it should reach.
struct Forwarder {
    const char* name;
    const wchar_t* addinSymbol;
    bool needsEdition;
    std::optional<int> fallback; // None for one without a result.
    std::function<std::optional<int>(void* forwarder)> call;
    void* standIn;
};

constexpr int kAddinsAnswer = 77;

// `Tag` makes each stand-in a function of its own.
template <int Tag, class Result, class... Arguments>
struct StandIn {
    static inline const char* name = nullptr;
    static Result function(Arguments...)
    {
        calledInAddin = name;
        return static_cast<Result>(kAddinsAnswer);
    }
};

template <int Tag, class Result, class... Arguments>
Forwarder forwarder(const char* name, const wchar_t* addinSymbol, bool needsEdition, std::optional<int> fallback,
                    Arguments... arguments)
{
    using Function = StandIn<Tag, Result, Arguments...>;
    Function::name = name;
    const auto call = [=](void* symbol) -> std::optional<int> {
        const auto function = reinterpret_cast<Result (*)(Arguments...)>(symbol);
        if constexpr (std::is_void_v<Result>)
            return function(arguments...), std::nullopt;
        else
            return function(arguments...);
    };
    return {name, addinSymbol, needsEdition, fallback, call, reinterpret_cast<void*>(&Function::function)};
}

TEST_F(Exports, ForwardersReachTheMechanicalAddinOrAnswerTheirDefaults)
{
    KvDbXrefGraph graph;
    void* const any = &graph;
    const KvDbObjectId id;
    const Forwarder forwarders[] = {
        forwarder<1, int>("HasLock", L"hasLock", false, 0, id),
        forwarder<2, int>("HasAnyXRefFileLocks", L"hasAnyXRefFileLocks", false, 0),
        forwarder<3, int>("IsQPXAvailable", L"isQPXAvailable", false, 0),
        forwarder<4, int>("IsKorvmAvailable", L"isKorvmAvailable", false, 0),
        forwarder<5, int>("FixFilePaths", L"fixFilePaths", false, 0, any, any, any, any, std::uintptr_t{1}),
        forwarder<6, int>("LockXrefForMigration", L"lockXrefForMigration", false, 0, id),
        forwarder<7, void>("PurgeAllLocks", L"purgeAllMechLocks", false, {}),
        forwarder<8, int>("KvdbMechGetHostDwgXrefGraph", L"kvdbMechGetHostDwgXrefGraph", false, 431, any, &graph, true),
        forwarder<9, int>("KvedMechGetCurDwgXrefGraph", L"kvedMechGetCurDwgXrefGraph", false, 431, &graph, true),
        forwarder<10, int>("GetKvmeVersion", L"getKvmeVersion", true, -1, any),
        forwarder<11, int>("GetCurrentKvmeVersion", L"getCurrentKvmeVersion", true, -1),
        forwarder<12, int>("SaveKvmFile", L"saveKvmFile", true, 0, any, any),
        forwarder<13, int>("DowngradeSaveAsKorvelFile", L"downgradeSaveAsKorvelFile", true, 0, any, any, true),
        forwarder<14, void>("KvmePurgeProtectSwitch", L"kvmepurgeProtectSwitch", true, {}, true),
    };
    const auto expectReached = [&](bool withAddin, bool withEdition) {
        for (const Forwarder& f : forwarders) {
            const bool reached = withAddin && (withEdition || !f.needsEdition);
            calledInAddin = nullptr;
            EXPECT_EQ(f.call(&exported<char>(f.name)), reached && f.fallback ? kAddinsAnswer : f.fallback) << f.name;
            EXPECT_STREQ(calledInAddin, reached ? f.name : nullptr) << f.name;
        }
    };
    expectReached(false, false);

    korvel::StandInModule addin{L"KvmAddin.krx", {L"KvmAddinService"}};
    for (const Forwarder& f : forwarders)
        addin.symbols[f.addinSymbol] = f.standIn;
    korvel::installModule(addin, true);
    expectReached(true, false);

    korvel::installModule({L"kvme.krx", {L"KvMeServices"}}, true);
    expectReached(true, true);
}

} // namespace
