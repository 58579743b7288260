/*
 * Drives the real palette for the tests and translates between its rows and plain text. A row is
 * named by the titles on the way to it, such as "Images/Aerial", with the empty name for the root;
 * nameOf makes such a name and indexOf resolves it. Selecting, reading icons and opening menus all
 * go through indexOf, so a wrong name throws. The constructor prepares resources and shows the
 * palette, and the destructor closes the drawings that are still open and hides it.
 */
#include "TreeFixture.h"

#include "hostdb/TextId.h"
#include "operations/KvXrefResourceManager.h"
#include "palette/KvOCXrefManagerController.h"
#include "palette/tree/XrefTreeModel.h"

#include <korvel/ui/Stylizer.h>

#include <QContextMenuEvent>
#include <QMenu>

namespace {

// The root has no parent and gives an empty name, and a group at depth 1 gives its title alone.
// From depth 2 on, the parent's name and a slash come first, so the root's title never appears.
std::string nameOf(const KvOCGeneralTreeNodeItem& item)
{
    if (!item.parent())
        return {};
    return (item.depth() > 1 ? nameOf(*item.parent()) + '/' : "") + item.title().toStdString();
}

// Goes depth first, each row before its children, which is the order on screen; the item it starts
// from is not added.
void collect(const KvOCGeneralTreeNodeItem& item, std::vector<std::string>& names)
{
    for (int position = 0; position < item.childCount(); ++position) {
        names.push_back(nameOf(*item.childAt(position)));
        collect(*item.childAt(position), names);
    }
}

// The visible entries in order, each submenu followed by its own.
std::vector<std::pair<QString, QAction*>> entriesOf(const QMenu& menu, const QString& prefix = {})
{
    std::vector<std::pair<QString, QAction*>> entries;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        // The ellipsis is dropped from a copy of the text, so tests can name an entry without it
        // and the menu keeps it.
        const QString name = prefix + action->text().remove(u'…');
        entries.emplace_back(name, action);
        if (action->menu())
            std::ranges::copy(entriesOf(*action->menu(), name + '/'), std::back_inserter(entries));
    }
    return entries;
}

} // namespace

TreeFixture::TreeFixture()
{
    SetResourceInstance(LoadLibrary(L"KvXrefTybRes.dll"));
    initResourceManager();
    QWidget* palette = getXrefViewController().view();
    // Rows need a laid out, visible view before they have positions, and menuOf and the scrolling
    // tests depend on those.
    palette->resize(320, 900);
    palette->show();
    m_view = palette->findChild<KvOCXrefTreeView*>();
}

TreeFixture::~TreeFixture()
{
    for (KvApDocument* open : korvel::documents())
        korvel::closeDrawing(open);
    getXrefViewController().view()->hide();
}

void TreeFixture::openOneOfEach()
{
    project.writeDrawing("Trees.dwg");
    // The image in here has the same name and file as the one in the open drawing, so tests can
    // check that an action on one leaves the other alone.
    project.writeDrawing("Site.dwg", R"("xrefs": [{"name": "Trees", "path": "./Trees.dwg"}],
        "images": [{"name": "Aerial", "path": "./Aerial.png"}],
        "model": [{"insert": "Trees", "tag": "Trees"}, {"image": "Aerial", "tag": "Inner"}])");
    project.writeImage("Aerial.png");
    project.writePdf("Survey.pdf");
    for (const char* file : {"Fire.dwf", "Road.dgn", "Costs.xlsx"})
        project.write(file);
    // The pdf ends up under Underlays, the dgn and dwf under Other Files. Road is listed before
    // Fire here, while the tree shows Fire first. The tags let tests find the entities in the
    // model.
    open(R"("xrefs": [{"name": "Site", "path": "./Site.dwg"}],
        "images": [{"name": "Aerial", "path": "./Aerial.png"}],
        "underlays": [{"kind": "pdf", "name": "Survey", "path": "./Survey.pdf", "item": "1"},
                      {"kind": "dgn", "name": "Road", "path": "./Road.dgn"},
                      {"kind": "dwf", "name": "Fire", "path": "./Fire.dwf"}],
        "dataLinks": [{"name": "Costs", "path": "./Costs.xlsx"}],
        "model": [{"insert": "Site", "tag": "Site"}, {"image": "Aerial", "tag": "Aerial"},
                  {"pdf": "Survey", "tag": "Survey"}, {"dgn": "Road", "tag": "Road"}, {"dwf": "Fire", "tag": "Fire"},
                  {"table": ["Costs"], "tag": "Costs"}])");
}

TreeFixture::Texts TreeFixture::rows() const
{
    Texts names;
    collect(row(""), names);
    return names;
}

TreeFixture::Texts TreeFixture::selectedRows() const
{
    Texts names;
    for (const auto& item : tree().selectedItems())
        names.push_back(nameOf(*item));
    return names;
}

QModelIndex TreeFixture::indexOf(const std::string& name) const
{
    const QAbstractItemModel& model = *view().model();
    QModelIndex index = model.index(0, 0);
    // Goes down one level for each title, looking only among the children of the row found before.
    // An empty name has no titles, so the index stays at the root.
    for (const QString& title : QString::fromStdString(name).split('/', Qt::SkipEmptyParts))
        index = model.match(model.index(0, 0, index), Qt::DisplayRole, title, 1, Qt::MatchExactly).value(0);
    if (!index.isValid())
        throw std::out_of_range("no row " + name);
    return index;
}

KvOCXrefTreeNodeItem& TreeFixture::row(const std::string& name) const
{
    // The cast is to a reference, so an item of another class throws instead of giving null.
    return dynamic_cast<KvOCXrefTreeNodeItem&>(*XrefTreeModel::itemAt(indexOf(name)));
}

std::string TreeFixture::icon(const std::string& name) const
{
    return KvOCStylizer::imageName(indexOf(name).data(Qt::DecorationRole).value<QIcon>()).toStdString();
}

std::string TreeFixture::tooltip(const std::string& name) const
{
    return indexOf(name).data(Qt::ToolTipRole).toString().toStdString();
}

void TreeFixture::select(const Texts& names) const
{
    view().clearSelection();
    // Select adds to the selection without clearing it, hence the call above; the last name ends
    // up as the current row.
    for (const std::string& name : names)
        view().selectionModel()->setCurrentIndex(indexOf(name), QItemSelectionModel::Select);
}

QMenu* TreeFixture::menuOf(const std::string& name) const
{
    // A row outside the viewport has no usable point to click, so it is scrolled into view before
    // its rectangle is taken.
    view().scrollTo(indexOf(name));
    const QPoint point = view().visualRect(indexOf(name)).center();
    return view().menuForEvent(QContextMenuEvent(QContextMenuEvent::Mouse, point, point));
}

std::string TreeFixture::menuStates(const std::string& name) const
{
    const QMenu* menu = menuOf(name);
    if (!menu)
        return "no menu";
    QStringList states;
    for (const auto& [entry, action] : entriesOf(*menu)) {
        // Lists only what stands out: a star for a checked entry, the bare name for a disabled
        // one. An entry that is both appears twice, and one that is neither is left out.
        if (action->isChecked())
            states << '*' + entry;
        if (!action->isEnabled())
            states << entry;
    }
    return states.join(", ").toStdString();
}

void TreeFixture::choose(const std::string& name, const std::string& entry) const
{
    if (const QMenu* menu = menuOf(name))
        for (const auto& [title, action] : entriesOf(*menu))
            if (title.toStdString() == entry && action->isEnabled())
                return action->trigger();
    ADD_FAILURE() << name << " does not offer " << entry;
}

TreeFixture::Texts TreeFixture::queuedLines()
{
    Texts lines;
    for (const korvel::QueuedInput& input : korvel::queuedInput()) {
        // Control characters become readable: the cancel character turns into ^C and a newline
        // into $, so two cancels, _.plot and a newline read as ^C^C_.plot$.
        const QString text = QString::fromStdWString(input.text).replace('\x03', "^C").replace('\n', '$');
        lines.push_back(text.toStdString() + (input.echo ? " (echo)" : ""));
    }
    return lines;
}
