#include "hostdb/Filters.h"

#include "HostWithTextsTest.h"

#include <algorithm>

namespace {

using namespace std::string_literals;
using Types = Filters::FileTypeCollection;
using FiltersTest = HostWithTextsTest;

TEST_F(FiltersTest, EachTestKnowsItsOwnExtensions)
{
    const struct {
        bool (*test)(const std::wstring&);
        std::vector<std::wstring> accepted, refused;
    } cases[] = {
        {Types::IsDwgType, {L"dwg", L".DWG", L"..dwg", L"dws", L"dwgt", L"dxf"}, {L"", L".", L"...dwg", L"*", L"pdf"}},
        {Types::IsPdfType, {L"pdf", L".PDF"}, {L"pd", L"pdfx", L"dwg"}},
        {Types::IsDwfType, {L"dwf", L"dwfx"}, {L"dwg"}},
        {Types::IsDgnType, {L"dgn"}, {L"dwg"}},
        {Types::IsPointCloudType, {L"zkp", L"zks", L"pcg", L"isd"}, {L"qxd"}},
        {Types::IsPointCloudExType, {L"zkp", L"zks"}, {L"pcg", L"isd"}},
        {Types::IsQXModelType, {L"qxd", L"qxc"}, {L"zks"}},
    };
    for (const auto& c : cases) {
        for (const std::wstring& extension : c.accepted)
            EXPECT_TRUE(c.test(extension)) << kvutToUtf8(extension);
        for (const std::wstring& extension : c.refused)
            EXPECT_FALSE(c.test(extension)) << kvutToUtf8(extension);
    }
    EXPECT_TRUE(Types::AllFiles().FindExtension(L".anything"));
}

// One test, since the image lists are built only once.
TEST_F(FiltersTest, ImageTypesAreTheHostsOnceItHasAny)
{
    korvel::withhold(korvel::Service::kImageServices);
    EXPECT_FALSE(Types::IsImgType(L"png"));
    korvel::withhold(korvel::Service::kImageServices, false);

    for (const wchar_t* extension : {L"png", L"jpeg", L".JPG"})
        EXPECT_TRUE(Types::IsImgType(extension));
    EXPECT_FALSE(Types::IsImgType(L""));
    EXPECT_TRUE(std::ranges::is_sorted(Types::Images(), [](const auto& a, const auto& b) {
        return _wcsicoll(a.GetDescription().c_str(), b.GetDescription().c_str()) < 0;
    }));

    EXPECT_EQ(Types::AllImages().FullDescription(), L"All images");
    EXPECT_TRUE(Types::AllImages().FindExtension(L"png"));
    EXPECT_EQ(Types::AllDrawingsAndImages().OFNExtensionString(), L"*.dwg;" + Types::AllImages().OFNExtensionString());
}

TEST_F(FiltersTest, AFilterStringPairsDescriptionsWithPatterns)
{
    Filters::FileTypeEx withoutExtensions;
    withoutExtensions.AddDescription("Nothing", true);

    EXPECT_EQ(Types::OFNFilterString({Types::Excels().front(), withoutExtensions, Types::AllFiles()}),
              L"Spreadsheet (*.xls,*.xlsx)\0*.xls;*.xlsx\0Nothing ()\0\0All files (*.*)\0*.*\0\0"s);
}

// Without its texts no list knows a single extension, so none of them may pass for the all-files pattern either;
// and a list made then is made again once the texts are back.
TEST_F(FiltersTest, WithoutItsTextsNoListTakesAnyExtension)
{
    const KvResourceHandle texts = GetResourceInstance();
    SetResourceInstance(nullptr);
    Types::Forget();
    for (const wchar_t* extension : {L"dwg", L"pdf", L"txt"}) {
        EXPECT_FALSE(Types::IsDwgType(extension)) << kvutToUtf8(extension);
        EXPECT_FALSE(Types::IsPdfType(extension)) << kvutToUtf8(extension);
        EXPECT_FALSE(Types::AllFiles().FindExtension(extension)) << kvutToUtf8(extension);
    }

    SetResourceInstance(texts);
    Types::Forget();
    EXPECT_TRUE(Types::IsDwgType(L"dwg"));
    EXPECT_FALSE(Types::IsDwgType(L"txt"));
}

} // namespace
