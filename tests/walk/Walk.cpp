/*
 * Drives the program through random steps and throws at the first broken rule. run() splits the
 * steps into episodes: beginEpisode() makes a project and opens its main drawing, takeStep() picks
 * a move and compares the state before and after it, and endEpisode() checks each open drawing and
 * closes it. The state is what lookAround() last stored in m_palette, m_rows and m_drawings, so it
 * has to run after a step before any of these is read. Commands to the program go through step(),
 * which logs them and judges the reply, while look() only asks.
 */
#include "Walk.h"

#include "core/Application.h"
#include "core/Disk.h"
#include "core/Frontend.h"
#include "core/PathAccess.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QWidget>

#include <iostream>

namespace {

constexpr int kLongestEpisode = 120;
constexpr QSize kWindowSize(640, 600);

void require(bool holds, const QString& otherwise)
{
    if (!holds)
        throw std::runtime_error(otherwise.toStdString());
}

void requireSame(const QStringList& expected, const QStringList& actual, const QString& otherwise)
{
    // No differences give an empty text, which is what passes.
    const QString found = differences(expected, actual);
    require(found.isEmpty(), otherwise + ':' + found);
}

QString textOf(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// What a person who acts at random is rightly denied. Any other error, a broken idle check above all, is a fault.
bool isHarmless(const QString& error)
{
    static const QRegularExpression kDenials("is disabled$|cannot be edited$|^the drawing did not open$|"
                                             "^the palette shows no (referenceName|savedPath)$|"
                                             "^the (attach|files) dialog does not take that answer$");
    // This searches within the message, so each alternative brings its own anchors. An error that
    // merely mentions something disabled in its middle is not excused.
    return error.contains(kDenials);
}

KvDbObjectId idOf(const KvApDocument& document)
{
    // A document's address would not do as a key, since a new document may get the address of a
    // closed one.
    return document.database()->blockTableId();
}

} // namespace

Walk::Walk(unsigned seed) : m_dice(seed)
{
    // A small window paints sooner, and its tree has to scroll.
    static_cast<QWidget*>(korvel::frontend().mainWindow())->resize(kWindowSize);
    kvapDocManager()->addReactor(this);
}

Walk::~Walk()
{
    // Otherwise the manager would go on calling a walk that no longer exists.
    if (KvApDocManager* manager = kvapDocManager())
        manager->removeReactor(this);
}

// Not after the step, since that may go on to grant access and reload.
void Walk::documentCreated(KvApDocument* document)
{
    // checkUndoAndRedo() compares with this after undoing everything.
    m_asOpened[idOf(*document)] = DrawingFacts(*document).objects;
}

void Walk::run(int steps)
{
    while (steps > 0) {
        beginEpisode();
        // An episode has 1 to 120 steps, fewer if the walk runs out of them, and is ended properly
        // either way. A move that had nothing to do costs no step.
        for (int left = 1 + m_dice.below(kLongestEpisode); left > 0 && steps > 0;) {
            if (takeStep()) {
                --left;
                --steps;
            }
        }
        endEpisode();
    }
}

void Walk::beginEpisode()
{
    std::cout << "# A new episode\n";
    // Destroys the previous project first. By then endEpisode() has closed the drawings that came
    // from it.
    m_project.emplace(m_dice);
    // The last episode may have left a restriction behind, and half of the episodes are to run
    // without one.
    korvel::liftAccessRestriction();
    if (m_dice.percent(50)) {
        std::cout << "# Only the work folder is granted\n";
        korvel::restrictAccess();
        korvel::grantAccess(m_project->workFolder().toStdWString());
    }
    open(m_project->mainDrawing());
    require(kvapCurrentDocument(), "The main drawing did not open");
    showPalette();
}

bool Walk::takeStep()
{
    // Called before and after the step. It reads the members as they are at that moment, so the
    // second call has to follow lookAround().
    const auto shown = [this] {
        return QJsonArray{m_palette,
                          m_rows,
                          m_pluginLoaded,
                          m_darkTheme,
                          m_diskChanged,
                          look({"highlighted"}),
                          korvel::toQt(korvel::currentPrompt())};
    };
    const Move& move = anyMove();
    if (move.needsTree && (m_rows.isEmpty() || !m_palette["enabled"].toBool()))
        return false;

    // A copy, since lookAround() empties m_drawings and fills it again.
    const Drawings before = m_drawings;
    const QJsonArray shownBefore = shown();
    // The drawing that is active before the step is the one that may change, even if the step
    // switches to another. With none active, every drawing has to stay as it is.
    const KvDbObjectId active = kvapCurrentDocument() ? idOf(*kvapCurrentDocument()) : KvDbObjectId();
    // What is typed at a prompt answers it, whatever was meant.
    const bool mayChange = move.mayChangeDrawing || !korvel::currentPrompt().empty();
    const QString kind = (this->*move.take)();
    // Done even if no step was taken, so that the next one starts from a current picture.
    lookAround();
    if (kind.isEmpty())
        return false;

    bool changed = false;
    for (const auto& [id, objects] : m_drawings) {
        const auto earlier = before.find(id);
        // A drawing that the step opened has nothing to be compared with. One that it closed is
        // not in this loop, but still counts as a change of anything below.
        if (earlier == before.end())
            continue;
        if (id != active || !mayChange)
            requireSame(earlier->second, objects, "A drawing changed that the step had to leave alone");
        changed |= earlier->second != objects;
    }
    Tally& tally = m_tallies[kind];
    ++tally.taken;
    tally.changedDrawing += changed;
    tally.changedAnything += m_drawings != before || shown() != shownBefore;

    // Not always: a refresh also clears away what a later step might trip over.
    if (m_dice.percent(changed ? 70 : 20))
        checkTree();
    return true;
}

void Walk::endEpisode()
{
    std::cout << "# The end of the episode\n";
    // The checks below need the plugin, so it is loaded again if a step had unloaded it.
    if (!std::exchange(m_pluginLoaded, true))
        step({"plugin", "load"});
    // Each round ends with the drawing closed, so the loop comes to an end. Undo is checked first
    // because closing a drawing ends its history.
    while (kvapCurrentDocument()) {
        showPalette();
        checkUndoAndRedo();
        checkReopening();
    }
    m_asOpened.clear();
}

void Walk::showPalette()
{
    // A command typed at a waiting prompt would be taken as its answer, so the prompt is cancelled
    // first.
    if (!korvel::currentPrompt().empty()) {
        step({"click", "commandInput"});
        step({"key", "Esc"});
    }
    command("EXTERNALREFERENCES");
    lookAround();
    require(m_palette["shown"].toBool(), "The palette did not come up");
}

QStringList Walk::paletteLines()
{
    // That segment is off when it was last looked at during a command, and the end of most commands brings no look.
    QJsonObject segments = look({"toolbar"}).toObject();
    // Without this, checkTree() could report a difference that the refresh itself brought about.
    segments.remove("refeditSegment");
    QStringList lines{textOf({segments})};
    for (const QJsonValue row : std::as_const(m_rows))
        lines << textOf({row["row"], row["title"], row["icon"], row["tooltip"], row["selected"]});
    return lines;
}

void Walk::checkTree()
{
    // What a command has done so far is shown when it ends.
    if (!m_pluginLoaded || !m_palette["enabled"].toBool() || !korvel::currentPrompt().empty())
        return;
    // Taken before the refresh. A palette that kept itself up to date shows the same lines
    // afterwards.
    const QStringList shown = paletteLines();
    step({"toolbar", "refreshSegment"});
    lookAround();
    // After a change on disk the palette may rightly lag, so this one comparison is skipped. The
    // refresh has caught up, and the flag is cleared.
    if (!std::exchange(m_diskChanged, false))
        requireSame(paletteLines(), shown, "The palette was not up to date");

    if (!kvapCurrentDocument())
        return;
    // A drawing that is not inserted itself, but that another attaches, has its row only below that one.
    QStringList missing = DrawingFacts(*kvapCurrentDocument()).titles;
    for (const QJsonValue row : std::as_const(m_rows))
        missing.removeOne(row["title"].toString());
    require(missing.isEmpty(), "The tree has no row for " + missing.join(", "));
}

void Walk::checkUndoAndRedo()
{
    const KvDbObjectId id = idOf(*kvapCurrentDocument());
    const QStringList asItWas = m_drawings[id];
    int undone = 0;
    // With three changes to undo, the fourth U finds nothing, undone is 3, and three REDO commands
    // follow below.
    while (!command("U")["printed"].toString().contains("Nothing to undo"))
        ++undone;
    lookAround();
    requireSame(m_asOpened[id], m_drawings[id], "Undoing everything did not give back the drawing as opened");
    require(m_palette["enabled"].toBool(), "The palette is disabled, though nothing is edited in place");
    checkTree();

    for (; undone > 0; --undone)
        command("REDO");
    lookAround();
    requireSame(asItWas, m_drawings[id], "Redoing everything did not give back the drawing as it was");
    checkTree();
}

void Walk::checkReopening()
{
    const QString file = m_project->path("Work/Saved.dwg");
    command("SAVEAS " + file);
    require(kvapCurrentDocument()->fileName() == file.toStdWString(), "The drawing was not saved");
    // Collected while the drawing is still open, as the document is gone after CLOSE.
    const DrawingFacts saved(*kvapCurrentDocument());
    command("CLOSE");
    require(step({"open", file})["ok"].toBool(), "The saved drawing did not open");
    requireSame(saved.references, DrawingFacts(*kvapCurrentDocument()).references,
                "The saved drawing reopened with other references");
    // The answer is ready in case closing asks a question.
    command("CLOSE", {"no"});
}

QJsonObject Walk::step(const QJsonArray& words, const QJsonArray& answers)
{
    if (!answers.isEmpty()) {
        QJsonArray keeping = answers;
        keeping.prepend("answer");
        // The answers have to be in place before the step that asks for them. They are logged as a
        // line of their own.
        step(keeping);
    }
    // Flushed before the step runs; otherwise a crash could lose the very line that names its
    // cause.
    std::cout << textOf(words).toStdString() << std::endl;
    const QJsonObject reply = m_driver.run(words);
    const QString printed = reply["printed"].toString();
    for (const QString& line : printed.split('\n', Qt::SkipEmptyParts))
        std::cout << "#   " << line.toStdString() << '\n';
    if (const QJsonArray dialogs = reply["dialogs"].toArray(); !dialogs.isEmpty())
        std::cout << "#   " << textOf(dialogs).toStdString() << '\n';
    if (!answers.isEmpty())
        m_driver.forgetAnswers();

    // Several errors can come in one reply, and each has to be harmless by itself: a disabled
    // button does not excuse what follows the semicolon.
    for (const QString& error : reply["error"].toString().split("; ", Qt::SkipEmptyParts))
        require(isHarmless(error), "The step failed: " + error);
    require(!printed.contains("could not be completed"), "The step printed: " + printed);
    // The walk's images are small, and intact unless it damaged them: only a file's own fault refuses one.
    static const QRegularExpression kNoFaultOfTheFile("its check failed|no checking process could be started|"
                                                      "needs more memory than a check may take");
    require(!printed.contains(kNoFaultOfTheFile), "An image was refused for no fault of its file: " + printed);
    // The program saved with the real time, which would differ each time the walk is repeated.
    if (printed.contains("Saved \""))
        m_project->dateSavedFiles();
    return reply;
}

QJsonObject Walk::command(const QString& line, const QJsonArray& answers)
{
    return step({"command", line}, answers);
}

QJsonValue Walk::look(const QJsonArray& words)
{
    // Goes straight to the driver, so nothing is logged, and no error is excused as it would be in
    // step().
    const QJsonObject reply = m_driver.run(words);
    require(reply["ok"].toBool(), textOf(words) + " failed: " + reply["error"].toString());
    return reply["result"];
}

void Walk::lookAround()
{
    m_palette = look({"palette"}).toObject();
    m_rows = m_palette["shown"].toBool() ? look({"tree"}).toArray() : QJsonArray();
    // Starting afresh drops the drawings that have been closed since the last look.
    m_drawings.clear();
    for (const KvApDocument* document : korvel::documents())
        m_drawings[idOf(*document)] = DrawingFacts(*document).objects;
}
