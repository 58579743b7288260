// What a person might do next. Each move is mostly sensible, so that the walk gets somewhere, and sometimes not.
#include "Walk.h"

#include "core/Application.h"
#include "core/Disk.h"
#include "core/InPlaceEditing.h"
#include "core/PathAccess.h"
#include "core/References.h"

#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace {

// From this many open drawings on, switchDrawing() only switches between them.
constexpr std::size_t kMostDrawings = 4;

// The titles that lead to each entry that can be chosen.
QList<QStringList> choicesIn(const QJsonArray& entries)
{
    QList<QStringList> choices;
    for (const QJsonValue entry : entries) {
        // A disabled entry is skipped together with everything below it.
        if (!entry["enabled"].toBool())
            continue;
        const QStringList title{entry["title"].toString()};
        const QJsonArray below = entry["entries"].toArray();
        // Only an entry without a submenu can be chosen itself. One whose submenu has nothing
        // enabled adds no choice.
        if (below.isEmpty())
            choices << title;
        for (const QStringList& rest : choicesIn(below))
            choices << title + rest;
    }
    return choices;
}

// A row is the path of titles leading to it in the tree, so the last one is its own. The empty
// row, which stands for no row, gives an empty title.
QString titleOf(const QJsonArray& row)
{
    return row.isEmpty() ? QString() : row.last().toString();
}

} // namespace

const Walk::Move& Walk::anyMove()
{
    // These name the two flags that follow weight and method in each entry. The draw below looks
    // at the weights alone, so it is for the caller to heed the flags.
    constexpr bool kChanges = true, kKeeps = false, kInTree = true, kAnywhere = false;
    static constexpr Move kMoves[] = {
        {60, &Walk::chooseFromMenu, kChanges, kInTree},
        {24, &Walk::clickToolbar, kChanges, kInTree},
        {8, &Walk::selectRows, kKeeps, kInTree},
        {4, &Walk::doubleClickRow, kChanges, kInTree},
        {4, &Walk::pressKey, kChanges, kInTree},
        {10, &Walk::rename, kChanges, kInTree},
        {10, &Walk::typePath, kChanges, kInTree},
        {10, &Walk::attach, kChanges, kAnywhere},
        {6, &Walk::pick, kKeeps, kAnywhere},
        {4, &Walk::erase, kChanges, kAnywhere},
        {16, &Walk::undoOrRedo, kChanges, kAnywhere},
        {8, &Walk::typeReferenceCommand, kChanges, kAnywhere},
        {4, &Walk::leaveCommandWaiting, kChanges, kAnywhere},
        {24, &Walk::finishWhatIsUnderWay, kChanges, kAnywhere},
        {2, &Walk::setVariable, kKeeps, kAnywhere},
        {4, &Walk::save, kChanges, kAnywhere},
        {6, &Walk::switchDrawing, kKeeps, kAnywhere},
        {3, &Walk::closeDrawing, kChanges, kAnywhere},
        {4, &Walk::movePalette, kKeeps, kAnywhere},
        {1, &Walk::changeTheme, kKeeps, kAnywhere},
        {1, &Walk::unloadOrLoad, kKeeps, kAnywhere},
        {12, &Walk::changeDisk, kKeeps, kAnywhere},
        {3, &Walk::killChecker, kChanges, kAnywhere},
    };
    int total = 0;
    for (const Move& move : kMoves)
        total += move.weight;
    // Each weight is taken off the roll until it falls below zero. A roll of 70 leaves 10 after
    // the menu's 60 and -14 after the toolbar's 24, so clickToolbar is drawn. The roll is less
    // than the total, so some entry is always found, and the table is static, so the reference
    // returned stays valid.
    int roll = m_dice.below(total);
    return *std::ranges::find_if(kMoves, [&](const Move& move) { return (roll -= move.weight) < 0; });
}

QString Walk::chooseFromMenu()
{
    const QJsonArray row = anyRow();
    // Without titles the step lists the row's menu; the second step, with the titles added,
    // chooses from it.
    const QList<QStringList> choices = choicesIn(step({"menu", row})["result"].toArray());
    // Dice::oneOf() takes a remainder by the number of choices, so it must not be given an empty
    // list.
    if (choices.isEmpty())
        return {};
    const QStringList choice = m_dice.oneOf(choices);
    QJsonArray words{"menu", row};
    for (const QString& title : choice)
        words << title;
    // Entries with "Select" in their title are answered with a file, the others with up to two
    // replies of yes or no.
    const bool choosesFile = choice.last().contains("Select");
    step(words, choosesFile ? answersToChoose(m_project->fileFor(titleOf(row))) : QJsonArray{yesOrNo(), yesOrNo()});
    return "menu " + choice.join('/');
}

QString Walk::clickToolbar()
{
    // Of 100 clicks, about 45 follow the selection of one reference, 30 that of several rows, and
    // 25 keep the selection as it is.
    if (m_dice.percent(75))
        m_dice.percent(60) ? void(selectReference()) : void(selectRows());
    const QJsonObject segments = look({"toolbar"}).toObject();
    // Adding these two to the keys gives them a second chance to be drawn. A segment that is
    // disabled or absent reads as false below, and the move ends without a click.
    const QString segment = m_dice.oneOf(segments.keys() + QStringList{"toggleSegment", "detachSegment"});
    if (!segments[segment].toBool())
        return {};

    QJsonArray answers{yesOrNo(), yesOrNo()};
    if (segment == "attachSegment")
        answers = answersToAttach(m_project->anyFile());
    if (segment == "selectNewPathSegment")
        answers = answersToChoose(m_project->fileFor(look({"details"})["referenceName"].toString()));
    step({"toolbar", segment}, answers);
    return "toolbar " + segment;
}

QString Walk::selectRows()
{
    QJsonArray words{m_dice.percent(10) ? "select-all" : "select"};
    // Up to four rows are drawn, and the same one may come up twice. With none, the bare word
    // "select" is sent.
    for (int rows = words[0] == "select" ? m_dice.below(5) : 0; rows > 0; --rows)
        words.append(anyRow());
    step(words);
    return "select";
}

QString Walk::doubleClickRow()
{
    const QJsonArray row = anyRow();
    step({"double-click", row}, answersToChoose(m_project->fileFor(titleOf(row))));
    return "double click";
}

QString Walk::pressKey()
{
    step({"key", m_dice.oneOf({"Up", "Down", "Shift+Down", "End", "Tab", "Esc", "Del", "Return", "Ctrl+Z"})});
    return "key";
}

QString Walk::rename()
{
    // The details edited below are those of the selection, so a row has to be selected first.
    const QString title = titleOf(selectReference());
    // Besides slight changes of the present title there are names that may already be taken, such
    // as another row's, a name with a bar, and an empty one.
    const QString name = m_dice.oneOf<QString>(
        {title + 'x', title + " 2", title + " é", title.toUpper(), titleOf(anyRow()), "Core", "Door", "a|b", ""});
    step({"details", "referenceName", name});
    return "rename";
}

QString Walk::typePath()
{
    const QString file = m_project->fileFor(titleOf(selectReference()));
    // Cuts off the work folder and the slash after it: with the folder "/w", "/w/Maps/Site.dwg"
    // becomes "./Maps/Site.dwg". Of six draws, three type the full path, two this one and one the
    // bare file name.
    const QString relative = "./" + file.mid(m_project->workFolder().size() + 1);
    step({"details", "savedPath", m_dice.oneOf({file, file, file, relative, relative, QFileInfo(file).fileName()})},
         {yesOrNo()});
    return "type a path";
}

QString Walk::attach()
{
    const QString name = m_dice.oneOf({"ATTACH", "ATTACH", "XATTACH", "-XATTACH"});
    // ATTACH is given files of any kind, the other two commands only drawings.
    const QString file = name == "ATTACH" ? m_project->anyFile() : m_project->anyDrawing();
    QJsonArray answers = answersToAttach(file);
    if (name == "-XATTACH" || m_dice.percent(70)) {
        // With the file on the command line no dialog asks for it, so its answer must go, or it
        // would be taken for the next question.
        answers.removeFirst();
        command(name + ' ' + file, answers);
    } else {
        // Here the dialog does ask, and gets two files to attach at once.
        answers[0] = QJsonObject{{"files", QJsonArray{file, m_project->anyDrawing()}}};
        command(name, answers);
    }
    return name;
}

QString Walk::pick()
{
    if (!kvapCurrentDocument())
        return {};
    const QStringList tags = DrawingFacts(*kvapCurrentDocument()).tags;
    QJsonArray words{"pick"};
    // The count is 0 when there are no tags, which also keeps oneOf() from an empty list.
    // Otherwise one pick in six selects nothing and half of them select a single entity.
    for (int count = tags.isEmpty() ? 0 : m_dice.oneOf({0, 1, 1, 1, 2, 3}); count > 0; --count)
        words << m_dice.oneOf(tags);
    step(words);
    return "pick";
}

QString Walk::erase()
{
    // What pick() returns is not looked at: ERASE is typed even when nothing was picked or no
    // drawing is open.
    pick();
    command("ERASE");
    return "ERASE";
}

QString Walk::undoOrRedo()
{
    const QString line = m_dice.oneOf({"U", "U", "U", "U U U", "U U REDO", "REDO", "REDO"});
    command(line);
    return line;
}

QString Walk::typeReferenceCommand()
{
    const QString line = m_dice.oneOf({"-XREF Reload", "-XREF Unload", "-XREF Detach", "-XREF Bind", "REFEDIT",
                                       "XCOMPARE", "DATALINKUPDATE Update Datalink", "-TABLE Link"});
    // The name goes into the command but not into the text returned, which is therefore the same
    // for every reference.
    command(line + ' ' + anyReferenceName());
    return line;
}

QString Walk::leaveCommandWaiting()
{
    // Typed without the values they ask for, these leave a prompt open for a later move, such as
    // finishWhatIsUnderWay(), to answer.
    command(m_dice.oneOf({"-XREF", "-XREF Detach", "-XREF Bind", "-XREF Reload", "-XATTACH", "REFEDIT", "XCOMPARE",
                          "-TABLE Link", "SETVAR"}));
    return "leave a command waiting";
}

// Keeps the walk from lingering where little can be done.
QString Walk::finishWhatIsUnderWay()
{
    // The order matters. The plug-in and a drawing come first, as the steps below need them, and
    // an open prompt comes before any command, because a command typed there would be taken as its
    // answer.
    const KvApDocument* document = kvapCurrentDocument();
    if (!m_pluginLoaded)
        return unloadOrLoad();
    if (!document)
        return switchDrawing();
    if (!korvel::currentPrompt().empty()) {
        command(m_dice.oneOf<QString>({"", "10,20", "2", "Unload", anyReferenceName(), anyReferenceName()}));
        return "answer a prompt";
    }

    // At most one command is typed, for the first case that holds. A comparison is closed in only
    // 40 of 100 cases, so that other moves also meet it open. If nothing is under way, the text
    // stays empty.
    QString line;
    if (!m_palette["shown"].toBool())
        line = "EXTERNALREFERENCES";
    else if (!korvel::longTransactionUnderWay(*document).isNull())
        line = m_dice.oneOf({"REFCLOSE", "REFCLOSE Discard"});
    else if (!korvel::comparisonCopy(*document->database()).isNull() && m_dice.percent(40))
        line = "XCOMPARECLOSE";
    if (!line.isEmpty())
        command(line);
    return line;
}

QString Walk::setVariable()
{
    command(
        m_dice.oneOf({"SETVAR REFPATHTYPE 0", "SETVAR REFPATHTYPE 1", "SETVAR REFPATHTYPE 2", "SETVAR BINDTYPE 0",
                      "SETVAR BINDTYPE 1", "SETVAR ERHIGHLIGHT 0", "SETVAR ERHIGHLIGHT 1", "SETVAR ERHIGHLIGHT 1"}));
    return "SETVAR";
}

QString Walk::save()
{
    // SAVEAS gets the place on its command line, QSAVE as an answer in case it asks for a file.
    const QString place = m_project->placeToSave();
    const bool renaming = m_dice.percent(50);
    if (renaming)
        command("SAVEAS " + place);
    else
        command("QSAVE", answersToChoose(place));
    return renaming ? "SAVEAS" : "QSAVE";
}

QString Walk::switchDrawing()
{
    const std::vector<KvApDocument*> drawings = korvel::documents();
    const bool hasRoom = drawings.size() < kMostDrawings;
    if (hasRoom && m_dice.percent(15)) {
        command("NEW");
        return "NEW";
    }

    // Without a drawing one must be opened, which also means that oneOf() below never sees an
    // empty list. With one to three open, about 15 moves in 100 make a new drawing, 30 open a file
    // and 55 switch.
    const bool another = drawings.empty() || (hasRoom && m_dice.percent(35));
    const QString file = another ? m_dice.oneOf({m_project->mainDrawing(), m_project->anyDrawing()})
                                 : korvel::toQt(m_dice.oneOf(drawings)->fileName());
    // Switching takes the same way as opening, with the file name of a drawing that is open
    // already.
    open(file);
    return another ? "open" : "switch";
}

QString Walk::closeDrawing()
{
    // The answers are in the order of the questions: whether to save, then where.
    command("CLOSE", QJsonArray{yesOrNo(), QJsonObject{{"files", QJsonArray{m_project->placeToSave()}}}});
    return "CLOSE";
}

QString Walk::movePalette()
{
    // A hidden palette has no button to click, so it is always shown by command instead.
    if (m_palette["shown"].toBool() && m_dice.percent(60)) {
        step({"click", "dockingButton"});
        return "dock or float";
    }
    const QString line = m_palette["shown"].toBool() ? "EXTERNALREFERENCESCLOSE" : "EXTERNALREFERENCES";
    command(line);
    return line;
}

QString Walk::changeTheme()
{
    m_darkTheme = !m_darkTheme;
    step({"theme", m_darkTheme ? "dark" : "light"});
    return "theme";
}

QString Walk::unloadOrLoad()
{
    // The flag turns before the step, so it already tells the new state while the step runs.
    // finishWhatIsUnderWay() calls this only when the plug-in is out, and so always loads it.
    m_pluginLoaded = !m_pluginLoaded;
    const QString word = m_pluginLoaded ? "load" : "unload";
    step({"plugin", word});
    return word + " the plug-in";
}

QString Walk::changeDisk()
{
    const QString change = m_project->changeAFile();
    // endl flushes, so the change is on record even if the next step crashes. The full text goes
    // here, only its first word into the result.
    std::cout << "# " << change.toStdString() << std::endl;
    m_diskChanged = true;
    return "disk: " + change.section(' ', 0, 0);
}

namespace {

// The checking processes that this one has started, as the system lists them: any thread may ask, and it finds those
// that a command starts while it runs.
std::vector<pid_t> checkersNow()
{
    constexpr char kChecker[] = "korvel-imagecheck";
    std::vector<pid_t> found;
    // The main thread's id equals the process id, so this lists the children which that thread
    // started, whichever thread reads it. If the file cannot be opened, the list stays empty.
    std::ifstream children("/proc/self/task/" + std::to_string(::getpid()) + "/children");
    for (pid_t child = 0; children >> child;) {
        // A child may end between the listing and this look at it; the error then skips it instead
        // of throwing.
        std::error_code error;
        const std::filesystem::path program =
            std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/exe", error);
        if (!error && program.filename() == kChecker)
            found.push_back(child);
    }
    return found;
}

} // namespace

// As the system's memory killer or a person would: one that waits for a job, or one in the middle of a Reload All or of
// a toolbar toggle of the selected rows, which costs no file its verdict.
QString Walk::killChecker()
{
    constexpr int kMostDelayMs = 30;
    const std::vector<pid_t> idle = checkersNow();
    // Rows are needed because anyRow() cannot draw from none, and a waiting prompt or a disabled
    // palette would stand in the way of the work below. Even when all is ready, half the moves go
    // for an idle checker.
    if (m_rows.isEmpty() || !m_palette["enabled"].toBool() || !korvel::currentPrompt().empty() || m_dice.percent(50)) {
        if (idle.empty())
            return {};
        ::kill(m_dice.oneOf(idle), SIGKILL);
        return "kill an idle checker";
    }
    // A toggle that loads the selected rows checks their images side by side, as a Reload All does.
    selectRows();
    // The toolbar is looked at only after the dice allow a toggle. If the segment is disabled, the
    // move falls back to Reload All.
    const bool toggles = m_dice.percent(50) && look({"toolbar"}).toObject()["toggleSegment"].toBool();
    const QString work = toggles ? "a toolbar toggle" : "Reload All";
    // Atomic because the other thread writes it. The jthread joins at the end of the block below,
    // so the value is final when it is read for the result.
    std::atomic<bool> killed = false;
    {
        // Whichever checker runs when the thread wakes, one that the work started among them.
        const std::jthread killer([&killed, pick = m_dice.below(kMostDelayMs),
                                   delay = std::chrono::milliseconds(m_dice.below(kMostDelayMs))] {
            std::this_thread::sleep_for(delay);
            // Both numbers were drawn before the thread started, so the dice are never used by two
            // threads and their sequence does not depend on timing. A pick of 17 with four
            // checkers running gives index 1.
            if (const std::vector<pid_t> running = checkersNow(); !running.empty())
                killed = ::kill(running[static_cast<std::size_t>(pick) % running.size()], SIGKILL) == 0;
        });
        toggles ? step({"toolbar", "toggleSegment"}, {yesOrNo(), yesOrNo()})
                : step({"menu", QJsonArray{}, "Reload All"});
    }
    // The work alone is named when no checker was running at that moment or the signal could not
    // be sent.
    return killed ? "kill a checker during " + work : work;
}

void Walk::open(const QString& file)
{
    // A grant may bring more blocked files to light; the next yes follows the balloon that tells of them.
    const QJsonObject grant{{"grant", QJsonArray{m_project->path("Private")}}};
    step({"open", file}, {m_dice.oneOf<QJsonValue>({"no", "yes", grant}), yesOrNo(), yesOrNo()});
}

QJsonArray Walk::anyRow()
{
    // The second try favours references over groups.
    const QJsonArray row = m_rows.at(m_dice.below(m_rows.size()))["row"].toArray();
    // A row of one title is a group. If half the rows are groups, only a quarter of the draws
    // still end on one. m_rows must not be empty.
    return row.size() == 1 ? m_rows.at(m_dice.below(m_rows.size()))["row"].toArray() : row;
}

QJsonArray Walk::selectReference()
{
    QJsonArray row = anyRow();
    // One more try for a group's direct child; the row may still be a group after that, so callers
    // cannot count on a reference.
    if (row.size() != 2)
        row = anyRow();
    step({"select", row});
    return row;
}

QString Walk::anyReferenceName()
{
    const QStringList names = kvapCurrentDocument() ? DrawingFacts(*kvapCurrentDocument()).titles : QStringList();
    // The fixed names keep the list from being empty when no drawing is open, and may name
    // something that the drawing lacks.
    return m_dice.oneOf(names + QStringList{"Site", "Plan", "Grid", "Core"});
}

QJsonValue Walk::yesOrNo()
{
    return m_dice.oneOf({"yes", "yes", "yes", "no"});
}

QJsonArray Walk::answersToChoose(const QString& file)
{
    // One dialog in ten is cancelled; the second answer is for a question that may follow.
    return {m_dice.percent(10) ? QJsonValue("cancel") : QJsonObject{{"files", QJsonArray{file}}}, yesOrNo()};
}

QJsonArray Walk::answersToAttach(const QString& file)
{
    // The file comes first, and attach() relies on that when it drops or replaces this answer.
    QJsonArray answers{QJsonValue(QJsonObject{{"files", QJsonArray{file}}})};
    // A blocked file brings a question about access before the attach dialog, so its answer has to
    // stand between the file and the fields. A grant covers the file's whole folder.
    if (korvel::checkReadable(file.toStdWString()) == Korv::kFileBlocked)
        answers << (m_dice.percent(50) ? QJsonValue("cancel")
                                       : QJsonObject{{"grant", QJsonArray{QFileInfo(file).path()}}});
    QJsonObject fields{{"refType", m_dice.below(2)},
                       {"pathType", m_dice.below(3)},
                       {"specifyLocationOnScreen", m_dice.percent(25)},
                       {"specifyRotationOnScreen", m_dice.percent(10)}};
    // The name may be one that the drawing already uses, so clashes of names come up too.
    if (m_dice.percent(20))
        fields["blockName"] = anyReferenceName();
    return answers << (m_dice.percent(10) ? QJsonValue("cancel") : QJsonObject{{"fields", fields}}) << yesOrNo();
}
