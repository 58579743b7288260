/*
 * Drives the host through JSON steps and compares what it shows with what its own state says.
 * Drawing builds the text of a test drawing, which open() writes to disk and opens, while
 * RobustnessTest sends words to the driver and checks the replies. expectTrueTree() reduces both
 * the visible tree and the host's state to the same short texts, so a mismatch prints readably.
 * The free functions at the end do the same for whole documents, at different levels of
 * strictness.
 */
#include "RobustnessTest.h"

#include "core/Contents.h"
#include "core/Document.h"
#include "core/Frontend.h"
#include "core/PathAccess.h"
#include "core/References.h"
#include "core/TestHooks.h"

#include <korvel/Runtime.h>

#include <QJsonDocument>
#include <QWidget>

using namespace korvel;

// Enough to keep all that several steps free. With the usual 256 MB, a third of the time goes into page faults.
extern "C" const char* __asan_default_options()
{
    // The AddressSanitizer runtime looks this function up by its exact unmangled name at start-up.
    // A smaller quarantine reuses freed memory sooner, so a late use after free is less likely to
    // be caught.
    return "quarantine_size_mb=32";
}

namespace {

// Both sides of the comparison in expectTrueTree() go through here. "Host|Door" with sound set
// gives "Door: sound"; a name without a bar stays whole.
std::string rowText(const QString& name, bool sound)
{
    // A nested row's title begins with the name of the drawing that holds it.
    return name.section('|', -1).toStdString() + (sound ? ": sound" : ": not sound");
}

// What the tree should show, taken from the host's own books.
Texts trueRows(KvDbDatabase& host)
{
    Texts rows;
    const auto add = [&](KvDbObjectId id, bool sound) { rows.insert(rowText(toQt(nameOf(id)), sound)); };
    const auto* comparison = stateOf<XrefState>(comparisonCopy(host));
    for (const KvDbObjectId id : liveMembers(host.blockTableId())) {
        const auto* xref = stateOf<XrefState>(id);
        if (!xref || !xref->comparedWith.isNull())
            continue;
        // Only the details tell that a reference is unresolved, and the icon of a comparison hides all else.
        const bool looksSound = statusOf(*xref) == KvDb::kUnresolved || (comparison && comparison->comparedWith == id);
        add(id, looksSound || (loadedDatabase(id) && !insertsOf(id).empty()));
    }
    // A link's path is resolved from the folder of the database that holds it, not from the
    // host's.
    for (const KvDbDatabase* database : loadedDatabases(host)) {
        for (const KvDbObjectId id : definitionsOf(*database))
            add(id, stateOf<DefinitionState>(id)->loaded && !liveUsers(id).empty());
        for (const KvDbObjectId id : database->getDataLinkManager()->dataLinks()) {
            const KvString file = findFile(stateOf<LinkState>(id)->path, database->imp().folder);
            add(id, checkReadable(file) == Korv::kOk && !liveUsers(id).empty());
        }
    }
    return rows;
}

bool isSoundIcon(const QString& icon)
{
    // Any icon name without one of these words counts as sound, even an empty one, so an icon for
    // a new kind of trouble needs its word here.
    return std::ranges::none_of(std::array{"unloaded", "not_found", "blocked", "broken"},
                                [&](const char* word) { return icon.contains(word); });
}

// The requires tests print just the members a state type has, so one template serves them all. The
// inexact form resolves the path against the folder and leaves out load state, overlay and status.
template <class State>
std::string factsOf(const State& state, const KvString& folder, bool exactly)
{
    std::ostringstream facts;
    if constexpr (requires { state.path; })
        facts << " at " << kvutToUtf8(exactly ? state.path : fullPath(state.path, folder));
    if constexpr (requires { state.target; })
        facts << " showing " << kvutToUtf8(exactly ? nameOf(state.target) : state.tag)
              << (state.target.isErased() ? ", which is erased" : "");
    if (!exactly)
        return facts.str();
    if constexpr (requires { state.unloaded; })
        facts << (state.unloaded ? ", unloaded" : "");
    if constexpr (requires { state.loaded; })
        facts << (state.loaded ? ", loaded" : "");
    if constexpr (requires { state.overlay; })
        facts << (state.overlay ? ", overlay" : "") << ", status " << statusOf(state);
    return facts.str();
}

std::multiset<std::string> describe(const KvApDocument& document, bool exactly)
{
    // A multiset ignores the order of the objects but still counts two equal lines twice.
    std::multiset<std::string> lines;
    const KvDbImpDatabase& database = document.database()->imp();
    for (const auto& object : database.objects) {
        const ObjectState& state = object->imp().state;
        const auto* link = std::get_if<LinkState>(&state.data);
        const auto* xref = std::get_if<XrefState>(&state.data);
        // Nested records come and go with the loading of what attaches them.
        if (object->objectId().isEffectivelyErased() || (link && !link->listed) || (xref && xref->nested && !exactly))
            continue;
        lines.insert(kvutToUtf8(object->isA()->name() + (L' ' + state.name)) +
                     std::visit([&](const auto& data) { return factsOf(data, database.folder, exactly); }, state.data));
    }
    return lines;
}

// Collects one step for each enabled leaf. From ["menu", row], an entry "Open" gives ["menu", row,
// "Open"]. A disabled submenu drops everything below it, and an enabled entry without entries of
// its own counts as a leaf.
void addMenuSteps(const QJsonArray& start, const QJsonArray& entries, Steps& steps)
{
    for (const QJsonValue entry : entries) {
        if (!entry["enabled"].toBool())
            continue;
        if (entry["entries"].toArray().isEmpty())
            steps << start + entry["title"];
        else
            addMenuSteps(start + entry["title"], entry["entries"].toArray(), steps);
    }
}

} // namespace

Drawing& Drawing::with(const Kind& kind, const QString& name, const QString& path, QJsonObject keys)
{
    // Converting to std::string makes this compare the text rather than pointers.
    const bool isTable = kind.list == std::string(kLink.list);
    append("model", {{kind.entityKey, isTable ? QJsonValue(QJsonArray{name}) : name}, {"tag", name}});
    return withUnplaced(kind, name, path, std::move(keys));
}

// Adds the list entry without an entity in the model. The name and path given here replace any in
// keys.
Drawing& Drawing::withUnplaced(const Kind& kind, const QString& name, const QString& path, QJsonObject keys)
{
    keys["name"] = name;
    keys["path"] = path;
    if (kind.list == std::string(kPdf.list))
        keys["kind"] = kind.entityKey;
    append(kind.list, keys);
    return *this;
}

void Drawing::append(const char* list, const QJsonObject& entry)
{
    // A missing list reads as an empty array, so the first entry creates it. The array is a copy
    // and has to be stored back.
    m_json[list] = m_json.value(list).toArray() + entry;
}

std::string Drawing::text() const
{
    return QJsonDocument(m_json).toJson(QJsonDocument::Compact).toStdString();
}

RobustnessTest::RobustnessTest()
{
    command("NEW");
    showPalette();
    startOver();
}

RobustnessTest::~RobustnessTest()
{
    resetForTest();
}

// Accepts a refused step, as long as the reply reports no breaches; step() insists on "ok"
// instead.
QJsonObject RobustnessTest::attempt(const QJsonArray& step)
{
    const QJsonObject reply = driver.run(step);
    EXPECT_TRUE(reply["breaches"].toArray().isEmpty()) << printed(step) << ": " << printed(reply);
    return reply;
}

QJsonObject RobustnessTest::step(const QJsonArray& step)
{
    // EXPECT lets the caller go on with the reply after a failure; ASSERT would not compile in a
    // function that returns a value.
    const QJsonObject reply = driver.run(step);
    EXPECT_TRUE(reply["ok"].toBool()) << printed(step) << ": " << printed(reply);
    return reply;
}

// Changes the selection: the row stays selected afterwards.
QJsonObject RobustnessTest::detailsOf(const QJsonArray& row)
{
    step({"select", row});
    return step({"details"}).value("result").toObject();
}

Steps RobustnessTest::menuSteps(const QJsonArray& row)
{
    Steps steps;
    // The menu step without a title returns the entries; the same words followed by titles pick
    // one.
    addMenuSteps({"menu", row}, step({"menu", row}).value("result").toArray(), steps);
    return steps;
}

void RobustnessTest::startOver()
{
    resetForTest();
    driver.forgetAnswers();
}

QJsonObject RobustnessTest::open(const Drawing& drawing)
{
    project.write("Main.dwg", drawing.text());
    return step({"open", path("Main.dwg")});
}

void RobustnessTest::writeFile(const Kind& kind, const QString& name) const
{
    // The ending of the full file name decides the content, so kinds that share an extension get
    // the same sort of file.
    const std::string file = name.toStdString() + kind.extension;
    if (file.ends_with(kDrawing.extension))
        project.writeDrawing(file, R"("model": [{"line": [[0, 0], [4, 3]]}])");
    else if (file.ends_with(kImage.extension))
        project.writeImage(file);
    else if (file.ends_with(kPdf.extension))
        project.writePdf(file);
    else
        project.write(file);
}

void RobustnessTest::showPalette()
{
    // Each state is read before it is changed, so a palette already set up is left as it is.
    const QJsonValue palette = step({"palette"}).value("result");
    if (!palette["shown"].toBool())
        command("EXTERNALREFERENCES");
    if (!step({"palette"}).value("result")["docked"].toBool())
        step({"click", "dockingButton"});
    // The label's parent is tested because the label itself can be hidden while the pane around it
    // shows.
    if (!static_cast<QWidget*>(frontend().mainWindow())
             ->findChild<QWidget*>("noDetailsLabel")
             ->parentWidget()
             ->isVisible())
        attempt({"toolbar", "detailsSegment"});
}

void RobustnessTest::refresh()
{
    // The cast checks nothing: the exported function must take no arguments and return nothing,
    // and its module must be loaded.
    reinterpret_cast<void (*)()>(kvrxDynamicLinker()->getSymbolAddress(L"KvXref", L"RefreshXrefPalette"))();
}

void RobustnessTest::expectTrueTree()
{
    Texts shown;
    // Rows with a single-part path are skipped; a reference has at least its group and its name.
    for (const QJsonValue row : step({"tree"}).value("result").toArray())
        if (row["row"].toArray().size() > 1)
            shown.insert(rowText(row["title"].toString(), isSoundIcon(row["icon"].toString())));
    EXPECT_EQ(shown, curDwg() ? trueRows(*curDwg()) : Texts());
}

void RobustnessTest::setPainting(bool painting)
{
    // Qt keeps this setting until the opposite call, and turning updates on again schedules a
    // repaint.
    static_cast<QWidget*>(frontend().mainWindow())->setUpdatesEnabled(painting);
}

std::multiset<std::string> contentsOf(const KvApDocument& document)
{
    return describe(document, true);
}

std::multiset<std::string> substanceOf(const KvApDocument& document)
{
    return describe(document, false);
}

// Paths are taken as stored, unresolved, so a change from relative to absolute shows up as a
// difference.
Texts savedReferencesOf(const KvDbDatabase& database)
{
    Texts references;
    const auto add = [&](KvDbObjectId id, const KvString& path) {
        references.insert(kvutToUtf8(nameOf(id) + L" at " + path));
    };
    for (const KvDbObjectId id : liveMembers(database.blockTableId()))
        if (const auto* xref = stateOf<XrefState>(id); xref && !xref->nested && xref->comparedWith.isNull())
            add(id, xref->path);
    for (const KvDbObjectId id : definitionsOf(database))
        add(id, stateOf<DefinitionState>(id)->path);
    for (const KvDbObjectId id : database.getDataLinkManager()->dataLinks())
        add(id, stateOf<LinkState>(id)->path);
    return references;
}

std::string printed(const QJsonValue& value)
{
    constexpr qsizetype kLongest = 600;
    QJsonArray holder;
    holder.append(value);
    // QJsonDocument takes just an array or object at the top, so the value is wrapped and the
    // brackets cut off again: ["yes"] becomes "yes" with its quotes. The limit counts bytes.
    return QJsonDocument(holder).toJson(QJsonDocument::Compact).sliced(1).chopped(1).left(kLongest).data();
}
