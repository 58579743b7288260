/*
 * Checks the drawing canvas by what it paints and what a click picks. Tests write small project
 * files, open a drawing given as JSON keys, then compare single pixels found through
 * mapFromDrawing(), so no test depends on the exact scale. Pictures may arrive after a paint, so
 * tests that wait for them grab the canvas again and again while events run. The counters in
 * callCounts() and the text in frontend.printed show that work or messages are not repeated.
 */
#include "ui/canvas/Canvas.h"
#include "core/images/Pictures.h"
#include "support/HostTest.h"
#include "support/ImageBytes.h"
#include "ui/Colours.h"
#include "ui/canvas/Sketch.h"

#include <korvel/Blocks.h>
#include <korvel/Underlays.h>
#include <korvel/ui/Conversions.h>

#include <QTest>

#include <chrono>
#include <functional>

namespace {

// Only an outline, closed by repeating its first point, so a click in its middle hits nothing.
constexpr const char* kSquare = R"("model": [{"line": [[0, 0], [10, 0], [10, 10], [0, 10], [0, 0]]}])";

// Compares the image with one filled with its own corner pixel, so the background may have any
// colour. One colour over the whole canvas counts as blank too.
bool isBlank(const QImage& image)
{
    QImage blank = image;
    blank.fill(image.pixelColor(0, 0));
    return image == blank;
}

class Canvas : public HostTest {
protected:
    // The fixed size puts the middle of the canvas at (200, 200), which the zoom test relies on.
    Canvas() { canvas.resize(400, 400); }

    QColor colourAt(QPointF point)
    {
        // Each call paints the canvas anew, so polling a colour also drives the painting that asks
        // for pictures.
        return canvas.grab().toImage().pixelColor(canvas.mapFromDrawing(point).toPoint());
    }

    // Answers the whole selection after the click, not just what the click hit, so Shift clicks
    // show what they add or take away.
    KvDbObjectIdArray clickAt(QPointF point, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(&canvas, Qt::LeftButton, modifiers, canvas.mapFromDrawing(point).toPoint());
        return korvel::pickedEntities(document());
    }

    // Opens a drawing of pictures of one colour each, 10 units square on a grid, the first at the origin.
    void openPictureGrid(int pictures, int across, int side, const std::function<QColor(int)>& colourOf)
    {
        m_across = across;
        m_colourOf = colourOf;
        std::string images, model;
        for (int index = 0; index < pictures; ++index) {
            const std::string name = "P" + std::to_string(index);
            QImage image(side, side, QImage::Format_RGB32);
            image.fill(colourOf(index));
            // A failed assertion leaves only this helper, not the test that called it.
            ASSERT_TRUE(image.save(QString::fromStdString(project.utf8Path(name + ".png"))));
            // An image is placed by its lower left corner, half its 10 units from the middle.
            const QPointF corner = middleOf(index) - QPointF(5, 5);
            images += (index ? "," : "") + (R"({"name": ")" + name + R"(", "path": "./)" + name + R"(.png"})");
            model += (index ? "," : "") + (R"({"image": ")" + name + R"(", "at": [)" + std::to_string(corner.x()) +
                                           ", " + std::to_string(corner.y()) + R"(, 0], "size": [10, 10]})");
        }
        open(R"("images": [)" + images + R"(], "model": [)" + model + "]");
        // Set last, so after a failed save above the count stays 0 in a new fixture and no picture
        // is looked for.
        m_pictures = pictures;
    }

    // How many of the grid's pictures the canvas shows, each by the colour at its middle.
    int picturesDrawn()
    {
        const QImage shown = canvas.grab().toImage();
        int count = 0;
        // The match is exact and each picture has a colour of its own, so one drawn in another's
        // place does not count. Colours given to openPictureGrid() must therefore differ from each
        // other and from the background.
        for (int index = 0; index < m_pictures; ++index)
            count += shown.pixelColor(canvas.mapFromDrawing(middleOf(index)).toPoint()) == m_colourOf(index);
        return count;
    }

    bool said(const KvString& text) const { return frontend.printed.find(text) != KvString::npos; }

    korvel::Canvas canvas;

private:
    static constexpr int kPitch = 12;

    // With 8 across, index 17 falls in column 1 of row 2, so its middle is (17, 29). The pitch of
    // 12 leaves 2 units between pictures.
    QPointF middleOf(int index) const { return QPointF(index % m_across * kPitch + 5, index / m_across * kPitch + 5); }

    int m_across = 1;
    int m_pictures = 0;
    std::function<QColor(int)> m_colourOf;
};

TEST_F(Canvas, PicksWhatIsShownWhereItsInsertPutsIt)
{
    project.writeDrawing("Room.dwg", kSquare);
    open(R"("xrefs": [{"name": "Room", "path": "./Room.dwg"}, {"name": "Gone", "path": "./Gone.dwg"}],
            "underlays": [{"kind": "dwf", "name": "Sheet", "path": "./Sheet.dwf"}],
            "model": [{"insert": "Room", "at": [100, 0, 0], "scale": [4, 2, 1], "rotation": 90, "tag": "room"},
                      {"dwf": "Sheet", "at": [0, 60, 0], "size": [30, 30], "tag": "sheet"},
                      {"insert": "Gone", "at": [20, 20, 0], "tag": "gone"}])");
    using Ids = KvDbObjectIdArray;

    // Scaled by 4 and 2, the square is 40 by 20. Turned by 90 degrees about (100, 0), it spans x
    // from 80 to 100 and y from 0 to 40, so (80, 30) lies on its left edge and (90, 20) in its
    // middle.
    EXPECT_EQ(clickAt({80, 30}), Ids{entityId(L"room")});
    EXPECT_EQ(clickAt({90, 20}), Ids{}) << "inside the room there is nothing";
    EXPECT_EQ(clickAt({15, 75}), Ids{entityId(L"sheet")});
    // The missing drawing can still be picked at its insert point. Shift adds it to the sheet, and
    // the next Shift click on the sheet takes that one out again.
    EXPECT_EQ(clickAt({20, 20}, Qt::ShiftModifier), (Ids{entityId(L"sheet"), entityId(L"gone")}));
    EXPECT_EQ(clickAt({15, 75}, Qt::ShiftModifier), Ids{entityId(L"gone")});
}

TEST_F(Canvas, ShowsAPictureUprightAndFollowsTheDrawing)
{
    QImage image(2, 64, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // Image rows count downwards and drawing units upwards, so the red rows 0 to 31 must show at y
    // = 9 and the blue ones at y = 1.
    for (int y = 0; y < 32; ++y)
        for (int x : {0, 1})
            image.setPixelColor(x, y, Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(project.utf8Path("Flag.png"))));
    open(R"("images": [{"name": "Flag", "path": "./Flag.png"}],
            "model": [{"image": "Flag", "size": [10, 10], "tag": "flag"}])");
    EXPECT_EQ(colourAt({5, 9}), Qt::red);
    EXPECT_EQ(colourAt({5, 1}), Qt::blue);

    korvel::pickEntities(document(), {entityId(L"flag")});
    EXPECT_NE(colourAt({5, 9}), Qt::red) << "the selection tints it";
    // Works on the selection made above. The flag is the only entity, so the canvas must be blank
    // without it.
    run(L"ERASE");
    EXPECT_TRUE(isBlank(canvas.grab().toImage()));
    run(L"U");
    EXPECT_FALSE(isBlank(canvas.grab().toImage()));
}

TEST_F(Canvas, ShowsAPictureThatQtCannotRead)
{
    // An uncompressed TGA of 24-bit pixels without the footer that Qt's reader asks for, all blue-green-red (0, 160,
    // 64).
    constexpr char kTrueColour = 2, kSide = 4, kBitsPerPixel = 24;
    std::string tga{0, 0, kTrueColour, 0, 0, 0, 0, 0, 0, 0, 0, 0, kSide, 0, kSide, 0, kBitsPerPixel, 0};
    // The length is given because the last byte is zero, where a plain C string would end after
    // two. The bytes are blue 64, green 160 and red 0.
    for (int pixel = 0; pixel < kSide * kSide; ++pixel)
        tga += std::string("\x40\xa0\x00", 3);
    project.write("Tile.tga", tga);
    open(R"("images": [{"name": "Tile", "path": "./Tile.tga"}], "model": [{"image": "Tile", "size": [10, 10]}])");
    EXPECT_EQ(colourAt({5, 5}), QColor(0, 160, 64));
}

TEST_F(Canvas, DrawsEveryPictureAndNeverWaitsForOne)
{
    constexpr int kPictures = 60;
    openPictureGrid(kPictures, 8, 2, [](int index) { return QColor(200, index * 4, 255 - index * 4); });
    EXPECT_EQ(picturesDrawn(), kPictures) << "the load's check made them all";

    // With the pictures forgotten, the next paint has to ask for each of them again, and it must
    // finish without them.
    korvel::images::forgetPictures();
    canvas.zoomToFit();
    EXPECT_EQ(picturesDrawn(), 0) << "the paint asks for them and goes on";
    // The wait runs the event loop between its tries, which lets finished pictures reach the
    // canvas.
    EXPECT_TRUE(QTest::qWaitFor([&] { return picturesDrawn() == kPictures; })) << "and paints again as they arrive";
}

TEST_F(Canvas, DrawsMorePicturesThanTheServiceKeepsAtTheirLoadsSizeAndSettles)
{
    // At a load's picture side for a few, these would need four times what the service keeps.
    constexpr int kPictures = 225;
    // 15 columns take 14 * 12 + 10 = 178 units of a canvas 400 pixels wide, so each picture shows
    // at no more than about 22 pixels a side, far below the 600 of its file.
    openPictureGrid(kPictures, 15, 600, [](int index) { return QColor(index, 255 - index, 100); });
    EXPECT_EQ(picturesDrawn(), kPictures);
    // Pictures that pushed each other out would be asked for again and again.
    const long before = korvel::callCounts().decodes;
    // Half a second of events gives any repeated request time to raise the decode count, which
    // must stay where it was once all were drawn.
    QTest::qWait(500);
    EXPECT_EQ(picturesDrawn(), kPictures);
    EXPECT_EQ(korvel::callCounts().decodes, before);
}

TEST_F(Canvas, DrawsAPdfPageOnceItArrivesAndAPageThatCannotBeDrawnAsItsFrame)
{
    // A page may take the time to open a file and a little more; the slack is for a slow machine.
    constexpr double kMostSeconds = 3 + 1 + 6;
    constexpr int kWaitMilliseconds = 30'000;
    project.writePdf("Survey.pdf");
    project.write("Nested.pdf", nestedFormsPdf(8, 10));
    project.write("Sheet.dwf");
    const auto start = std::chrono::steady_clock::now();
    open(R"("underlays": [{"kind": "pdf", "name": "Survey", "path": "./Survey.pdf"},
                          {"kind": "pdf", "name": "Nested", "path": "./Nested.pdf"},
                          {"kind": "dwf", "name": "Sheet", "path": "./Sheet.dwf"}],
            "model": [{"pdf": "Survey", "size": [10, 10]}, {"pdf": "Nested", "at": [20, 0, 0], "size": [10, 10]},
                      {"dwf": "Sheet", "at": [40, 0, 0], "size": [10, 10]}])");
    const auto item = [&](const wchar_t* name) {
        return KvDbObjectPointer<KvDbUnderlayDefinition>(definitionId(name), KvDb::kRead)->getUnderlayItem();
    };
    // The failure to come is one of drawing the page, not of finding it, so the item must exist
    // first.
    ASSERT_TRUE(item(L"Nested")) << "it opens, and has the page";

    // The page's upper left quarter is dark blue; a frame has the tint of every frame, as the DWF's.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return colourAt({2, 8}) == Qt::darkBlue && said(L"\"Nested\" has no picture: ");
        },
        kWaitMilliseconds))
        << kvutToUtf8(frontend.printed);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), kMostSeconds);
    // Both points lie one unit in from the left and top of their underlays, so equal colours mean
    // that the PDF page fell back to the same frame as the DWF.
    EXPECT_EQ(colourAt({21, 9}), colourAt({41, 9}));

    // Neither a repaint nor a preview asks again, and the preview is the page at the panel's size.
    const long decodes = korvel::callCounts().decodes;
    const KvString printed = frontend.printed;
    EXPECT_EQ(item(L"Nested")->getThumbnail().width, 0);
    canvas.zoomToFit();
    EXPECT_EQ(colourAt({2, 8}), Qt::darkBlue);
    EXPECT_EQ(korvel::callCounts().decodes, decodes);
    EXPECT_EQ(frontend.printed, printed);
    const KvBitmap preview = item(L"Survey")->getThumbnail();
    EXPECT_EQ(QSize(preview.width, preview.height), QSize(254, 360));
}

TEST_F(Canvas, AFileChangedSinceItsCheckIsCheckedAgainBeforeItIsDrawn)
{
    constexpr int kWaitMilliseconds = 30'000;
    const QColor before(40, 160, 90), after(200, 60, 30);
    const auto writeFilled = [&](const std::string& file, const QColor& colour) {
        QImage photo(400, 300, QImage::Format_RGB32);
        photo.fill(colour);
        ASSERT_TRUE(photo.save(QString::fromStdString(project.utf8Path(file))));
    };
    for (const char* file : {"Png.png", "Jpeg.jpg", "Redone.png"})
        writeFilled(file, before);
    project.write("Sheet.dwf");
    open(R"("images": [{"name": "Png", "path": "./Png.png"}, {"name": "Jpeg", "path": "./Jpeg.jpg"},
                       {"name": "Redone", "path": "./Redone.png"}],
            "underlays": [{"kind": "dwf", "name": "Sheet", "path": "./Sheet.dwf"}],
            "model": [{"image": "Png", "size": [10, 10]}, {"image": "Jpeg", "at": [20, 0, 0], "size": [10, 10]},
                      {"image": "Redone", "at": [40, 0, 0], "size": [10, 10]},
                      {"dwf": "Sheet", "at": [60, 0, 0], "size": [10, 10]}])");
    // Shows that the first version was drawn, so the new colour below can only come from a second
    // look at the file.
    EXPECT_EQ(colourAt({45, 5}), before);

    // Two are cut to half their length, and the third is made anew, whole.
    for (const char* file : {"Png.png", "Jpeg.jpg"}) {
        const std::string bytes = project.read(file);
        // Half a file keeps its beginning, so the format is still recognised and the upper rows
        // could be decoded.
        project.write(file, bytes.substr(0, bytes.size() / 2));
    }
    writeFilled("Redone.png", after);
    project.touch("Redone.png");
    // As when another row is reloaded: the canvas draws anew.
    canvas.zoomToFit();
    // Waits for all three outcomes at once, since the files may be checked in any order: the new
    // colour for the whole file and a message for each cut one.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return colourAt({45, 5}) == after && said(L"\"Png\" has no picture: ") &&
                   said(L"\"Jpeg\" has no picture: ");
        },
        kWaitMilliseconds))
        << kvutToUtf8(frontend.printed);
    // The top rows of the cut files are whole, and still not drawn.
    for (const double left : {0, 20})
        EXPECT_EQ(colourAt({left + 1, 9}), colourAt({61, 9})) << left;
    // Asking for the picture directly must give none either, so the cut file is refused by the
    // picture service and not just by the canvas.
    EXPECT_TRUE(korvel::images::pictureAt(project.path("Jpeg.jpg"), 500).isNull());
}

TEST_F(Canvas, ZoomsToAndHighlightsAnEntityInsideAReference)
{
    project.writeDrawing("Site.dwg", R"("model": [{"line": [[0, 0], [1000, 1000]]},
                                                  {"line": [[700, 100], [720, 100]], "tag": "gate"}])");
    open(R"("xrefs": [{"name": "Site", "path": "./Site.dwg"}],
            "model": [{"insert": "Site", "at": [5000, 0, 0], "tag": "site"}])");
    // The middle of the gate's line is (710, 100) in its own file, and the insert moves it by
    // 5000.
    const QPointF gate(5710, 100);
    const QPointF fitted = canvas.mapFromDrawing(gate);

    canvas.zoomTo({entityId(L"gate")});
    // The entity is known by its id in the referenced drawing, yet the canvas must centre on the
    // place where the insert shows it.
    EXPECT_EQ(canvas.mapFromDrawing(gate).toPoint(), QPoint(200, 200));
    EXPECT_NE(colourAt(gate), korvel::colours().highlight);
    // The highlight goes through the insert in the open drawing, with the path leading from that
    // insert to the entity within it.
    KvDbObjectPointer<KvDbEntity>(entityId(L"site"), KvDb::kRead)
        ->highlight({{entityId(L"site"), entityId(L"gate")}}, true);
    EXPECT_EQ(colourAt(gate), korvel::colours().highlight);

    canvas.zoomToFit();
    // Fitting again must give exactly the mapping from before, so a zoom leaves no trace in the
    // fitted view.
    EXPECT_EQ(canvas.mapFromDrawing(gate), fitted);
}

TEST_F(Canvas, DrawsWhatItCanOfAHostileDrawing)
{
    // Each block inserts the next so many times, and the last inserts the first.
    const auto layers = [](int count, int inserts) {
        std::string blocks;
        for (int layer = 0; layer < count; ++layer) {
            blocks += R"({"name": "B)" + std::to_string(layer) + R"(", "entities": [{"line": [[0, 0], [99, 70]]})";
            for (int insert = 0; insert < inserts; ++insert)
                blocks += R"(, {"insert": "B)" + std::to_string((layer + 1) % count) + R"(", "at": [)" +
                          std::to_string(insert) + ", 1, 0]}";
            blocks += layer + 1 < count ? "]}," : "]}";
        }
        return R"("model": [{"insert": "B0"}], "blocks": [)" + blocks + "]";
    };
    // The chain tries depth, with 2000 nested blocks. The diamonds try breadth: two inserts a
    // layer would make 2^39 copies of the last of 40 blocks if all were followed. In the far case,
    // 1e300 scaled by 1e308 overflows a double to infinity.
    const std::pair<const char*, std::string> cases[] = {
        {"a chain", layers(2000, 1)},
        {"diamonds", layers(40, 2)},
        {"far coordinates", R"("blocks": [{"name": "B", "entities": [{"line": [[-1e300, 0], [1e300, 1e300], [0, 0]]}]}],
            "model": [{"line": [[0, 0], [1, 1], [1e308, -1e308]]}, {"insert": "B", "scale": [1e308, 1e308, 0]},
                      {"insert": "B", "rotation": 1e308, "scale": [0, 0, 0]}, {"table": [], "size": [1e200, -1]}])"},
    };
    for (const auto& [what, keys] : cases) {
        open(keys);
        // Which part gets drawn is left open. The paint must come to an end and leave something on
        // the canvas.
        EXPECT_FALSE(isBlank(canvas.grab().toImage())) << what;
        run(L"CLOSE");
    }
}

TEST_F(Canvas, SaysWhyAReferenceIsNotShown)
{
    // Both folders hold the same files, so a difference between their notes can come only from the
    // access granted.
    for (const char* folder : {"Open", "Shut"}) {
        project.writeDrawing(std::string(folder) + "/Site.dwg", kSquare);
        project.writeImage(std::string(folder) + "/Photo.png");
    }
    // Starts like a PNG and ends at once, so the file is found and granted but cannot be loaded.
    project.write("Open/Cut.png", "\x89PNG");
    // Access is narrowed before the drawing opens, because the load is what meets the files.
    korvel::restrictAccess();
    korvel::grantAccess(project.path("Open"));
    open(R"("xrefs": [{"name": "Shut", "path": "./Shut/Site.dwg"}, {"name": "Gone", "path": "./Gone.dwg"},
                      {"name": "Off", "path": "./Open/Site.dwg", "unloaded": true}],
        "images": [{"name": "Hidden", "path": "./Shut/Photo.png"}, {"name": "Lost", "path": "./Lost.png"},
                   {"name": "Cut", "path": "./Open/Cut.png"}, {"name": "Shown", "path": "./Open/Photo.png"}],
        "model": [{"insert": "Shut", "tag": "shut"}, {"insert": "Gone", "tag": "gone"}, {"insert": "Off", "tag": "off"},
                  {"image": "Hidden", "tag": "hidden"}, {"image": "Lost", "tag": "lost"}, {"image": "Cut", "tag": "cut"},
                  {"image": "Shown", "tag": "shown"}])");

    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"shut", "not granted"}, {L"gone", "not found"}, {L"off", "unloaded"}, {L"hidden", "not granted"},
        {L"lost", "not found"},   {L"cut", "not loaded"}, {L"shown", "image"},
    };
    // The loaded image shows the other side: its note names its kind instead of a reason.
    for (const auto& [tag, note] : cases)
        EXPECT_EQ(korvel::captionOf(entityId(tag)).note, note) << kvutToUtf8(tag);
}

TEST_F(Canvas, ThumbnailsShowReferencesOnlyWhereTheyAreLoaded)
{
    project.writeDrawing("Room.dwg", kSquare);
    // Floor has nothing of its own but the attached Room, so its thumbnail is blank until
    // something loads that reference.
    project.writeDrawing("Floor.dwg", attaching({"Room"}));
    project.write("Damaged.dwg", "{");
    const auto thumbnail = [&](const char* name) {
        return getImageFromDwgFileWithQuickLook(project.path(name), 80, 60);
    };

    EXPECT_EQ(thumbnail("Room.dwg").size(), QSize(80, 60));
    EXPECT_FALSE(isBlank(thumbnail("Room.dwg").toImage()));
    EXPECT_TRUE(isBlank(thumbnail("Floor.dwg").toImage()));
    // Opening a drawing that attaches Floor loads Room through it, and the same call for Floor now
    // has lines to show.
    open(attaching({"Floor"}));
    EXPECT_FALSE(isBlank(thumbnail("Floor.dwg").toImage()));
    EXPECT_FALSE(isBlank(thumbnail("Main.dwg").toImage()));

    // A null picture means that no thumbnail could be made, unlike the blank but valid one of
    // Floor above.
    for (const char* name : {"Damaged.dwg", "Missing.dwg", ""})
        EXPECT_TRUE(thumbnail(name).isNull()) << name;
    // No folder is granted afterwards, so the very file that gave a thumbnail at the start must
    // now give none.
    korvel::restrictAccess();
    EXPECT_TRUE(thumbnail("Room.dwg").isNull());
}

} // namespace
