/*
 * Tests underlay definitions of the kinds PDF, DWF and DGN: listing, finding by path, naming,
 * renaming and reloading. Each kind has a dictionary of its own, so many calls take its key, and
 * the right name under the wrong key finds nothing. A reload also marks as modified whatever shows
 * the underlay, through nested blocks and attached drawings, and the tests record modifications to
 * check this. The last test counts opened objects to keep a batch from growing more costly with
 * each underlay.
 */
#include "hostdb/Underlay.h"

#include "DrawingDbTest.h"
#include "hostdb/Regeneration.h"
#include "hostdb/UnderlayKinds.h"

namespace {

using namespace FvxUtil;
using namespace Attachment::FileType;
using Attachment::FileData;

class UnderlayTest : public DrawingDbTest {
protected:
    // The PDF has two pages, so item 2 can be shown and item 3 cannot.
    void SetUp() override { project.writePdf("Survey.pdf", 2); }

    // Main attaches Site, which attaches Core, which holds an underlay too.
    void openProject()
    {
        // Gone.pdf is left unwritten on purpose. Sheet is placed twice in the main drawing and
        // Gone not at all, which gives the entity counts of 2 and 0.
        project.write("Fire.dwf");
        project.write("Road.dgn");
        project.writeDrawing("Core.dwg", R"("underlays": [{"kind": "pdf", "name": "Deep", "path": "./Survey.pdf"}],
                                            "model": [{"pdf": "Deep", "tag": "deep"}])");
        project.writeDrawing("Site.dwg", attaching({"Core"}));
        open(R"("xrefs": [{"name": "Site", "path": "./Site.dwg"}],
                "underlays": [{"kind": "pdf", "name": "Sheet", "path": "./Survey.pdf", "item": "2"},
                              {"kind": "pdf", "name": "Gone", "path": "./Gone.pdf"},
                              {"kind": "dgn", "name": "Road", "path": "./Road.dgn"},
                              {"kind": "dwf", "name": "Fire", "path": "./Fire.dwf"}],
                "model": [{"insert": "Site", "tag": "site"}, {"pdf": "Sheet"}, {"pdf": "Sheet"}])");
    }

    auto underlay(const KvString& name) const { return reading<KvDbUnderlayDefinition>(definitionId(name)); }

    const KvString& pdfKey = UnderlayKindOf(kPdf).dictionaryKey;
    const KvString& dwfKey = UnderlayKindOf(kDwf).dictionaryKey;
};

TEST_F(UnderlayTest, ListsDefinitionsKindByKind)
{
    openProject();
    Records records(1);
    ASSERT_EQ(UnderlayDictionary::getDefinitions(database(), records), Korv::kOk);

    // Ordered by kind, although the drawing names its PDFs first. Within a kind the order of the
    // drawing holds, so Sheet precedes Gone.
    const std::pair<KvString, Enum> expected[] = {{L"Fire", kDwf}, {L"Road", kDgn}, {L"Sheet", kPdf}, {L"Gone", kPdf}};
    ASSERT_EQ(records.size(), std::size(expected));
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].KvdbObjectId(), definitionId(expected[i].first));
        EXPECT_EQ(records[i].FileType(), expected[i].second);
    }
    // Site holds no underlay itself. The one in Core, which it attaches, is not counted, and the
    // empty result is no error.
    EXPECT_EQ(UnderlayDictionary::getDefinitions(databaseOf(L"Site"), records), Korv::kOk);
    EXPECT_TRUE(records.empty());

    EXPECT_EQ(UnderlayRef::getEntityCount(underlay(L"Sheet").object()), 2);
    EXPECT_EQ(UnderlayRef::getEntityCount(underlay(L"Gone").object()), 0);
}

TEST_F(UnderlayTest, IsFoundByItsActivePathOrElseItsSavedOne)
{
    openProject();
    // Sheet's file is found, so its active path is given; Gone has none and answers with the path
    // as saved.
    EXPECT_EQ(UnderlayDef::FileName(underlay(L"Sheet").object()), project.path("Survey.pdf"));
    EXPECT_EQ(UnderlayDef::FileName(underlay(L"Gone").object()), L"./Gone.pdf");

    EXPECT_EQ(UnderlayDef::ObjectId(pdfKey, file("SURVEY.pdf"), database()), definitionId(L"Sheet"));
    EXPECT_TRUE(UnderlayDef::ObjectId(dwfKey, file("Survey.pdf"), database()).isNull());
    // The last argument is the folder from which a saved path is resolved: ./Gone.pdf under D:\a
    // becomes D:\a\Gone.pdf, which matches regardless of case.
    EXPECT_EQ(UnderlayDef::ObjectId(pdfKey, &database(), L"d:\\a\\gone.pdf", L"D:\\a"), definitionId(L"Gone"));
    // The folder does not help here; the match comes from the active path of Sheet.
    EXPECT_EQ(UnderlayDef::ObjectId(pdfKey, &database(), project.path("Survey.pdf"), L"D:\\a"), definitionId(L"Sheet"));

    // Without a database the attached drawings are searched as well; with one, only that
    // database's own dictionary counts.
    EXPECT_TRUE(UnderlayDictionary::Has(pdfKey, definitionId(L"Core|Deep"), nullptr));
    EXPECT_FALSE(UnderlayDictionary::Has(pdfKey, definitionId(L"Core|Deep"), &database()));
    EXPECT_FALSE(UnderlayDictionary::Has(pdfKey, KvDbObjectId(), nullptr));
}

TEST_F(UnderlayTest, IsNamedAfterTheDrawingThatHoldsIt)
{
    openProject();
    const KvDbObjectId core = blockId(L"Core");
    const KvDbObjectId sheet = definitionId(L"Sheet");

    EXPECT_EQ(UnderlayRef::DisplayName(pdfKey, core, definitionId(L"Core|Deep")), L"Core|Deep");
    EXPECT_EQ(UnderlayRef::DisplayName(dwfKey, core, definitionId(L"Core|Deep")), L"");
    // Built from the arguments: the block's name, the file name without its extension, and the
    // item of the definition, here page 2. Core is used as the prefix even though Sheet belongs to
    // the main drawing.
    EXPECT_EQ(UnderlayRef::DisplayName(core, L"/a/Survey.pdf", sheet), L"Core|Survey - 2");
    EXPECT_EQ(UnderlayRef::DisplayName(pdfKey, file("Survey.pdf"), database()), L"Sheet");
    EXPECT_EQ(UnderlayRef::DisplayName(pdfKey, file("Other.pdf"), database()), L"");

    const LockedForTest lock;
    // Taken by Gone, as case does not matter. The next call fails because Sheet is not in the DWF
    // dictionary.
    EXPECT_FALSE(UnderlayDictionary::SetName(database(), pdfKey, L"Sheet", L"gone"));
    EXPECT_FALSE(UnderlayDictionary::SetName(database(), dwfKey, L"Sheet", L"Free"));
    EXPECT_TRUE(UnderlayDictionary::SetName(database(), pdfKey, L"Sheet", L"Free"));
    // A null block id stands for no attached drawing, so the name has no prefix.
    EXPECT_EQ(UnderlayRef::DisplayName(pdfKey, KvDbObjectId(), sheet), L"Free");
}

TEST_F(UnderlayTest, AReloadSaysWhyItFailed)
{
    openProject();
    const LockedForTest lock;
    const KvDbObjectId sheet = definitionId(L"Sheet");
    FileData byPath(file("Survey.pdf"));
    // Found by path, a record needs its kind, since that decides which dictionary is searched.
    byPath.SetFileType(kPdf);

    EXPECT_EQ(UnderlayRef::Unload(database(), byPath), Korv::kOk);
    EXPECT_FALSE(underlay(L"Sheet")->isLoaded());
    EXPECT_EQ(UnderlayRef::Reload(sheet), Korv::kOk);
    EXPECT_TRUE(underlay(L"Sheet")->isLoaded());

    // An exception during loading must come back as a status and not reach the caller.
    korvel::throwAtNth(korvel::Call::kLoad, 1);
    EXPECT_EQ(UnderlayRef::Reload(sheet), Korv::kUnsupported);
    EXPECT_EQ(UnderlayRef::Reload(definitionId(L"Gone")), Korv::kFileMissing);
    EXPECT_EQ(UnderlayRef::Reload(KvDbObjectId()), Korv::kNullId);
    EXPECT_EQ(UnderlayRef::Reload(nullptr, false), Korv::kNullPointer);
    // Withheld for one call and given back below, so that the rest of the test's cleanup runs with
    // the service present.
    korvel::withhold(korvel::Service::kApplicationServices);
    EXPECT_EQ(UnderlayRef::Reload(sheet), Korv::kMissingObject);
    korvel::withhold(korvel::Service::kApplicationServices, false);
}

TEST_F(UnderlayTest, APdfThatCannotBeShownIsNamedWithTheReason)
{
    // Each of the first three underlays fails for a different reason: a password, damaged content,
    // and page 3 of a file with two pages. Second uses the same file as Third and loads, so the
    // page is to blame and not the file.
    project.copyFixture("images/Locked.pdf", "Locked.pdf");
    project.write("Broken.pdf", "%PDF-1.4 and then nothing of a PDF");
    open(R"("underlays": [{"kind": "pdf", "name": "Locked", "path": "./Locked.pdf"},
                          {"kind": "pdf", "name": "Broken", "path": "./Broken.pdf"},
                          {"kind": "pdf", "name": "Third", "path": "./Survey.pdf", "item": "3"},
                          {"kind": "pdf", "name": "Second", "path": "./Survey.pdf", "item": "2"}])");

    for (const auto& [name, reason] : {std::pair(L"Locked", L"the file needs a password"),
                                       {L"Broken", L"the file is damaged or of another kind"},
                                       {L"Third", L"the file has no such page"}}) {
        // For Third the line reads: "Third" is not loaded: the file has no such page. It is
        // searched for within everything printed, so other messages may surround it.
        const KvString line = KvString(L"\"") + name + L"\" is not loaded: " + reason + L".";
        EXPECT_NE(frontend.printed.find(line), KvString::npos) << kvutToUtf8(frontend.printed);
        EXPECT_FALSE(underlay(name)->isLoaded()) << kvutToUtf8(name);
    }
    EXPECT_TRUE(underlay(L"Second")->isLoaded());
}

TEST_F(UnderlayTest, AReloadMarksWhatShowsItThroughBlocksThatHoldEachOther)
{
    // The blocks form a ring: Inner inserts Outer, Outer inserts Middle, and Middle inserts Inner.
    // A walk upwards from Sheet that did not remember visited blocks would never end.
    open(R"("underlays": [{"kind": "pdf", "name": "Sheet", "path": "./Survey.pdf"}],
            "blocks": [{"name": "Inner", "entities": [{"pdf": "Sheet", "tag": "sheet"}, {"insert": "Outer"}]},
                       {"name": "Middle", "entities": [{"insert": "Inner", "tag": "inner"}]},
                       {"name": "Outer", "entities": [{"insert": "Middle"}]}, {"name": "Other"}],
            "model": [{"insert": "Outer", "tag": "outer"}, {"insert": "Other", "tag": "other"}],
            "layout": [{"insert": "Middle", "tag": "paper"}])");
    const LockedForTest lock;
    const Modifications modified;

    ASSERT_EQ(UnderlayRef::Reload(definitionId(L"Sheet")), Korv::kOk);
    for (const wchar_t* tag : {L"sheet", L"inner", L"outer", L"paper"})
        EXPECT_TRUE(modified.has(entityId(tag))) << kvutToUtf8(tag);
    // The block Other does not lead to Sheet, so its insert must stay untouched.
    EXPECT_FALSE(modified.has(entityId(L"other")));

    // Whether the array starts empty or already holds the outer insert, the result is the same two
    // ids: an insert is not added twice. Inserts inside blocks, such as the one tagged inner, are
    // passed through and not listed.
    for (KvDbObjectIdArray inserts : {KvDbObjectIdArray(), KvDbObjectIdArray{entityId(L"outer")}}) {
        growReferences(reading<KvDbBlockTableRecord>(blockId(L"Inner")).object(), inserts);
        EXPECT_EQ(inserts, (KvDbObjectIdArray{entityId(L"outer"), entityId(L"paper")}));
    }
}

TEST_F(UnderlayTest, ABatchNamesEachRecordByItsKindAndMarksTheDrawingsAbove)
{
    openProject();
    const LockedForTest lock;
    const Modifications modified;
    // Mixes three kinds with a missing file, an empty record, and an underlay whose record carries
    // the wrong kind. The last still reloads and gets its name.
    Records records{recordOf(definitionId(L"Fire"), kDwf), recordOf(definitionId(L"Gone"), kPdf), FileData(),
                    recordOf(definitionId(L"Road"), kDgn), recordOf(definitionId(L"Core|Deep"), kOtherFile)};
    Statuses statuses;

    // The first failure in record order is the answer, so kFileMissing and not the kNullId of the
    // empty record.
    EXPECT_EQ(UnderlayRef::Reload(records, statuses), Korv::kFileMissing);

    EXPECT_EQ(statuses, (Statuses{Korv::kOk, Korv::kFileMissing, Korv::kNullId, Korv::kOk, Korv::kOk}));
    std::vector<KvString> names;
    for (const FileData& record : records)
        names.push_back(record.DisplayName());
    EXPECT_EQ(names, (std::vector<KvString>{L"Fire", L"Gone", L"", L"Road", L"Core|Deep"}));
    EXPECT_EQ(records[0].FullFileName(), project.path("Fire.dwf"));
    // Core|Deep lies two drawings down, and the insert of Site in the main drawing must be marked
    // for it.
    EXPECT_TRUE(modified.has(entityId(L"site")));
}

TEST_F(UnderlayTest, ABatchCostsNoMoreForEachUnderlayTheMoreThereAre)
{
    // An attached drawing with a chain of blocks that each hold an underlay, itself inserted as many times.
    const auto costOf = [&](int count) {
        // B0 is empty and gives the chain its end. B3, for example, holds U3 and an insert of B2,
        // so U1 shows through every block from B1 upwards, while the last underlay shows through
        // just one.
        std::string underlays, blocks = R"({"name": "B0"})", inserts;
        for (int i = 1; i <= count; ++i) {
            const std::string n = std::to_string(i), comma = i > 1 ? "," : "";
            underlays += comma + R"({"kind": "dwf", "path": "./Fire.dwf", "name": "U)" + n + "\"}";
            blocks += R"(,{"name": "B)" + n + R"(", "entities": [{"dwf": "U)" + n + R"("}, {"insert": "B)" +
                      std::to_string(i - 1) + "\"}]}";
            inserts += comma + R"({"insert": "Site"})";
        }
        project.write("Fire.dwf");
        project.writeDrawing("Site.dwg", R"("underlays": [)" + underlays + R"(], "blocks": [)" + blocks + "]");
        open(R"("xrefs": [{"name": "Site", "path": "./Site.dwg"}], "model": [)" + inserts + "]");
        Records records;
        UnderlayDictionary::getDefinitions(databaseOf(L"Site"), records);
        EXPECT_EQ(std::ssize(records), count);

        // Counted from here, so that opening the drawing and listing its definitions do not weigh
        // in.
        const korvel::CallCounts before = korvel::callCounts();
        {
            const LockedForTest lock;
            Statuses statuses;
            EXPECT_EQ(UnderlayRef::Reload(records, statuses), Korv::kOk);
        }
        // The whole batch shares one graph of the attached drawings, however many records it has.
        EXPECT_EQ(korvel::callCounts().graphs - before.graphs, 1);
        const long opens = korvel::callCounts().opens - before.opens;
        // Closed after the count is read, so the next size starts from a drawing of its own.
        korvel::closeDrawing(&document());
        return opens;
    };
    // Ten times as many underlays may cost about ten times as many opens, with a tenth to spare. A
    // separate walk up the chain for each would visit n(n+1)/2 blocks, 820 for 40 and 80200 for
    // 400, which is nearly a hundred times as many.
    EXPECT_LE(costOf(400), 11 * costOf(40));
}

} // namespace
