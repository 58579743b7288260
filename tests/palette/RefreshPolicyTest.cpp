/*
 * Counts how often the tree is rebuilt after commands, undo, exports and direct requests, and
 * checks which references still ask for attention. Most tests go through rebuildsBy(), which lets
 * the host go idle before and after an action, so that rebuilds that were put off are counted with
 * the action that caused them. runAs() supplies commands under the names that the manager listens
 * for. The last test uses it to look at a variable from inside a command.
 */
#include "ManagerFixture.h"

#include "core/Commands.h"
#include "hostdb/Kved.h"
#include "palette/ManagerAccess.h"

#include <korvel/Xrefs.h>

#include <QSignalSpy>

namespace {

class RefreshPolicy : public ManagerFixture {
protected:
    // The rebuilds that the action brings about, at once or later.
    int rebuildsBy(const std::function<void()>& action)
    {
        // Work still pending from earlier steps is done here, so that it is not counted as the
        // action's.
        goIdle();
        // A rebuild gives two resets, and the sum below rounds up: 2 resets make (2 + 1) / 2 = 1,
        // a single one also makes 1, and none makes 0.
        const QSignalSpy resets(tree().model(), &QAbstractItemModel::modelReset);
        action();
        goIdle();
        // One empties the tree, and one fills it.
        return static_cast<int>(resets.size() + 1) / 2;
    }

    // Runs a command that the host lacks, and that does only this.
    static void runAs(
        const KvString& name, std::function<void()> work = [] {})
    {
        // The command exists just for this call, so the same name can be added again later, as
        // COMPAREEXPORT is.
        ASSERT_EQ(kvedCommandStack()->addCommand(L"Test", name, name, 0, std::move(work)), Korv::kOk);
        kvedCommandS({name});
        kvedCommandStack()->removeCommand(L"Test", name);
    }
};

} // namespace

TEST_F(RefreshPolicy, RebuildsOnceAfterCommandsThatCanChangeReferences)
{
    open();
    EXPECT_EQ(rebuildsBy([&] { run(L"QSAVE"); }), 1);
    EXPECT_EQ(rebuildsBy([&] { run(L"REGEN"); }), 0);
    // The name is compared with its case: in small letters it brings about nothing.
    EXPECT_EQ(rebuildsBy([&] { manager.onCommandEnded("qsave"); }), 0);
    EXPECT_EQ(rebuildsBy([&] { manager.onCommandCancelled("QSAVE"); }), 0);
    // Cancelling counts for PDFATTACH though not for QSAVE, and a failure of PDFATTACH does not
    // count.
    EXPECT_EQ(rebuildsBy([&] { manager.onCommandCancelled("PDFATTACH"); }), 1);
    EXPECT_EQ(rebuildsBy([&] { manager.onCommandFailed("PDFATTACH"); }), 0);
    // Three commands end with no idle time between them, and share one rebuild.
    EXPECT_EQ(rebuildsBy([&] {
                  for (const char* command : {"SAVE", "PASTECLIP", "-TABLE"})
                      manager.onCommandEnded(command);
              }),
              1);
}

TEST_F(RefreshPolicy, RebuildsAfterUndoOnlyWhenAReferenceChanged)
{
    project.writeDrawing("Site.dwg");
    open(R"("xrefs": [{"name": "Site", "path": "./Site.dwg"}],
            "model": [{"insert": "Site", "tag": "site"}, {"line": [[0, 0], [1, 1]], "tag": "line"}])");
    manager.onCommandEnded("U"); // Forgets what earlier drawings changed.

    // The line comes a second time to show that the undo of the insert has not left its mark
    // behind. Each undo also brings the erased entity back, so the line is there to be picked
    // again.
    for (const auto& [tag, rebuilds] : {std::pair{L"line", 0}, {L"site", 1}, {L"line", 0}}) {
        korvel::pickEntities(document(), {entityId(tag)});
        run(L"ERASE");
        EXPECT_EQ(rebuildsBy([&] { run(L"U"); }), rebuilds) << tag;
    }
}

TEST_F(RefreshPolicy, HoldsStillWhileAComparisonIsExported)
{
    open();
    // From the end of this command the tree is held, until the worker command ends.
    runAs(L"COMPAREEXPORT");
    EXPECT_EQ(rebuildsBy(RefreshXrefMgr), 0);
    EXPECT_EQ(rebuildsBy([&] { run(L"QSAVE"); }), 0);
    // The requests refused above are made good by one rebuild, not one for each.
    EXPECT_EQ(rebuildsBy([] { runAs(L"COMPAREEXPORTWORKER"); }), 1);
    EXPECT_EQ(rebuildsBy(RefreshXrefMgr), 1);

    // An export that stops early has no worker to end it.
    const std::pair<const char*, std::function<void()>> stops[] = {{"cancelled", [] { korvel::abandonCommand(); }},
                                                                   {"failed", [] { korvel::failCommand(); }}};
    // Each stop runs inside the export command itself. After it, a refresh must work at once, with
    // no worker command in between.
    for (const auto& [how, stop] : stops) {
        runAs(L"COMPAREEXPORT", stop);
        EXPECT_EQ(rebuildsBy(RefreshXrefMgr), 1) << how;
    }
}

TEST_F(RefreshPolicy, LetsGoOfADrawingThatClosesDuringAnExport)
{
    project.writeDrawing("Site.dwg");
    KvApDocument& shown = open(attaching({"Site"}));
    runAs(L"COMPAREEXPORT");
    // Another drawing is now the working one, but the held tree still shows the first, with its
    // two nodes.
    korvel::newDrawing();
    ASSERT_EQ(manager.xrefValidTreeNodes().size(), 2U);

    korvel::closeDrawing(&shown);
    EXPECT_EQ(manager.xrefValidTreeNodes().size(), 1U);
    // Ends the hold, and the idle time after it lets the rebuild run now that the drawing it last
    // showed is gone.
    runAs(L"COMPAREEXPORTWORKER");
    goIdle();
}

TEST_F(RefreshPolicy, ChangedReferenceAsksForAttentionUntilReloadedOrCompared)
{
    for (const char* name : {"A.dwg", "B.dwg", "C.dwg"})
        project.writeDrawing(name);
    open(R"("xrefs": [{"name": "A", "path": "./A.dwg", "date": 1}, {"name": "B", "path": "./B.dwg", "date": 1},
                      {"name": "C", "path": "./C.dwg"}],
            "model": [{"insert": "A"}, {"insert": "B"}, {"insert": "C"}])");
    // Gives the names of the references that ask for attention, run together: A and B, which have
    // a date of 1, give AB at first.
    const auto unhandled = [&] {
        KvString names;
        for (const wchar_t* name : {L"A", L"B", L"C"}) {
            const bool alone = ManagerAccess::xrefIsUnhandledComparable(blockId(name));
            // Lasts until the end of this turn of the loop, so the same question is asked once
            // without the scope and once within it, and both answers must agree.
            const ManagerAccess::ComparableListScope rebuild;
            EXPECT_EQ(ManagerAccess::xrefIsUnhandledComparable(blockId(name)), alone) << name;
            names += alone ? name : L"";
        }
        return names;
    };

    EXPECT_EQ(unhandled(), L"AB");
    run(L"-XREF _reload A");
    EXPECT_EQ(unhandled(), L"B");
    run(L"XCOMPARE B");
    run(L"XCOMPARECLOSE");
    EXPECT_EQ(unhandled(), L"");
}

TEST_F(RefreshPolicy, CommandWatchForcesFileDialogsForOneCommand)
{
    open();
    const auto duringNextCommand = [] {
        // Stays at -1 if the command does not run, which matches neither expected value.
        short seen = -1;
        runAs(L"PROBE", [&] { seen = kved::ShortVar(SysVar::kFileDia); });
        return seen;
    };

    // The variable starts at the opposite of what the watch forces. The next command must then see
    // 1, and the one after it the 0 that was set here.
    kved::SetVar(SysVar::kFileDia, short{0});
    manager.enableCmdWatchFileDiaAutoOn(true);
    EXPECT_EQ(duringNextCommand(), 1);
    EXPECT_EQ(duringNextCommand(), 0);

    kved::SetVar(SysVar::kFileDia, short{1});
    manager.enableCmdWatchFileDiaAutoOff(true);
    EXPECT_EQ(duringNextCommand(), 0);
    EXPECT_EQ(duringNextCommand(), 1);
}
