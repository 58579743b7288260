/*
 * Attaches the reactors to real drawings and to the editor, and checks what they hear and
 * remember. The drawing reactor is tested by erasing one object at a time: a counter shows that
 * the event arrived, and m_needRefreshXrefMgr whether it mattered. It follows the working drawing
 * only when Start() is called again. The editor reactor is read both from inside a command and
 * after it.
 */
#include "palette/reactors/KvXRefDbReactor.h"
#include "palette/reactors/KvXRefEditorReactor.h"
#include "support/HostTest.h"

#include <korvel/Editor.h>

namespace {

// Counts what it hears, so that a second attachment to one drawing would show.
struct CountingDbReactor : KvXRefDbReactor {
    // Counts first and then passes the event on, so that the real reactor still decides about the
    // flag.
    void objectErased(const KvDbDatabase* database, const KvDbObject* object, bool erased) override
    {
        ++heard;
        KvXRefDbReactor::objectErased(database, object, erased);
    }
    int heard = 0;
};

// Writes the referenced files before a test opens a drawing that names them.
class Reactors : public HostTest {
protected:
    Reactors()
    {
        project.writeDrawing("Site.dwg");
        project.writeDrawing("Spare.dwg");
        project.writeImage("Aerial.png");
        project.writePdf("Survey.pdf");
        project.write("Costs.xlsx");
    }

    // A failed assertion leaves just this function, and the test goes on to its own checks.
    static void erase(KvDbObjectId id)
    {
        const LockedForTest lock;
        ASSERT_EQ(KvDbObjectPointer<KvDbObject>(id, KvDb::kWrite)->erase(), Korv::kOk);
    }
};

TEST_F(Reactors, TheDrawingReactorNotesOnlyChangesThatTouchAReference)
{
    // Spare is attached but not inserted, so its block can be erased without leaving an insert
    // behind.
    open(R"("xrefs": [{"name": "Site", "path": "./Site.dwg"}, {"name": "Spare", "path": "./Spare.dwg"}],
            "images": [{"name": "Aerial", "path": "./Aerial.png"}],
            "underlays": [{"kind": "pdf", "name": "Survey", "path": "./Survey.pdf"}],
            "dataLinks": [{"name": "Costs", "path": "./Costs.xlsx"}],
            "blocks": [{"name": "Door", "entities": [{"line": [[0, 0], [900, 0]]}]}],
            "model": [{"insert": "Site", "tag": "site"}, {"insert": "Door", "tag": "door"},
                      {"image": "Aerial", "tag": "aerial"}, {"pdf": "Survey", "tag": "survey"},
                      {"line": [[0, 0], [1, 1]], "tag": "line"}])");
    CountingDbReactor reactor;
    reactor.Start();

    // The order matters: the insert of Door is erased before Door itself. That insert is noted
    // although Door is no reference, while the erasing of its block is not.
    const struct {
        const char* what;
        KvDbObjectId id;
        bool noted;
    } cases[] = {
        {"a line", entityId(L"line"), false},           {"an insert of a plain block", entityId(L"door"), true},
        {"a plain block", blockId(L"Door"), false},     {"an insert of a drawing", entityId(L"site"), true},
        {"a drawing's block", blockId(L"Spare"), true}, {"an image", entityId(L"aerial"), true},
        {"a PDF underlay", entityId(L"survey"), true},  {"a data link", definitionId(L"Costs"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, or the insert of Door would leave it set for the plain block that
        // comes next.
        reactor.m_needRefreshXrefMgr = false;
        const int heardBefore = reactor.heard;
        erase(c.id);
        EXPECT_EQ(reactor.heard, heardBefore + 1);
        EXPECT_EQ(reactor.m_needRefreshXrefMgr, c.noted);
    }
}

TEST_F(Reactors, TheDrawingReactorFollowsTheWorkingDrawingAndLetsGoOfAClosedOne)
{
    KvApDocument& first =
        open(R"("model": [{"line": [[0, 0], [1, 1]], "tag": "a"}, {"line": [[0, 0], [2, 2]], "tag": "b"},
                                            {"line": [[0, 0], [3, 3]], "tag": "c"}])");
    CountingDbReactor reactor;
    reactor.Start();
    // A second start on the same drawing must not attach again, or the one erasure below would be
    // heard twice.
    reactor.Start();
    erase(entityId(L"a"));
    EXPECT_EQ(reactor.heard, 1) << "attached once";

    project.writeDrawing("Other.dwg", R"("model": [{"line": [[0, 0], [1, 1]], "tag": "d"}])");
    KvApDocument& second = openFile("Other.dwg");
    reactor.Start();
    erase(entityId(L"d"));
    EXPECT_EQ(reactor.heard, 2);
    // Activating a drawing does not attach the reactor by itself. It was last started on the
    // second drawing, so the erasure of b in the first leaves the count at 2.
    korvel::activateDrawing(&first);
    erase(entityId(L"b"));
    EXPECT_EQ(reactor.heard, 2) << "the first drawing was left";

    korvel::closeDrawing(&second);
    reactor.Stop(); // Would reach the closed drawing's database, had its goodbye been missed.
    korvel::activateDrawing(&first);
    // Starting has to work again after a stop, so the erasure of c takes the count from 2 to 3.
    reactor.Start();
    erase(entityId(L"c"));
    EXPECT_EQ(reactor.heard, 3);
}

TEST_F(Reactors, TheEditorReactorKnowsWhetherACommandIsUnderWay)
{
    open();
    KvXRefEditorReactor reactor;
    kvedEditor()->addReactor(&reactor);
    bool activeInside = false;
    // The flag has to be read while the command runs, since by the time run() returns it is off
    // again.
    ASSERT_EQ(
        kvedCommandStack()->addCommand(L"Test", L"PEEK", L"PEEK", 0, [&] { activeInside = reactor.commandActive; }),
        Korv::kOk);
    run(L"PEEK");
    EXPECT_TRUE(activeInside);
    EXPECT_FALSE(reactor.commandActive);

    // Given without an option, the command stops at its prompt and so stays under way until it is
    // cancelled.
    run(L"-XREF");
    EXPECT_TRUE(reactor.commandActive) << "waiting for its option";
    korvel::cancelCommand();
    EXPECT_FALSE(reactor.commandActive);

    // The reactor and the flag that the command writes are locals, so the host has to let go of
    // both before they end.
    kvedEditor()->removeReactor(&reactor);
    kvedCommandStack()->removeCommand(L"Test", L"PEEK");
}

} // namespace
