// Everything that a person can do, again and again, while the host fails at one point of it after another.
#include "Faults.h"
#include "RobustnessTest.h"
#include "core/Document.h"
#include "core/PathAccess.h"

namespace {

using Lines = std::multiset<std::string>;

// Repairing the other references is a step of its own.
constexpr int kRepairUndoSteps = 2;

// undoSteps is an upper limit: expectRecovery() stops undoing as soon as the contents are as
// before.
struct Operation {
    Steps steps;
    int undoSteps = 1;
};

// Counts matter here: a line that is three times in `lines` and once in `others` stays twice. Both
// sets are sorted, as set_difference requires.
Lines without(const Lines& lines, const Lines& others)
{
    Lines rest;
    std::ranges::set_difference(lines, others, std::inserter(rest, rest.end()));
    return rest;
}

// sweep() runs an operation once undisturbed, to learn its faults and its intended result, and
// then once more from the same start for each fault, with expectRecovery() as the judge each time.
// The survey lives as long as the fixture, so what one sweep of a test has met by some road
// through the plug-in is not tried again in that test's later sweeps.
class HostFailures : public RobustnessTest {
protected:
    HostFailures() { setPainting(false); }
    ~HostFailures() override
    {
        std::cout << m_faultCount << " faults in " << m_operationCount << " operations, " << m_missedCount
                  << " missed\n";
        // A few calls are made only the first time round.
        EXPECT_LT(10 * m_missedCount, m_faultCount);
    }

    // `setUp` leaves the drawing open on which the operation is to work.
    void sweep(const std::function<void()>& setUp, const Operation& operation)
    {
        SCOPED_TRACE(printed(operation.steps.last()));
        ++m_operationCount;
        begin(setUp);
        const std::vector<Fault> faults = m_survey.faultsOf([&] {
            for (const QJsonArray& next : operation.steps)
                step(next);
        });
        // An operation that closes its drawing leaves nothing to read, so the state before it
        // stands in as the intended one.
        const Lines intended = korvel::isOpen(m_document) ? substanceOf(*m_document) : m_substance;
        // The undisturbed run is judged too, so a wrong number of undo steps shows here and not
        // first under some fault.
        expectRecovery(operation, intended);

        for (const Fault& fault : faults) {
            SCOPED_TRACE(fault.description);
            begin(setUp);
            // Injected only after the set-up, because the survey counted calls from the first step
            // of the operation on.
            fault.inject();
            // The fault may take away the very row or entry.
            for (const QJsonArray& next : operation.steps)
                attempt(next);
            // The fault has to be gone before the recovery is judged, or the refresh and the
            // undoing there would run into it.
            ++(remove(fault) ? m_faultCount : m_missedCount);
            expectRecovery(operation, intended);
        }
    }

    // Every entry of the row's menu, and every segment of the toolbar that acts on it.
    void sweepActionsOn(const QJsonArray& row, const std::function<void()>& openDrawing)
    {
        SCOPED_TRACE(printed(row));
        // Selecting the row is swept as an operation of its own; from here on it belongs to the
        // set-up.
        sweep(openDrawing, {{{"select", row}}});
        const auto setUp = [&] {
            openDrawing();
            step({"select", row});
        };

        // This start serves only to read which actions the row offers. Each sweep below begins
        // afresh.
        begin(setUp);
        Steps actions = menuSteps(row) << QJsonArray{"double-click", row};
        const QJsonObject segments = step({"toolbar"}).value("result").toObject();
        for (const char* segment : {"refeditSegment", "toggleSegment", "detachSegment", "selectNewPathSegment"})
            if (segments[segment].toBool())
                actions << QJsonArray{"toolbar", segment};

        for (const QJsonArray& action : actions) {
            // contains() looks for an equal element, not for part of a text, so the menu entry
            // needs its ellipsis here. {"toolbar", "selectNewPathSegment"} thus gets two undo
            // steps, and {"menu", row, "Unload"} would get one. A double-click that repairs
            // nothing merely leaves the limit unused.
            const bool repairs = action.contains("Select New Path…") || action.contains("selectNewPathSegment") ||
                                 action.contains("double-click");
            sweep(setUp, {{action}, repairs ? kRepairUndoSteps : 1});
        }
    }

    // For the dialogs of each operation.
    QJsonArray answers{"yes", "yes"};

private:
    void begin(const std::function<void()>& setUp)
    {
        // The answers are queued after the set-up, so that no dialog of the set-up can use them
        // up, and the drawing is recorded last, so that the comparisons see the operation's
        // changes alone.
        startOver();
        setUp();
        for (const QJsonValue answer : answers)
            step({"answer", answer});
        m_document = korvel::currentDocument();
        m_contents = contentsOf(*m_document);
        m_substance = substanceOf(*m_document);
    }

    void expectRecovery(const Operation& operation, const Lines& intended)
    {
        // Answers that were not used and a command still waiting for input would get in the way of
        // the steps below, and the operation may have closed the palette.
        driver.forgetAnswers();
        korvel::cancelCommand();
        showPalette();
        refresh();
        expectTrueTree();
        if (!korvel::isOpen(m_document))
            return;

        const Lines left = substanceOf(*m_document);
        // Half an operation is allowed, but nothing foreign. With {a, b} before and {a, c}
        // intended, {a, b, c} passes: c is new but intended. A new line d would be left over and
        // fail.
        EXPECT_EQ(without(without(left, m_substance), intended), Lines()) << "neither as it was nor as intended";
        // A line may be gone only if the operation was to take it away. With {a, b} before and {a,
        // c} intended, b may be missing, but a may not.
        EXPECT_EQ(without(without(m_substance, left), without(m_substance, intended)), Lines()) << "lost";

        // U works on the current drawing, and the operation may have made another one current.
        korvel::activateDrawing(m_document);
        // Undoing goes on only while the contents differ, so an operation that changed nothing is
        // given no U, which could take back more than the operation did.
        for (int undone = 0; undone < operation.undoSteps && contentsOf(*m_document) != m_contents; ++undone) {
            command("U");
            expectTrueTree();
        }
        EXPECT_EQ(contentsOf(*m_document), m_contents);
    }

    FaultSurvey m_survey;
    int m_operationCount = 0;
    int m_faultCount = 0;
    int m_missedCount = 0;
    // The drawing that the operation works on, and how it was before.
    KvApDocument* m_document = nullptr;
    // The contents must be equal again after undoing; the substance decides what a failed
    // operation may leave behind.
    Lines m_contents;
    Lines m_substance;
};

// One row, "Subject", beside a bystander of its kind.
class RowFailures : public HostFailures, public testing::WithParamInterface<Kind> {
protected:
    RowFailures()
    {
        for (const char* name : {"Open/Subject", "Open/Other", "Open/New/Subject", "Open/New/Other", "Shut/Subject"})
            writeFile(kind, name);
        // This file exists, so whichever action asks for a new path gets one that can be found.
        driver.alwaysChoose(path("Open/New/Subject" + extension));
    }

    Drawing subjectIn(const QString& folder, const QJsonObject& keys = {}) const
    {
        return Drawing()
            .with(kind, "Subject", folder + "/Subject" + extension, keys)
            .with(kind, "Other", folder + "/Other" + extension);
    }

    void sweepActionsIn(const Drawing& drawing)
    {
        SCOPED_TRACE(drawing.text());
        sweepActionsOn(row, [&] { open(drawing); });
    }

    // The order of these members matters: extension and row are initialised from kind.
    const Kind kind = GetParam();
    const QString extension = kind.extension;
    const QJsonArray row{kind.group, "Subject"};
};

TEST_P(RowFailures, LeaveTheDrawingWhole)
{
    // First the reference is found by a relative path, then it is unloaded with an absolute path,
    // and then it has no placement in the drawing.
    sweepActionsIn(subjectIn("./Open"));
    sweepActionsIn(subjectIn(path("Open"), {{"unloaded", true}}));
    sweepActionsIn(Drawing().withUnplaced(kind, "Subject", "./Open/Subject" + extension));

    project.write("Holder.dwg", subjectIn("./Open").text());
    const Drawing holding = Drawing().with(kDrawing, "Holder", "./Holder.dwg");
    startOver();
    open(holding);
    // The tree starts with the root, the group and Holder, so entry 3 is the first reference
    // within Holder. Its row has three parts, the group, Holder and its own name, which the
    // assertion confirms before the row is used.
    const QJsonArray nested = step({"tree"}).value("result")[3]["row"].toArray();
    ASSERT_EQ(nested.size(), 3);
    sweepActionsOn(nested, [&] { open(holding); });

    // No file was written to this folder, so the reference cannot be found.
    sweepActionsIn(subjectIn("./Old"));
    // Here the file does exist, but in a folder to which no access is granted.
    sweepActionsOn(row, [&] {
        korvel::restrictAccess();
        korvel::grantAccess(project.path("Open"));
        open(subjectIn("./Shut"));
    });

    for (const char* folder : {"./Open", "./Old"}) {
        const auto setUp = [&] {
            open(subjectIn(folder));
            step({"select", row});
        };
        sweep(setUp, {{{"details", "referenceName", "Renamed"}}});
        // This name is already taken by the bystander.
        sweep(setUp, {{{"details", "referenceName", "Other"}}});
        // Compared as strings, since two char pointers would be compared by address.
        if (kind.group == std::string(kDwf.group))
            continue;
        for (const QString& file : {QString("./Open/New/Subject"), path("Open/New/Subject")})
            sweep(setUp, {{{"details", "savedPath", file + extension}}, kRepairUndoSteps});
        sweep(setUp, {{{"click", "browseButton"}}, kRepairUndoSteps});
    }
}

INSTANTIATE_TEST_SUITE_P(, RowFailures, testing::ValuesIn(kKinds), testing::PrintToStringParamName());

// A drawing with a reference of each kind, named after it; the referenced drawing has a reference of its own.
class DrawingFailures : public HostFailures {
protected:
    DrawingFailures()
    {
        for (const Kind& kind : kKinds)
            writeFile(kind, QString("Files/") + kind.name);
        writeFile(kDrawing, "Files/Inner");
        // Written last, so that it replaces the plain drawing which the loop put there.
        project.write("Files/Drawing.dwg", Drawing().with(kDrawing, "Inner", "./Inner.dwg").text());
    }

    static Drawing everyKindIn(const QString& folder)
    {
        Drawing drawing;
        for (const Kind& kind : kKinds)
            drawing.with(kind, kind.name, folder + '/' + kind.name + kind.extension);
        return drawing;
    }

    const std::function<void()> openEveryKind = [this] { open(everyKindIn("./Files")); };
    const QJsonArray drawingRow{kDrawing.group, kDrawing.name};
};

TEST_F(DrawingFailures, WhileItIsShownAndInTheActionsOfItsRoot)
{
    // The constructor turned painting off. It is on for these sweeps, so that what is asked of the
    // host while painting is surveyed as well.
    setPainting(true);
    sweep(openEveryKind, {{{"toolbar", "refreshSegment"}}});
    for (const Kind& kind : kKinds)
        sweep(openEveryKind, {{{"select", QJsonArray{kind.group, kind.name}}}});

    setPainting(false);
    driver.alwaysChoose(path("Files/Image.png"));
    // An empty row stands for the root, and a group's name alone for the group's row. The sweep
    // after this one takes the root of a new drawing without references.
    sweepActionsOn({}, openEveryKind);
    sweepActionsOn({}, [&] { command("NEW"); });
    sweepActionsOn({kImage.group}, openEveryKind);
    sweep(openEveryKind, {{{"toolbar", "pathMappingSegment"}}});
    sweep(openEveryKind, {{{"toolbar", "detailsSegment"}, {"toolbar", "detailsSegment"}}});
}

TEST_F(DrawingFailures, WithSeveralRowsSelected)
{
    for (const Kind& kind : kKinds)
        sweep(openEveryKind, {{{"pick", kind.name}}});
    sweep(openEveryKind, {{{"select-all"}}});
    const auto selectAll = [&] {
        openEveryKind();
        step({"select-all"});
    };
    sweep(selectAll, {{{"toolbar", "detachSegment"}}});
    // Each reference's toggle is a step of its own.
    sweep(selectAll, {{{"toolbar", "toggleSegment"}}, std::size(kKinds)});
}

TEST_F(DrawingFailures, WithAnOverlayAndAFileThatHasChanged)
{
    driver.alwaysChoose(path("Files/Inner.dwg"));
    sweepActionsOn(drawingRow, [&] {
        open(Drawing().with(kDrawing, kDrawing.name, "./Files/Drawing.dwg", {{"overlay", true}}));
    });
    sweepActionsOn(drawingRow, [&] {
        open(Drawing().with(kDrawing, kDrawing.name, "./Files/Drawing.dwg"));
        // The file becomes newer than what was loaded from it, and the refresh lets the palette
        // notice.
        project.touch("Files/Drawing.dwg");
        refresh();
    });
}

TEST_F(DrawingFailures, WhileMovedOrBlockedFilesAreBroughtBack)
{
    driver.alwaysChoose(path("Files/Drawing.dwg"));
    // None of the files is in Old, but the chosen one lies beside the others in Files, so the
    // other references can be repaired as well. That makes two steps to undo.
    sweep([&] { open(everyKindIn("./Old")); }, {{{"menu", drawingRow, "Select New Path"}}, kRepairUndoSteps});

    project.write("Blocked.dwg", everyKindIn("./Files").text());
    answers = {QJsonObject{{"grant", QJsonArray{path("Files")}}}};
    const auto setUp = [&] {
        korvel::restrictAccess();
        command("NEW");
    };
    // The drawing on record is the new one from the set-up, not the one being opened. It has to
    // stay as it was, whether or not the opening succeeds.
    sweep(setUp, {{{"command", "OPEN " + path("Blocked.dwg")}}});
}

TEST_F(DrawingFailures, WhileFilesAreAttached)
{
    writeFile(kDrawing, "Files/Added");
    driver.alwaysChoose(path("Files/Added.dwg"));
    answers = {QJsonObject{{"fields", QJsonObject{{"specifyLocationOnScreen", false}}}}};
    const auto openOne = [&] { open(Drawing().with(kDrawing, kDrawing.name, "./Files/Drawing.dwg")); };
    sweep(openOne, {{{"toolbar", "attachSegment"}}});
    sweep([&] { command("NEW"); }, {{{"command", "XATTACH"}}});
    sweep(openOne, {{{"command", "-XATTACH " + path("Files/Added.dwg")}}});

    // Replaces the standing choice, so that the two files come from the queued answer, which is
    // put before the one for the fields.
    driver.alwaysChoose({});
    answers.prepend(QJsonObject{{"files", QJsonArray{path("Files/Added.dwg"), path("Files/Inner.dwg")}}});
    sweep(openOne, {{{"command", "XATTACH"}}});
}

TEST_F(DrawingFailures, WhileThePaletteFollowsTheHost)
{
    const auto selectDrawing = [&] {
        open(Drawing().with(kDrawing, kDrawing.name, "./Files/Drawing.dwg"));
        step({"select", drawingRow});
    };
    // In the first case CLOSE takes the drawing that NEW made, and the subject stays open. In the
    // second the subject itself is closed, and expectRecovery() ends early.
    const Steps cases[] = {
        {{"command", "NEW"}, {"command", "CLOSE"}},
        {{"command", "CLOSE"}},
        {{"command", "QSAVE"}},
        {{"command", "-XREF Unload Drawing"}, {"command", "U"}, {"command", "REDO"}},
        {{"command", "REFEDIT Drawing"}, {"command", "REFCLOSE"}},
        {{"command", "XCOMPARE Drawing"}, {"command", "XCOMPARECLOSE"}},
        {{"command", "EXTERNALREFERENCESCLOSE"}, {"command", "EXTERNALREFERENCES"}},
        {{"click", "dockingButton"}, {"click", "dockingButton"}},
        {{"theme", "dark"}, {"theme", "light"}},
        {{"plugin", "unload"}, {"plugin", "load"}},
    };
    for (const Steps& steps : cases)
        sweep(selectDrawing, {steps, static_cast<int>(steps.size())});
}

} // namespace
