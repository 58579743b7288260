/*
 * Checks how strictly the korvel host answers: which object opens, file reads, command input,
 * formats and buffers it refuses, and with which status. The tests build small drawings or files
 * through the fixture, drive the host with run() or direct API calls, and compare the status or
 * state that comes back. Nested scopes matter throughout: they decide when a LockedForTest or an
 * open object pointer is released, and the next check depends on that.
 */
#include "core/Commands.h"
#include "support/HostTest.h"

#include <korvel/Files.h>
#include <korvel/Images.h>
#include <korvel/Xrefs.h>

#include <filesystem>

namespace {

using Block = KvDbObjectPointer<KvDbBlockTableRecord>;

class Host : public HostTest {};

// Listens to the editor for exactly its own lifetime and adds one entry per notice, so the text
// shows the order in which commands finished. Commands that ended before it was constructed leave
// no entry.
struct CommandLog : KvEditorReactor {
    CommandLog() { kvedEditor()->addReactor(this); }
    ~CommandLog() override { kvedEditor()->removeReactor(this); }
    void commandEnded(const wchar_t* name) override { text += name + KvString(L" ended; "); }
    void commandCancelled(const wchar_t* name) override { text += name + KvString(L" cancelled; "); }
    void commandFailed(const wchar_t* name) override { text += name + KvString(L" failed; "); }

    KvString text;
};

} // namespace

TEST_F(Host, RefusesTheOpensThatARealOneWould)
{
    open(attaching({"A", "B"}));
    const KvDbObjectId a = blockId(L"A");
    // Looked up while B is still attached, so that the record can be asked for by id once the
    // detach has erased it.
    const KvDbObjectId erased = blockId(L"B");
    run(L"-XREF detach B");

    EXPECT_EQ(KvDbObjectPointer<KvDbRasterImageDef>(a, KvDb::kRead).openStatus(), Korv::kWrongClass);
    EXPECT_EQ(Block({}, KvDb::kRead).openStatus(), Korv::kNullId);
    EXPECT_EQ(Block(erased, KvDb::kRead).openStatus(), Korv::kErased);
    // The third argument admits erased records: the id that was just refused with kErased opens
    // here.
    EXPECT_TRUE(Block(erased, KvDb::kRead, true));
    // No LockedForTest is alive yet. Reading works without one, writing does not.
    EXPECT_EQ(Block(a, KvDb::kWrite).openStatus(), Korv::kNotLocked);
    {
        const LockedForTest lock;
        Block writer(a, KvDb::kWrite);
        EXPECT_EQ(Block(a, KvDb::kRead).openStatus(), Korv::kBusyWriting);
        // From here on the holder counts as a reader, so the second open is still refused but for
        // another reason: kBusyReading instead of kBusyWriting.
        writer->downgradeOpen();
        EXPECT_EQ(Block(a, KvDb::kWrite).openStatus(), Korv::kBusyReading);
    }
    // The id outlives its drawing and must then be answered as unknown, neither as null nor as
    // erased.
    korvel::closeDrawing(&document());
    EXPECT_EQ(Block(a, KvDb::kRead).openStatus(), Korv::kUnknownId);
}

TEST_F(Host, TheIdleCheckFindsWhatWasLeftBehind)
{
    open(attaching({"A"}));
    const auto breaches = [] { return korvel::idleCheck().size(); };
    {
        const Block leftOpen(blockId(L"A"), KvDb::kRead);
        EXPECT_EQ(breaches(), 1u);
        // The refused call is itself recorded as a breach, which outlasts the pointer and is what
        // the check after this scope finds.
        EXPECT_EQ(leftOpen->setPathName(L"./B.dwg"), Korv::kNotWritable);
    }
    EXPECT_EQ(breaches(), 1u) << "a change without write access";
    {
        const LockedForTest lock;
        database().transactionManager()->startTransaction();
        kvedSendModelessOperationStart(L"Test");
        // Three for the lock, the open transaction and the running operation. The refused write
        // reported by the previous check is not counted again.
        EXPECT_EQ(breaches(), 3u);
        kvedSendModelessOperationEnded(L"Test");
        database().transactionManager()->endTransaction();
    }
    // The exception must not come out of runUntilIdle; it turns up as one breach in the next idle
    // check.
    korvel::addCommand(L"THROWING", [] { throw std::runtime_error("escapes"); });
    korvel::typeLine(L"THROWING");
    korvel::runUntilIdle();
    EXPECT_EQ(breaches(), 1u);
}

TEST_F(Host, FailsExactlyTheCallsThatWerePlanned)
{
    open(attaching({"A"}));
    const auto opens = [&] { return static_cast<bool>(Block(blockId(L"A"), KvDb::kRead)); };
    // Starts at the second open and covers two, so of four opens the first and the last succeed.
    korvel::failNth(korvel::Call::kOpen, 2, Korv::kInjectedFailure, 2);
    // A braced list is evaluated from left to right, which keeps the four opens in the order of
    // the expected values.
    EXPECT_EQ((std::vector{opens(), opens(), opens(), opens()}), (std::vector{true, false, false, true}));
    EXPECT_TRUE(korvel::stopFailing());

    // Counting starts afresh with each plan: the 1 means the next open, however many went before.
    korvel::throwAtNth(korvel::Call::kOpen, 1);
    EXPECT_THROW(opens(), korvel::InjectedException);
}

TEST_F(Host, GrantsWholeFoldersAfterResolvingStepsAndLinks)
{
    // "Granted too" begins with the same letters as "Granted", so a grant compared as a plain text
    // prefix would let it in.
    for (const char* name : {"Granted/In.dwg", "Granted too/Beside.dwg", "Secret/Out.dwg"})
        project.writeDrawing(name);
    std::filesystem::create_directory_symlink(project.utf8Path("Secret"), project.utf8Path("Granted/Link"));
    // Points to itself, so following it never arrives at a file.
    std::filesystem::create_symlink("Loop", project.utf8Path("Granted/Loop"));
    korvel::restrictAccess();
    korvel::grantAccess(project.path("Granted/"));

    // Steps are taken out of the path before links are followed: "Granted/Link/../Secret/Out.dwg"
    // becomes "Granted/Secret/Out.dwg", which is inside the grant but does not exist. Following
    // the link first would lead to the real Secret folder and give kFileBlocked. The last case is
    // the granted folder itself, which is allowed but is no drawing.
    const struct {
        const char* path;
        Korv::ErrorStatus expected;
    } cases[] = {
        {"Granted/In.dwg", Korv::kOk},
        {"Secret/../Granted/In.dwg", Korv::kOk},
        {"Granted too/Beside.dwg", Korv::kFileBlocked},
        {"Granted/../Secret/Out.dwg", Korv::kFileBlocked},
        {"Granted/Link/Out.dwg", Korv::kFileBlocked},
        {"Granted/Link/../Secret/Out.dwg", Korv::kFileMissing},
        {"Granted/Loop", Korv::kFileMissing},
        {"Granted", Korv::kBadDrawing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvDbDatabase().readDwgFile(project.path(c.path), KvDbDatabase::kShareAll, false, nullptr), c.expected)
            << c.path;
}

TEST_F(Host, ANameRunsToTheEndOfTheLineAndACommandWaitsForWhatIsMissing)
{
    // The two spaces in a row survive only if the name is taken as it stands up to the end of the
    // line.
    project.writeDrawing("U and  more.dwg");
    open(attaching({"U and  more"}));
    const auto isUnloaded = [&] { return Block(blockId(L"U and  more"), KvDb::kRead)->isUnloaded(); };
    CommandLog log;

    // The name is still missing, so the command stays active and takes the next line as its
    // answer.
    run(L"-XREF unload");
    EXPECT_FALSE(document().isQuiescent());
    run(L"U and  more");
    EXPECT_TRUE(isUnloaded());

    run(L"-XREF");
    // The two \x03 cancel the waiting -XREF, then the command starts again and fails on the
    // unknown option. Had the U behind it run as a command, it would have undone the unload.
    run(L"\x03\x03_.-xref _wrong U");
    EXPECT_TRUE(isUnloaded()) << "what follows a failure is not run as commands";
    EXPECT_EQ(log.text, L"-XREF ended; -XREF cancelled; -XREF failed; ");
}

TEST_F(Host, InputQueuedByAModelessOperationJoinsItsUndoStep)
{
    project.writeDrawing("A.dwg");
    open(R"("xrefs": [{"name": "A", "path": "A.dwg", "unloaded": true}])");
    {
        const LockedForTest lock;
        kvedSendModelessOperationStart(L"Test");
        // Queued inside the operation together with the direct reload below. If it made an undo
        // step of its own, the single U would take back just one of the two reloads and A would
        // stay loaded.
        kvapDocManager()->sendStringToExecute(&document(), L"-XREF reload A\n", false, false, false);
        kvedXrefReload(L"A", true, nullptr);
        kvedSendModelessOperationEnded(L"Test");
    }
    run(L"U");
    EXPECT_TRUE(Block(blockId(L"A"), KvDb::kRead)->isUnloaded());
}

TEST_F(Host, MakesRelativePathsOnWholeFolderNames)
{
    // Only whole folder names count as common: "/a/bb" is not inside "/a/b", so the way leads up
    // and over to "../bb/c.dwg". The folder may come with or without its closing slash.
    const struct {
        const wchar_t *file, *folder, *expected;
    } cases[] = {
        {L"/a/b/c.dwg", L"/a/b/", L"./c.dwg"},      {L"/a/b/x/c.dwg", L"/a/b", L"./x/c.dwg"},
        {L"/a/bb/c.dwg", L"/a/b/", L"../bb/c.dwg"}, {L"/c.dwg", L"/a/b/", L"../../c.dwg"},
        {L"/a/x/../c.dwg", L"/", L"./a/c.dwg"},     {L"C:\\a\\c.dwg", L"/a/", L""},
    };
    for (const auto& c : cases) {
        KvString relative;
        EXPECT_EQ(AttachUtil::ConstructRelativePath(c.file, c.folder, relative), *c.expected != 0);
        EXPECT_EQ(relative, c.expected);
    }
}

TEST_F(Host, FormatsWithoutTrustingTheFormatOrTheFields)
{
    // Five fields but four arguments: the last %s prints nothing, and the "%s" passed as an
    // argument is copied without being expanded.
    EXPECT_EQ(ms_vswprintf(L"%-ld|%.2lf|%s|%u%%|%s", {7, 2.5, L"%s", 3u}), L"7|2.50|%s|3%|");
    // After %2$s a plain %s goes on to the third argument, which is absent; taking the first would
    // print 21.
    EXPECT_EQ(ms_vswprintf(L"%2$s %s %", {21, L"Korvel"}), L"Korvel  ");
    EXPECT_EQ(ms_vswprintf(L"%s %d", {1, L"text"}), L"1 text");
    // Inserted text is not searched again, so the "%2" put in for %1 stays as it is.
    EXPECT_EQ(kvutFillInserts(L"(%1!s!) %2 %3 100%", {L"%2", 5}), L"(%2) 5  100%");
}

TEST_F(Host, AnAnswerThatDoesNotFitItsBufferIsAFailure)
{
    project.write("Found.dwg");
    open();
    // One more than the path's length, for the terminating null; with one element less the call
    // must fail rather than cut the path short.
    const std::size_t needed = project.path("Found.dwg").size() + 1;
    std::vector<wchar_t> buffer(needed);
    EXPECT_EQ(kvedFindFile(L"Found.dwg", buffer.data(), needed - 1), Korv::kResultError);
    EXPECT_EQ(kvedFindFile(L"Found.dwg", buffer.data(), needed), Korv::kResultNormal);
    EXPECT_EQ(buffer.data(), project.path("Found.dwg"));
}

TEST_F(Host, AFreedResourceModuleAnswersNoText)
{
    constexpr unsigned kCommandName = 116;
    const KvResourceHandle module = LoadLibrary(L"KvXrefTybRes.dll");
    EXPECT_EQ(kvutResourceText(module, kCommandName), L"EXTERNALREFERENCES");
    EXPECT_EQ(kvutResourceText(nullptr, kCommandName), L"");
    EXPECT_EQ(kvutCurrentResourceText(kCommandName), L"EXTERNALREFERENCES");
    FreeLibrary(module);
    // The handle keeps its value after the release, but must no longer lead to the module's text.
    EXPECT_EQ(kvutResourceText(module, kCommandName), L"");
    EXPECT_EQ(LoadLibrary(L"Missing.dll"), nullptr);
}
