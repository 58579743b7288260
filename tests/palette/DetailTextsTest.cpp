/*
 * Checks the texts shown in the details of a reference and the verdict on a path typed for it. The
 * text functions turn a plain value into a string and give an empty one where there is nothing to
 * say, so their tests are tables of value and text. The path check works on real files and needs
 * an open drawing, against which relative paths are resolved.
 */
#include "palette/details/DetailTexts.h"

#include "model/FileData.h"
#include "palette/details/SavePathCheck.h"
#include "support/HostTest.h"

#include <QDateTime>

namespace {

class DetailTexts : public HostTest {
protected:
    // The library is registered as the resource instance, where the destructor finds it again to
    // free it.
    DetailTexts() { SetResourceInstance(LoadLibrary(L"KvXrefTybRes.dll")); }
    ~DetailTexts() override { FreeLibrary(GetResourceInstance()); }
};

using PathCheck = DetailTexts;

} // namespace

TEST_F(DetailTexts, StatusSaysWhenAFileIsNotGranted)
{
    namespace Status = Pelvo::FileDataStatus;
    // The two kinds of denied access share one text. A status without a text of its own gives an
    // empty string and not a number.
    const std::pair<Status::Value, const char*> cases[] = {
        {Status::kLoaded, "Loaded"},
        {Status::kNotFound, "Not found"},
        {Status::kAccessDenied, "File access not granted"},
        {Status::kReadAccessDenied, "File access not granted"},
        {Status::kReadFailure18, ""},
        {Status::kStatusNone, ""},
    };
    for (const auto& [status, text] : cases)
        EXPECT_EQ(statusText(status).toStdString(), text) << status;
}

TEST_F(DetailTexts, SizeListsEveryUnitThatIsNotZero)
{
    // Units that come to zero are left out, so 0 bytes gives no text at all. 1,572,864 bytes is
    // one and a half times 1024 × 1024, hence 1 MB 512 KB. Nothing is larger than GB, so 5000 GB
    // stays as it is; the ULL keeps that shift from overflowing an int.
    const std::pair<quint64, const char*> cases[] = {
        {0, ""},
        {1023, "1023 B"},
        {1024, "1 KB"},
        {1025, "1 KB 1 B"},
        {1'572'864, "1 MB 512 KB"},
        {(5000ULL << 30) + 7, "5000 GB 7 B"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(sizeText(bytes).toStdString(), text);
}

TEST_F(DetailTexts, DateNamesItsOffset)
{
    // The moment is 22:13:20 in UTC. The offset of minus three and a half hours makes it 18:43:20,
    // and the text ends with that offset.
    const QDateTime date = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::OffsetFromUTC, -(3 * 3600 + 1800));
    EXPECT_EQ(dateText(date).toStdString(), "2023-11-14 18:43:20 -0330");
}

TEST_F(DetailTexts, ImageFormatGoesByTheLastExtension)
{
    // The last extension decides, whatever its case. OpenEXR is the name of a format and not an
    // extension, and a bare "png" has no dot, so neither gives a text.
    const std::pair<const char*, const char*> cases[] = {
        {"scan.png.Tif", "TIFF"}, {"a.exr", "OpenEXR"}, {"a.OpenEXR", ""}, {"a.jpeg", ""}, {"png", ""}, {"a.", ""},
    };
    for (const auto& [file, format] : cases)
        EXPECT_EQ(imageFormatText(file).toStdString(), format) << file;
}

TEST_F(DetailTexts, UnitsAndTheirFactor)
{
    enum { kNone = 0, kInches = 1, kMillimetres = 4, kMetres = 6, kAngstroms = 11, kParsecs = 20, kUnknown = 21 };
    // The factor says how many drawing units make one block unit: an inch is 25.4 mm, and an
    // angstrom is 1E-07 mm. If one side has no known unit the factor is 1; if both are unitless it
    // stays empty.
    const struct {
        int block, drawing;
        const char *unit, *factor;
    } cases[] = {
        {kMetres, kMillimetres, "Metres", "1000"},
        {kInches, kMillimetres, "Inches", "25.4"},
        {kAngstroms, kMillimetres, "Angstroms", "1E-07"},
        {kParsecs, kNone, "Parsecs", "1"},
        {kNone, kMetres, "Unitless", "1"},
        {kNone, kNone, "Unitless", ""},
        {kUnknown, kMetres, "Unitless", "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getUnitStrFor(c.block).toStdString(), c.unit);
        EXPECT_EQ(unitFactorText(c.block, c.drawing).toStdString(), c.factor) << c.block << " in " << c.drawing;
    }
}

TEST_F(PathCheck, AcceptsOnlyAnotherFileOfTheReferencesKind)
{
    using namespace Attachment::FileType;
    using enum SavePathCheck;
    // The last entry makes folder.dwg a directory, so a path with the right extension exists and
    // still is no drawing file.
    for (const char* file : {"Site.DWG", "Map.pdf", "Photo.PNG", "plain", "folder.dwg/inside"})
        project.write(file);
    open();
    const Attachment::FileData drawing(project.path("Main.dwg"));
    const auto check = [&](Enum type, const KvString& path) {
        const Attachment::FileData reference(type, 0);
        return checkSavePathFor(path, &reference, &drawing);
    };

    // A web address passes without a file behind it. An empty path, a wildcard or the extension of
    // another kind is a bad path even where the file exists, while the right extension without a
    // file is not found. An overlong path has to end as not found as well, and not as an error. A
    // data link takes a picture but not a name without an extension.
    const struct {
        Enum type;
        KvString path;
        SavePathCheck expected;
    } cases[] = {
        {kDwg, project.path("Site.DWG"), kAccepted},
        {kDwg, L".\\Site.DWG", kAccepted},
        {kDwg, L"https://example.com/Gone.dwg", kAccepted},
        {kDwg, L"Map.pdf", kBadPath},
        {kDwg, L"", kBadPath},
        {kDwg, L"*.dwg", kBadPath},
        {kDwg, project.path("Main.dwg"), kOwnDrawing},
        {kDwg, L"./Main.dwg", kOwnDrawing},
        {kDwg, project.path("Gone.dwg"), SavePathCheck::kNotFound},
        {kDwg, L"Gone.dwg", SavePathCheck::kNotFound},
        {kDwg, project.path("folder.dwg"), SavePathCheck::kNotFound},
        {kDwg, KvString(5000, L'x') + L".dwg", SavePathCheck::kNotFound},
        {kRasterImage, L"Photo.PNG", kAccepted},
        {kRasterImage, L"Site.DWG", kBadPath},
        {kPdf, L"Map.pdf", kAccepted},
        {kPdf, L"Photo.PNG", kBadPath},
        {kDataLink, L"Photo.PNG", kAccepted},
        {kDataLink, L"plain", kBadPath},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check(c.type, c.path), c.expected) << c.type << ' ' << kvutToUtf8(c.path).substr(0, 80);

    korvel::withhold(korvel::Service::kImageServices);
    // The same file was accepted above. Without the image services no picture format is known, so
    // its extension no longer counts as an image.
    EXPECT_EQ(check(kRasterImage, L"Photo.PNG"), kBadPath);
}
