#include "PluginTest.h"

#include <korvel/Images.h>
#include <korvel/Underlays.h>

namespace {

// Only the folder "Open" is granted at first. The drawing in "Shut" references two files in "Deep".
class BlockedFiles : public PluginTest {
protected:
    BlockedFiles()
    {
        project.writeImage("Open/Logo.png");
        project.writePdf("Open/Notes.pdf");
        project.writeImage("Shut/Aerial.png");
        project.writePdf("Other/Survey.pdf");
        project.writeDrawing("Deep/Trees.dwg");
        project.writeImage("Deep/Soil.png");
        project.writeDrawing("Shut/Site.dwg", R"("xrefs": [{"name": "Trees", "path": "../Deep/Trees.dwg"}],
            "images": [{"name": "Soil", "path": "../Deep/Soil.png"}], "model": [{"insert": "Trees"}])");
        load();
        korvel::restrictAccess();
        korvel::grantAccess(project.path("Open"));
    }

    void openGranting(std::optional<Texts> folders)
    {
        if (folders)
            frontend.grants = {*folders};
        open(R"("xrefs": [{"name": "Site", "path": "./Shut/Site.dwg"}, {"name": "Lost", "path": "./Shut/Lost.dwg"}],
                "images": [{"name": "Aerial", "path": "./Shut/Aerial.png"},
                           {"name": "Logo", "path": "./Open/Logo.png", "unloaded": true}],
                "underlays": [{"kind": "pdf", "name": "Survey", "path": "./Other/Survey.pdf"}],
                "model": [{"insert": "Site"}])");
    }

    bool isDrawingLoaded(const KvString& name) const
    {
        return KvDbObjectPointer<KvDbBlockTableRecord>(blockId(name), KvDb::kRead)->xrefStatus() == KvDb::kResolved;
    }

    template <class Definition>
    bool isLoaded(const KvString& name) const
    {
        return KvDbObjectPointer<Definition>(definitionId(name), KvDb::kRead)->isLoaded();
    }
};

TEST_F(BlockedFiles, WhatIsMerelyUnloadedOrMissingRaisesNoQuestion)
{
    open(R"("xrefs": [{"name": "Lost", "path": "./Open/Lost.dwg"}],
            "images": [{"name": "Logo", "path": "./Open/Logo.png", "unloaded": true}, {"name": "Gone", "path": "./g.png"}],
            "underlays": [{"kind": "pdf", "name": "Notes", "path": "./Open/Notes.pdf", "unloaded": true}])");
    EXPECT_TRUE(frontend.accessRequests.empty());
    EXPECT_FALSE(korvel::isModified(document()));
}

TEST_F(BlockedFiles, CancellingOrGrantingNothingChangesNothing)
{
    for (const auto& answer : {std::optional<Texts>(), std::optional(Texts())}) {
        frontend.accessRequests.clear();
        openGranting(answer);
        const Texts blocked = {project.path("Shut/Site.dwg"), project.path("Shut/Aerial.png"),
                               project.path("Other/Survey.pdf")};
        EXPECT_EQ(frontend.accessRequests, std::vector<Texts>{blocked});
        EXPECT_FALSE(isDrawingLoaded(L"Site"));
        EXPECT_TRUE(frontend.balloons.empty());
        korvel::closeDrawing(&document());
    }
}

TEST_F(BlockedFiles, WhatStaysBlockedAfterBeingOfferedBringsNoBalloon)
{
    openGranting(Texts{project.path("Other")});
    EXPECT_TRUE(isLoaded<KvDbUnderlayDefinition>(L"Survey"));
    EXPECT_FALSE(isLoaded<KvDbRasterImageDef>(L"Aerial"));
    EXPECT_TRUE(frontend.balloons.empty());
}

TEST_F(BlockedFiles, NewlyUncoveredFilesBringABalloonThatAsksAgain)
{
    openGranting(Texts{project.path("Shut")});
    EXPECT_TRUE(isDrawingLoaded(L"Site"));
    EXPECT_TRUE(isLoaded<KvDbRasterImageDef>(L"Aerial"));
    ASSERT_EQ(frontend.balloons.size(), 1u);
    const KvApInfoBalloonDialogParams balloon = frontend.balloons.front();
    EXPECT_EQ(balloon.message, L"3 external reference file(s) need access permission");
    EXPECT_EQ(balloon.closeWithDocument, &document());

    frontend.grants = {{project.path("Deep"), project.path("Other")}};
    korvel::runBalloonCallback(balloon);
    EXPECT_TRUE(isDrawingLoaded(L"Trees"));
    EXPECT_TRUE(isLoaded<KvDbRasterImageDef>(L"Site|Soil"));
    EXPECT_TRUE(isLoaded<KvDbUnderlayDefinition>(L"Survey"));
    EXPECT_FALSE(isLoaded<KvDbRasterImageDef>(L"Logo"));
    EXPECT_EQ(frontend.balloons.size(), 1u);
}

TEST_F(BlockedFiles, AGrantOfAWiderFolderLeavesWhatThePersonUnloadedAlone)
{
    frontend.grants = {Texts{project.path()}};
    open(R"("images": [{"name": "Aerial", "path": "./Shut/Aerial.png"},
                       {"name": "Logo", "path": "./Open/Logo.png", "unloaded": true}],
            "underlays": [{"kind": "pdf", "name": "Notes", "path": "./Open/Notes.pdf", "unloaded": true},
                          {"kind": "pdf", "name": "Survey", "path": "./Other/Survey.pdf"}])");
    EXPECT_TRUE(isLoaded<KvDbRasterImageDef>(L"Aerial"));
    EXPECT_TRUE(isLoaded<KvDbUnderlayDefinition>(L"Survey"));
    EXPECT_FALSE(isLoaded<KvDbRasterImageDef>(L"Logo"));
    EXPECT_FALSE(isLoaded<KvDbUnderlayDefinition>(L"Notes"));
}

} // namespace
