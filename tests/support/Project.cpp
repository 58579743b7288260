/*
 * Builds real files in a fresh temporary folder, so that code under test can work on an ordinary
 * disk. Whatever creates a file by name goes through prepare(), which makes the parent folders and
 * returns the full path; reading, removing and touching expect the file to be there. The folder's
 * path is the only state, set once by the constructor and used by the destructor to delete
 * everything. Failures of the checked steps are reported through GoogleTest, while the filesystem
 * calls without an error code throw.
 */
#include "support/Project.h"

#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

Project::Project()
{
    // Resolving symbolic links first keeps them out of every path built on this folder. mkdtemp
    // then replaces the six X in place, which is why the pattern is a string that can be written
    // to.
    std::string pattern = (fs::canonical(fs::temp_directory_path()) / "kvxref-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("no temporary folder could be made");
    // utf8Path() simply appends a name, so the folder has to end with a separator.
    m_folder = pattern + '/';
}

Project::~Project()
{
    // The overload with an error code does not throw for a failed removal, which in a destructor
    // would end the program.
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

std::string Project::prepare(const std::string& name) const
{
    fs::create_directories(fs::path(utf8Path(name)).parent_path());
    return utf8Path(name);
}

void Project::write(const std::string& name, const std::string& bytes) const
{
    EXPECT_TRUE(std::ofstream(prepare(name), std::ios::binary) << bytes) << name;
}

void Project::writeDrawing(const std::string& name, const std::string& keys) const
{
    // m_folder ends with a slash and so does the text replaced: "$ROOT/a.dwg" becomes the folder's
    // path followed by "a.dwg", with one slash between them.
    const QByteArray filled = QByteArray::fromStdString(keys).replace("$ROOT/", m_folder.c_str());
    write(name, R"({"korvel": 1)" + (keys.empty() ? "" : ", " + filled.toStdString()) + "}");
}

void Project::writeImage(const std::string& name, int width, int height, int dotsPerInch) const
{
    constexpr double kInchesPerMetre = 1 / 0.0254;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // Qt counts dots per metre: 96 per inch × 39.37 gives 3779.5, rounded to 3780.
    image.setDotsPerMeterX(qRound(dotsPerInch * kInchesPerMetre));
    image.setDotsPerMeterY(qRound(dotsPerInch * kInchesPerMetre));
    ASSERT_TRUE(image.save(QString::fromStdString(prepare(name)))) << name;

    // Qt always writes a resolution; in a PNG it is a chunk that can be cut out.
    constexpr std::size_t kLengthField = 4, kResolutionChunk = 21;
    std::string bytes = read(name);
    // The chunk's name comes after its length, so the cut starts 4 bytes before the name and takes
    // length, name, data and checksum: 4 + 4 + 9 + 4 = 21 bytes. A format without this chunk is
    // left as Qt wrote it.
    if (const std::size_t chunk = bytes.find("pHYs"); dotsPerInch == 0 && chunk != bytes.npos)
        write(name, bytes.erase(chunk - kLengthField, kResolutionChunk));
}

void Project::writePicture(const std::string& name, Pixels pixels, bool progressive) const
{
    constexpr int kWidth = 64, kHeight = 48, kColours = 64, kLevels = 256;
    const QImage::Format format = pixels == Pixels::kBlackAndWhite      ? QImage::Format_Mono
                                  : pixels == Pixels::kSixtyFourColours ? QImage::Format_Indexed8
                                  : pixels == Pixels::kGrey             ? QImage::Format_Grayscale8
                                                                        : QImage::Format_RGB32;
    QImage picture(kWidth, kHeight, format);
    if (pixels == Pixels::kBlackAndWhite)
        picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    else if (pixels == Pixels::kSixtyFourColours)
        for (int colour = 0; colour < kColours; ++colour)
            picture.setColor(colour, qRgb(colour * 4, 255 - colour * 2, colour));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // For x = 10, y = 5 the value is 70 + 65 + 50 = 185: index 1 (white) in black and
            // white, index 57 of 64 colours, and otherwise the colour (185, 70, 43). The first two
            // formats need an index into the colour table, not a colour.
            const int value = (x * 7 + y * 13 + x * y) % kLevels;
            if (pixels == Pixels::kBlackAndWhite)
                picture.setPixel(x, y, value % 2);
            else if (pixels == Pixels::kSixtyFourColours)
                picture.setPixel(x, y, value % kColours);
            else
                picture.setPixel(x, y, qRgb(value, 255 - value, value * 3 % kLevels));
        }
    QImageWriter writer(QString::fromStdString(prepare(name)));
    writer.setProgressiveScanWrite(progressive);
    ASSERT_TRUE(writer.write(picture)) << name;
}

void Project::writePhoto(const std::string& name, int width, int height) const
{
    constexpr int kLevels = 256;
    QImage photo(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Rows are filled directly, as a call of setPixel for each pixel is slow on large
        // pictures. A pixel of Format_RGB32 is one QRgb.
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb((x * 7 + y * 13 + x * y) % kLevels, (x ^ y) % kLevels, (x * y / 7) % kLevels);
    }
    ASSERT_TRUE(photo.save(QString::fromStdString(prepare(name)))) << name;
}

void Project::writePdf(const std::string& name, int pages) const
{
    QPdfWriter pdf(QString::fromStdString(prepare(name)));
    // Declared after the writer, so it is destroyed first and ends the painting while the writer
    // still exists.
    QPainter painter(&pdf);
    for (int page = 1; page <= pages; ++page) {
        // The bar grows with the page number, which tells pages apart: of three pages, it covers
        // 1/4, 2/4 and 3/4 of the height.
        painter.fillRect(0, 0, pdf.width() / 2, pdf.height() * page / (pages + 1), Qt::darkBlue);
        if (page < pages)
            pdf.newPage();
    }
}

void Project::copySample(const std::string& sample) const
{
    fs::copy(fs::path(SAMPLES_FOLDER) / sample, m_folder, fs::copy_options::recursive);
}

void Project::copyFixture(const std::string& fixture, const std::string& name) const
{
    fs::copy_file(fs::path(FIXTURES_FOLDER) / fixture, prepare(name), fs::copy_options::overwrite_existing);
}

std::string Project::read(const std::string& name) const
{
    std::ostringstream bytes;
    // A file that cannot be opened gives an empty string, just as an empty file does.
    bytes << std::ifstream(utf8Path(name), std::ios::binary).rdbuf();
    return bytes.str();
}

void Project::remove(const std::string& name) const
{
    // remove_all also takes folders, and returns 0 when there was nothing to remove.
    EXPECT_GT(fs::remove_all(utf8Path(name)), 0u) << name;
}

void Project::move(const std::string& from, const std::string& to) const
{
    fs::rename(utf8Path(from), prepare(to));
}

void Project::touch(const std::string& name, int seconds) const
{
    // Counts from the file's present time, not from now; negative seconds make it older.
    fs::last_write_time(utf8Path(name), fs::last_write_time(utf8Path(name)) + std::chrono::seconds(seconds));
}

std::int64_t Project::modificationTime(const std::string& name) const
{
    // stat gives whole seconds since 1970, while the epoch of the filesystem library's clock is
    // left to the implementation.
    struct stat file {};
    EXPECT_EQ(::stat(utf8Path(name).c_str(), &file), 0) << name;
    return file.st_mtime;
}

std::string attaching(std::initializer_list<std::string> names)
{
    // For {"A"} this gives "xrefs": [{"name": "A", "path": "./A.dwg"}], "model": [{"insert": "A",
    // "tag": "A"}], without outer braces, as writeDrawing() expects its keys.
    std::ostringstream xrefs, inserts;
    const char* separator = "";
    for (const std::string& name : names) {
        xrefs << separator << R"({"name": ")" << name << R"(", "path": "./)" << name << R"(.dwg"})";
        inserts << separator << R"({"insert": ")" << name << R"(", "tag": ")" << name << R"("})";
        separator = ", ";
    }
    return R"("xrefs": [)" + xrefs.str() + R"(], "model": [)" + inserts.str() + "]";
}
