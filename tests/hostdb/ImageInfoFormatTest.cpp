#include "hostdb/ImageInfoFormat.h"

#include "HostWithTextsTest.h"

#include <filesystem>

namespace {

using FvxUtil::ImageInfo;

class ImageInfoFormatTest : public HostWithTextsTest {
protected:
    void SetUp() override
    {
        project.writeImage("Scan.png", 300, 150, 100);
        project.writeImage("Plain.png", 40, 30);
        project.writeImage("Secret/Blocked.png");
        korvel::restrictAccess();
        for (const char* name : {"Scan.png", "Plain.png"})
            korvel::grantAccess(project.path(name));
        open(R"("images": [{"name": "Scan", "path": "./Scan.png"}, {"name": "Gone", "path": "./Gone.png"},
                           {"name": "Plain", "path": "./Plain.png", "unloaded": true},
                           {"name": "Blocked", "path": "./Secret/Blocked.png"}])");
    }

    ImageInfo snapshot(const KvString& name) const
    {
        const KvDbObjectPointer<KvDbRasterImageDef> definition(definitionId(name), KvDb::kRead);
        ImageInfo info;
        info.update(definition.object(), name.c_str(), 0, true);
        return info;
    }

    ImageInfoFormat format;
};

TEST_F(ImageInfoFormatTest, DescribesALoadedImageAndForgetsItForTheNext)
{
    ASSERT_TRUE(format.apply(snapshot(L"Scan")));
    EXPECT_STREQ(format.nameText(), L"Scan");
    EXPECT_STREQ(format.savedPathText(), L"./Scan.png");
    EXPECT_EQ(format.activePathText(), project.path("Scan.png"));
    EXPECT_STREQ(format.fileTypeText(), L"PNG");
    EXPECT_STRNE(format.fileDateText(), L"");
    EXPECT_STREQ(format.pixelWidthText(), L"300");
    EXPECT_STREQ(format.pixelHeightText(), L"150");
    EXPECT_STREQ(format.colorSystemText(), L"RGB colour");
    EXPECT_STREQ(format.colorDepthText(), L"24");
    EXPECT_STREQ(format.resolutionText(), L"100.00 pixels per inch");
    EXPECT_STREQ(format.defaultSizeText(), L"3.00 × 1.50 inches");

    ASSERT_TRUE(format.apply(snapshot(L"Gone")));
    EXPECT_STREQ(format.pixelWidthText(), L"0");
    EXPECT_STREQ(format.resolutionText(), L"None");
    for (const wchar_t* text :
         {format.fileDateText(), format.fileSizeText(), format.colorSystemText(), format.colorDepthText()})
        EXPECT_STREQ(text, L"");

    // Its file is there, but its date and size are only shown once it is loaded.
    ASSERT_TRUE(format.apply(snapshot(L"Plain")));
    EXPECT_STREQ(format.fileDateText(), L"");
    EXPECT_STREQ(format.fileSizeText(), L"");

    EXPECT_FALSE(format.apply(ImageInfo()));
    EXPECT_FALSE(format.isValid());
    EXPECT_STREQ(format.nameText(), L"");
    EXPECT_STREQ(format.statusText(), L"");
}

TEST_F(ImageInfoFormatTest, MeasuresAnImageWithoutUnitsInTheProductsOwn)
{
    korvel::overrideVariable(L"PRODUCT", {.restype = Korv::kTypeText, .text = L"100%s"});
    {
        const LockedForTest lock;
        KvDbObjectPointer<KvDbRasterImageDef>(definitionId(L"Plain"), KvDb::kWrite)->load();
    }
    format.apply(snapshot(L"Plain"));
    EXPECT_STREQ(format.defaultSizeText(), L"1.00 × 0.75 100%s units");
}

TEST_F(ImageInfoFormatTest, NamesTheColourSystemOfEachKindOfPicture)
{
    const struct {
        const char* file;
        std::string contents;
        KvString system, depth;
    } cases[] = {
        {"Mono.pbm", "P1\n2 1\n0 1\n", L"Black and white", L"1"},
        {"Grey.pgm", "P2\n2 1\n255\n0 128\n", L"Greyscale", L"8"},
        {"Few.xpm", "/* XPM */\nstatic char *few[] = {\"2 1 2 1\", \"a c #000000\", \"b c #FFFFFF\", \"ab\"};\n",
         L"Indexed colour", L"8"},
        {"Scan.png", "", L"RGB colour", L"24"},
        // Its header gives a size but no pixel format, so it has no colour system; its depth is still shown.
        {"Dot.gif",
         std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00"
                     "\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
                     "D\x01\x00;",
                     43),
         L"", L"0"},
    };
    std::string images;
    for (const auto& c : cases) {
        if (!c.contents.empty())
            project.write(c.file, c.contents);
        korvel::grantAccess(project.path(c.file));
        images +=
            std::string(images.empty() ? "" : ",") + R"({"name": ")" + c.file + R"(", "path": "./)" + c.file + "\"}";
    }
    project.writeDrawing("Pictures.dwg", R"("images": [)" + images + "]");
    openFile("Pictures.dwg");

    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(format.apply(snapshot(kvutFromUtf8(c.file))));
        EXPECT_EQ(format.colorSystemText(), c.system);
        EXPECT_EQ(format.colorDepthText(), c.depth);
    }
}

TEST_F(ImageInfoFormatTest, ShowsAFilesSizeInWholeUnits)
{
    const std::pair<std::uintmax_t, KvString> cases[] = {
        {1023, L"1023 B"},  {2048, L"2KB"},       {(1u << 20) - 1, L"1023KB"},
        {5u << 20, L"5MB"}, {3ull << 30, L"3GB"}, {(4ull << 30) + (1u << 20), L"4097MB"},
    };
    for (const auto& [size, expected] : cases) {
        std::filesystem::resize_file(project.utf8Path("Scan.png"), size);
        format.apply(snapshot(L"Scan"));
        EXPECT_EQ(format.fileSizeText(), expected);
    }
}

TEST_F(ImageInfoFormatTest, NamesTheStatusAndWhatIsPending)
{
    const struct {
        KvString image;
        std::optional<ImageInfo::Status> wanted;
        KvString expected;
    } cases[] = {
        {L"Scan", {}, L"Loaded"},
        {L"Plain", {}, L"Unloaded"},
        {L"Gone", {}, L"Not found"},
        {L"Blocked", {}, L"Unreadable"},
        {L"Scan", ImageInfo::kUnloaded, L"Unload pending"},
        {L"Plain", ImageInfo::kLoaded, L"Reload pending"},
    };
    for (const auto& c : cases) {
        ImageInfo info = snapshot(c.image);
        if (c.wanted)
            info.setStatus(*c.wanted, true);
        format.apply(info);
        EXPECT_EQ(format.statusText(), c.expected);
    }
}

} // namespace
