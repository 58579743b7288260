#include "hostdb/DataLink.h"

#include "DrawingDbTest.h"

namespace {

using namespace FvxUtil;
using namespace Attachment::FileType;
using namespace Pelvo::FileDataStatus;

class DataLinkTest : public DrawingDbTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"Data/Costs.xlsx", "Data/Other.xlsx", "Secret/Pay.xlsx"})
            project.write(name);
        project.writeDrawing("Site.dwg", R"("dataLinks": [{"name": "Theirs", "path": "./Data/Costs.xlsx"}])");
        const std::string date = std::to_string(project.modificationTime("Data/Costs.xlsx"));
        open(R"("xrefs": [{"name": "Site", "path": "./Site.dwg"}],
                "dataLinks": [{"name": "Costs", "path": "./Data/Costs.xlsx", "date": )" +
             date + R"(},
                    {"name": "Stale", "path": "./Data/Costs.xlsx", "date": 1},
                    {"name": "Undated", "path": "./Data/Costs.xlsx"},
                    {"name": "Gone", "path": "./Data/Gone.xlsx"},
                    {"name": "Blocked", "path": "./Secret/Pay.xlsx"},
                    {"name": "Hidden", "path": "./Data/Costs.xlsx", "internal": true},
                    {"name": "Counted", "path": "./Data/Costs.xlsx", "internal": true, "extraction": true}],
                "model": [{"table": ["Stale", "Costs", "Undated"], "tag": "table"}, {"table": ["Costs"]}])");
    }

    auto link(const KvString& name) const { return reading<KvDbDataLink>(definitionId(name)); }

    KvString savedPath() const
    {
        KvString path;
        EXPECT_EQ(DataLink::GetSavedFilePath(definitionId(L"Costs"), path), Korv::kOk);
        return path;
    }

    Value status(const KvString& name) const
    {
        Attachment::FileData record;
        DataLink::GetFileStatus(link(name).object(), record);
        return record.FileDataStatus();
    }
};

TEST_F(DataLinkTest, FillsItsRecord)
{
    korvel::restrictAccess();
    korvel::grantAccess(project.path("Data"));
    const struct {
        KvString name;
        Enum type;
        Value status;
        int users;
        bool listed;
    } cases[] = {
        {L"Costs", kDataLink, kLoaded, 2, true},
        {L"Stale", kDataLink, kNeedsReloading, 1, true},
        {L"Undated", kDataLink, kLoaded, 1, true},
        {L"Gone", kDataLink, kNotFound, 0, true},
        {L"Blocked", kDataLink, kUnresolved, 0, true},
        {L"Hidden", kDataLink, kUnreferenced, 0, false},
        {L"Counted", kDataExtractionLink, kUnreferenced, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kvutToUtf8(c.name));
        Attachment::FileData record;
        EXPECT_TRUE(DataLink::GetFileData(link(c.name).object(), record));
        EXPECT_EQ(record.FileType(), c.type);
        EXPECT_EQ(record.FileDataStatus(), c.status);
        EXPECT_EQ(record.DisplayName(), c.name);
        EXPECT_EQ(record.MostRecent(), Attachment::kMostRecentInMemory);
        EXPECT_EQ(DataLink::ReferenceCount(link(c.name).object()), c.users);
        EXPECT_EQ(DataLink::IsIncludedDataLink(link(c.name).object()), c.listed);
    }

    Attachment::FileData record;
    EXPECT_FALSE(DataLink::GetFileData(nullptr, record));
    EXPECT_FALSE(DataLink::GetFileStatus(nullptr, record));
    EXPECT_FALSE(record.IsFileTypeSet());
    DataLink::GetFileData(link(L"Costs").object(), record);
    EXPECT_EQ(record.FullFileName(), project.path("Data/Costs.xlsx"));
}

TEST_F(DataLinkTest, ALinkWithoutANameGetsItsStatusAlone)
{
    project.writeDrawing("Unnamed.dwg", R"("dataLinks": [{"name": "", "path": "./Data/Costs.xlsx"}])");
    openFile("Unnamed.dwg");
    const KvDbObjectIdArray links = database().getDataLinkManager()->dataLinks();
    ASSERT_EQ(links.size(), 1u);
    Attachment::FileData record;

    EXPECT_FALSE(DataLink::GetFileStatus(reading<KvDbDataLink>(links[0]).object(), record));
    EXPECT_EQ(record.FileDataStatus(), kUnreferenced);
    EXPECT_EQ(record.DisplayName(), L"");
    EXPECT_EQ(record.FullFileName(), L"");
    EXPECT_NE(record.MostRecent(), Attachment::kMostRecentInMemory);
}

TEST_F(DataLinkTest, NeedsReloadingFromTheSecondItsSourceChangesUntilItIsUpdated)
{
    project.touch("Data/Costs.xlsx", -1);
    EXPECT_EQ(status(L"Costs"), kNeedsReloading);

    const LockedForTest lock;
    EXPECT_EQ(DataLink::UpdateDataLink(definitionId(L"Costs"), KvDbDataLink::kFromSource, 0), Korv::kOk);
    EXPECT_EQ(status(L"Costs"), kLoaded);
}

TEST_F(DataLinkTest, StoresARelativePathAsGivenAndAnyOtherInFull)
{
    const LockedForTest lock;
    const KvDbObjectId costs = definitionId(L"Costs");
    const KvString other = project.path("Data/Other.xlsx");

    EXPECT_EQ(DataLink::SetFilePath(costs, L"/ignored.xlsx", other), Korv::kOk);
    EXPECT_EQ(savedPath(), other);
    EXPECT_EQ(DataLink::SetFilePath(costs, L"./Data/Other.xlsx", other), Korv::kOk);
    EXPECT_EQ(savedPath(), L"./Data/Other.xlsx");
    KvString found;
    EXPECT_EQ(DataLink::GetFilePath(costs, found), Korv::kOk);
    EXPECT_EQ(found, other);

    korvel::failNth(korvel::Call::kChange, 1);
    EXPECT_EQ(DataLink::SetFilePath(costs, L"./Third.xlsx", project.path("Third.xlsx")), Korv::kInjectedFailure);
    EXPECT_EQ(savedPath(), L"./Data/Other.xlsx");

    EXPECT_EQ(DataLink::SetName(costs, L"Stale"), Korv::kNameInUse);
    EXPECT_EQ(DataLink::SetName(costs, L"Prices"), Korv::kOk);
    EXPECT_EQ(definitionId(L"Prices"), costs);
}

TEST_F(DataLinkTest, DetachingUnlinksOnlyItsOwnCellsAndErasesIt)
{
    const LockedForTest lock;
    const KvDbObjectId costs = definitionId(L"Costs");

    EXPECT_EQ(DataLink::DetachDataLink(costs), Korv::kOk);

    EXPECT_TRUE(costs.isErased());
    const auto table = reading<KvDbTable>(entityId(L"table"));
    EXPECT_EQ(table->content()->getDataLink(0, 0), definitionId(L"Stale"));
    EXPECT_TRUE(table->content()->getDataLink(1, 0).isNull());
    EXPECT_EQ(table->content()->getDataLink(2, 0), definitionId(L"Undated"));
}

TEST_F(DataLinkTest, DetachingSaysWhyItFailed)
{
    const LockedForTest lock;
    EXPECT_EQ(DataLink::DetachDataLink({}), Korv::kNullId);
    EXPECT_EQ(DataLink::DetachDataLink(definitionId(L"Site|Theirs")), Korv::kForeignDatabase);

    const KvDbObjectId gone = definitionId(L"Gone");
    korvel::failNth(korvel::Call::kChange, 1);
    EXPECT_EQ(DataLink::DetachDataLink(gone), Korv::kInjectedFailure);
    EXPECT_FALSE(gone.isErased());
}

} // namespace
