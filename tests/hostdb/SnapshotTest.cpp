/*
 * Tests snapshots of image and underlay definitions: each entry reads a definition and its file,
 * collects changes marked on it, and writes them to the drawing when told to process them. Images
 * are tested as single entries, underlays through a list that gathers one kind across the drawing
 * and its attachments. Setting a value alone changes nothing in the drawing, so the tests set,
 * process, and then take a fresh snapshot or read the object again. Several hold an object open to
 * make one step of the processing fail.
 */
#include "DrawingDbTest.h"
#include "hostdb/ImageInfo.h"
#include "hostdb/RasterImage.h"
#include "hostdb/UnderlayInfoList.h"

namespace {

using namespace FvxUtil;

class ImageInfoTest : public DrawingDbTest {
protected:
    // Access is granted to two files before the drawing opens. Blocked.png exists but may not be
    // read, which sets it apart from Gone.png, which does not exist. Aerial is placed twice, once
    // on a locked layer.
    void SetUp() override
    {
        project.writeImage("Aerial.png", 300, 150, 100);
        project.writeImage("Other.png", 8, 4);
        project.writeImage("Secret/Blocked.png");
        korvel::restrictAccess();
        for (const char* name : {"Aerial.png", "Other.png"})
            korvel::grantAccess(project.path(name));
        open(R"("layers": [{"name": "Frozen", "locked": true}],
                "images": [{"name": "Aerial", "path": "./Aerial.png"}, {"name": "Gone", "path": "./Gone.png"},
                           {"name": "Off", "path": "./Other.png", "unloaded": true},
                           {"name": "Blocked", "path": "./Secret/Blocked.png"}],
                "model": [{"image": "Aerial", "tag": "plain"}, {"image": "Aerial", "layer": "Frozen", "tag": "frozen"}])");
    }

    ImageInfo snapshot(const KvString& name) const
    {
        ImageInfo info;
        // The definition is open for this statement only. The snapshot outlives it, so processing
        // can later open the definition for writing.
        EXPECT_TRUE(info.update(reading<KvDbRasterImageDef>(definitionId(name)).object(), name.c_str(), 0, true));
        return info;
    }
};

TEST_F(ImageInfoTest, TakesInTheDefinitionAndItsFile)
{
    ImageInfo aerial = snapshot(L"Aerial");
    EXPECT_EQ(aerial.status(), ImageInfo::kLoaded);
    EXPECT_EQ(aerial.activePath(), project.path("Aerial.png"));
    EXPECT_EQ(aerial.fileSize(), std::ssize(project.read("Aerial.png")));
    // Both placed images count, and one of them on a locked layer is enough for the whole entry to
    // be locked.
    EXPECT_EQ(aerial.entityCount(), 2);
    EXPECT_TRUE(aerial.isLocked());

    // Three reasons for not being loaded are kept apart: unloaded on purpose, file missing, and
    // file present but unreadable. The last reports a size of 0.
    EXPECT_EQ(snapshot(L"Off").status(), ImageInfo::kUnloaded);
    EXPECT_EQ(snapshot(L"Gone").status(), ImageInfo::kNotFound);
    EXPECT_EQ(snapshot(L"Blocked").status(), ImageInfo::kBadFile);
    EXPECT_EQ(snapshot(L"Blocked").fileSize(), 0);

    // Updating from no definition fails and also invalidates what the snapshot held before.
    EXPECT_FALSE(aerial.update(nullptr, L"", 0, true));
    EXPECT_FALSE(aerial.isValid());
}

TEST_F(ImageInfoTest, AppliesOnlyWhatIsMarked)
{
    const LockedForTest lock;
    ImageInfo info = snapshot(L"Aerial");
    // A false second argument stores the value without marking it for processing. The two statuses
    // below leave no mark either, even though they ask for one, so there is nothing to apply and
    // the drawing stays unmodified.
    info.setSavedPath(L"./Other.png", false);
    info.setStatus(4, true);
    info.setStatus(ImageInfo::kBadFile, true);
    EXPECT_EQ(info.changeFields(), 0u);
    EXPECT_TRUE(info.processChanges());
    EXPECT_FALSE(korvel::isModified(document()));

    info.setName(L"Renamed", true);
    info.setSavedPath(L"./Other.png", true);
    EXPECT_TRUE(info.processChanges());
    info = snapshot(L"Renamed");
    // The size of Other.png, so the new path was applied and its file read, along with the rename.
    EXPECT_EQ(info.size(), (KvVector2d{8, 4}));
    EXPECT_EQ(info.status(), ImageInfo::kLoaded);

    // Unloading comes first because the image is loaded at this point; in this order both rounds
    // bring about a real change.
    for (const ImageInfo::Status wanted : {ImageInfo::kUnloaded, ImageInfo::kLoaded}) {
        info.setStatus(wanted, true);
        EXPECT_TRUE(info.processChanges());
        EXPECT_EQ(snapshot(L"Renamed").status(), wanted);
    }
}

TEST_F(ImageInfoTest, ReportsAStepThatFailedAndStillTakesTheOthers)
{
    const LockedForTest lock;
    ImageInfo aerial = snapshot(L"Aerial");
    // The name is taken by another definition, so the rename fails. The unloading must still
    // happen, and the image is then found under its old name.
    aerial.setName(L"Gone", true);
    aerial.setStatus(ImageInfo::kUnloaded, true);
    EXPECT_FALSE(aerial.processChanges());
    EXPECT_EQ(snapshot(L"Aerial").status(), ImageInfo::kUnloaded);

    ImageInfo gone = snapshot(L"Gone");
    gone.setStatus(ImageInfo::kDetached, true);
    // The first attempt is made to fail and must leave the definition in place. The second
    // succeeds without a new setStatus, so a failed change stays marked.
    korvel::failNth(korvel::Call::kChange, 1);
    EXPECT_FALSE(gone.processChanges());
    EXPECT_FALSE(gone.id().isErased());
    EXPECT_TRUE(gone.processChanges());
    EXPECT_TRUE(gone.id().isErased());
}

TEST_F(ImageInfoTest, DetachingErasesTheImagesAndOnlyThenTheirDefinition)
{
    const LockedForTest lock;
    ImageInfo aerial = snapshot(L"Aerial");
    aerial.setStatus(ImageInfo::kDetached, true);
    {
        // Keeps one of the two images open, so it cannot be erased. The definition has to stay as
        // long as an image still needs it.
        const auto busy = reading<KvDbEntity>(entityId(L"frozen"));
        EXPECT_FALSE(aerial.processChanges());
        EXPECT_FALSE(aerial.id().isErased());
    }

    // With the image closed again the same entry finishes the detach, and the image on the locked
    // layer goes too.
    EXPECT_TRUE(aerial.processChanges());
    EXPECT_TRUE(aerial.id().isErased());
    for (const wchar_t* tag : {L"plain", L"frozen"})
        EXPECT_TRUE(entityId(tag).isErased()) << kvutToUtf8(tag);
}

// Main attaches Site and Plan, which both attach Core.
class UnderlayInfoTest : public DrawingDbTest {
protected:
    // Core and Plan each hold an underlay named Deep, and Core is reached by two ways. In the main
    // drawing, Sheet is placed only inside the block Frame, Gone has no file and sits on a locked
    // layer, and Fire is a DWF that a list of PDFs must leave out.
    void SetUp() override
    {
        const std::string deep = R"("underlays": [{"kind": "pdf", "name": "Deep", "path": "$ROOT/Survey.pdf"}])";
        project.writePdf("Survey.pdf");
        project.writePdf("Other.pdf");
        project.writeDrawing("Core.dwg", deep);
        project.writeDrawing("Site.dwg", attaching({"Core"}));
        project.writeDrawing("Plan.dwg", attaching({"Core"}) + "," + deep);
        open(R"("layers": [{"name": "Frozen", "locked": true}],
                "xrefs": [{"name": "Site", "path": "./Site.dwg"}, {"name": "Plan", "path": "./Plan.dwg"}],
                "underlays": [{"kind": "pdf", "name": "Sheet", "path": "./Survey.pdf"},
                              {"kind": "pdf", "name": "Gone", "path": "./Gone.pdf"},
                              {"kind": "dwf", "name": "Fire", "path": "./Fire.dwf"}],
                "blocks": [{"name": "Frame", "entities": [{"pdf": "Sheet", "tag": "sheet"}]}],
                "model": [{"insert": "Site"}, {"insert": "Plan", "tag": "plan"}, {"insert": "Frame", "tag": "frame"},
                          {"pdf": "Gone", "layer": "Frozen"}])");
        ASSERT_TRUE(list.initialize(true));
    }

    // Gives the list's own entry, so changes marked on it are those that processChanges applies. A
    // definition that the list lacks makes at() throw, which fails the test.
    UnderlayInfo& entry(const KvString& name) const
    {
        std::map<KvDbObjectId, UnderlayInfo*> entries;
        list.getUnderlayInfoMap(entries);
        return *entries.at(definitionId(name));
    }

    UnderlayInfoList list{KvDbPdfDefinition::desc()};
};

TEST_F(UnderlayInfoTest, ListsEachDefinitionOfTheKindOnceDepthFirst)
{
    std::vector<KvString> names;
    for (const auto& info : list)
        names.push_back(info->name());
    // The drawing's own definitions come first, then Core's, met on the way through Site, then
    // Plan's. Core is met again under Plan but not listed twice.
    EXPECT_EQ(names, (std::vector<KvString>{L"Sheet", L"Gone", L"Core|Deep", L"Plan|Deep"}));

    // An entry from an attached drawing names that drawing's block; one of the main drawing has a
    // null id.
    EXPECT_EQ(entry(L"Core|Deep").xrefBtrObjId(), blockId(L"Core"));
    EXPECT_TRUE(entry(L"Sheet").xrefBtrObjId().isNull());
    EXPECT_EQ(entry(L"Sheet").status(), UnderlayInfo::kLoaded);
    EXPECT_EQ(entry(L"Sheet").entityCount(), 1);
    EXPECT_FALSE(entry(L"Sheet").isLocked());
    EXPECT_EQ(entry(L"Gone").status(), UnderlayInfo::kNotFound);
    EXPECT_TRUE(entry(L"Gone").isLocked());
    // Without a definition to look at, the answer is the cautious one: locked.
    EXPECT_TRUE(UnderlayInfo::AreEntitiesLocked(nullptr));
}

TEST_F(UnderlayInfoTest, IsEmptyWithoutADrawing)
{
    // The list was filled in SetUp, so the failed initialize also has to drop the old entries.
    korvel::closeDrawing(&document());
    std::map<KvDbObjectId, UnderlayInfo*> entries;

    EXPECT_FALSE(list.initialize(true));
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.getUnderlayInfoMap(entries), Korv::kNotInitialized);
    EXPECT_FALSE(list.processChanges());
}

TEST_F(UnderlayInfoTest, RenamesRepathsAndUnloadsAndMarksWhatShowsIt)
{
    const LockedForTest lock;
    const Modifications modified;
    entry(L"Sheet").setSavedPath(L"./Other.pdf", true);
    entry(L"Plan|Deep").setName(L"Plan|Renamed", true);
    // A second mark on the same entry: the rename and the unloading are both applied in one pass.
    entry(L"Plan|Deep").setStatus(UnderlayInfo::kUnloaded, true);

    EXPECT_TRUE(list.processChanges());

    // Read anew, so the checks below see what the drawing holds and not the values set on the old
    // entries.
    ASSERT_TRUE(list.initialize(true));
    EXPECT_EQ(entry(L"Sheet").activePath(), project.path("Other.pdf"));
    EXPECT_EQ(entry(L"Sheet").status(), UnderlayInfo::kLoaded);
    EXPECT_EQ(entry(L"Plan|Renamed").status(), UnderlayInfo::kUnloaded);
    // Marked as modified are the underlay itself, the insert of the block that contains it, and
    // the insert of the drawing whose underlay changed.
    for (const wchar_t* tag : {L"sheet", L"frame", L"plan"})
        EXPECT_TRUE(modified.has(entityId(tag))) << kvutToUtf8(tag);
}

TEST_F(UnderlayInfoTest, DetachingErasesTheDefinitionWithItsEntities)
{
    const LockedForTest lock;
    const Modifications modified;
    // The id is taken before the detach and compared through its erased flag afterwards. The entry
    // is still used after processing as well, so detaching must not remove it from the list.
    const KvDbObjectId entity = entityId(L"sheet");
    UnderlayInfo& sheet = entry(L"Sheet");
    sheet.setStatus(UnderlayInfo::kDetached, true);

    EXPECT_TRUE(list.processChanges());
    EXPECT_TRUE(sheet.id().isErased());
    EXPECT_TRUE(entity.isErased());
    EXPECT_TRUE(modified.has(entityId(L"frame")));
}

TEST_F(UnderlayInfoTest, ADetachThatLeavesAnEntityBehindIsAFailure)
{
    const LockedForTest lock;
    entry(L"Sheet").setStatus(UnderlayInfo::kDetached, true);
    // An entity held open cannot be erased, so the detach reports failure and the definition
    // stays.
    const auto busy = reading<KvDbEntity>(entityId(L"sheet"));

    EXPECT_FALSE(list.processChanges());
    EXPECT_FALSE(entry(L"Sheet").id().isErased());
}

TEST_F(UnderlayInfoTest, AnEntryThatFailsIsReportedAndDoesNotStopTheNext)
{
    const LockedForTest lock;
    // Gone.pdf does not exist, so loading it fails. Core|Deep comes later in the list and must be
    // unloaded all the same.
    entry(L"Gone").setStatus(UnderlayInfo::kLoaded, true);
    entry(L"Core|Deep").setStatus(UnderlayInfo::kUnloaded, true);

    EXPECT_FALSE(list.processChanges());
    EXPECT_FALSE(reading<KvDbUnderlayDefinition>(definitionId(L"Core|Deep"))->isLoaded());
}

} // namespace
