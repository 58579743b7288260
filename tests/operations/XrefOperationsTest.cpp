/*
 * Runs the operations on external references against an open drawing and checks what they change
 * themselves and what they leave to a queued command line. A test opens a drawing with a
 * reference, calls the operation, looks at the queue and at the block record, then lets the host
 * go idle, which runs the queued lines, and looks again. The two looks have to stay in that order,
 * because going idle can change the state.
 */
#include "OperationTest.h"

#include "operations/XrefOperations.h"

namespace {

class XrefOperations : public OperationTest {
protected:
    // A drawing with the reference "Site Plan"; `keys` adds to its entry.
    KvDbObjectId openWith(const std::string& keys = "", const std::string& name = "Site Plan")
    {
        // The table tests call this once per case, so the drawing of the case before is closed
        // first.
        if (KvApDocument* previous = kvapCurrentDocument())
            korvel::closeDrawing(previous);
        project.writeDrawing("Site.dwg");
        // The name is pasted into the JSON text as it stands. An escape such as \n in a case's raw
        // string therefore becomes a real control character when the drawing is read.
        open(R"("xrefs": [{"name": ")" + name + R"(", "path": "./Site.dwg")" + keys + R"(}], "model": [{"insert": ")" +
             name + R"(", "tag": "site"}])");
        // The id is reached through the insert, since a name with escapes in it is not the name
        // the block ends up with.
        return read<KvDbBlockReference>(entityId(L"site"))->blockTableRecord();
    }

    static std::string stateOf(KvDbObjectId id)
    {
        const auto record = read<KvDbBlockTableRecord>(id);
        return std::string(record->isUnloaded() ? "unloaded " : "") +
               (record->isFromOverlayReference() ? "overlay" : "attachment");
    }
};

// These follow the path inside the reference's entry, hence the comma each begins with.
constexpr char kOverlay[] = R"(, "overlay": true)";
constexpr char kUnloaded[] = R"(, "unloaded": true)";
constexpr char kUnloadedOverlay[] = R"(, "overlay": true, "unloaded": true)";

// Cycling goes from attachment to overlay, from overlay to unloaded, and from unloaded back to a
// loaded attachment. The change between attachment and overlay needs no command; loading again
// goes through the queue when the reference was unloaded.
TEST_F(XrefOperations, ChangeTheStateAtOnceOrByAQueuedLineAndAreUndoneInOneStep)
{
    const Texts reload = {line(L"_.-xref _reload Site Plan")};
    const Texts unload = {line(L"_.-xref _unload Site Plan")};
    const struct {
        const char* what;
        void (*operation)(const KvDbObjectId&);
        const char* keys;
        Texts lines;
        // The state before the queue has run. Unload leaves it as it was, while toggle marks the
        // record unloaded at once and queues the line as well. In the cases that queue a reload,
        // the record already counts as loaded here.
        const char* atOnce;
        const char* whenIdle;
    } cases[] = {
        {"reload", ReloadXrefDwg, kUnloaded, {}, "attachment", "attachment"},
        {"unload", UnloadXrefDwg, "", unload, "attachment", "unloaded attachment"},
        {"attach", AttachXrefDwg, kOverlay, {}, "attachment", "attachment"},
        {"attach unloaded", AttachXrefDwg, kUnloadedOverlay, reload, "attachment", "attachment"},
        {"overlay", OverlayXrefDwg, "", {}, "overlay", "overlay"},
        {"overlay unloaded", OverlayXrefDwg, kUnloaded, reload, "overlay", "overlay"},
        {"toggle", ToggleXrefDwgState, kOverlay, unload, "unloaded overlay", "unloaded overlay"},
        {"toggle unloaded", ToggleXrefDwgState, kUnloadedOverlay, reload, "overlay", "overlay"},
        {"cycle attachment", CycleXrefDwgState, "", {}, "overlay", "overlay"},
        {"cycle overlay", CycleXrefDwgState, kOverlay, unload, "unloaded overlay", "unloaded overlay"},
        {"cycle unloaded", CycleXrefDwgState, kUnloadedOverlay, reload, "attachment", "attachment"},
        {"make attached", MakeXrefAttached, kOverlay, {}, "attachment", "attachment"},
        {"make unloaded attached", MakeXrefAttached, kUnloadedOverlay, reload, "attachment", "attachment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const KvDbObjectId id = openWith(c.keys);
        const std::string before = stateOf(id);

        c.operation(id);
        EXPECT_EQ(queued(), c.lines);
        EXPECT_EQ(stateOf(id), c.atOnce);
        goIdle();
        EXPECT_EQ(stateOf(id), c.whenIdle);
        // One undo has to bring back the state from before the call, even where the operation
        // changed the record itself and then a queued line ran too.
        run(L"U");
        EXPECT_EQ(stateOf(id), before);
    }
}

TEST_F(XrefOperations, BindLeavesItsTypeForTheQueuedLine)
{
    const KvDbObjectId id = openWith();
    BindXrefDwg(id, kBindAsInsert);
    EXPECT_EQ(queued(), Texts{line(L"_.-xref _bind Site Plan")});
    goIdle();
    // The queued line names the reference but not the kind of bind, so the kind has to reach the
    // command through BINDTYPE.
    EXPECT_EQ(KvRxVariablesDictionary::getInt16(L"BINDTYPE", -1), kBindAsInsert);
    EXPECT_FALSE(block(L"Site Plan")->isFromExternalReference());
}

// A line break inside a name would end the queued command early and let the rest of the name run
// as a command of its own. The name has to be checked before anything is changed: toggle and
// overlay otherwise alter the record at once, and bind sets BINDTYPE.
TEST_F(XrefOperations, ANameWithAControlCharacterStopsTheWholeAction)
{
    const struct {
        void (*operation)(const KvDbObjectId&);
        const char* keys;
        const char* name;
    } cases[] = {
        {UnloadXrefDwg, "", R"(Site\nERASE)"},
        {ToggleXrefDwgState, "", R"(Site\rERASE)"},
        {ToggleXrefDwgState, kUnloaded, R"(Site\u0003ERASE)"},
        {OverlayXrefDwg, kUnloaded, R"(Site\u0085ERASE)"},
        {[](const KvDbObjectId& id) { BindXrefDwg(id, kBindAsInsert); }, "", R"(Site\nERASE)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KvDbObjectId id = openWith(c.keys, c.name);
        const std::string before = stateOf(id);
        // Opening the drawing may have printed something, and the message below is compared as a
        // whole.
        frontend.printed.clear();

        c.operation(id);
        EXPECT_EQ(queued(), Texts{});
        EXPECT_EQ(stateOf(id), before);
        // BINDTYPE still has its plain value, so the refused bind did not set it either.
        EXPECT_EQ(KvRxVariablesDictionary::getInt16(L"BINDTYPE", -1), kBindAsBind);
        EXPECT_EQ(frontend.printed,
                  L"\"Site?ERASE\" cannot be used in a command, because the name holds a control character.\n");
    }
}

TEST_F(XrefOperations, ANewPathFindsAMissingDrawing)
{
    project.writeDrawing("New/A.dwg");
    project.writeDrawing("New/B.dwg");
    project.writeDrawing("New/C.dwg");
    // The references point next to the host drawing, at ./A.dwg and so on, while the files lie in
    // New, so they start out as not found.
    open(attaching({"A", "B", "C"}));
    EXPECT_TRUE(IsXrefDwgNotFound(blockId(L"A")));

    // The first path is the one stored in the block, as the next check shows; the second is the
    // full path of the same file.
    EXPECT_TRUE(SetXrefSavedPath(blockId(L"A"), "./New/A.dwg", fullPath("New/A.dwg")));
    EXPECT_EQ(block(L"A")->pathName(), L"./New/A.dwg");
    EXPECT_FALSE(IsXrefDwgNotFound(blockId(L"A")));

    RelinkXrefDwg(blockId(L"B")); // Cancelled.
    EXPECT_EQ(block(L"B")->pathName(), L"./B.dwg");
    frontend.chosenFiles = {{project.path("New/B.dwg")}};
    RelinkXrefDwg(blockId(L"B"));
    // A file picked in the chooser is stored with its full path, unlike the relative one given for
    // A.
    EXPECT_EQ(block(L"B")->pathName(), project.path("New/B.dwg"));
    EXPECT_FALSE(IsXrefDwgNotFound(blockId(L"B")));

    // Relinking has made the host search that folder.
    ReloadXrefDwg(blockId(L"C"));
    EXPECT_FALSE(IsXrefDwgNotFound(blockId(L"C")));
}

TEST_F(XrefOperations, DetachErasesTheReferenceAndItsInserts)
{
    const KvDbObjectId id = openWith();
    // Fetched before the detach, since the id can still be asked whether its object is erased once
    // the insert is gone.
    const KvDbObjectId insert = entityId(L"site");
    DetachXrefDwg(id);
    EXPECT_TRUE(id.isErased());
    EXPECT_TRUE(insert.isErased());
}

TEST_F(XrefOperations, AttachingANewDrawingIsLeftToItsCommand)
{
    open();
    AttachNewXref();
    EXPECT_EQ(queued(), Texts{line(L"_.XATTACH")});
    goIdle();
}

} // namespace
