#include "PluginTest.h"

#include <korvel/Resources.h>

namespace {

class EntryPoint : public PluginTest {
protected:
    struct PaneFrontend : RecordingFrontend {
        bool showPane(const KvString& identifier, bool show) override
        {
            shown = show && identifier == L"xref";
            return true;
        }
        bool shown = false;
    };

    EntryPoint() { korvel::setFrontend(&window); }
    ~EntryPoint() override { korvel::setFrontend(&frontend); }

    static int send(int message) { return exported<int(int, void*)>("kvrxEntryPoint")(message, nullptr); }
    static bool hasNumberedTexts() { return !kvutCurrentResourceText(475).empty(); }

    PaneFrontend window;
};

TEST_F(EntryPoint, LoadingRegistersTheCommandsAndTheService)
{
    load();
    const std::pair<const wchar_t*, int> commands[] = {
        {L"EXTERNALREFERENCES", 0}, {L"XATTACH", 2}, {L"-XATTACH", 0x800003}, {L"EXTERNALREFERENCESCLOSE", 0}};
    for (const auto& [name, flags] : commands) {
        const KvEdCommand* command = kvedCommandStack()->lookupCommand(name);
        ASSERT_TRUE(command) << name;
        EXPECT_EQ(command->group, L"KvXref");
        EXPECT_EQ(command->localName, name);
        EXPECT_EQ(command->flags, flags);
    }
    EXPECT_FALSE(kvedCommandStack()->lookupCommand(L"-EXTERNALREFERENCESCLOSE"));
    EXPECT_TRUE(kvrxServiceIsRegistered(L"KvXref"));
    EXPECT_TRUE(hasNumberedTexts());
}

TEST_F(EntryPoint, StartsWithoutItsResourceModule)
{
    const std::pair<const wchar_t*, const wchar_t*> localNames[] = {{L"EXTERNALREFERENCES", L""},
                                                                    {L"XATTACH", L"XATTACH"},
                                                                    {L"-XATTACH", L"-XATTACH"},
                                                                    {L"EXTERNALREFERENCESCLOSE", L""}};
    // Commands outlive the module, and so one test.
    const auto removeCommands = [&] {
        for (const auto& [name, localName] : localNames)
            kvedCommandStack()->removeCommand(L"KvXref", name);
    };
    removeCommands();
    korvel::withhold(korvel::Service::kResourceModules);
    load();
    EXPECT_FALSE(hasNumberedTexts());
    EXPECT_TRUE(kvrxServiceIsRegistered(L"KvXref"));
    for (const auto& [name, localName] : localNames) {
        const KvEdCommand* command = kvedCommandStack()->lookupCommand(name);
        EXPECT_EQ(command ? command->localName : L"not registered", localName) << name;
    }

    open(attaching({"Site"}));
    run(L"EXTERNALREFERENCES");
    EXPECT_TRUE(window.shown);
    run(L"EXTERNALREFERENCESCLOSE");
    EXPECT_FALSE(window.shown);
    removeCommands();
}

TEST_F(EntryPoint, UnloadingLeavesCommandsThatStillRunAndASecondLoadWorks)
{
    load();
    project.writeDrawing("Site.dwg");
    open(attaching({"Site"}));
    run(L"SETVAR XREFDOCKSTATE 0");
    for (int round = 0; round < 2; ++round) {
        run(L"EXTERNALREFERENCES");
        EXPECT_EQ(KvRxVariablesDictionary::getInt16(L"ERSTATE", -1), 1);

        EXPECT_TRUE(korvel::unloadPlugin(kModule));
        EXPECT_EQ(KvRxVariablesDictionary::getInt16(L"ERSTATE", -1), 0);
        EXPECT_FALSE(kvrxServiceIsRegistered(L"KvXref"));
        EXPECT_FALSE(hasNumberedTexts());
        for (const wchar_t* command : {L"EXTERNALREFERENCES", L"XATTACH", L"-XATTACH", L"EXTERNALREFERENCESCLOSE"}) {
            EXPECT_TRUE(kvedCommandStack()->lookupCommand(command));
            run(command);
        }

        load();
        EXPECT_TRUE(kvrxServiceIsRegistered(L"KvXref"));
        EXPECT_TRUE(hasNumberedTexts());
    }
}

TEST_F(EntryPoint, TheCloseCommandRefusesDuringInPlaceEditing)
{
    load();
    project.writeDrawing("Site.dwg");
    open(attaching({"Site"}));
    run(L"EXTERNALREFERENCES");
    korvel::pickEntities(document(), {entityId(L"Site")});
    run(L"REFEDIT");

    run(L"EXTERNALREFERENCESCLOSE");
    EXPECT_TRUE(window.shown);
    EXPECT_NE(window.printed.find(L"EXTERNALREFERENCESCLOSE is not available while"), KvString::npos);

    run(L"REFCLOSE");
    run(L"EXTERNALREFERENCESCLOSE");
    EXPECT_FALSE(window.shown);
}

TEST_F(EntryPoint, EveryMessageIsAnsweredEvenWithoutADrawing)
{
    load();
    for (const int message : {int(kDrawingLoaded), 0, 4, -1})
        EXPECT_EQ(send(message), 0);
    EXPECT_FALSE(exported<bool>("isQuitting"));
    EXPECT_TRUE(kvrxServiceIsRegistered(L"KvXref"));

    EXPECT_EQ(send(kHostAboutToQuit), 0);
    EXPECT_TRUE(std::exchange(exported<bool>("isQuitting"), false));
}

} // namespace
