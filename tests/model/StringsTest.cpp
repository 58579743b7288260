#include "model/Strings.h"
#include "model/DateTime.h"
#include "support/HostTest.h"

#include <korvel/StdString.h>

namespace {

using namespace std::string_literals;

TEST(Strings, OrderHeedsCaseOnlyWhenAsked)
{
    using namespace Util::StringCase;
    for (const auto order : {Util::StringOrder::kOrdinal, Util::StringOrder::kCollating}) {
        EXPECT_EQ(Util::Order(L"Étage", L"éTAGE", order, kInsensitive), 0);
        EXPECT_NE(Util::Order(L"Étage", L"éTAGE", order, kSensitive), 0);
        EXPECT_LT(Util::Order(L"a", L"B", order, kInsensitive), 0);
    }
    EXPECT_GT(Util::Order(L"a", L"B", Util::StringOrder::kOrdinal, kSensitive), 0);
}

TEST(Strings, ReplaceWorksFromTheEndAndNeverSearchesWhatItPutIn)
{
    const struct {
        std::wstring text, from, to, result;
    } cases[] = {
        {L"a", L"a", L"aa", L"aa"},   {L"x-y-", L"-", L"", L"xy"},  {L"aaa", L"aa", L"b", L"ab"},
        {L"aab", L"ab", L"b", L"ab"}, {L"abc", L"z", L"y", L"abc"}, {L"abc", L"", L"y", L"abc"},
    };
    for (const auto& c : cases) {
        std::wstring text = c.text;
        EXPECT_EQ(Util::Replace(text, c.from, c.to), !c.from.empty());
        EXPECT_EQ(text, c.result);
    }
}

TEST(Strings, TrimKeepsBlanksAndEndsAtANul)
{
    std::wstring text = L" a \0b"s;
    Util::Trim(text);
    EXPECT_EQ(text, L" a ");
}

TEST(Strings, InsertsAreFilledOnce)
{
    std::wstring text = L"%2 of %1!s!";
    Util::FormatMsg2(text, text, L"%2 %s", 7U);
    EXPECT_EQ(text, L"7 of %2 %s");
}

using NumberedTexts = HostTest;

TEST_F(NumberedTexts, LoadWholeAtAnyLength)
{
    const unsigned lengths[] = {1, 126, 127, 128, 255, 256, 5000};
    std::string table;
    for (const unsigned length : lengths)
        table += (table.empty() ? "{\"" : ", \"") + std::to_string(length) + "\": \"" + std::string(length, 'x') + '"';
    project.write("Texts.dll", table + "}");
    const KvResourceHandle module = LoadLibrary(project.path("Texts.dll").c_str());

    for (const unsigned length : lengths)
        EXPECT_EQ(Util::LoadStrW(module, length), std::wstring(length, L'x'));
    std::wstring text = L"earlier";
    EXPECT_EQ(Util::LoadStrW(module, 2, text), 0);
    EXPECT_EQ(text, L"");
    EXPECT_EQ(Util::LoadStrW(nullptr, 1), L"");
    FreeLibrary(module);
}

TEST(DateTime, ACopyKeepsEveryFieldToItself)
{
    Util::DateTime original(2024, 5, 17, 13, 45, 59, 250);
    const Util::DateTime copy = original;
    original = Util::DateTime(1999, 1, 2);

    const auto fieldsOf = [](const Util::DateTime& time) {
        const _SYSTEMTIME t = Util::ToSystemTime(time);
        return std::vector<int>{t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds};
    };
    EXPECT_EQ(fieldsOf(copy), (std::vector{2024, 5, 0, 17, 13, 45, 59, 250}));
    EXPECT_EQ(fieldsOf(original), (std::vector{1999, 1, 0, 2, 0, 0, 0, 0}));
}

TEST(CStdContainer, SurvivesABadIndexAndCopyingItself)
{
    CStdContainer<CStdStr<wchar_t>> names{L"a", L"b"};
    EXPECT_EQ(names.Add(L"c"), 2);
    names.RemoveAt(3);
    names.RemoveAt(0);
    names.Copy(names);
    EXPECT_EQ(names, (std::vector<CStdStr<wchar_t>>{L"b", L"c"}));
}

} // namespace
