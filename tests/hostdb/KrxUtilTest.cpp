/*
 * Checks the helpers that commands use to talk to the host: queuing and printing text, finding a
 * drawing's folder, changing and opening references, asking about open drawings and in-place
 * editing, and silencing messages. The fixture opens a drawing with one attached reference. A test
 * then bends the simulated host, by overriding a system variable, withholding a service or making
 * a call fail, and compares a helper's answer with the state left behind. Overrides stay in force
 * until they are replaced or restored, so the order of the steps within a test matters.
 */
#include "hostdb/KrxUtil.h"

#include "hostdb/AutoSysVar.h"
#include "hostdb/CommandInfo.h"
#include "hostdb/DocData.h"
#include "hostdb/Kved.h"
#include "model/FileData.h"
#include "support/HostTest.h"

#include <korvel/Xrefs.h>

namespace {

using namespace KrxUtil;

// Site is an attached reference, and Door an ordinary block for the cases that need something
// else. The second Site.dwg, under Moved, is where saved paths are pointed to.
class KrxUtilTest : public HostTest {
protected:
    void SetUp() override
    {
        project.writeDrawing("Site.dwg");
        project.writeDrawing("Moved/Site.dwg");
        open(R"("xrefs": [{"name": "Site", "path": "./Site.dwg"}], "blocks": [{"name": "Door"}],
                "model": [{"insert": "Site"}])");
        site = blockId(L"Site");
    }

    static void setShort(const KvString& name, short value)
    {
        korvel::overrideVariable(name, {.restype = Korv::kTypeShort, .integer = value});
    }
    static void setEditedName(const KvString& name)
    {
        korvel::overrideVariable(SysVar::kRefEditName, {.restype = Korv::kTypeText, .text = name});
    }
    // The record is open just for this one statement, so a test can change it right afterwards.
    static KvString savedPathOf(KvDbObjectId id)
    {
        return KvDbObjectPointer<KvDbBlockTableRecord>(id, KvDb::kRead)->pathName();
    }
    Util::AbsoluteFilePath pathOf(const std::string& name) const { return Util::AbsoluteFilePath(project.path(name)); }

    KvDbObjectId site;
};

TEST_F(KrxUtilTest, QueuesALineWithOneNewlineAndWithoutActivating)
{
    // Taken before the new drawing becomes the current one, so that the lines go to a document in
    // the background.
    KvApDocument& inactive = document();
    korvel::newDrawing();

    sendStringToExecute(inactive, L"\x03\x03_.regen", /*echo=*/true);
    sendStringToExecute(inactive, L"_.regen", /*echo=*/false);

    const std::vector<korvel::QueuedInput> queued = korvel::queuedInput();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].document, &inactive);
    // One newline is added at the end, and the two cancel characters in front are kept.
    EXPECT_EQ(queued[0].text, L"\x03\x03_.regen\n");
    EXPECT_FALSE(queued[0].activate);
    EXPECT_TRUE(queued[0].echo);
    EXPECT_FALSE(queued[1].echo);
}

TEST_F(KrxUtilTest, PrintsPlainText)
{
    frontend.printed.clear();
    PrintString(L"100%s ");
    PrintLine(L"%1 %% %n");

    EXPECT_EQ(frontend.printed, L"100%s %1 %% %n\n");
}

TEST_F(KrxUtilTest, AnswersFromTheSystemVariables)
{
    // 32 alone does not count as a change; 33 is 32 + 1, and the 1 does.
    EXPECT_FALSE(isDocModified(32));
    EXPECT_TRUE(isDocModified(33));
    EXPECT_TRUE(isDocTitled());

    // An override without a value makes the variable unreadable, and the drawing then counts as
    // untitled.
    korvel::overrideVariable(SysVar::kDwgTitled);
    EXPECT_FALSE(isDocTitled());
}

TEST_F(KrxUtilTest, FallsBackToTheCurrentDocumentOnlyForAReference)
{
    // A database that belongs to no document. Given as a pointer it yields null, given as a
    // reference the current document.
    const KvDbDatabase loose;

    EXPECT_EQ(GetDocFromDb(&loose), nullptr);
    EXPECT_EQ(GetDocFromDb(loose), &document());
}

TEST_F(KrxUtilTest, TheEditedNameMeansInPlaceEditingUnlessTheLongTransactionSaysOtherwise)
{
    EXPECT_FALSE(IsInRefEditState(&database()));
    setEditedName(L"Site");
    EXPECT_TRUE(IsInRefEditState(&database()));

    // The name is still set to "Site", but a long transaction that edits a block outweighs it.
    korvel::beginLongTransaction(document(), KvDbLongTransaction::kBlockEdit, L"Door");
    EXPECT_FALSE(IsInRefEditState(&database()));
    EXPECT_FALSE(IsInRefEditState(nullptr));

    // If the transaction cannot be opened, or a service needed to reach it is missing, the name
    // alone decides again.
    korvel::failNth(korvel::Call::kOpen, 1);
    EXPECT_TRUE(IsInRefEditState(nullptr));
    for (const auto service : {korvel::Service::kLongTransactionManager, korvel::Service::kDocumentManager}) {
        korvel::withhold(service);
        EXPECT_TRUE(IsInRefEditState(nullptr));
        // Given back at once, so that each round lacks a single service.
        korvel::withhold(service, false);
    }
}

TEST_F(KrxUtilTest, InPlaceEditingFollowsTheLongTransactionAndTheDocumentsFlag)
{
    korvel::beginLongTransaction(document(), KvDbLongTransaction::kReferenceEdit, L"Site");
    EXPECT_TRUE(IsInRefEditState(&database()));
    // The transaction alone is not enough: with an empty name the answer is no.
    setEditedName(L"");
    EXPECT_FALSE(IsInRefEditState(&database()));

    run(L"REFCLOSE");
    // After an edit has been closed, a name left in the variable no longer counts, unlike in the
    // test above before its transaction began.
    setEditedName(L"Left over");
    EXPECT_FALSE(IsInRefEditState(&database()));

    // The document's own flag is enough to turn the answer round.
    ovik_service::CDocData::Of(document()).SetInRefEdit(true);
    EXPECT_TRUE(IsInRefEditState(&database()));
}

TEST_F(KrxUtilTest, DgnIsSupportedWhenItsModuleIsLoadedOrCanBeFound)
{
    for (const bool loaded : {false, true}) {
        korvel::installModule({L"KvDgnIO.fvx"}, loaded);
        EXPECT_TRUE(IsDGNPartiallySupported());
    }
    korvel::uninstallModule(L"KvDgnIO.fvx");
    EXPECT_FALSE(IsDGNPartiallySupported());
}

TEST_F(KrxUtilTest, FindsTheFolderOfADrawing)
{
    // An autosave file answers with the project's folder and not its own. A URL without a slash
    // has no folder but is still remote.
    const struct {
        KvString fileName, url, folder;
    } cases[] = {
        {L"/a/b/Plan.dwg", L"", L"/a/b/"},
        {L"/autosave/Main.SV$", L"", project.path()},
        {L"", L"", L""},
        {L"/cache/1.dwg", L"https://example.org/plans/Plan.dwg", L"https://example.org/plans/"},
        {L"/cache/2.dwg", L"store:Plan.dwg", L""},
    };
    for (const auto& c : cases) {
        korvel::setFileName(document(), c.fileName);
        if (!c.url.empty())
            korvel::setRemoteFile(c.fileName, c.url);
        // Starts with the wrong answer, so the call has to set it. Without a document, below, it
        // is left alone.
        bool isRemote = c.url.empty();
        EXPECT_EQ(GetDrawingFileDirectory(&document(), isRemote), c.folder);
        EXPECT_EQ(isRemote, !c.url.empty()) << kvutToUtf8(c.fileName);
    }

    bool untouched = true;
    EXPECT_EQ(GetDrawingFileDirectory(nullptr, untouched), L"");
    EXPECT_TRUE(untouched);
}

TEST_F(KrxUtilTest, MakesAPathRelativeWhenTheHostIsSetToAndTheDrawingHasAName)
{
    const KvString full = project.path("Moved/Site.dwg");
    EXPECT_EQ(getNewRelativeSavedPath(site, L"typed", full), L"./Moved/Site.dwg");
    // A path on another drive cannot be made relative to the drawing, so the typed one stays.
    EXPECT_EQ(getNewRelativeSavedPath(site, L"typed", L"C:\\Site.dwg"), L"typed");

    // The new drawing has no name yet, so there is no folder to be relative to. With the variable
    // at 1 the reference is marked to be resolved later; at 2 it is not.
    korvel::newDrawing();
    setShort(SysVar::kRefPathType, 2);
    EXPECT_EQ(getNewRelativeSavedPath(site, L"typed", full), L"typed");
    EXPECT_FALSE(kvedIsMarkedForDelayXRefRelativePathResolve(site));

    setShort(SysVar::kRefPathType, 1);
    EXPECT_EQ(getNewRelativeSavedPath(site, L"typed", full), L"typed");
    EXPECT_TRUE(kvedIsMarkedForDelayXRefRelativePathResolve(site));
}

TEST_F(KrxUtilTest, ChangingASavedPathReloadsAndRegenerates)
{
    EXPECT_TRUE(ModifyXrefSavedPath(document(), site, L"./Moved/Site.dwg", L"Local"));

    const KvDbObjectPointer<KvDbBlockTableRecord> block(site, KvDb::kRead);
    EXPECT_EQ(block->pathName(), L"./Moved/Site.dwg");
    // The reference's database now comes from the other file, so it was really loaded again and
    // not just renamed.
    EXPECT_EQ(kvdbOriginalXrefFullPathFor(block->xrefDatabase()), project.path("Moved/Site.dwg"));
    ASSERT_EQ(korvel::queuedInput().size(), 1u);
    EXPECT_EQ(korvel::queuedInput()[0].text, L"_.regen\n");
}

TEST_F(KrxUtilTest, ChangingASavedPathReportsEveryFailure)
{
    EXPECT_FALSE(ModifyXrefSavedPath(document(), {}, L"./Moved/Site.dwg", L"Local"));
    EXPECT_FALSE(ModifyXrefSavedPath(document(), blockId(L"Door"), L"./Moved/Site.dwg", L"Local"));
    korvel::failNth(korvel::Call::kChange, 1);
    EXPECT_FALSE(ModifyXrefSavedPath(document(), site, L"./Moved/Site.dwg", L"Local"));
    EXPECT_EQ(savedPathOf(site), L"./Site.dwg");

    // The path is changed before the reload, so when the file is missing the call fails but the
    // new path stays. No regeneration is queued.
    EXPECT_FALSE(ModifyXrefSavedPath(document(), site, L"./Missing.dwg", L"Local"));
    EXPECT_EQ(savedPathOf(site), L"./Missing.dwg");
    EXPECT_FALSE(korvel::hasQueuedInput());
}

TEST_F(KrxUtilTest, OpensAReferenceByItsBlockOrInSingleDocumentModeByItsPath)
{
    // The path names the other file on purpose: the block's own file opens, and the path counts
    // just in single-document mode, below.
    EXPECT_EQ(XOpenFile(site, pathOf("Moved/Site.dwg")), Korv::kOk);
    goIdle();
    EXPECT_EQ(document().fileName(), project.path("Site.dwg"));

    setShort(SysVar::kSdi, 1);
    EXPECT_EQ(XOpenFile(site, pathOf("Moved/Site.dwg")), Korv::kOk);
    goIdle();
    EXPECT_EQ(document().fileName(), project.path("Moved/Site.dwg"));
}

TEST_F(KrxUtilTest, TellsWhetherAnotherOpenDrawingIsSavedAndComesBack)
{
    KvApDocument& main = document();
    const KvApDocument& other = openFile("Site.dwg");
    korvel::activateDrawing(&main);
    // The main drawing is marked as changed, so reading the flag of the wrong document would be
    // noticed.
    kvdbSetDbmod(main.database(), 1);

    // A file of the same name in another folder is no match, while a difference in case still is.
    // An unchanged drawing leaves `saved` as it was; it does not set it to true.
    for (const bool before : {false, true}) {
        bool saved = before;
        EXPECT_FALSE(FileIsOpenInGUISaved(pathOf("Moved/Site.dwg"), saved));
        EXPECT_TRUE(FileIsOpenInGUISaved(pathOf("SITE.DWG"), saved));
        EXPECT_EQ(saved, before);
    }

    bool saved = true;
    kvdbSetDbmod(other.database(), 1);
    EXPECT_TRUE(FileIsOpenInGUISaved(Attachment::FileData(pathOf("Site.dwg")), saved));
    EXPECT_FALSE(saved);

    korvel::overrideVariable(SysVar::kDbMod, {.restype = Korv::kTypeText});
    EXPECT_THROW(FileIsOpenInGUISaved(pathOf("Site.dwg"), saved), std::range_error);
    // The main drawing is current again even though the call threw while asking about the other
    // one.
    EXPECT_EQ(&document(), &main);
}

TEST_F(KrxUtilTest, ARecordWithoutAPathIsNotADocumentWithoutAName)
{
    bool readOnly = true;
    EXPECT_TRUE(FileIsOpenInGUIReadOnly(Attachment::FileData(pathOf("Main.dwg")), readOnly));
    EXPECT_FALSE(readOnly);

    // Both names are empty now, and two empty names must not count as the same file.
    korvel::setFileName(document(), L"");
    EXPECT_FALSE(FileIsOpenInGUIReadOnly(Attachment::FileData(), readOnly));
}

TEST_F(KrxUtilTest, ReleasesAFileLockOnlyWhereThereIsOne)
{
    EXPECT_EQ(Xref::Unlock(document(), blockId(L"Door"), /*force=*/false), Korv::kNotAvailable);
    EXPECT_EQ(Xref::Unlock(document(), blockId(L"Door"), /*force=*/true), Korv::kNotAvailable);
    EXPECT_EQ(Xref::Unlock(document(), site, /*force=*/false), Korv::kOk);
    // The mark for an unlock in progress has been taken away again by the time the call returns.
    EXPECT_FALSE(ovik_service::CDocData::Of(document()).IsXrefUnlockInProgress());
}

TEST_F(KrxUtilTest, QuelledMessagesComeBackWhenTheOutermostScopeEnds)
{
    const auto echoAndMessages = [] {
        return std::pair<int, bool>(kved::ShortVar(SysVar::kCmdEcho),
                                    kvdbHostApplicationServices()->canDisplayMessages());
    };
    {
        const QuellMessages outer;
        {
            const QuellMessages inner;
        }
        // The inner scope has ended, but the outer one still holds, so nothing is restored yet.
        EXPECT_EQ(echoAndMessages(), std::pair(0, false));
    }
    EXPECT_EQ(echoAndMessages(), std::pair(1, true));

    korvel::overrideVariable(SysVar::kCmdEcho, {.restype = Korv::kTypeText});
    // No destructor runs for an object whose constructor throws, so the constructor itself has to
    // leave the messages on.
    EXPECT_THROW(QuellMessages(), std::range_error);
    korvel::restoreVariables();
    EXPECT_EQ(echoAndMessages(), std::pair(1, true));
}

TEST_F(KrxUtilTest, AVariableThatCannotBeReadKeepsItsValue)
{
    korvel::overrideVariable(SysVar::kCmdEcho);
    {
        // The old value cannot be read, so there is nothing to put back, and the 0 must not stay
        // behind either.
        const AutoSysVar unreadable(SysVar::kCmdEcho, 0);
    }
    korvel::restoreVariables();

    EXPECT_EQ(kved::ShortVar(SysVar::kCmdEcho), 1);
}

TEST_F(KrxUtilTest, KnowsACommandByItsGlobalName)
{
    bool recognised = false;
    // Asked from inside the command, while it is the current one. It runs under its local name but
    // is recognised by its global one.
    kvedCommandStack()->addCommand(L"Test", L"CLOSEALL", L"ALLESZU", 0,
                                   [&] { recognised = CommandInfo(document()).IsCloseAll(); });
    run(L"ALLESZU");

    EXPECT_TRUE(recognised);
    EXPECT_TRUE(CommandInfo(L"alleszu").IsCloseAll());
    // The whole name has to match: CLOSEALL is not taken for CLOSE.
    EXPECT_FALSE(CommandInfo(L"alleszu").IsClose());
    EXPECT_TRUE(CommandInfo(L"cui").IsMenuLoad());
    EXPECT_FALSE(CommandInfo(document()) == L"");
    EXPECT_FALSE(CommandInfo(nullptr).IsUndo());
    // The command holds a reference to the local `recognised`, so it has to go before the test
    // returns.
    kvedCommandStack()->removeCommand(L"Test", L"CLOSEALL");
}

} // namespace
