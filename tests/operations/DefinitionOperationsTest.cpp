#include "OperationTest.h"

#include "model/FileData.h"
#include "operations/DataLinkOperations.h"
#include "operations/ImageOperations.h"
#include "operations/PdfOperations.h"
#include "operations/ReferenceQueries.h"
#include "operations/ReloadCommand.h"
#include "operations/XrefOperations.h"

namespace {

class DefinitionOperations : public OperationTest {
protected:
    DefinitionOperations()
    {
        project.writeImage("Aerial.png");
        project.writeImage("New/Photo.png", 80, 60);
        project.writePdf("Survey.pdf", 2);
        project.writePdf("New/Long.pdf", 2);
        project.writePdf("New/Short.pdf", 1);
        project.write("New/Damaged.pdf");
        project.write("Costs.xlsx");
        project.write("New/Costs.xlsx");
        open(R"("images": [{"name": "Aerial", "path": "./Aerial.png"}, {"name": "Copy", "path": "./Aerial.png"}],
                "underlays": [{"kind": "pdf", "name": "Survey", "path": "./Survey.pdf", "item": "2"}],
                "dataLinks": [{"name": "Room Costs", "path": "./Costs.xlsx"}, {"name": "Spare", "path": "./Costs.xlsx"}],
                "model": [{"image": "Aerial"}, {"pdf": "Survey"}, {"table": ["Room Costs"]}])");
        aerial = definitionId(L"Aerial");
        survey = definitionId(L"Survey");
    }

    KvDbObjectId aerial;
    KvDbObjectId survey;
};

TEST_F(DefinitionOperations, ImagesAndPdfsUnloadReloadAndDetach)
{
    UnloadRasterImage(aerial);
    EXPECT_FALSE(image(L"Aerial")->isLoaded());
    project.writeImage("Aerial.png", 20, 10);
    ReloadRasterImage(aerial);
    EXPECT_EQ(image(L"Aerial")->size(), (KvVector2d{20, 10}));
    for (const bool loaded : {false, true}) {
        CycleXrefImgState(aerial);
        EXPECT_EQ(image(L"Aerial")->isLoaded(), loaded);
    }
    DetachXrefImg(aerial);
    EXPECT_TRUE(aerial.isErased());

    UnloadPdfUnderlay(survey);
    EXPECT_FALSE(underlay(L"Survey")->isLoaded());
    ReloadPdfUnderlay(survey);
    EXPECT_TRUE(underlay(L"Survey")->isLoaded());
}

TEST_F(DefinitionOperations, AnImagesPathGetsTwoAttemptsAndThenGoesBack)
{
    // Each attempt sets the saved path and then the active one.
    const struct {
        int firstFailure;
        int failures;
        bool stored;
    } cases[] = {{1, 2, false}, {2, 2, false}, {1, 1, true}};
    for (const auto& c : cases) {
        korvel::failNth(korvel::Call::kChange, c.firstFailure, Korv::kInjectedFailure, c.failures);
        EXPECT_EQ(SetRasterImageSavedPath(aerial, "./New/Photo.png", fullPath("New/Photo.png")), c.stored);
        EXPECT_STREQ(image(L"Aerial")->sourceFileName(), c.stored ? L"./New/Photo.png" : L"./Aerial.png");
        EXPECT_EQ(image(L"Aerial")->activeFileName(), project.path(c.stored ? "New/Photo.png" : "Aerial.png"));
    }

    EXPECT_TRUE(SetRasterImageSavedPath(definitionId(L"Copy"), "./New/Photo.png", fullPath("New/Photo.png")));
    EXPECT_EQ(image(L"Copy")->size(), (KvVector2d{80, 60}));
    EXPECT_FALSE(SetRasterImageSavedPath(survey, "./New/Photo.png", fullPath("New/Photo.png")));
}

TEST_F(DefinitionOperations, RelinkingRenamesOnlyTheImageThatWasNamedAfterItsFile)
{
    frontend.chosenFiles = {{project.path("New/Photo.png")}, {project.path("New/Photo.png")}};
    RelinkXrefImg(definitionId(L"Copy"));
    EXPECT_EQ(image(L"Copy")->size(), (KvVector2d{80, 60}));
    EXPECT_EQ(definitionId(L"Aerial"), aerial);

    RelinkXrefImg(aerial);
    EXPECT_EQ(definitionId(L"Photo"), aerial);
}

TEST_F(DefinitionOperations, APdfThatDoesNotLoadKeepsItsPathAndSaysWhy)
{
    EXPECT_FALSE(SetUnderLaySavedPath(survey, "./New/Short.pdf", fullPath("New/Short.pdf")));
    EXPECT_FALSE(SetUnderLaySavedPath(survey, "./New/Damaged.pdf", fullPath("New/Damaged.pdf")));
    EXPECT_EQ(frontend.messages, (Texts{L"The chosen PDF file has no page 2. The reference keeps its previous path.",
                                        LoadText(TextId::kUnderlayNotLoaded)}));
    EXPECT_STREQ(underlay(L"Survey")->getSourceFileName(), L"./Survey.pdf");
    EXPECT_TRUE(underlay(L"Survey")->isLoaded());
}

TEST_F(DefinitionOperations, APdfStoresThePathToSaveOrTheChosenOne)
{
    EXPECT_TRUE(SetUnderLaySavedPath(survey, "./New/Long.pdf", fullPath("New/Long.pdf")));
    EXPECT_STREQ(underlay(L"Survey")->getSourceFileName(), L"./New/Long.pdf");
    EXPECT_TRUE(underlay(L"Survey")->isLoaded());
    EXPECT_EQ(frontend.messages, Texts{});

    EXPECT_EQ(RelinkPdfUnderlay(survey), Korv::kNotApplicable);
    frontend.chosenFiles = {{project.path("Survey.pdf")}};
    EXPECT_EQ(RelinkPdfUnderlay(survey), Korv::kOk);
    EXPECT_EQ(underlay(L"Survey")->getSourceFileName(), project.path("Survey.pdf"));
}

TEST_F(DefinitionOperations, DataLinkCommandsAreQueuedWithTheNameAsItIs)
{
    for (const auto operation : {UpdateDataLink, EditDataLink, InsertTableFromDataLink}) {
        operation(L"Room Costs");
        operation(L"Room\nERASE");
    }
    EXPECT_EQ(queued(), (Texts{L"echo: " + line(L"_DATALINKUPDATE _U _D Room Costs"), line(L"_DATALINKEDIT Room Costs"),
                               line(L"-TABLE L Room Costs")}));
    EXPECT_TRUE(kvrxServiceIsRegistered(L"KorvDataLink"));
    goIdle();
    korvel::cancelCommand();
}

TEST_F(DefinitionOperations, OnlyALinkThatNoTableUsesIsDeleted)
{
    const KvDbObjectId used = definitionId(L"Room Costs");
    const KvDbObjectId spare = definitionId(L"Spare");
    DeleteDataLink(spare);
    EXPECT_EQ(frontend.messages, Texts{});
    DeleteDataLink(used);
    EXPECT_EQ(frontend.messages.size(), 1u);

    EXPECT_TRUE(spare.isErased());
    EXPECT_EQ(database().getDataLinkManager()->dataLinks(), KvDbObjectIdArray{used});
}

TEST_F(DefinitionOperations, ALinkIsRepathedAndRenamed)
{
    const KvDbObjectId link = definitionId(L"Spare");
    EXPECT_TRUE(SetDatatLinkFilePath(link, "./New/Costs.xlsx", fullPath("New/Costs.xlsx")));
    EXPECT_NE(savedText().find("./New/Costs.xlsx"), std::string::npos);
    EXPECT_FALSE(SetDatatLinkFilePath(aerial, "./New/Costs.xlsx", fullPath("New/Costs.xlsx")));

    EXPECT_EQ(SetDatatLinkName(link, "Room Costs"), Korv::kNameInUse);
    EXPECT_EQ(SetDatatLinkName(link, "Extras"), Korv::kOk);
    EXPECT_EQ(definitionId(L"Extras"), link);
}

TEST_F(DefinitionOperations, WithoutADocumentNothingHappens)
{
    korvel::closeDrawing(&document());
    frontend.printed.clear();
    for (const auto operation : {ReloadXrefDwg, UnloadXrefDwg, DetachXrefDwg, ToggleXrefDwgState, RelinkXrefDwg,
                                 DetachXrefImg, CycleXrefImgState, RelinkXrefImg, UnloadPdfUnderlay, DeleteDataLink})
        operation(aerial);
    for (const auto setPath : {SetXrefSavedPath, SetRasterImageSavedPath, SetUnderLaySavedPath, SetDatatLinkFilePath})
        EXPECT_FALSE(setPath(aerial, "a", "a"));
    EXPECT_NE(SetDatatLinkName(aerial, "a"), Korv::kOk);
    UpdateDataLink(L"Spare");
    AttachNewXref();
    Command::Reload::execute();
    Command::Reload::entry();

    EXPECT_EQ(queued(), Texts{});
    EXPECT_EQ(frontend.printed, L"");
    EXPECT_TRUE(frontend.messages.empty() && frontend.fileRequests.empty());
}

TEST_F(DefinitionOperations, OnlyAnObjectThatOpensIsEditable)
{
    EXPECT_TRUE(isEditableDbObject(aerial));
    DetachXrefImg(aerial);
    EXPECT_FALSE(isEditableDbObject(aerial));
}

TEST(RecordQueries, FollowTheStoredStatus)
{
    namespace Status = Pelvo::FileDataStatus;
    using Row = XrefTreeNodeStatus;
    const struct {
        Status::Value status;
        Row row;
        bool imageNotFound;
        const char* foundAt;
    } cases[] = {
        {Status::kUnloaded, Row::kUnloaded, false, "/p/a.xlsx"},
        {Status::kNotFound, Row::kNotFound, true, nullptr},
        {Status::kStatusNone, Row::kNotFound, true, "/p/a.xlsx"},
        {Status::kUnresolved, Row::kNotFound, true, "/p/a.xlsx"},
        {Status::kNeedsReloading, Row::kNeedsReloading, true, "/p/a.xlsx"},
        {Status::kReadAccessDenied, Row::kAccessDenied, true, "/p/a.xlsx"},
    };
    Attachment::FileData record(std::wstring(L"/p/a.xlsx"));
    record.SetFileType(Attachment::FileType::kDataLink);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        record.SetFileDataStatus(c.status);
        EXPECT_EQ(GetFiledataStatus(record), c.row);
        EXPECT_EQ(IsXrefImgNotFound(record), c.imageNotFound);
        EXPECT_EQ(GetFoundAtPath(&record), c.foundAt);
    }

    record.SetFileType(Attachment::FileType::kHostDrawing);
    record.SetFileDataStatus(Status::kNotFound);
    EXPECT_EQ(GetFoundAtPath(&record), "/p/a.xlsx");
    EXPECT_TRUE(GetFoundAtPath(nullptr).isNull());
}

} // namespace
