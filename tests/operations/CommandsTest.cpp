#include "OperationTest.h"

#include "operations/ModuleResources.h"
#include "operations/ReloadCommand.h"
#include "operations/UnderlayCommands.h"

namespace {

using namespace Command;
using ReloadAll = OperationTest;

TEST_F(ReloadAll, LoadsEveryKindOnceAsOneUndoStep)
{
    project.writeDrawing("Site.dwg", attaching({"Trees"}));
    project.writeDrawing("Trees.dwg");
    project.writeDrawing("Spare.dwg");
    project.writeImage("Aerial.png");
    project.writePdf("Survey.pdf");
    open(R"("xrefs": [{"name": "Site", "path": "./Site.dwg", "unloaded": true},
                      {"name": "Spare", "path": "./Spare.dwg", "unloaded": true},
                      {"name": "Lost", "path": "./Lost.dwg"}],
            "images": [{"name": "Aerial", "path": "./Aerial.png", "unloaded": true}],
            "underlays": [{"kind": "pdf", "name": "Survey", "path": "./Survey.pdf", "unloaded": true}],
            "model": [{"insert": "Site"}, {"insert": "Lost"}])");
    const auto loaded = [&] {
        return std::vector{block(L"Site")->xrefStatus() == KvDb::kResolved,
                           block(L"Spare")->xrefStatus() == KvDb::kResolved, image(L"Aerial")->isLoaded(),
                           underlay(L"Survey")->isLoaded()};
    };

    const long loadsBefore = korvel::callCounts().loads;
    Reload::execute();
    goIdle();
    EXPECT_EQ(loaded(), std::vector(4, true));
    EXPECT_EQ(block(L"Trees")->xrefStatus(), KvDb::kResolved);
    EXPECT_EQ(korvel::callCounts().loads - loadsBefore, 6);

    run(L"U");
    EXPECT_EQ(loaded(), std::vector(4, false));
}

class UnderlayCommands : public OperationTest {
protected:
    UnderlayCommands()
    {
        project.writePdf("a.pdf");
        project.write("a.dwfx");
        project.write("a.dwf");
        open(R"("layers": [{"name": "Frozen", "locked": true}],
                "underlays": [{"kind": "pdf", "name": "Free", "path": "./a.pdf"},
                              {"kind": "pdf", "name": "100%s", "path": "./a.pdf"},
                              {"kind": "dwf", "name": "Packed", "path": "./a.dwfx"},
                              {"kind": "dwf", "name": "Plain", "path": "./a.dwf"}],
                "model": [{"pdf": "Free", "tag": "free"}, {"pdf": "100%s", "layer": "Frozen"},
                          {"dwf": "Packed", "layer": "Frozen"}, {"dwf": "Plain", "layer": "Frozen"}])");
    }

    // Answers what the command printed.
    KvString runOn(void (*command)(const KvDbObjectIdArray&), const Texts& names)
    {
        KvDbObjectIdArray ids;
        for (const KvString& name : names)
            ids.push_back(definitionId(name));
        frontend.printed.clear();
        const LockedForTest lock;
        command(ids);
        return frontend.printed;
    }
};

TEST_F(UnderlayCommands, DetachSparesAndNamesWhatLiesOnALockedLayer)
{
    const KvDbObjectId definition = definitionId(L"Free");
    const KvDbObjectId entity = entityId(L"free");
    EXPECT_EQ(runOn(UnderlayPdf_CrossOs::subCmdDetach, {L"100%s", L"Free"}),
              L"These PDF underlays are on locked layers and were not detached:\n\t100%s\n");
    EXPECT_TRUE(definition.isErased() && entity.isErased());
    EXPECT_TRUE(underlay(L"100%s")->isLoaded());
}

TEST_F(UnderlayCommands, ReportsNameTheType)
{
    EXPECT_EQ(runOn(UnderlayDgn_CrossOs::subCmdDetach, {L"Free"}), L"This drawing has no DGN underlays.\n");
    EXPECT_EQ(runOn(UnderlayPdf_CrossOs::subCmdUnload, {L"Plain"}), L"None of the chosen PDF underlays was found.\n");
    EXPECT_EQ(runOn(UnderlayDwf_CrossOs::subCmdDetach, {}), L"None of the chosen DWF underlays was found.\n");
    EXPECT_TRUE(runOn(UnderlayDwf_CrossOs::subCmdDetach, {L"Packed", L"Plain"}).starts_with(L"These DWFX underlays"));
    EXPECT_TRUE(runOn(UnderlayDwf_CrossOs::subCmdDetach, {L"Plain", L"Packed"}).starts_with(L"These DWF underlays"));

    AfxSetResourceHandle(GetResourceInstance());
    EXPECT_EQ(runOn(UnderlayDgn_CrossOs::subCmdUnload, {}), L"This drawing has no DGN underlays.\n");
    EXPECT_EQ(AfxGetResourceHandle(), GetResourceInstance());
}

TEST_F(UnderlayCommands, WorkSilentlyWhileTheHostShowsNoMessages)
{
    const KvDbObjectId definition = definitionId(L"Free");
    kvdbHostApplicationServices()->setDisplayMessages(false);
    EXPECT_EQ(runOn(UnderlayPdf_CrossOs::subCmdDetach, {L"100%s", L"Free"}), L"");
    EXPECT_TRUE(definition.isErased());
}

TEST_F(UnderlayCommands, AllButTheDwfUnloadRefuseDuringInPlaceEditing)
{
    {
        const LockedForTest lock;
        korvel::beginLongTransaction(document(), KvDbLongTransaction::kReferenceEdit, L"Site");
    }
    for (const auto command :
         {UnderlayPdf_CrossOs::subCmdDetach, UnderlayPdf_CrossOs::subCmdUnload, UnderlayDgn_CrossOs::subCmdDetach,
          UnderlayDgn_CrossOs::subCmdUnload, UnderlayDwf_CrossOs::subCmdDetach})
        EXPECT_NE(runOn(command, {L"Free"}).find(L"edited in place"), KvString::npos);
    EXPECT_TRUE(underlay(L"Free")->isLoaded());

    EXPECT_EQ(runOn(UnderlayDwf_CrossOs::subCmdUnload, {L"Plain"}), L"");
    EXPECT_FALSE(underlay(L"Plain")->isLoaded());
}

} // namespace
