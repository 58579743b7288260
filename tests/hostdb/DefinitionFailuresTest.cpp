// Whichever call of the host fails or throws, nothing stays open, upgraded or locked.
#include "DrawingDbTest.h"
#include "hostdb/BlockTableRecord.h"
#include "hostdb/DataLink.h"
#include "hostdb/ImageInfo.h"
#include "hostdb/RasterImage.h"
#include "hostdb/Underlay.h"
#include "hostdb/UnderlayInfoList.h"

namespace {

using namespace FvxUtil;
using korvel::Call;

class DefinitionFailuresTest : public DrawingDbTest {
protected:
    void SetUp() override
    {
        const std::string definitions = R"(
            "images": [{"name": "Aerial", "path": "./Aerial.png"}, {"name": "Gone", "path": "./Gone.png"}],
            "underlays": [{"kind": "dwf", "name": "Fire", "path": "./Fire.dwf"}],
            "dataLinks": [{"name": "Costs", "path": "./Costs.xlsx"}],
            "blocks": [{"name": "Frame", "entities": [{"dwf": "Fire"}]}],)";
        project.writeImage("Aerial.png");
        project.write("Fire.dwf");
        project.writeDrawing("Site.dwg", definitions + R"("model": [{"insert": "Frame"}])");
        project.writeDrawing("Main.dwg", definitions + R"("xrefs": [{"name": "Site", "path": "./Site.dwg"}],
            "model": [{"insert": "Site"}, {"insert": "Frame"}, {"table": ["Costs"]}])");
    }

    void doEverything(KvDbObjectId site, const KvDbDatabase& attached, KvDbObjectId link, ImageInfo image)
    {
        long elsewhere = 0;
        BlockTableRecord::Instances(site, database(), elsewhere, true, true);
        RasterImage::DisplayName(file("Other.png"), database());

        const LockedForTest lock;
        Records records;
        Statuses statuses;
        ImageDictionary::getDefinitions(attached, records);
        RasterImage::Reload(records, statuses);
        EXPECT_EQ(statuses.size(), records.size());
        UnderlayDictionary::getDefinitions(attached, records);
        UnderlayRef::Reload(records, statuses);
        EXPECT_EQ(statuses.size(), records.size());

        image.setName(L"Renamed", true);
        image.setSavedPath(L"./Aerial.png", true);
        image.processChanges();
        UnderlayInfoList list(KvDbDwfDefinition::desc());
        list.initialize(true);
        for (const auto& entry : list)
            entry->setStatus(entry->xrefBtrObjId().isNull() ? UnderlayInfo::kDetached : UnderlayInfo::kLoaded, true);
        list.processChanges();
        DataLink::DetachDataLink(link);
    }

    // Answers whether the planned failure was reached.
    bool runWithFailure(Call call, int n, bool throws)
    {
        openFile("Main.dwg");
        const KvDbObjectId site = blockId(L"Site");
        const KvDbDatabase& attached = databaseOf(L"Site");
        const KvDbObjectId link = definitionId(L"Costs");
        ImageInfo image;
        image.update(reading<KvDbRasterImageDef>(definitionId(L"Aerial")).object(), L"Aerial", 0, true);

        throws ? korvel::throwAtNth(call, n) : korvel::failNth(call, n);
        try {
            doEverything(site, attached, link, image);
        } catch (const korvel::InjectedException&) {
        }
        const bool reached = korvel::stopFailing();
        EXPECT_EQ(korvel::idleCheck(), std::vector<std::string>())
            << "call " << static_cast<int>(call) << ", number " << n << (throws ? ", throwing" : "");
        korvel::closeDrawing(&document());
        return reached;
    }
};

TEST_F(DefinitionFailuresTest, LeaveTheHostIdle)
{
    const std::pair<Call, bool> plans[] = {{Call::kOpen, false}, {Call::kOpen, true},  {Call::kLoad, false},
                                           {Call::kLoad, true},  {Call::kLock, false}, {Call::kChange, false}};
    for (const auto& [call, throws] : plans) {
        int n = 1;
        while (runWithFailure(call, n, throws))
            ++n;
        EXPECT_GT(n, 1);
    }
}

} // namespace
