/*
 * Checks the texts that ImageInfoFormat makes from the facts about an image: its size, colours,
 * resolution, file and status. A test writes image files, grants access to them and opens a
 * drawing that names them; snapshot() then takes an ImageInfo from an image definition, and
 * apply() turns that into texts to compare. Files have to be written and granted before the
 * drawing is opened, because opening it loads the images not marked as unloaded. Small builders
 * put together TGA and BMP files byte by byte for headers of unusual shape or size. Other tests
 * count decodes, or change a file behind a loaded image.
 */
#include "hostdb/ImageInfoFormat.h"

#include "HostWithTextsTest.h"
#include "support/ImageBytes.h"

#include <filesystem>
#include <functional>

namespace {

using FvxUtil::ImageInfo;

// Four images in four states: Scan is loaded, Gone has no file, Plain is there but marked as
// unloaded, and Blocked has a file that may not be read.
class ImageInfoFormatTest : public HostWithTextsTest {
protected:
    void SetUp() override
    {
        project.writeImage("Scan.png", 300, 150, 100);
        project.writeImage("Plain.png", 40, 30);
        project.writeImage("Secret/Blocked.png");
        // From here on the host reads just what is granted below. Blocked.png gets no grant, which
        // is what makes its status "Unreadable".
        korvel::restrictAccess();
        for (const char* name : {"Scan.png", "Plain.png"})
            korvel::grantAccess(project.path(name));
        open(R"("images": [{"name": "Scan", "path": "./Scan.png"}, {"name": "Gone", "path": "./Gone.png"},
                           {"name": "Plain", "path": "./Plain.png", "unloaded": true},
                           {"name": "Blocked", "path": "./Secret/Blocked.png"}])");
    }

    // Opens the definition for reading and fills an ImageInfo from it. The definition is closed
    // again on return, so a test can open it for writing between two snapshots.
    ImageInfo snapshot(const KvString& name) const
    {
        const KvDbObjectPointer<KvDbRasterImageDef> definition(definitionId(name), KvDb::kRead);
        ImageInfo info;
        info.update(definition.object(), name.c_str(), 0, true);
        return info;
    }

    // One object serves all the images of a test, so anything left over from the image before
    // would show up in the next one's texts.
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
    EXPECT_STREQ(format.colorSystemText(), L"Full colour");
    EXPECT_STREQ(format.colorDepthText(), L"24");
    EXPECT_STREQ(format.resolutionText(), L"100.00 pixels per inch");
    // 300 pixels at 100 per inch make 3.00 inches, and 150 make 1.50.
    EXPECT_STREQ(format.defaultSizeText(), L"3.00 × 1.50 inches");

    // Applied right after Scan: the numbers fall back to "0", the resolution to "None", and the
    // other facts to empty texts.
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

    // An ImageInfo that was never filled is refused, and the refusal also clears the texts of the
    // image before.
    EXPECT_FALSE(format.apply(ImageInfo()));
    EXPECT_FALSE(format.isValid());
    EXPECT_STREQ(format.nameText(), L"");
    EXPECT_STREQ(format.statusText(), L"");
}

TEST_F(ImageInfoFormatTest, MeasuresAnImageWithoutUnitsInTheProductsOwn)
{
    // The product's name becomes part of the size text, so a percent sign in it must not be read
    // as a format.
    korvel::overrideVariable(L"PRODUCT", {.restype = Korv::kTypeText, .text = L"100%s"});
    {
        // The lock and the definition opened for writing are both gone before the snapshot below
        // opens the same definition for reading.
        const LockedForTest lock;
        KvDbObjectPointer<KvDbRasterImageDef>(definitionId(L"Plain"), KvDb::kWrite)->load();
    }
    format.apply(snapshot(L"Plain"));
    // Without a resolution the longer side counts as one unit: 40 pixels become 1.00, and 30
    // become 30 / 40 = 0.75.
    EXPECT_STREQ(format.defaultSizeText(), L"1.00 × 0.75 100%s units");
}

// An uncompressed TGA of 24-bit pixels, all of one colour; with `pixels` false, its header alone.
std::string targa(int width, int height, bool pixels = true)
{
    constexpr char kTrueColour = 2, kBitsPerPixel = 24;
    // These twelve bytes, the two sizes and the two bytes after them make up the 18 bytes of a TGA
    // header.
    std::string bytes{0, 0, kTrueColour, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Each size takes two bytes, the low one first: 30000 is 0x7530 and is stored as 0x30, 0x75.
    for (const int side : {width, height})
        bytes += {static_cast<char>(side & 0xff), static_cast<char>(side >> 8)};
    bytes += {kBitsPerPixel, 0};
    // Testing `pixels` first ends the loop at once for a header alone. At 30000 × 20000 the pixels
    // would take 1.8 billion bytes.
    for (int pixel = 0; pixels && pixel < width * height; ++pixel)
        bytes += "\x20\x80\xc0";
    return bytes;
}

std::string firstHalf(const std::string& bytes)
{
    // Half of the bytes, rounded down, and not half of the picture. A TGA of 100 × 100 pixels has
    // 30018 bytes, so its whole header and about half of its pixels remain; a format that keeps
    // its facts at the end loses them.
    return bytes.substr(0, bytes.size() / 2);
}

// A TGA of 2 × 2 pixels: colour-mapped, of two 24-bit colours, or grey; with an identification of `named` bytes.
std::string smallTarga(bool colourMapped, char named = 0)
{
    constexpr char kColourMapped = 1, kGrey = 3, kIndexBits = 8, kGreyBits = 8, kEntryBits = 24;
    // The first byte gives the length of the identification, which follows the header; a reader
    // has to skip that many bytes to find the colour map or the pixels.
    std::string bytes{named, colourMapped ? '\1' : '\0', colourMapped ? kColourMapped : kGrey};
    // The description of the colour map takes five bytes and is there even without a map, when it
    // is all zeros.
    bytes +=
        littleEndian(0, 2) + littleEndian(colourMapped ? 2 : 0, 2) + static_cast<char>(colourMapped ? kEntryBits : 0);
    // Either way a pixel takes eight bits: an index into the map, or a shade of grey.
    bytes += littleEndian(0, 4) + littleEndian(2, 2) + littleEndian(2, 2) +
             static_cast<char>(colourMapped ? kIndexBits : kGreyBits);
    // The order matters: the end of the header, the identification, the colour map, the pixels.
    bytes += '\0' + std::string(static_cast<std::size_t>(named), 'n');
    // The length is given because the text begins with a zero byte, at which a plain literal would
    // end. Two entries of 24 bits are six bytes.
    if (colourMapped)
        bytes += std::string("\x00\x00\x00\xff\xff\xff", 6);
    // One byte for each of the four pixels. A mapped file without identification comes to 18 + 6 +
    // 4 = 28 bytes, a grey one to 22.
    return bytes + std::string("\x00\x01\x01\x00", 4);
}

// A 1-bit BMP of the first version, 8 × 2 pixels, in 40 bytes.
std::string oldBitmap()
{
    // 14 + 12 + 6 + 8 = 40. A row of eight 1-bit pixels needs one byte but is padded to four, so
    // two rows take eight.
    constexpr unsigned kFileHeader = 14, kInfo = 12, kPalette = 6, kRows = 8;
    std::string bytes = "BM" + littleEndian(kFileHeader + kInfo + kPalette + kRows, 4) + littleEndian(0, 4) +
                        littleEndian(kFileHeader + kInfo + kPalette, 4);
    // In this short header the width and the height take two bytes each, not four as in the
    // 40-byte one, so a reader has to look at the header's length before it reads them.
    bytes += littleEndian(kInfo, 4) + littleEndian(8, 2) + littleEndian(2, 2) + littleEndian(1, 2) + littleEndian(1, 2);
    bytes += std::string("\x00\x00\x00\xff\xff\xff", 6);
    return bytes + std::string("\xaa\0\0\0\x55\0\0\0", 8);
}

// The 40-byte header of a 24-bit BMP of that size, with no pixels after it.
std::string bitmapHeader(unsigned width, unsigned height)
{
    // 2835 pixels per metre are about 72 per inch, the resolution that the test expects for such a
    // file.
    constexpr unsigned kFileHeader = 14, kInfo = 40, kBits = 24, kPerMetre = 2835;
    // The stated file size covers the two headers alone, 54 bytes, and the pixels are said to
    // start right there, where the file ends.
    std::string bytes =
        "BM" + littleEndian(kFileHeader + kInfo, 4) + littleEndian(0, 4) + littleEndian(kFileHeader + kInfo, 4);
    bytes += littleEndian(kInfo, 4) + littleEndian(width, 4) + littleEndian(height, 4) + littleEndian(1, 2) +
             littleEndian(kBits, 2) + littleEndian(0, 4) + littleEndian(0, 4);
    return bytes + littleEndian(kPerMetre, 4) + littleEndian(kPerMetre, 4) + littleEndian(0, 4) + littleEndian(0, 4);
}

// A true-colour TGA of 2 × 1 pixels that carries a colour map it does not use, as the format allows.
std::string targaWithUnusedMap()
{
    constexpr char kTrueColour = 2, kEntryBits = 24, kBitsPerPixel = 24;
    // The second byte announces a colour map, although the image type is true colour.
    std::string bytes{0, 1, kTrueColour};
    bytes += littleEndian(0, 2) + littleEndian(1, 2) + kEntryBits;
    bytes += littleEndian(0, 4) + littleEndian(2, 2) + littleEndian(1, 2) + kBitsPerPixel + '\0';
    // The map's single entry of three bytes lies between the header and the pixels. A reader that
    // did not skip it would take it for the first pixel.
    return bytes + std::string("\x10\x20\x30", 3) + std::string("\x00\x00\xff\xff\x00\x00", 6);
}

// Runs one table of files through a single drawing: every file is written, granted and listed
// first, then the drawing is opened once, and the texts of each image are compared with its row.
TEST_F(ImageInfoFormatTest, ShowsWhatEachFileStores)
{
    // The length is given because the text holds zero bytes. It is split before the "D" because
    // that letter would otherwise be read as another digit of the escape "\x02".
    const std::string dot("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00"
                          "\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
                          "D\x01\x00;",
                          43);
    // Reads back a file of the project, so the pictures that the table cuts in half have to be
    // written before the table is built.
    const auto fixture = [&](const char* name) { return project.read(name); };
    for (const char* name : {"Plasma.gif", "Palette2.png", "Palette4.png", "Palette4.bmp", "Deep.png", "GreyAlpha.png",
                             "GreyAlpha.tif", "Cmyk.jpg", "Cmyk.tif", "Survey.png", "Exif.webp"})
        project.copyFixture(std::string("images/") + name, name);
    using Pixels = Project::Pixels;
    // The type of the list is deduced from its first element, so that one is spelled out as a pair
    // and the others can be bare braces.
    for (const auto& [file, pixels] : {std::pair{"Mono.bmp", Pixels::kBlackAndWhite},
                                       {"Palette.bmp", Pixels::kSixtyFourColours},
                                       {"Colour.bmp", Pixels::kColour},
                                       {"Grey.jpg", Pixels::kGrey},
                                       {"Colour.jpg", Pixels::kColour},
                                       {"Colour.tif", Pixels::kColour},
                                       {"Palette.tif", Pixels::kSixtyFourColours},
                                       {"Mono.tif", Pixels::kBlackAndWhite}})
        project.writePicture(file, pixels);
    project.writePicture("Passes.jpg", Pixels::kColour, true);
    project.writePdf("Paper.png");
    const struct {
        const char* file;
        std::string bytes; // Written over the fixture when not empty.
        // The expected texts. A file that is not recognised as an image has "0" for both sizes and
        // nothing for the colour system and the depth.
        KvString width, height, system, depth, resolution, status;
    } cases[] = {
        {"Targa.tga", targa(100, 100), L"100", L"100", L"Full colour", L"24", L"None", L"Loaded"},
        // A GIF's depth is that of its colour table.
        {"Plasma.gif", "", L"64", L"48", L"Indexed colour", L"4", L"None", L"Loaded"},
        {"Dot.gif", dot, L"1", L"1", L"Indexed colour", L"1", L"None", L"Loaded"},
        {"Palette2.png", "", L"12", L"8", L"Indexed colour", L"2", L"None", L"Loaded"},
        {"Palette4.png", "", L"12", L"8", L"Indexed colour", L"4", L"None", L"Loaded"},
        {"Palette4.bmp", "", L"12", L"8", L"Indexed colour", L"4", L"None", L"Loaded"},
        {"Deep.png", "", L"12", L"8", L"Full colour", L"48", L"None", L"Loaded"},
        {"GreyAlpha.png", "", L"12", L"8", L"Greyscale", L"16", L"None", L"Loaded"},
        {"GreyAlpha.tif", "", L"12", L"8", L"Greyscale", L"16", L"None", L"Loaded"},
        {"Cmyk.jpg", "", L"12", L"8", L"Full colour", L"32", L"150.00 pixels per inch", L"Loaded"},
        {"Cmyk.tif", "", L"12", L"8", L"Full colour", L"32", L"40.00 pixels per centimetre", L"Loaded"},
        // The loader takes the unit from the EXIF data, but not the numbers.
        {"Exif.webp", "", L"12", L"8", L"Full colour", L"24", L"120.00 pixels per centimetre", L"Loaded"},
        // Far beyond what anybody would decode to learn a resolution; its header tells it.
        {"Survey.png", "", L"5000", L"4000", L"Black and white", L"1", L"300.00 pixels per inch", L"Loaded"},
        // Their headers are whole, so their facts show, but their pixels stop halfway.
        {"Cut.png", firstHalf(fixture("Survey.png")), L"5000", L"4000", L"Black and white", L"1",
         L"300.00 pixels per inch", L"Unloaded"},
        {"Cut.gif", firstHalf(fixture("Plasma.gif")), L"64", L"48", L"Indexed colour", L"4", L"None", L"Unloaded"},
        {"Cut.jpg", firstHalf(fixture("Colour.jpg")), L"64", L"48", L"Full colour", L"24", L"96.00 pixels per inch",
         L"Unloaded"},
        {"Passes.jpg", "", L"64", L"48", L"Full colour", L"24", L"96.00 pixels per inch", L"Loaded"},
        {"Cut passes.jpg", firstHalf(fixture("Passes.jpg")), L"64", L"48", L"Full colour", L"24",
         L"96.00 pixels per inch", L"Unloaded"},
        // Its directory of tags comes after its pixels.
        {"Cut.tif", firstHalf(fixture("Colour.tif")), L"0", L"0", L"", L"", L"None", L"Unloaded"},
        {"Cut.bmp", firstHalf(fixture("Colour.bmp")), L"64", L"48", L"Full colour", L"24", L"96.00 pixels per inch",
         L"Unloaded"},
        {"Cut.tga", firstHalf(targa(100, 100)), L"100", L"100", L"Full colour", L"24", L"None", L"Unloaded"},
        // The stored bits, not those of the decoded picture.
        {"Mono.bmp", "", L"64", L"48", L"Indexed colour", L"1", L"96.00 pixels per inch", L"Loaded"},
        {"Palette.bmp", "", L"64", L"48", L"Indexed colour", L"8", L"96.00 pixels per inch", L"Loaded"},
        {"Colour.bmp", "", L"64", L"48", L"Full colour", L"24", L"96.00 pixels per inch", L"Loaded"},
        {"Grey.jpg", "", L"64", L"48", L"Greyscale", L"8", L"96.00 pixels per inch", L"Loaded"},
        {"Palette.tif", "", L"64", L"48", L"Indexed colour", L"8", L"96.00 pixels per inch", L"Loaded"},
        {"Mono.tif", "", L"64", L"48", L"Black and white", L"1", L"96.00 pixels per inch", L"Loaded"},
        // Headers shorter than the longest one that the format knows.
        {"Mapped.tga", smallTarga(true), L"2", L"2", L"Indexed colour", L"8", L"None", L"Loaded"},
        {"Grey.tga", smallTarga(false), L"2", L"2", L"Greyscale", L"8", L"None", L"Loaded"},
        {"Old.bmp", oldBitmap(), L"8", L"2", L"Indexed colour", L"1", L"None", L"Loaded"},
        // A colour map beside true colour is allowed; an identification of ten bytes makes the start pass for a PCX's.
        {"Unused map.tga", targaWithUnusedMap(), L"2", L"1", L"Full colour", L"24", L"None", L"Loaded"},
        {"Named.tga", smallTarga(true, 10), L"2", L"2", L"Indexed colour", L"8", L"None", L"Loaded"},
        // Headers of pictures far too large to decode, with no pixels after them: read without decoding, they tell
        // their facts at once, and only the load finds the pixels missing.
        {"Vast.bmp", bitmapHeader(30000, 20000), L"30000", L"20000", L"Full colour", L"24", L"72.00 pixels per inch",
         L"Unloaded"},
        {"Vast.tga", targa(30000, 20000, false), L"30000", L"20000", L"Full colour", L"24", L"None", L"Unloaded"},
        // Shorter than their headers, they are no images.
        {"Short.tga", smallTarga(false).substr(0, 12), L"0", L"0", L"", L"", L"None", L"Unloaded"},
        {"Short.bmp", oldBitmap().substr(0, 20), L"0", L"0", L"", L"", L"None", L"Unloaded"},
        // What the image library reads through the header alone, with the bits that it widens.
        {"Mono.pbm", "P1\n2 1\n0 1\n", L"2", L"1", L"Black and white", L"1", L"None", L"Loaded"},
        {"Packed.pbm", "P4\n8 2\n\xaa\x55", L"8", L"2", L"Black and white", L"1", L"None", L"Loaded"},
        {"Grey.pgm", "P2\n2 1\n255\n0 128\n", L"2", L"1", L"Greyscale", L"8", L"None", L"Loaded"},
        {"Few.xpm", "/* XPM */\nstatic char *few[] = {\"2 1 2 1\", \"a c #000000\", \"b c #FFFFFF\", \"ab\"};\n", L"2",
         L"1", L"Indexed colour", L"8", L"None", L"Loaded"},
        {"Few.pcx", paintbrush(), L"2", L"1", L"Indexed colour", L"8", L"None", L"Loaded"},
        // Documents and drawings are no pictures, whatever their names.
        {"Paper.png", "", L"0", L"0", L"", L"", L"None", L"Unloaded"},
        {"Drawing.jpg",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"><rect width="40" height="30"/></svg>)", L"0",
         L"0", L"", L"", L"None", L"Unloaded"},
    };
    std::string images;
    for (const auto& c : cases) {
        // Rows without bytes use the file that was copied or drawn above.
        if (!c.bytes.empty())
            project.write(c.file, c.bytes);
        // SetUp() restricted access, so without a grant the image would not load when the drawing
        // is opened.
        korvel::grantAccess(project.path(c.file));
        images +=
            std::string(images.empty() ? "" : ",") + R"({"name": ")" + c.file + R"(", "path": "./)" + c.file + "\"}";
    }
    project.writeDrawing("Pictures.dwg", R"("images": [)" + images + "]");
    // The loop below searches what is printed while the drawing opens, so earlier messages have to
    // go first.
    frontend.printed.clear();
    openFile("Pictures.dwg");

    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(format.apply(snapshot(kvutFromUtf8(c.file))));
        EXPECT_EQ(format.pixelWidthText(), c.width);
        EXPECT_EQ(format.pixelHeightText(), c.height);
        EXPECT_EQ(format.colorSystemText(), c.system);
        EXPECT_EQ(format.colorDepthText(), c.depth);
        EXPECT_EQ(format.resolutionText(), c.resolution);
        EXPECT_EQ(format.statusText(), c.status);
        // With its opening quotation mark the search matches a whole name and not the tail of a
        // longer one.
        const bool named = frontend.printed.find(L'"' + kvutFromUtf8(c.file) + L"\" is not loaded") != KvString::npos;
        // Checked both ways: an image that failed to load has to be reported, and one that loaded
        // must not be.
        EXPECT_EQ(named, c.status != L"Loaded");
    }
    // The format still holds the last row, so Survey.png is applied again: 5000 / 300 = 16.67 and
    // 4000 / 300 = 13.33.
    ASSERT_TRUE(format.apply(snapshot(L"Survey.png")));
    EXPECT_STREQ(format.defaultSizeText(), L"16.67 × 13.33 inches");
}

TEST_F(ImageInfoFormatTest, DecodesAnImageOnlyWhenItIsLoaded)
{
    const std::string whole = project.read("Scan.png");
    // The file is damaged while its image is loaded, and nothing tells the host so.
    project.write("Scan.png", firstHalf(whole));
    // The details of a loaded image read what was found when it was loaded, and nothing from the disk.
    ASSERT_TRUE(format.apply(snapshot(L"Scan")));
    EXPECT_STREQ(format.statusText(), L"Loaded");

    // Unloading first makes load() go back to the file. The lock and the definition are released
    // on return, before the next snapshot.
    const auto reload = [&] {
        const LockedForTest lock;
        KvDbObjectPointer<KvDbRasterImageDef> definition(definitionId(L"Scan"), KvDb::kWrite);
        definition->unload(true);
        return definition->load();
    };
    EXPECT_EQ(reload(), Korv::kBadDrawing);
    EXPECT_NE(frontend.printed.find(L"\"Scan\" is not loaded"), KvString::npos) << kvutToUtf8(frontend.printed);
    ASSERT_TRUE(format.apply(snapshot(L"Scan")));
    EXPECT_STREQ(format.statusText(), L"Unloaded");
    // The first half of the file still holds the header, so the width is known although the load
    // failed.
    EXPECT_STREQ(format.pixelWidthText(), L"300");

    project.write("Scan.png", whole);
    // A failed load is not remembered: with the file restored, the same steps succeed.
    EXPECT_EQ(reload(), Korv::kOk);
}

TEST_F(ImageInfoFormatTest, DecodesNothingButToLoad)
{
    const std::vector<std::string> files{"Colour.bmp", "Colour.tga", "Colour.png", "Few.xpm"};
    project.writePicture("Colour.bmp", Project::Pixels::kColour);
    project.write("Colour.tga", targa(40, 30));
    project.writeImage("Colour.png");
    project.write("Few.xpm",
                  "/* XPM */\nstatic char *few[] = {\"2 1 2 1\", \"a c #000000\", \"b c #FFFFFF\", \"ab\"};\n");
    std::string images;
    for (const std::string& file : files) {
        korvel::grantAccess(project.path(file));
        images += std::string(images.empty() ? "" : ",") + R"({"name": ")" + file + R"(", "path": "./)" + file +
                  R"(", "unloaded": true})";
    }
    project.writeDrawing("Unloaded.dwg", R"("images": [)" + images + "]");
    // Takes the difference of a running count, so decodes made by SetUp() or by earlier steps do
    // not matter.
    const auto decodesIn = [](const std::function<void()>& work) {
        const long before = korvel::callCounts().decodes;
        work();
        return korvel::callCounts().decodes - before;
    };
    // Makes a job for decodesIn() that opens each definition for writing in turn. `work` is
    // captured by value, since the parameter is gone by the time the job runs; the rest is
    // captured by reference and outlives it.
    const auto eachImage = [&](const std::function<void(KvDbRasterImageDef&)>& work) {
        return [&, work] {
            const LockedForTest lock;
            for (const std::string& file : files) {
                KvDbObjectPointer<KvDbRasterImageDef> definition(definitionId(kvutFromUtf8(file)), KvDb::kWrite);
                work(*definition);
            }
        };
    };

    // All four images are marked as unloaded, so opening the drawing decodes none of them.
    EXPECT_EQ(decodesIn([&] { openFile("Unloaded.dwg"); }), 0);
    ASSERT_TRUE(format.apply(snapshot(L"Colour.bmp")));
    EXPECT_STREQ(format.pixelWidthText(), L"64");
    // A refresh looks for each unloaded image's file again, and reads its header.
    EXPECT_EQ(decodesIn(eachImage([](KvDbRasterImageDef& image) { EXPECT_NE(image.searchForActivePath(), nullptr); })),
              0);
    // One decode for each image, four in all: loading does not decode a picture twice.
    EXPECT_EQ(decodesIn(eachImage([](KvDbRasterImageDef& image) { EXPECT_EQ(image.load(), Korv::kOk); })),
              files.size());
    // Loading again after an unload costs one decode for each image once more, so the picture from
    // the first load is not reused.
    EXPECT_EQ(decodesIn(eachImage([](KvDbRasterImageDef& image) {
                  image.unload(true);
                  EXPECT_EQ(image.load(), Korv::kOk);
              })),
              files.size());
}

TEST_F(ImageInfoFormatTest, ShowsAFilesSizeInWholeUnits)
{
    // Sizes are cut down, not rounded up: 1048575 bytes are one short of 1MB and show as 1023KB.
    // One megabyte above 4GB shows as 4097MB, so the odd megabyte is not lost. The last sizes are
    // shifted as `ull` because 4u << 30 does not fit in 32 bits.
    const std::pair<std::uintmax_t, KvString> cases[] = {
        {1023, L"1023 B"},  {2048, L"2KB"},       {(1u << 20) - 1, L"1023KB"},
        {5u << 20, L"5MB"}, {3ull << 30, L"3GB"}, {(4ull << 30) + (1u << 20), L"4097MB"},
    };
    for (const auto& [size, expected] : cases) {
        // Changes the length of the file alone. Scan is not loaded again between the cases, yet
        // each snapshot gives the new size.
        std::filesystem::resize_file(project.utf8Path("Scan.png"), size);
        format.apply(snapshot(L"Scan"));
        EXPECT_EQ(format.fileSizeText(), expected);
    }
}

TEST_F(ImageInfoFormatTest, NamesTheStatusAndWhatIsPending)
{
    const struct {
        KvString image;
        // Empty for the status as it stands; otherwise the status that the user would have asked
        // for.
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
        // Changes just the ImageInfo and not the definition, so the wanted status differs from the
        // real one, and the text names the step still to come.
        if (c.wanted)
            info.setStatus(*c.wanted, true);
        format.apply(info);
        EXPECT_EQ(format.statusText(), c.expected);
    }
}

} // namespace
