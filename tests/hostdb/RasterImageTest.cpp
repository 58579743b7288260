/*
 * Tests how image definitions of a drawing are listed, found by path, renamed, unloaded and
 * reloaded, singly and in batches. The fixture writes a small project in which some images exist
 * and others do not, and opens a drawing that attaches another with an image of its own. Batch
 * calls take records and fill a status for each, updating the records in place. Tests that change
 * the drawing hold a document lock, and a few leave it out to see what is refused.
 */
#include "hostdb/RasterImage.h"

#include "DrawingDbTest.h"

namespace {

using namespace FvxUtil;
using Attachment::FileData;
using Attachment::FileType::kRasterImage;

class RasterImageTest : public DrawingDbTest {
protected:
    // Late.png and Rooted.png are named by the drawing but not written, so Late starts out
    // unfound. Logo belongs to the attached drawing and appears in the main one as Site|Logo.
    void SetUp() override
    {
        project.writeImage("Aerial.png");
        project.writeImage("Site/Logo.png");
        project.writeDrawing("Site/Site.dwg", R"("images": [{"name": "Logo", "path": "./Logo.png"}])");
        open(R"("xrefs": [{"name": "Site", "path": "./Site/Site.dwg"}], "model": [{"insert": "Site"}],
                "images": [{"name": "Late", "path": "./Late.png"}, {"name": "View", "path": "./Aerial.png"},
                           {"name": "Rooted", "path": "$ROOT/Rooted.png"}])");
    }

    auto image(const KvString& name) const { return reading<KvDbRasterImageDef>(definitionId(name)); }
    KvString fileName(const KvString& name) const { return RasterImageDef::FileName(image(name).object()); }
    FileData record(const KvString& name) const { return recordOf(definitionId(name), kRasterImage); }
};

TEST_F(RasterImageTest, ListsADrawingsOwnDefinitionsInOrder)
{
    // Starts with one leftover record, which must not survive: the result holds exactly the three
    // definitions.
    Records records(1);
    ASSERT_EQ(ImageDictionary::getDefinitions(database(), records), Korv::kOk);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].KvdbObjectId(), definitionId(L"View"));
    EXPECT_EQ(records[1].FileType(), kRasterImage);
    EXPECT_TRUE(ImageDictionary::Get(database()));

    const KvDbDatabase empty;
    // A database without an image dictionary gives an error and also empties the three records of
    // the call before.
    EXPECT_EQ(ImageDictionary::getDefinitions(empty, records), Korv::kNullId);
    EXPECT_TRUE(records.empty());
    EXPECT_FALSE(ImageDictionary::Get(empty));
}

TEST_F(RasterImageTest, SearchesOnlyForARelativePathAndLeavesTheDrawingAsItWas)
{
    EXPECT_EQ(fileName(L"View"), project.path("Aerial.png"));
    // With $ROOT filled in, the path is absolute and comes back although no such file exists. The
    // relative path of Late is searched for and gives nothing.
    EXPECT_EQ(fileName(L"Rooted"), project.path("Rooted.png"));
    EXPECT_EQ(fileName(L"Late"), L"");

    project.writeImage("Late.png");
    // The file exists now, but the search is refused its lock, so the answer falls back to the
    // path as saved.
    korvel::failNth(korvel::Call::kLock, 1);
    EXPECT_EQ(fileName(L"Late"), L"./Late.png");

    // The definition stays open for reading while FileName searches. Opening it again afterwards
    // shows that the search gave up any write access, and the drawing must not count as modified.
    const auto late = image(L"Late");
    EXPECT_EQ(RasterImageDef::FileName(late.object()), project.path("Late.png"));
    EXPECT_TRUE(reading<KvDbRasterImageDef>(late->objectId())) << "still open for writing";
    EXPECT_FALSE(korvel::isModified(document()));
}

TEST_F(RasterImageTest, AnErasedDefinitionIsNotSearchedFor)
{
    const KvDbObjectId late = definitionId(L"Late");
    project.writeImage("Late.png");
    const LockedForTest lock;
    writing<KvDbRasterImageDef>(late)->erase();

    // The last argument allows an erased object to be opened. Late.png exists by now, so the saved
    // path in the answer shows that no search took place.
    const KvDbObjectPointer<KvDbRasterImageDef> erased(late, KvDb::kRead, true);
    EXPECT_EQ(RasterImageDef::FileName(erased.object()), L"./Late.png");
}

TEST_F(RasterImageTest, IsFoundAndNamedByItsPath)
{
    // File names are compared without regard to case.
    EXPECT_EQ(RasterImageDef::ObjectId(file("AERIAL.png"), database()), definitionId(L"View"));
    EXPECT_EQ(RasterImage::SavedPath(file("Aerial.png"), database()), L"./Aerial.png");
    EXPECT_EQ(RasterImage::DisplayName(file("Aerial.png"), database()), L"View");
    // Asked of the attached drawing's database, the name still carries the prefix it has in the
    // main drawing.
    EXPECT_EQ(RasterImage::DisplayName(file("Site/Logo.png"), databaseOf(L"Site")), L"Site|Logo");

    // An image that is not found has no path, and must not be taken for a record that has none.
    for (const auto& path : {file("Other.png"), Util::AbsoluteFilePath()}) {
        EXPECT_TRUE(RasterImageDef::ObjectId(path, database()).isNull());
        EXPECT_EQ(RasterImage::SavedPath(path, database()), L"");
        EXPECT_EQ(RasterImage::DisplayName(path, database()), L"");
    }
}

TEST_F(RasterImageTest, RenamingAnswersWhetherItWorked)
{
    {
        const LockedForTest lock;
        const KvDbObjectId view = definitionId(L"View");
        // Names differ by more than case: "late" is taken because Late exists.
        EXPECT_FALSE(ImageDictionary::SetName(L"View", L"late"));
        EXPECT_FALSE(ImageDictionary::SetName(L"Unknown", L"Free"));
        EXPECT_TRUE(ImageDictionary::SetName(L"View", L"Free"));
        EXPECT_EQ(ImageDictionary::NameAt(view), L"Free");
    }
    // The lock above ends with its block, before the current drawing changes. The new drawing has
    // no View to rename, yet its image dictionary is expected to exist afterwards.
    korvel::newDrawing();
    const LockedForTest lock;
    EXPECT_FALSE(ImageDictionary::SetName(L"View", L"Free"));
    EXPECT_TRUE(ImageDictionary::Exists(database()));
}

TEST_F(RasterImageTest, UnloadsAndReloadsFromTheFileAsItNowIs)
{
    const LockedForTest lock;
    // This record has a path and no id, so the definition has to be found by its file.
    EXPECT_EQ(RasterImage::Unload(database(), FileData(file("Aerial.png"))), Korv::kOk);
    EXPECT_FALSE(image(L"View")->isLoaded());

    // Rewritten while unloaded; a size of 7 by 5 afterwards proves that the reload read the file
    // again.
    project.writeImage("Aerial.png", 7, 5);
    EXPECT_EQ(RasterImage::Reload(database(), record(L"View")), Korv::kOk);
    EXPECT_TRUE(image(L"View")->isLoaded());
    EXPECT_EQ(image(L"View")->size(), (KvVector2d{7, 5}));

    EXPECT_NE(RasterImage::Reload(definitionId(L"Late")), Korv::kOk);
    EXPECT_EQ(RasterImage::Reload(KvDbObjectId()), Korv::kNullId);
}

TEST_F(RasterImageTest, ABatchUpdatesEachRecordAndClearsWhatItCannotReach)
{
    const LockedForTest lock;
    // The second record claims to be an image but holds the id of a block, and the third has no
    // file on disk. Good records stand on both sides, so a failure must not end the batch.
    Records records{record(L"View"), recordOf(blockId(L"Site"), kRasterImage), record(L"Late"), record(L"Site|Logo")};
    records[2].SetFullFileName(L"/as/it/was.png");
    // A leftover status, which has to be replaced rather than added to.
    Statuses statuses{Korv::kErased};

    // The batch answers with the first failure in record order, here kWrongClass and not the later
    // kFileMissing.
    EXPECT_EQ(RasterImage::Reload(records, statuses), Korv::kWrongClass);

    EXPECT_EQ(statuses, (Statuses{Korv::kOk, Korv::kWrongClass, Korv::kFileMissing, Korv::kOk}));
    EXPECT_EQ(records[0].DisplayName(), L"View");
    EXPECT_EQ(records[0].FullFileName(), project.path("Aerial.png"));
    // The id of the wrong class is cleared, while the record with the missing file keeps the path
    // it came with.
    EXPECT_TRUE(records[1].KvdbObjectId().isNull());
    EXPECT_EQ(records[2].FullFileName(), L"/as/it/was.png");
    EXPECT_EQ(records[3].DisplayName(), L"Site|Logo");
}

TEST_F(RasterImageTest, ABatchWithoutTheLockGivesARecordItsPathButNoName)
{
    Records records{record(L"View")};
    Statuses statuses;

    EXPECT_EQ(RasterImage::Reload(records, statuses), Korv::kNotLocked);
    EXPECT_EQ(records[0].DisplayName(), L"");
    EXPECT_EQ(records[0].FullFileName(), project.path("Aerial.png"));
}

TEST_F(RasterImageTest, ABatchDoesNotCountAnImageOfAnUnloadedDrawingAsItsError)
{
    // The records are taken while Site is loaded, because their ids are looked up by name in the
    // loaded drawing.
    Records records{record(L"Site|Logo"), record(L"View")};
    unloadXref(L"Site");
    const LockedForTest lock;
    Statuses statuses;

    // The record of the unloaded drawing gets kInvalidInput and loses its id, but the answer for
    // the batch stays kOk.
    EXPECT_EQ(RasterImage::Reload(records, statuses), Korv::kOk);
    EXPECT_EQ(statuses, (Statuses{Korv::kInvalidInput, Korv::kOk}));
    EXPECT_TRUE(records[0].KvdbObjectId().isNull());
}

} // namespace
