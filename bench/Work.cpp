/*
 * Times what a drafter does to the palette, one function for each kind of work, and hands the
 * functions out as Work values. A function opens one of the project's drawings and gives a round
 * to repeat() or repeatAfresh(), which gather one Cost for each round. A round may take several
 * steps to set the scene and to check the outcome, but it returns the Cost of just the step being
 * timed. The checks throw, so a round that did not do its work ends the whole measurement instead
 * of giving a cost. Rounds share the open drawing, so each must leave it fit for the next, or
 * start afresh.
 */
#include "bench/Work.h"

#include "core/PathAccess.h"
#include "driver/PaletteSteps.h"

#include <QScopeGuard>
#include <QTreeView>

#include <filesystem>

namespace bench {
namespace {

using Project = GeneratedProject;

// Patterns for the names of the rows' icons.
const QString kMissing = "not_found|broken";
// Patterns are searched for anywhere in an icon's name and heed case, so this stem also finds
// "unloaded".
const QString kUnloaded = "unload";
const QString kComparable = "compar";

template <class Round>
Costs repeat(int rounds, Round round)
{
    Costs costs;
    // std::ssize is signed, as rounds is, so zero or negative rounds give no costs instead of a
    // huge count.
    while (std::ssize(costs) < rounds)
        costs.push_back(round());
    return costs;
}

int countOf(const Project& project, bool Project::Reference::*quality)
{
    // The pointer to member is itself the predicate, since ranges algorithms call it through
    // std::invoke: with &Project::Reference::isLink this counts the references whose isLink is
    // true.
    return static_cast<int>(std::ranges::count_if(project.references(), quality));
}

// Not the same as project.size(), which is how many rows a healthy drawing must show. When files
// are missing, it is this count that must appear as broken rows.
int ownReferences(const Project& project)
{
    return static_cast<int>(project.references().size());
}

Cost openDrawing(Workbench& bench, const QString& drawing)
{
    // The cost is taken before the palette is asked for, so that command is never part of an
    // open's time. The palette must be showing before rebuilding() or repaint() looks for its
    // tree.
    const Cost cost = bench.step({"open", drawing});
    bench.showPalette();
    return cost;
}

// For work that spoils the drawing for the next round.
template <class Round>
Costs repeatAfresh(Workbench& bench, const QString& drawing, int rounds, Round round)
{
    return repeat(rounds, [&] {
        bench.closeDrawings();
        openDrawing(bench, drawing);
        return round();
    });
}

// A step that must end with all rows made anew.
Cost rebuilding(Workbench& bench, const QJsonArray& words)
{
    // A persistent index follows its row through changes and turns invalid once the row is removed
    // or the model is reset. If it is still valid after the step, the old rows were kept and the
    // time is not that of a rebuild.
    const QPersistentModelIndex oldRoot = driver::shownPalette()->findChild<QTreeView*>()->model()->index(0, 0);
    const Cost cost = bench.step(words);
    expect(!oldRoot.isValid(), "the tree to be rebuilt");
    return cost;
}

void expectHealthy(Workbench& bench, const Project& project)
{
    // A reference whose file is missing still has its row, so the right number of rows proves
    // little until no icon shows a broken one.
    bench.expectRows(project.size());
    bench.expectRows(0, kMissing);
}

void expectHighlighted(Workbench& bench, int paths)
{
    const qsizetype found = bench.ask({"highlighted"}).toArray().size();
    expect(found == paths, QString("%1 highlighted, not %2").arg(paths).arg(found));
}

Costs open(Workbench& bench, const Project& project, int rounds)
{
    const QString drawing = project.healthyDrawing();
    // An untimed open comes first, so that the palette has been shown once before any round is
    // timed.
    openDrawing(bench, drawing);
    return repeat(rounds, [&] {
        bench.closeDrawings();
        const Cost cost = openDrawing(bench, drawing);
        expectHealthy(bench, project);
        return cost;
    });
}

Costs openMissing(Workbench& bench, const Project& project, int rounds)
{
    const QString drawing = project.movedDrawing();
    openDrawing(bench, drawing);
    return repeat(rounds, [&] {
        bench.closeDrawings();
        const Cost cost = openDrawing(bench, drawing);
        bench.expectRows(ownReferences(project), kMissing);
        return cost;
    });
}

// Marks each file as written now, so that no header read before is still known for it.
void touchFiles(const Project& project)
{
    // One time serves for all files. Without an error code argument, last_write_time throws when a
    // file's time cannot be set, which ends the measurement.
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const QString& file : project.files())
        std::filesystem::last_write_time(file.toStdString(), now);
}

// Their rows show the facts of each file's header, which the open must read, as a person's first open does.
Costs openUnloaded(Workbench& bench, const Project& project, int rounds)
{
    const QString drawing = project.unloadedDrawing();
    // Counted by file name, with case heeded: below, exactly as many rows must show as unloaded as
    // there are .png files.
    const int images = static_cast<int>(
        std::ranges::count_if(project.files(), [](const QString& file) { return file.endsWith(".png"); }));
    openDrawing(bench, drawing);
    return repeat(rounds, [&] {
        bench.closeDrawings();
        touchFiles(project);
        const Cost cost = openDrawing(bench, drawing);
        bench.expectRows(project.size());
        bench.expectRows(images, kUnloaded);
        const Project::Reference& last = project.references().last();
        // Selecting the row fills the details that are asked for next, so the last reference must
        // be an image. A missing width is an undefined value, which equals no text and so fails
        // the check.
        bench.step({"select", last.row});
        const QJsonValue width = bench.ask({"details"})["pixelWidth"];
        expect(width == QString::number(Project::kImageSide),
               "the width of an unloaded image, not " + width.toString());
        return cost;
    });
}

Costs refreshOf(Workbench& bench, const QString& drawing, int rounds)
{
    openDrawing(bench, drawing);
    // Each round checks only that the rows were made anew. What the rows show is checked once by
    // the callers, after the last round.
    return repeat(rounds, [&] { return rebuilding(bench, {"toolbar", "refreshSegment"}); });
}

Costs refresh(Workbench& bench, const Project& project, int rounds)
{
    Costs costs = refreshOf(bench, project.healthyDrawing(), rounds);
    expectHealthy(bench, project);
    return costs;
}

Costs refreshMissing(Workbench& bench, const Project& project, int rounds)
{
    Costs costs = refreshOf(bench, project.movedDrawing(), rounds);
    bench.expectRows(ownReferences(project), kMissing);
    return costs;
}

Costs refreshOutdated(Workbench& bench, const Project& project, int rounds)
{
    Costs costs = refreshOf(bench, project.outdatedDrawing(), rounds);
    // Every reference to a drawing must offer a comparison, and no other row may.
    bench.expectRows(countOf(project, &Project::Reference::isDrawing), kComparable);
    return costs;
}

Costs refreshRestricted(Workbench& bench, const Project& project, int rounds)
{
    // Made before the restriction is set, so that it is lifted even when a step or check throws.
    // It runs after refresh() has returned, so the final check of the rows also happens under the
    // restriction.
    const auto lift = qScopeGuard(korvel::liftAccessRestriction);
    korvel::restrictAccess();
    korvel::grantAccess(project.folder().toStdWString());
    return refresh(bench, project, rounds);
}

Costs selectOne(Workbench& bench, const Project& project, int rounds)
{
    openDrawing(bench, project.healthyDrawing());
    return repeat(rounds, [&] {
        const Project::Reference& last = project.references().last();
        // Moves the selection away first, so that selecting the last row is a real change in every
        // round.
        bench.step({"select", project.references().first().row});
        const Cost cost = bench.step({"select", last.row});
        // With nothing highlighted, at(0) and the [0] after it give undefined values, so the check
        // fails cleanly without reading past the end.
        expect(bench.ask({"highlighted"}).toArray().at(0)[0] == last.tag, "the row's entity to be highlighted");
        expect(bench.ask({"details"})["foundAt"].toString().endsWith(last.file), "the row's details");
        return cost;
    });
}

// With every file missing, so that the group row has broken rows to count.
Costs repaint(Workbench& bench, const Project& project, int rounds)
{
    openDrawing(bench, project.movedDrawing());
    bench.expectRows(ownReferences(project), kMissing);
    const auto& tree = *driver::shownPalette()->findChild<QTreeView*>();
    // The root is the only row at the top, and the group is the root's first child.
    const QModelIndex group = tree.model()->index(0, 0, tree.model()->index(0, 0));
    // A row out of view is not painted, and the rounds would then time nothing. A hidden row has
    // an empty rectangle, which intersects nothing.
    expect(tree.viewport()->rect().intersects(tree.visualRect(group)), "the group row to be in view");
    return repeat(rounds, [&] {
        // update() only schedules the paint. It happens during the wait that follows, whose time
        // runs until the window is painted, so that step's cost is the repaint's.
        tree.viewport()->update();
        return bench.step({"wait", 0});
    });
}

Costs selectAll(Workbench& bench, const Project& project, int rounds)
{
    openDrawing(bench, project.healthyDrawing());
    return repeat(rounds, [&] {
        // Selects no row, as otherwise everything would still be selected from the round before.
        bench.step({"select"});
        const Cost cost = bench.step({"select-all"});
        expectHighlighted(bench, project.size());
        return cost;
    });
}

Costs reloadAll(Workbench& bench, const Project& project, int rounds)
{
    // A set, because a file that is listed twice needs to load only once.
    const QSet<QString> files(project.files().begin(), project.files().end());
    openDrawing(bench, project.healthyDrawing());
    return repeat(rounds, [&] {
        const Cost cost = rebuilding(bench, {"menu", QJsonArray(), "Reload All"});
        // A lower bound, as data links need not load: with 100 different files and 20 links, at
        // least 80 loads must be counted during the step.
        expect(cost.calls.loads >= files.size() - countOf(project, &Project::Reference::isLink), "each file loaded");
        expectHealthy(bench, project);
        return cost;
    });
}

Costs repair(Workbench& bench, const Project& project, int rounds)
{
    const Project::Reference& first = project.references().first();
    return repeatAfresh(bench, project.movedDrawing(), rounds, [&] {
        bench.expectRows(ownReferences(project), kMissing);
        bench.step({"select", first.row});
        // Queued before the timed step, so that the answer is there when the repair asks whether
        // the other files should follow.
        bench.step({"answer", "yes"});
        const Cost cost = rebuilding(bench, {"details", "savedPath", project.filesFolder() + '/' + first.file});
        bench.expectRows(project.size());
        // A repair leaves data links alone.
        bench.expectRows(countOf(project, &Project::Reference::isLink), kMissing);
        return cost;
    });
}

// As a person does it: pointing one file at its new place, and letting the others follow. The file chooser answers
// without coming up, since listing the new folder is no work of the palette's.
Costs repairByChoosing(Workbench& bench, const Project& project, int rounds)
{
    const Project::Reference& first = project.references().first();
    // Brings the real choosers back however the function ends, so that the work measured next does
    // not get this file as its answer.
    const auto chooseAgain = qScopeGuard([&] { bench.alwaysChoose({}); });
    bench.alwaysChoose(project.filesFolder() + '/' + first.file);
    return repeatAfresh(bench, project.movedDrawing(), rounds, [&] {
        bench.expectRows(ownReferences(project), kMissing);
        // A "yes" that an earlier round did not use up would otherwise stay in the queue beside
        // the new one.
        bench.forgetAnswers();
        bench.step({"answer", "yes"});
        const Cost cost = bench.step({"menu", first.row, "Select New Path"});
        // Allows no broken row at all, whereas repair() expects as many as there are data links.
        expectHealthy(bench, project);
        return cost;
    });
}

Costs save(Workbench& bench, const Project& project, int rounds)
{
    openDrawing(bench, project.healthyDrawing());
    return repeat(rounds, [&] { return rebuilding(bench, {"command", "QSAVE"}); });
}

Costs eraseAll(Workbench& bench, const Project& project, int rounds)
{
    // One step picks all entities at once. It can be built ahead of the rounds because the drawing
    // is closed without saving, so the tags are the same after each reopening.
    QJsonArray pick{"pick"};
    for (const Project::Reference& reference : project.references())
        pick << reference.tag;
    return repeatAfresh(bench, project.healthyDrawing(), rounds, [&] {
        bench.step(pick);
        return rebuilding(bench, {"command", "ERASE"});
    });
}

Costs selectRoot(Workbench& bench, const Project& project, int rounds)
{
    openDrawing(bench, project.healthyDrawing());
    return repeat(rounds, [&] {
        bench.step({"select"});
        // The empty array is the path of the root row, unlike the bare "select" before it, which
        // names no row.
        return bench.step({"select", QJsonArray()});
    });
}

Costs saveSelected(Workbench& bench, const Project& project, int rounds)
{
    openDrawing(bench, project.healthyDrawing());
    // Selected once only: each save rebuilds the rows, so the check after the last round shows
    // that the selection came through every rebuild.
    bench.step({"select-all"});
    Costs costs = repeat(rounds, [&] { return rebuilding(bench, {"command", "QSAVE"}); });
    expectHighlighted(bench, project.size());
    return costs;
}

Costs toggleAll(Workbench& bench, const Project& project, int rounds)
{
    return repeatAfresh(bench, project.healthyDrawing(), rounds, [&] {
        bench.step({"select-all"});
        const Cost cost = rebuilding(bench, {"toolbar", "toggleSegment"});
        expect(bench.countRows(kUnloaded) >= countOf(project, &Project::Reference::isDrawing), "unloaded drawings");
        return cost;
    });
}

Cost detachEverything(Workbench& bench, const Project& project)
{
    bench.step({"select-all"});
    bench.step({"answer", "yes"});
    const Cost cost = rebuilding(bench, {"toolbar", "detachSegment"});
    // At most, not exactly, since rows below a detached drawing may go with it: of 100 rows with
    // 60 drawings among the references, no more than 40 may stay.
    expect(bench.countRows() <= project.size() - countOf(project, &Project::Reference::isDrawing), "fewer rows");
    return cost;
}

Costs detachAll(Workbench& bench, const Project& project, int rounds)
{
    return repeatAfresh(bench, project.healthyDrawing(), rounds, [&] { return detachEverything(bench, project); });
}

Costs undoDetach(Workbench& bench, const Project& project, int rounds)
{
    openDrawing(bench, project.healthyDrawing());
    // Needs no fresh drawing for each round, because the undo brings everything back and the check
    // proves it before the next detach.
    return repeat(rounds, [&] {
        detachEverything(bench, project);
        const Cost cost = rebuilding(bench, {"command", "U"});
        expectHealthy(bench, project);
        return cost;
    });
}

Costs switchDrawings(Workbench& bench, const Project& project, int rounds)
{
    const QString drawing = project.healthyDrawing();
    openDrawing(bench, drawing);
    return repeat(rounds, [&] {
        // The new drawing becomes the current one while the project's stays open, so the timed
        // step goes back to an open drawing. Each round leaves one more new drawing behind.
        bench.step({"command", "NEW"});
        const Cost cost = rebuilding(bench, {"open", drawing});
        expectHealthy(bench, project);
        return cost;
    });
}

} // namespace

// A const at namespace scope is private to its file unless declared extern before, as Work.h does
// for these.
const Work kOpen{"open", open};
const Work kOpenMissing{"open, files missing", openMissing};
const Work kOpenUnloaded{"open, images unloaded", openUnloaded};
const Work kRefresh{"refresh", refresh};
const Work kRefreshMissing{"refresh, files missing", refreshMissing};
const Work kRefreshOutdated{"refresh, files comparable", refreshOutdated};
const Work kRefreshRestricted{"refresh, with --allow", refreshRestricted};
const Work kSelectOne{"select one row", selectOne};
const Work kRepaint{"repaint the group row", repaint};
const Work kSelectAll{"select all", selectAll};
const Work kReloadAll{"Reload All", reloadAll};
const Work kRepair{"repair a moved folder", repair};
const Work kRepairByChoosing{"repair a moved folder, Select New Path", repairByChoosing};

const std::vector<Work>& otherWork()
{
    // Built on the first call and kept until the program ends, so callers may hold references to
    // its elements.
    static const std::vector<Work> work{
        {"save", save},
        {"save, all selected", saveSelected},
        {"erase everything", eraseAll},
        {"select the root row", selectRoot},
        {"toggle all", toggleAll},
        {"detach all", detachAll},
        {"undo detaching all", undoDetach},
        {"switch drawings", switchDrawings},
    };
    return work;
}

} // namespace bench
