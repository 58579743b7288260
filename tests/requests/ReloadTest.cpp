/*
 * Checks the reloading of references: which are loaded, what the callbacks hear, what the cache
 * holds afterwards and which records are passed over or refused. Images and underlays go through
 * in batches, and a callback gets the records of its batch with one status for each. The tests
 * turn those calls into lines of text in a shared list, and read the resulting status from the
 * drawing itself.
 */
#include "RequestTest.h"

#include "hostdb/DocData.h"
#include "requests/KorvelReload.h"

namespace {

// One line for each call of a callback, with each record's name and whether it was reloaded.
Names reports;

// Serves as all four callbacks, so the order of the lines is the order of the batches. Three
// images of which the second fails give "Last ok; Lost failed; First ok; ".
void report(const Records& records, const std::vector<Korv::ErrorStatus>& statuses)
{
    ASSERT_EQ(records.size(), statuses.size());
    std::wstring& line = reports.emplace_back();
    for (std::size_t index = 0; index < records.size(); ++index)
        line += records[index].DisplayName() + (statuses[index] == Korv::kOk ? L" ok; " : L" failed; ");
}

class Reload : public RequestTest {
protected:
    Reload()
    {
        // The list is global and would otherwise still hold the lines of the test before.
        reports.clear();
        project.writeDrawing("Site.dwg");
        project.writeImage("a.png");
        project.writePdf("a.pdf");
        project.write("a.dwf");
        open(
            R"("xrefs": [{"name": "Site", "path": "./Site.dwg", "unloaded": true}, {"name": "Gone", "path": "./Gone.dwg"}],
                "images": [{"name": "First", "path": "./a.png", "unloaded": true}, {"name": "Lost", "path": "./Gone.png"},
                           {"name": "Last", "path": "./a.png"}],
                "underlays": [{"kind": "pdf", "name": "Pdf", "path": "./a.pdf", "item": "1", "unloaded": true},
                              {"kind": "dwf", "name": "Dwf", "path": "./a.dwf"}],
                "dataLinks": [{"name": "Costs", "path": "./Costs.xlsx"}],
                "model": [{"insert": "Site"}, {"insert": "Gone"}, {"image": "First"}, {"pdf": "Pdf"}])");
    }

    template <class RecordOrList>
    void reload(RecordOrList& records)
    {
        // Reloading changes the drawing, so the document is locked for the length of the call.
        const LockedForTest lock;
        Request::KorvelReload(nullptr, document(), records, report, report, report, report);
    }

    // Looks up by id alone. The callers dereference the result, so the record must already be in
    // the cache.
    const FileData* cached(KvDbObjectId id) const
    {
        return ovik_service::CDocData::Of(document()).GetRequestCache().Find(Attachment::FileIdentifier(id));
    }
};

TEST_F(Reload, WorksInBatchesWithAStatusForEachItem)
{
    // Removed after the drawing was opened, so the underlay is there but its reload fails.
    project.remove("a.dwf");
    Records records = Request::KorvelChildren(document());
    reload(records);

    // The drawings add no line of their own, although Site is loaded afterwards, and the data link
    // is passed over.
    EXPECT_EQ(reports, (Names{L"Last ok; Lost failed; First ok; ", L"Pdf ok; Dwf failed; "}));
    for (const KvDbObjectId id : {blockId(L"Site"), definitionId(L"First"), definitionId(L"Pdf")})
        EXPECT_EQ(statusOf(id), Status::kLoaded);
    EXPECT_EQ(records.front().FileDataStatus(), Status::kUnloaded) << "the caller's list is not updated";
    EXPECT_FALSE(records.front().InMemory());
}

TEST_F(Reload, LeavesTheOutcomeInTheCache)
{
    const ovik_service::AutoEnableRequestCache cache(document());
    Records records{FileData(blockId(L"Site")), FileData(blockId(L"Gone")), FileData(definitionId(L"First"))};
    Request::MostRecent(nullptr, document(), records, Request::kContextPalette);
    // Only the third record loses its bits, to show that a reload does not work out bits the
    // caller never had.
    records[2].ClearMostRecent();
    reload(records);

    const auto facts = [this](const FileData& record) {
        const FileData& updated = *cached(record.KvdbObjectId());
        // Real bits are never negative, so -1 stands for bits that are not known.
        return std::tuple(updated.InMemory(), updated.Modified(), updated.GetMostRecent().value_or(-1));
    };
    EXPECT_EQ(facts(records[0]), std::tuple(true, false, 3));
    // Gone.dwg does not exist, so no local file counts and bit 1 is left alone.
    EXPECT_EQ(facts(records[1]), std::tuple(true, true, 1));
    EXPECT_EQ(facts(records[2]), std::tuple(true, false, -1));
}

TEST_F(Reload, FindsASingleRecordByItsPathAndNeedsNoCallback)
{
    // Starts with a path only; the reload has to find the object and write its id into the
    // caller's record.
    FileData record = recordOfFile("Site.dwg");
    Records image{FileData(definitionId(L"First"))};
    reload(record);
    {
        const LockedForTest lock;
        Request::KorvelReload(nullptr, document(), image, nullptr, nullptr, nullptr, nullptr);
    }
    EXPECT_EQ(record.KvdbObjectId(), blockId(L"Site"));
    EXPECT_EQ(statusOf(blockId(L"Site")), Status::kLoaded);
    EXPECT_EQ(statusOf(definitionId(L"First")), Status::kLoaded);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Reload, PassesOverOtherKindsAndRefusesAnUnknownOneBeforeItStarts)
{
    const long loads = korvel::callCounts().loads;
    // None of these kinds can be reloaded, and they are skipped without an error or a report.
    Records records{FileData::kActiveDwg,     FileData(definitionId(L"Costs")), recordOfFile("Notes.txt"),
                    recordOfFile("Scan.pcg"), recordOfFile("Scan.zkp"),         recordOfFile("Model.qxd")};
    reload(records);

    records.front() = recordOfFile("Unknown");
    // A number that the request does not accept as a kind.
    records.front().SetFileType(static_cast<FileType::Enum>(12));
    // Site could be reloaded by itself, so the unchanged count of loads shows that the refusal
    // came first.
    records.emplace_back(blockId(L"Site"));
    try {
        reload(records);
        ADD_FAILURE() << "nothing was thrown";
    } catch (const Request::Exceptions::KvReloadException& refusal) {
        EXPECT_EQ(refusal.status(), Korv::kNotApplicable);
    }
    EXPECT_EQ(korvel::callCounts().loads, loads);
    EXPECT_TRUE(reports.empty());
}

} // namespace
