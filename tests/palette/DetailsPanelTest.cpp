#include "ManagerFixture.h"

#include "hostdb/BlockTableRecord.h"

#include <QImage>
#include <QToolButton>

#include <sys/stat.h>

namespace {

class DetailsPanel : public ManagerFixture {
protected:
    void openTwoReferences()
    {
        project.writeDrawing("A.dwg");
        project.writeDrawing("B.dwg");
        open(attaching({"A", "B"}));
    }

    QSize previewOf(const QString& row) const
    {
        select(row);
        return manager.view()->findChild<QWidget*>("preview")->property("pixmap").value<QPixmap>().size();
    }
};

} // namespace

TEST_F(DetailsPanel, AnUnfinishedEditNeverReachesAnotherRow)
{
    openTwoReferences();
    KvApDocument& drawing = document();
    const KvDbObjectId a = blockId(L"A");
    const KvDbObjectId b = blockId(L"B");

    const std::pair<const char*, std::function<void()>> interruptions[] = {
        {"another row", [&] { select("B"); }},
        {"a pick in the drawing", [&] { korvel::pickEntities(drawing, {entityId(L"B")}); }},
        {"another drawing", [] { korvel::newDrawing(); }},
        {"undo",
         [&] {
             run(L"-XREF _unload B");
             type("referenceName", "Typed");
             run(L"U");
         }},
    };
    for (const auto& [what, interrupt] : interruptions) {
        korvel::activateDrawing(&drawing);
        select("A");
        type("referenceName", "Typed");
        interrupt();
        tree().setFocus();
        goIdle();
        EXPECT_EQ(FvxUtil::BlockTableRecord::Name(a, false), L"A") << what;
        EXPECT_EQ(FvxUtil::BlockTableRecord::Name(b, false), L"B") << what;
    }
}

TEST_F(DetailsPanel, ClickingAnotherRowCommitsTheEditToItsOwn)
{
    openTwoReferences();
    const KvDbObjectId a = blockId(L"A");
    select("B");
    const QPoint rowOfB = tree().visualRect(tree().currentIndex()).center();
    select("A");
    type("referenceName", "Annex");

    QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, rowOfB);
    EXPECT_EQ(FvxUtil::BlockTableRecord::Name(a, false), L"Annex");
    EXPECT_EQ(field("referenceName").text(), "B");
}

TEST_F(DetailsPanel, ARenamedDrawingIsReadAgainWhetherOrNotTheHostTookTheName)
{
    openTwoReferences();
    const KvDbObjectId a = blockId(L"A");
    const std::pair<QString, KvString> cases[] = {{"B", L"A"}, {"Annex", L"Annex"}};
    for (const auto& [typed, kept] : cases) {
        select(QString::fromStdWString(FvxUtil::BlockTableRecord::Name(a, false)));
        const long loads = korvel::callCounts().loads;
        type("referenceName", typed);
        QTest::keyClick(&field("referenceName"), Qt::Key_Return);
        EXPECT_EQ(FvxUtil::BlockTableRecord::Name(a, false), kept);
        EXPECT_GT(korvel::callCounts().loads, loads) << typed.toStdString();
    }
}

TEST_F(DetailsPanel, AChosenFileGoesToTheRowItWasChosenFor)
{
    struct Meddler : RecordingFrontend {
        std::vector<KvString> chooseFiles(const korvel::FileRequest&) override { return {meanwhile()}; }
        std::function<KvString()> meanwhile;
    } meddler;
    meddler.meanwhile = [&] {
        select("B");
        manager.refresh();
        return project.path("C.dwg");
    };
    project.writeDrawing("C.dwg");
    openTwoReferences();
    select("A");

    korvel::setFrontend(&meddler);
    manager.view()->findChild<QToolButton*>("browseButton")->click();
    korvel::setFrontend(&frontend);
    EXPECT_EQ(FvxUtil::BlockTableRecord::PathName(blockId(L"A")), L"./C.dwg");
    EXPECT_EQ(FvxUtil::BlockTableRecord::PathName(blockId(L"B")), L"./B.dwg");
}

TEST_F(DetailsPanel, OnlyAPathThatCanBeEditedGetsAChooser)
{
    struct Counter : RecordingFrontend {
        std::vector<KvString> chooseFiles(const korvel::FileRequest&) override
        {
            ++choosers;
            return {};
        }
        int choosers = 0;
    } counter;
    project.writeDrawing("Inner.dwg");
    project.writeDrawing("Outer.dwg", attaching({"Inner"}));
    open(attaching({"Outer"}));

    korvel::setFrontend(&counter);
    manager.selectNewPathFor(manager.xrefValidTreeNodes().front());
    manager.selectNewPathFor(manager.firstRowOf(blockId(L"Inner")));
    EXPECT_EQ(counter.choosers, 0);
    manager.selectNewPathFor(manager.firstRowOf(blockId(L"Outer")));
    EXPECT_EQ(counter.choosers, 1);
    korvel::setFrontend(&frontend);
}

TEST_F(DetailsPanel, PreviewIsSmallAndOnlyOfWhatCanBeReadQuickly)
{
    project.writeImage("Small.png", 40, 30);
    project.writeImage("Large.png", 2000, 1000);
    project.writeImage("Strip.png", 4000, 1);
    project.write("Damaged.png", project.read("Large.png").substr(0, 100));
    QImage enormous(8000, 8000, QImage::Format_Mono);
    enormous.fill(0);
    ASSERT_TRUE(enormous.save(QString::fromStdWString(project.path("Enormous.png"))));
    ASSERT_EQ(mkfifo(project.utf8Path("Pipe.png").c_str(), 0600), 0);

    const QSize none(0, 0);
    const std::pair<std::string, QSize> cases[] = {
        {"Small", {40, 30}}, {"Large", {500, 250}}, {"Strip", {500, 1}}, {"Damaged", none},
        {"Enormous", none},  {"Pipe", none},        {"Missing", none},
    };
    for (const auto& [name, size] : cases) {
        open(R"("images": [{"name": "Picture", "path": "./)" + name + R"(.png"}], "model": [{"image": "Picture"}])");
        EXPECT_TRUE(previewOf("Picture") == size) << name;
        korvel::closeDrawing(&document());
    }
}

TEST_F(DetailsPanel, AFailingHostLeavesNothingOfTheRowBefore)
{
    project.writeDrawing("A.dwg", R"("units": 6)");
    project.writeDrawing("B.dwg", R"("units": 1)");
    project.writeImage("A.png", 11, 11);
    project.writeImage("B.png", 22, 22);
    open(R"("xrefs": [{"name": "A", "path": "./A.dwg"}, {"name": "B", "path": "./B.dwg"}],
            "images": [{"name": "First", "path": "./A.png"}, {"name": "Second", "path": "./B.png"}])");

    const struct {
        const wchar_t *before, *after;
        const char* fact;
        bool isImage;
    } cases[] = {{L"A", L"B", "blockUnit", false}, {L"First", L"Second", "pixelWidth", true}};
    for (const auto& c : cases) {
        const auto rowOf = [&](const wchar_t* name) {
            return manager.firstRowOf(c.isImage ? definitionId(name) : blockId(name));
        };
        KvOCXrefTreeNodeItem* next = rowOf(c.after);
        for (int n = 1, failed = true; failed; ++n) {
            manager.showDetailFor(rowOf(c.before));
            const QString oldPath = field("savedPath").text();
            const QString oldFact = field(c.fact).text();

            korvel::throwAtNth(korvel::Call::kOpen, n);
            manager.showDetailFor(next);
            failed = korvel::stopFailing();
            EXPECT_NE(field("savedPath").text(), oldPath) << n;
            EXPECT_NE(field(c.fact).text(), oldFact) << n;
            goIdle();
        }
    }
}
