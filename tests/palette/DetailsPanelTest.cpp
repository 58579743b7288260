/*
 * Drives the details panel as a user would and checks that edits, chosen files and previews stay
 * with the row they belong to. Tests write drawings or pictures, open a host drawing that refers
 * to them, select a row and then read the panel's fields or the block record in the drawing.
 * Several of them interrupt the panel between typing and committing, or while a file chooser is
 * open. The picture tests also read the host's running counters, so they compare the counts before
 * and after.
 */
#include "ManagerFixture.h"

#include "core/Objects.h"
#include "core/images/Pictures.h"
#include "hostdb/BlockTableRecord.h"
#include "support/ImageBytes.h"

#include <QImage>
#include <QToolButton>

#include <sys/stat.h>

namespace {

// A 24-bit BMP of 2 × 2 pixels stored from the top row down, as a negative height says: red above, blue below.
std::string topDownBitmap()
{
    // Two pixels of three bytes make six, and rows are padded to a multiple of four, hence 8 bytes
    // a row.
    constexpr unsigned kFileHeader = 14, kInfo = 40, kBits = 24, kRowBytes = 8, kRows = 2;
    constexpr int kHeight = -2;
    std::string bytes = "BM" + littleEndian(kFileHeader + kInfo + kRows * kRowBytes, 4) + littleEndian(0, 4) +
                        littleEndian(kFileHeader + kInfo, 4);
    // The cast turns -2 into its two's complement bytes, which a reader takes as a signed height.
    // The 24 zeros fill the info header up to its 40 bytes.
    bytes += littleEndian(kInfo, 4) + littleEndian(2, 4) + littleEndian(static_cast<unsigned>(kHeight), 4) +
             littleEndian(1, 2) + littleEndian(kBits, 2) + std::string(24, '\0');
    // BMP stores blue first, so 00 00 ff is red. The lengths are given because a zero byte would
    // otherwise end the string.
    const std::string red("\x00\x00\xff", 3), blue("\xff\x00\x00", 3), padding(2, '\0');
    return bytes + red + red + padding + blue + blue + padding;
}

// A run-length TGA of 2 × 2 green pixels in one run, with the footer that newer writers add.
std::string runLengthTarga()
{
    // The high bit of 0x83 marks a run and the low seven bits hold its length less one, so 3
    // stands for four pixels.
    constexpr char kRunLengthTrueColour = 10, kBitsPerPixel = 24, kRunOfFour = static_cast<char>(0x83);
    std::string bytes{0, 0, kRunLengthTrueColour};
    bytes += std::string(9, '\0') + littleEndian(2, 2) + littleEndian(2, 2) + kBitsPerPixel + '\0';
    bytes += kRunOfFour + std::string("\x00\xff\x00", 3);
    // The footer is two empty offsets and the signature, whose 18 bytes include the dot and the
    // closing zero.
    return bytes + littleEndian(0, 4) + littleEndian(0, 4) + std::string("TRUEVISION-XFILE.\0", 18);
}

// An uncompressed TIFF of 2 × 1 pixels in 16-bit CMYK.
std::string deepCmykTiff()
{
    constexpr unsigned kShort = 3, kLong = 4, kEntries = 10, kIfdAt = 8, kSamples = 4, kBits = 16;
    // The directory starts at 8 and takes 2 + 10 × 12 + 4 bytes, so the bit depths begin at 134
    // and the pixels, 8 bytes later, at 142. Another entry has to be counted in kEntries, or both
    // offsets point to the wrong place.
    constexpr unsigned kBitsAt = kIfdAt + 2 + kEntries * 12 + 4, kPixelsAt = kBitsAt + kSamples * 2;
    constexpr unsigned kPixelBytes = 2 * kSamples * 2;
    const auto entry = [](unsigned tag, unsigned type, unsigned count, unsigned value) {
        return littleEndian(tag, 2) + littleEndian(type, 2) + littleEndian(count, 4) + littleEndian(value, 4);
    };
    std::string bytes = "II" + littleEndian(42, 2) + littleEndian(kIfdAt, 4) + littleEndian(kEntries, 2);
    // TIFF wants the entries in rising order of their tags. Four bit depths of two bytes do not
    // fit an entry's four-byte value, so entry 258 holds their offset instead. A single short does
    // fit, and in little-endian order its bytes come first.
    bytes += entry(256, kShort, 1, 2) + entry(257, kShort, 1, 1) + entry(258, kShort, kSamples, kBitsAt) +
             entry(259, kShort, 1, 1) + entry(262, kShort, 1, 5) + entry(273, kLong, 1, kPixelsAt) +
             entry(277, kShort, 1, kSamples) + entry(278, kShort, 1, 1) + entry(279, kLong, 1, kPixelBytes) +
             entry(284, kShort, 1, 1) + littleEndian(0, 4);
    for (unsigned sample = 0; sample < kSamples; ++sample)
        bytes += littleEndian(kBits, 2);
    // Cyan, then magenta.
    return bytes + littleEndian(0xffff, 2) + std::string(6, '\0') + std::string(2, '\0') + littleEndian(0xffff, 2) +
           std::string(4, '\0');
}

class DetailsPanel : public ManagerFixture {
protected:
    void openTwoReferences()
    {
        project.writeDrawing("A.dwg");
        project.writeDrawing("B.dwg");
        open(attaching({"A", "B"}));
    }

    // Selecting the row is what fills the preview. Where there is no picture the property yields a
    // null pixmap, whose size is 0 × 0.
    QPixmap pixmapOf(const QString& row) const
    {
        select(row);
        return manager.view()->findChild<QWidget*>("preview")->property("pixmap").value<QPixmap>();
    }
    QSize previewOf(const QString& row) const { return pixmapOf(row).size(); }
};

} // namespace

TEST_F(DetailsPanel, AnUnfinishedEditNeverReachesAnotherRow)
{
    openTwoReferences();
    KvApDocument& drawing = document();
    const KvDbObjectId a = blockId(L"A");
    const KvDbObjectId b = blockId(L"B");

    // Each of these takes the panel away from row A while "Typed" stands in its name field without
    // having been committed.
    const std::pair<const char*, std::function<void()>> interruptions[] = {
        {"another row", [&] { select("B"); }},
        {"a pick in the drawing", [&] { korvel::pickEntities(drawing, {entityId(L"B")}); }},
        {"another drawing", [] { korvel::newDrawing(); }},
        {"undo",
         [&] {
             // The unload gives the undo something to take back. The name is typed after it, so
             // that the undo is what interrupts the edit.
             run(L"-XREF _unload B");
             type("referenceName", "Typed");
             run(L"U");
         }},
    };
    for (const auto& [what, interrupt] : interruptions) {
        // One of the interruptions leaves a new drawing current, so the drawing under test is
        // brought back before each case.
        korvel::activateDrawing(&drawing);
        select("A");
        type("referenceName", "Typed");
        interrupt();
        // Losing the focus and going idle are both moments at which a leftover edit could still be
        // written, so both pass before the names are checked.
        tree().setFocus();
        goIdle();
        EXPECT_EQ(FvxUtil::BlockTableRecord::Name(a, false), L"A") << what;
        EXPECT_EQ(FvxUtil::BlockTableRecord::Name(b, false), L"B") << what;
    }
}

TEST_F(DetailsPanel, ClickingAnotherRowCommitsTheEditToItsOwn)
{
    openTwoReferences();
    const KvDbObjectId a = blockId(L"A");
    select("B");
    // The place of B's row is taken while B is current, because the click has to come later, when
    // A is selected and being edited.
    const QPoint rowOfB = tree().visualRect(tree().currentIndex()).center();
    select("A");
    type("referenceName", "Annex");

    QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, rowOfB);
    EXPECT_EQ(FvxUtil::BlockTableRecord::Name(a, false), L"Annex");
    // The edit went to A, and the field has moved on to the name of the row that was clicked.
    EXPECT_EQ(field("referenceName").text(), "B");
}

TEST_F(DetailsPanel, ARenamedDrawingIsReadAgainWhetherOrNotTheHostTookTheName)
{
    openTwoReferences();
    const KvDbObjectId a = blockId(L"A");
    // The host refuses "B" because another reference has that name, so the block stays A; "Annex"
    // is taken. The drawing has to be loaded again in both cases.
    const std::pair<QString, KvString> cases[] = {{"B", L"A"}, {"Annex", L"Annex"}};
    for (const auto& [typed, kept] : cases) {
        // The row is looked up by the block's present name, and the id stays valid across a
        // rename.
        select(QString::fromStdWString(FvxUtil::BlockTableRecord::Name(a, false)));
        const long loads = korvel::callCounts().loads;
        type("referenceName", typed);
        QTest::keyClick(&field("referenceName"), Qt::Key_Return);
        EXPECT_EQ(FvxUtil::BlockTableRecord::Name(a, false), kept);
        EXPECT_GT(korvel::callCounts().loads, loads) << typed.toStdString();
    }
}

TEST_F(DetailsPanel, AChosenFileGoesToTheRowItWasChosenFor)
{
    struct Meddler : RecordingFrontend {
        std::vector<KvString> chooseFiles(const korvel::FileRequest&) override { return {meanwhile()}; }
        std::function<KvString()> meanwhile;
    } meddler;
    // Runs while the chooser is open: the selection moves to B and the rows are refreshed before
    // the file is handed back. The path must therefore go to the reference the chooser was opened
    // for, not to whatever is selected when it returns.
    meddler.meanwhile = [&] {
        select("B");
        manager.refresh();
        return project.path("C.dwg");
    };
    project.writeDrawing("C.dwg");
    openTwoReferences();
    select("A");

    korvel::setFrontend(&meddler);
    manager.view()->findChild<QToolButton*>("browseButton")->click();
    // The meddler is local to this test, so the host gets the fixture's frontend back before it
    // goes away.
    korvel::setFrontend(&frontend);
    // The full path that was chosen is stored relative to the drawing.
    EXPECT_EQ(FvxUtil::BlockTableRecord::PathName(blockId(L"A")), L"./C.dwg");
    EXPECT_EQ(FvxUtil::BlockTableRecord::PathName(blockId(L"B")), L"./B.dwg");
}

TEST_F(DetailsPanel, OnlyAPathThatCanBeEditedGetsAChooser)
{
    struct Counter : RecordingFrontend {
        std::vector<KvString> chooseFiles(const korvel::FileRequest&) override
        {
            ++choosers;
            return {};
        }
        int choosers = 0;
    } counter;
    project.writeDrawing("Inner.dwg");
    project.writeDrawing("Outer.dwg", attaching({"Inner"}));
    open(attaching({"Outer"}));

    korvel::setFrontend(&counter);
    // Neither the first valid node nor a reference nested inside another drawing may open a
    // chooser. Outer, which the open drawing attaches itself, does.
    manager.selectNewPathFor(manager.xrefValidTreeNodes().front());
    manager.selectNewPathFor(manager.firstRowOf(blockId(L"Inner")));
    EXPECT_EQ(counter.choosers, 0);
    manager.selectNewPathFor(manager.firstRowOf(blockId(L"Outer")));
    EXPECT_EQ(counter.choosers, 1);
    korvel::setFrontend(&frontend);
}

TEST_F(DetailsPanel, PreviewIsSmallAndOnlyOfAnImageThatDecodes)
{
    project.writeImage("Small.png", 40, 30);
    project.writeImage("Large.png", 2000, 1000);
    project.writeImage("Strip.png", 4000, 1);
    project.write("Damaged.png", project.read("Large.png").substr(0, 100));
    // One bit a pixel keeps this picture at 8 MB in memory. It is filled because a new QImage
    // holds undefined pixels.
    QImage enormous(8000, 8000, QImage::Format_Mono);
    enormous.fill(0);
    ASSERT_TRUE(enormous.save(QString::fromStdWString(project.path("Enormous.png"))));
    // Opening a pipe that has no writer blocks, so a preview that simply opened the file would
    // hang here.
    ASSERT_EQ(mkfifo(project.utf8Path("Pipe.png").c_str(), 0600), 0);

    const QSize none(0, 0);
    // The expected sizes keep their proportions and fit within 500 × 360: 2000 × 1000 becomes 500
    // × 250, and 8000 × 8000 becomes 360 × 360. A small picture is not enlarged, and the strip,
    // whose height would round to nothing, keeps one pixel.
    const std::pair<std::string, QSize> cases[] = {
        {"Small", {40, 30}},      {"Large", {500, 250}}, {"Strip", {500, 1}}, {"Damaged", none},
        {"Enormous", {360, 360}}, {"Pipe", none},        {"Missing", none},
    };
    for (const auto& [name, size] : cases) {
        open(R"("images": [{"name": "Picture", "path": "./)" + name + R"(.png"}], "model": [{"image": "Picture"}])");
        EXPECT_TRUE(previewOf("Picture") == size) << name;
        korvel::closeDrawing(&document());
    }
}

TEST_F(DetailsPanel, EveryLoadedImageHasAPreviewWhateverItsFormat)
{
    const struct {
        const char* file;
        std::string bytes;
        QSize size;
        // The corner pixel tells a picture that is upright and has its channels in order from one
        // that merely has the right size.
        QColor topLeft; // Invalid where the colour is not the point.
    } cases[] = {
        {"Top down.bmp", topDownBitmap(), {2, 2}, Qt::red},
        {"Runs.tga", runLengthTarga(), {2, 2}, Qt::green},
        {"Greys.pcx", paintbrush(), {2, 1}, Qt::black},
        {"Deep CMYK.tif", deepCmykTiff(), {2, 1}, {}},
    };
    for (const auto& c : cases) {
        project.write(c.file, c.bytes);
        open(std::string(R"("images": [{"name": "Picture", "path": "./)") + c.file +
             R"("}], "model": [{"image": "Picture"}])");
        // The preview is promised for images the host has loaded, so a picture the host itself
        // rejects ends the test here.
        ASSERT_TRUE(korvel::stateOf<korvel::DefinitionState>(definitionId(L"Picture"))->loaded) << c.file;
        const QImage preview = pixmapOf("Picture").toImage();
        EXPECT_EQ(preview.size(), c.size) << c.file;
        // A wrong size above does not stop the test, and a null image has no pixel to ask for.
        if (c.topLeft.isValid() && !preview.isNull()) {
            EXPECT_EQ(preview.pixelColor(0, 0), c.topLeft) << c.file;
        }
        korvel::closeDrawing(&document());
    }
}

TEST_F(DetailsPanel, ALargeImageIsDecodedForItsPreviewAtMostOnce)
{
    project.writeImage("Large.png", 3000, 2000);
    project.writeImage("Small.png");
    open(R"("images": [{"name": "Large", "path": "./Large.png"}, {"name": "Small", "path": "./Small.png"}],
            "model": [{"image": "Large"}, {"image": "Small"}])");
    // Goes back and forth between the rows twice, so that the second round shows whether the
    // pictures were kept. 3000 × 2000 scales to 500 × 333.
    const auto decodesOfTwoSelections = [&] {
        const long before = korvel::callCounts().decodes;
        for (int time = 0; time < 2; ++time) {
            EXPECT_EQ(previewOf("Large"), QSize(500, 333));
            EXPECT_EQ(previewOf("Small"), QSize(40, 30));
        }
        return korvel::callCounts().decodes - before;
    };
    EXPECT_EQ(decodesOfTwoSelections(), 0) << "the load's check made the pictures";
    // With the pictures made during the load gone, the four selections that follow need two
    // decodes, one for each file.
    korvel::images::forgetPictures();
    EXPECT_EQ(decodesOfTwoSelections(), 2) << "each is made once, and kept";
}

TEST_F(DetailsPanel, AFailingHostLeavesNothingOfTheRowBefore)
{
    project.writeDrawing("A.dwg", R"("units": 6)");
    project.writeDrawing("B.dwg", R"("units": 1)");
    project.writeImage("A.png", 11, 11);
    project.writeImage("B.png", 22, 22);
    open(R"("xrefs": [{"name": "A", "path": "./A.dwg"}, {"name": "B", "path": "./B.dwg"}],
            "images": [{"name": "First", "path": "./A.png"}, {"name": "Second", "path": "./B.png"}])");

    // The two rows of a pair differ in path and in the named fact, with units of 6 against 1 and
    // widths of 11 against 22, so a value left over from the first row can be told apart.
    const struct {
        const wchar_t *before, *after;
        const char* fact;
        bool isImage;
    } cases[] = {{L"A", L"B", "blockUnit", false}, {L"First", L"Second", "pixelWidth", true}};
    for (const auto& c : cases) {
        const auto rowOf = [&](const wchar_t* name) {
            return manager.firstRowOf(c.isImage ? definitionId(name) : blockId(name));
        };
        KvOCXrefTreeNodeItem* next = rowOf(c.after);
        // Makes the first open fail, then the second and so on, until the row is shown before the
        // failure comes due. stopFailing() then answers false, and that last round is the plain
        // case without a failure.
        for (int n = 1, failed = true; failed; ++n) {
            // Shown again in each round, so that the fields are full of the first row's values
            // when the next row fails.
            manager.showDetailFor(rowOf(c.before));
            const QString oldPath = field("savedPath").text();
            const QString oldFact = field(c.fact).text();

            korvel::throwAtNth(korvel::Call::kOpen, n);
            manager.showDetailFor(next);
            failed = korvel::stopFailing();
            // After a failure the field may be empty or already hold the new value; what it must
            // not show is the old one.
            EXPECT_NE(field("savedPath").text(), oldPath) << n;
            EXPECT_NE(field(c.fact).text(), oldFact) << n;
            goIdle();
        }
    }
}
