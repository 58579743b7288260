/*
 * Checks how requests fill the fields of a record: type, object id, name, path and local status. A
 * record starts from a path or an object id, and the requests work out the rest from the drawing
 * or, failing that, from the file's extension. Facts already present are kept, and with the
 * request cache enabled they can be copied from an earlier record of the same object. The tests
 * tell these sources apart by giving a record facts that contradict the drawing.
 */
#include "RequestTest.h"

#include "hostdb/DocData.h"
#include "requests/FilenameAndType.h"
#include "requests/KorvelId.h"
#include "requests/LocalStatus.h"

namespace {

// The attachments are named differently from their files, so a name shows whether it came from the
// drawing or from the path. Gone.png is never written, which makes Lost the image that is not
// found.
class FieldRequests : public RequestTest {
protected:
    FieldRequests()
    {
        project.writeDrawing("Site.dwg");
        project.writeImage("Aerial.png");
        project.writePdf("Survey.pdf");
        open(R"("xrefs": [{"name": "Plot", "path": "./Site.dwg"}],
                "images": [{"name": "Lost", "path": "./Gone.png"}, {"name": "Photo", "path": "./Aerial.png"}],
                "underlays": [{"kind": "pdf", "name": "Sheet", "path": "./Survey.pdf", "item": "1"}],
                "model": [{"insert": "Plot"}])");
    }
};

TEST_F(FieldRequests, ABareFileNameGetsItsTypeObjectAndName)
{
    // An empty id means that nothing in the drawing matches the path. Matching ignores case:
    // site.DWG finds Plot through ./Site.dwg. Without a match the extension gives the type, and
    // the name is the file's stem for drawings and other files but empty for underlays, point
    // clouds and models. An unmatched PNG counts as an other file, not as an image.
    const struct {
        const char* file;
        FileType::Enum type;
        KvDbObjectId id;
        const wchar_t* name;
    } cases[] = {
        {"MAIN.dwg", FileType::kHostDrawing, {}, L"MAIN"},
        {"site.DWG", FileType::kDwg, blockId(L"Plot"), L"Plot"},
        {"Other.dwg", FileType::kDwg, {}, L"Other"},
        {"aerial.PNG", FileType::kRasterImage, definitionId(L"Photo"), L"Photo"},
        {"Other.png", FileType::kOtherFile, {}, L"Other"},
        {"Survey.pdf", FileType::kPdf, definitionId(L"Sheet"), L"Sheet"},
        {"Other.Dwf", FileType::kDwf, {}, L""},
        {"Other.dwfx", FileType::kOtherFile, {}, L"Other"},
        {"Other.dgn", FileType::kDgn, {}, L""},
        {"Scan.pcg", FileType::kPointCloud, {}, L""},
        {"Scan.isd", FileType::kPointCloud, {}, L""},
        {"Scan.zkp", FileType::kPointCloudEx, {}, L""},
        {"Scan.zks", FileType::kPointCloudEx, {}, L""},
        {"Model.qxd", FileType::kQXModel, {}, L""},
        {"Model.qxc", FileType::kQXModel, {}, L""},
    };
    for (const auto& c : cases) {
        FileData record = recordOfFile(c.file);
        // One request has to fill the type and the id as well, since the record starts with
        // nothing but its path.
        Request::AttachmentName(document(), record);
        EXPECT_TRUE(record.GetFileType() == c.type) << c.file << " is " << record.FileType();
        EXPECT_EQ(record.KvdbObjectId(), c.id) << c.file;
        EXPECT_EQ(record.DisplayName(), c.name) << c.file;
    }
}

TEST_F(FieldRequests, FactsThatAreFilledStayEvenWhenWrong)
{
    // The id belongs to a drawing but the type says PDF, so any fact looked up again would differ
    // from the one set here.
    FileData record(Attachment::FileIdentifier(blockId(L"Plot"), FileType::kPdf));
    record.SetFullFileName(L"/stale.png");
    record.SetDisplayName(L"Stale");
    record.SetLocal(false);

    // An unchanged count shows that the requests did not even open the object.
    const long opens = korvel::callCounts().opens;
    Request::AttachmentName(document(), record);
    Request::LocalStatus(document(), record);
    EXPECT_EQ(korvel::callCounts().opens, opens);
    EXPECT_EQ(record.FileType(), FileType::kPdf);
    EXPECT_EQ(record.FullFileName(), L"/stale.png");
    EXPECT_EQ(record.DisplayName(), L"Stale");
    EXPECT_FALSE(record.Local());
}

TEST_F(FieldRequests, AnImageThatIsNotFoundGetsANameButNoPath)
{
    FileData record(definitionId(L"Lost"));
    Request::FilenameAndType(document(), record);
    // Gone is the stem of the saved path ./Gone.png. The next request replaces it with the
    // definition's own name, Lost, while the path stays empty.
    EXPECT_EQ(record.DisplayName(), L"Gone");
    Request::AttachmentName(document(), record);
    EXPECT_EQ(record.DisplayName(), L"Lost");
    EXPECT_EQ(record.FullFileName(), L"");
}

TEST_F(FieldRequests, ARecordWithoutAPathIsNotTakenForAnImageThatIsNotFound)
{
    // The fixture's image Lost has an empty path as well. Neither a record without a path nor one
    // with a relative path may be matched with it.
    Records records{FileData::kNull, FileData(FileType::kRasterImage, 0)};
    records[1].SetFullFileName(L"./Relative.png");
    Request::KorvelId(document(), records);
    EXPECT_EQ(records[0].FileType(), FileType::kOtherFile);
    EXPECT_TRUE(records[0].KvdbObjectId().isNull());
    EXPECT_TRUE(records[1].KvdbObjectId().isNull());
}

TEST_F(FieldRequests, NorForAHostDrawingThatHasNoName)
{
    // With an empty file name the host could be confused with a record that has no path yet. The
    // name is put back before the checks.
    korvel::setFileName(document(), L"");
    FileData record(blockId(L"Plot"));
    Request::FilenameAndType(document(), record);
    korvel::setFileName(document(), project.path("Main.dwg"));

    EXPECT_EQ(record.FileType(), FileType::kDwg);
    EXPECT_EQ(record.FullFileName(), project.path("Site.dwg"));
}

TEST_F(FieldRequests, AnOpenThatThrowsLeavesTheExtensionToGoBy)
{
    FileData record(blockId(L"Plot"));
    // The extension contradicts the object, a drawing, so kPdf shows that the type came from the
    // path once the open had failed.
    record.SetFullFileName(L"/a.pdf");
    korvel::throwAtNth(korvel::Call::kOpen, 1);
    Request::FilenameAndType(document(), record);
    EXPECT_EQ(record.FileType(), FileType::kPdf);
}

TEST_F(FieldRequests, AnObjectOfAnUnknownClassGetsNoTypeAndNoChildren)
{
    // Adds an object of a class that no kind of reference uses. The inner block closes it and ends
    // the lock before the requests run.
    KvDbObjectId id;
    {
        const LockedForTest lock;
        auto* zombie = new KvDbZombieObject;
        ASSERT_EQ(database().addObject(id, zombie), Korv::kOk);
        zombie->close();
    }
    FileData record(id);
    // Here the open succeeds, so the extension is not used as a fallback and the type stays unset.
    record.SetFullFileName(L"/a.pdf");
    Request::KorvelStatus(document(), record, Request::kContextPalette);
    EXPECT_FALSE(record.IsFileTypeSet());
    EXPECT_FALSE(record.InMemory());
    EXPECT_TRUE(Request::KorvelChildren(record, database()).empty());
}

TEST_F(FieldRequests, TheHostDrawingIsLocalOnceItIsTitled)
{
    const auto isHostLocal = [this] {
        // A new record for each call, because a local status that is already filled would be kept.
        FileData host = FileData::kActiveDwg;
        Request::LocalStatus(document(), host);
        EXPECT_EQ(host.FullFileName(), document().fileName());
        return host.Local();
    };
    EXPECT_TRUE(isHostLocal());
    // The path is the same as before, so the change of answer comes from the variable alone.
    korvel::overrideVariable(L"DWGTITLED");
    EXPECT_FALSE(isHostLocal());
    korvel::restoreVariables();
    korvel::newDrawing();
    EXPECT_FALSE(isHostLocal());
}

TEST_F(FieldRequests, WithTheCacheEnabledAReferenceIsLookedAtOnce)
{
    // The second record is not local by its own facts, so it shows where its answer came from.
    const auto isSecondLocal = [this] {
        Records records(2, FileData(blockId(L"Plot")));
        records[1].SetFullFileName(L"./Relative.dwg");
        Request::LocalStatus(document(), records);
        return records[1].Local();
    };
    // Without the cache each record is judged by its own path, and a relative one is not local.
    EXPECT_FALSE(isSecondLocal());
    const ovik_service::AutoEnableRequestCache cache(document());
    EXPECT_TRUE(isSecondLocal());

    // A record that another request left in the cache is completed there, and then copied.
    FileData cached(definitionId(L"Photo"));
    // The record below is made without a checksum, so 99 can only come from the cached one.
    cached.SetLocalCheckSum(99);
    ovik_service::RequestCache::AddOrUpdateItem(document(), cached);
    FileData record(definitionId(L"Photo"));
    Request::LocalStatus(document(), record);
    EXPECT_EQ(record.LocalCheckSum(), 99);
    EXPECT_TRUE(record.localStatusFetched);
}

} // namespace
