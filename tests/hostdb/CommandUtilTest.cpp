#include "hostdb/CommandUtil.h"

#include "HostWithTextsTest.h"
#include "hostdb/SysVar.h"

namespace {

using namespace CommandUtil;

class CommandUtilTest : public HostWithTextsTest {
protected:
    void SetUp() override
    {
        open();
        frontend.printed.clear();
    }

    // Prompts from within a command, with the reply typed ahead.
    std::pair<int, std::wstring> answerTo(const std::function<int(std::wstring&)>& prompt, const KvString& reply)
    {
        std::pair<int, std::wstring> answer;
        kvedCommandStack()->addCommand(L"Test", L"ASK", L"ASK", 0, [&] { answer.first = prompt(answer.second); });
        frontend.printed.clear();
        kvedCommandS({L"ASK", reply});
        kvedCommandStack()->removeCommand(L"Test", L"ASK");
        return answer;
    }

    static std::pair<int, std::wstring> normal(const wchar_t* answer) { return {Korv::kResultNormal, answer}; }
    bool printed(const wchar_t* text) const { return frontend.printed.find(text) != KvString::npos; }

    const Keywords keywords{L"Ja _Yes", L"Nein _No"};
};

TEST_F(CommandUtilTest, RegistersTheDashFormOnlyWithItsHandlerAndRemovesBoth)
{
    const Handler dialog = [] { kvutPrintf(L"dialog"); };
    const Handler line = [] { kvutPrintf(L"line"); };
    const KvEdCommandStack& stack = *kvedCommandStack();

    add(L"Test", L"PLAIN", /*resourceModule=*/nullptr, TextId::kClosePaletteCommand, dialog, nullptr, 0);
    ASSERT_NE(stack.lookupCommand(L"PLAIN"), nullptr);
    EXPECT_EQ(stack.lookupCommand(L"-PLAIN"), nullptr);

    add(L"Test", L"BOTH", GetResourceInstance(), TextId::kPdf, dialog, line, 5);
    const KvEdCommand* dashForm = stack.lookupCommand(L"-BOTH");
    ASSERT_NE(dashForm, nullptr);
    EXPECT_EQ(dashForm->localName, L"-PDF");
    EXPECT_EQ(dashForm->flags, 5);
    kvedCommandS({L"PDF"});
    kvedCommandS({L"-BOTH"});
    EXPECT_EQ(frontend.printed, L"dialogline");

    remove(L"Test", L"PLAIN");
    remove(L"Test", L"BOTH");
    for (const wchar_t* name : {L"PLAIN", L"BOTH", L"-BOTH"})
        EXPECT_EQ(stack.lookupCommand(name), nullptr);
}

TEST_F(CommandUtilTest, ARefusalNamesTheCommand)
{
    EXPECT_FALSE(InRefEditState(document(), L"FIRST"));
    EXPECT_FALSE(InSDIMode(L"SECOND"));
    EXPECT_EQ(frontend.printed, L"");

    korvel::overrideVariable(SysVar::kRefEditName, {.restype = Korv::kTypeText, .text = L"Site"});
    korvel::overrideVariable(SysVar::kSdi, {.restype = Korv::kTypeShort, .integer = 1});
    EXPECT_TRUE(InRefEditState(document(), L"FIRST"));
    EXPECT_TRUE(InSDIMode(L"SECOND"));
    EXPECT_EQ(frontend.printed, L"FIRST is not available while a reference is being edited in place.\n"
                                L"SECOND is not available in single-document mode.\n");
}

TEST_F(CommandUtilTest, AScriptGetsTheCommandLineUnlessItAskedForTheDialog)
{
    const struct {
        short active;
        bool askedForDialog, expected;
    } cases[] = {{1, false, false}, {4, true, true}, {36, true, true}, {32, true, false}, {32, false, true}};
    for (const auto& c : cases) {
        korvel::overrideVariable(SysVar::kCmdActive, {.restype = Korv::kTypeShort, .integer = c.active});
        kvedInitDialog(c.askedForDialog);
        EXPECT_EQ(IsUseCLI(), c.expected) << c.active;
    }
}

TEST_F(CommandUtilTest, SplitsAKeywordAtItsFirstSeparator)
{
    EXPECT_EQ(GetEnglishKeyWordLabel(L"Ja _Yes _Sir"), L"Yes _Sir");
    EXPECT_EQ(GetTranslatedKeyWordLabel(L"Ja _Yes _Sir", true), L"Ja");
    EXPECT_EQ(GetEnglishKeyWordLabel(L"Yes"), L"Yes");
    EXPECT_EQ(GetTranslatedKeyWordLabel(L"Yes", false), L"");
}

// The language is looked up once, so this needs a process of its own.
TEST(CommandUtilDeathTest, EastAsianHostsTypeTheEnglishKeywords)
{
    const auto exitCode = [] {
        korvel::start();
        korvel::setProductLocale(L"ja-JP");
        return GetTranslatedKeyWordLabel(L"はい _Yes", true) != L"Yes" || BuildOptionString({L"はい _Yes"}) != L"はい";
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(exitCode()), testing::ExitedWithCode(0), "");
}

TEST_F(CommandUtilTest, AKeywordPromptAnswersInEnglishAndAnEmptyReplyTakesTheDefault)
{
    const auto withDefault = [&](auto where) {
        return [=, this](std::wstring& result) { return GetKeyword(keywords, where, L"[%1] <%2>:", result); };
    };

    EXPECT_EQ(answerTo(withDefault(1u), L"Ja"), normal(L"Yes"));
    EXPECT_TRUE(printed(L"[Ja/Nein] <Nein>:")) << kvutToUtf8(frontend.printed);
    EXPECT_EQ(answerTo(withDefault(1u), L""), normal(L"No"));
    EXPECT_EQ(answerTo(withDefault(keywords.begin()), L""), normal(L"Yes"));
    EXPECT_EQ(answerTo(withDefault(keywords.end()), L"").first, Korv::kResultNone);
    EXPECT_EQ(answerTo(withDefault(keywords.max_size()), L"").first, Korv::kResultNone);

    std::wstring result;
    EXPECT_EQ(withDefault(1u)(result), Korv::kResultCancelled);
    EXPECT_THROW(withDefault(2u)(result), std::out_of_range);
}

TEST_F(CommandUtilTest, AStringPromptTakesTheDefaultAndRefusesWhatDoesNotFit)
{
    const auto prompt = [](std::wstring& result) { return GetString(true, L"Name <%1>:", L"Site", result); };

    EXPECT_EQ(answerTo(prompt, L"Floor plan"), normal(L"Floor plan"));
    EXPECT_TRUE(printed(L"Name <Site>:")) << kvutToUtf8(frontend.printed);
    EXPECT_EQ(answerTo(prompt, L""), normal(L"Site"));
    EXPECT_EQ(answerTo(prompt, KvString(132, L'x')).second.size(), 132u);
    EXPECT_EQ(answerTo(prompt, KvString(133, L'x')), std::pair(Korv::kResultError, std::wstring()));
}

} // namespace
