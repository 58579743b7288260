/*
 * Reads and works the palette: its tree, context menu, toolbar and details panel. Each step looks
 * its widgets up afresh among the visible ones, and refuses when the palette is hidden or the
 * widget is missing. Rows are named by the titles that lead to them from the root, whose own title
 * is left out. The tree step reports rows in that form, so they can be passed back to the steps
 * that select, double-click or open a menu. Called without further words, the toolbar and details
 * steps report instead of acting.
 */
#include "driver/PaletteSteps.h"

#include "driver/Input.h"

#include <korvel/ui/Panes.h>
#include <korvel/ui/SegmentedControl.h>
#include <korvel/ui/Stylizer.h>
#include <korvel/ui/TextField.h>

#include <QApplication>
#include <QDockWidget>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeView>

namespace driver {
namespace {

// Past the row's icon.
constexpr int kTitleOffset = 30;

// A hidden palette is refused, while a visible one without such widgets gives an empty list.
// Without a name, all children of the type are considered.
template <class Widget>
QList<Widget*> shownWidgets(const QString& name = {})
{
    const QWidget* palette = shownPalette();
    if (!palette)
        throw Refusal("the palette is hidden");
    QList<Widget*> widgets = palette->findChildren<Widget*>(name);
    widgets.removeIf([](const Widget* widget) { return !widget->isVisible(); });
    return widgets;
}

// If several match, the first one found is taken.
template <class Widget>
Widget& shownWidget(const QString& what, const QString& name = {})
{
    Widget* widget = shownWidgets<Widget>(name).value(0);
    if (!widget)
        throw Refusal("the palette shows no " + what);
    return *widget;
}

QTreeView& shownTree()
{
    return shownWidget<QTreeView>("tree");
}

// Hands the widget back, so the check can be wrapped around the place where it is used.
template <class Widget>
Widget& enabled(Widget& widget, const QString& what)
{
    if (!widget.isEnabled())
        throw Refusal(what + " is disabled");
    return widget;
}

// The search starts at the first top-level row, so [] is the root itself, and ["A", "B"] is B
// below A below the root. Of siblings with equal titles the upper one is found.
QModelIndex findRow(const QTreeView& tree, const QJsonValue& row)
{
    if (!row.isArray())
        throw Refusal("a row is a list of titles");
    const QAbstractItemModel& model = *tree.model();
    QModelIndex found = model.index(0, 0);
    for (const QJsonValue title : row.toArray()) {
        const QString wanted = textOf(title);
        // An invalid parent stands for the top level in a model. Without this check, a title that
        // was not found would let the search go on from the root.
        QModelIndex child = found.isValid() ? model.index(0, 0, found) : found;
        while (child.isValid() && child.data().toString() != wanted)
            child = model.index(child.row() + 1, 0, found);
        found = child;
    }
    if (!found.isValid())
        throw Refusal("no such row: " + QJsonDocument(row.toArray()).toJson(QJsonDocument::Compact));
    return found;
}

// Scrolls to the row, and answers a point of the viewport on its title.
QPoint reach(QTreeView& tree, const QJsonValue& row)
{
    const QModelIndex index = findRow(tree, row);
    // The horizontal part is worked out below. If the row starts at 180 in a viewport 200 wide,
    // 180 + 60 - 200 = 40, so the bar is moved 40 further to make room for the icon and part of
    // the title.
    tree.scrollTo(index);
    // Scrolling to a row takes no account of its indentation.
    if (const int beyond = tree.visualRect(index).left() + 2 * kTitleOffset - tree.viewport()->width(); beyond > 0)
        tree.horizontalScrollBar()->setValue(tree.horizontalScrollBar()->value() + beyond);
    // Only the part of the cell inside the viewport can be clicked. A cell narrower than the
    // offset is clicked at its right edge.
    const QRect cell = tree.visualRect(index) & tree.viewport()->rect();
    if (cell.isEmpty())
        throw Refusal("the row cannot be brought into view");
    return {std::min(cell.left() + kTitleOffset, cell.right()), cell.center().y()};
}

QString titleOf(const QAction& action)
{
    // "&Open" becomes "Open", and a doubled ampersand becomes a single one.
    static const QRegularExpression mnemonic("&(.)");
    return action.text().replace(mnemonic, "\\1");
}

QString withoutEllipsis(QString title)
{
    // With the ending removed on both sides of a comparison, "Attach" finds "Attach…" and
    // "Attach..." alike.
    static const QRegularExpression ellipsis("(…|\\.\\.\\.)$");
    return title.remove(ellipsis);
}

QJsonArray entriesOf(const QMenu& menu)
{
    // Hidden entries and separators are left out, and a submenu is listed in full within its
    // entry.
    QJsonArray entries;
    for (const QAction* action : menu.actions())
        if (action->isVisible() && !action->isSeparator())
            entries << QJsonObject{{"title", titleOf(*action)},
                                   {"enabled", action->isEnabled()},
                                   {"checked", action->isChecked()},
                                   {"entries", action->menu() ? entriesOf(*action->menu()) : QJsonArray()}};
    return entries;
}

// Walks down the menu, one title for each level. Without a menu there are no entries, so the first
// title is refused; the same happens to a title that follows an entry without a submenu.
void choose(QMenu* menu, const QStringList& titles)
{
    for (const QString& title : titles) {
        const QList<QAction*> actions = menu ? menu->actions() : QList<QAction*>();
        const auto action = std::ranges::find_if(actions, [&](const QAction* entry) {
            return entry->isVisible() && !entry->isSeparator() &&
                   withoutEllipsis(titleOf(*entry)) == withoutEllipsis(title);
        });
        if (action == actions.end())
            throw Refusal("no such menu entry: " + title);

        // The addresses are compared, not the texts, since a submenu may hold an entry with the
        // title of its parent.
        const bool isLast = &title == &titles.last();
        QMenu* submenu = enabled(**action, title).menu();
        if (isLast && submenu)
            throw Refusal(title + " is a submenu");
        // Return goes to the active entry, so the entry has to be made active before the key is
        // pressed.
        menu->setActiveAction(*action);
        if (isLast)
            pressKey(*menu, Qt::Key_Return);
        menu = submenu;
    }
}

// Closes whatever popups are left when the step ends, also when it ends in a refusal. It loops
// because submenus are popups of their own.
struct PopupCloser {
    ~PopupCloser()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
};

} // namespace

QWidget* shownPalette()
{
    // The palette is either a top-level window itself or sits in a dock widget directly inside
    // one. One that exists but is hidden is passed over.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QWidget* holder =
            qobject_cast<KvPalette*>(window) ? window : window->findChild<QDockWidget*>({}, Qt::FindDirectChildrenOnly);
        if (holder && holder->isVisible())
            return holder;
    }
    return nullptr;
}

QJsonValue paletteStep(const QJsonArray&)
{
    // The tree is looked up only if the palette is shown, so a hidden palette is reported rather
    // than refused.
    const QWidget* palette = shownPalette();
    return QJsonObject{{"shown", palette != nullptr},
                       {"docked", palette && !palette->isWindow()},
                       {"enabled", palette && shownTree().isEnabled()}};
}

QJsonValue treeStep(const QJsonArray&)
{
    const QTreeView& tree = shownTree();
    const QAbstractItemModel& model = *tree.model();
    const QModelIndexList selection = tree.selectionModel()->selectedIndexes();
    const QSet<QModelIndex> selected(selection.begin(), selection.end());

    // Rows nest too deep for recursion.
    QJsonArray rows;
    // Each entry holds a row and the titles that lead to it, the root's being empty.
    std::vector<std::pair<QModelIndex, QJsonArray>> waiting;
    if (model.rowCount() > 0)
        waiting.emplace_back(model.index(0, 0), QJsonArray());
    while (!waiting.empty()) {
        const auto [index, titles] = std::move(waiting.back());
        waiting.pop_back();
        rows << QJsonObject{{"row", titles},
                            {"title", index.data().toString()},
                            {"icon", KvOCStylizer::imageName(index.data(Qt::DecorationRole).value<QIcon>())},
                            {"tooltip", index.data(Qt::ToolTipRole).toString()},
                            {"selected", selected.contains(index)}};
        // The last child is pushed first, so the first one is popped next. With children A and B,
        // the rows come out as A, all below A, then B, which is their order on screen.
        for (int row = model.rowCount(index) - 1; row >= 0; --row) {
            const QModelIndex child = model.index(row, 0, index);
            waiting.emplace_back(child, titles + child.data().toString());
        }
    }
    return rows;
}

QJsonValue selectStep(const QJsonArray& words)
{
    QTreeView& tree = enabled(shownTree(), "the tree");
    // A tree that fills its view has no blank place to click.
    if (words.isEmpty())
        tree.clearSelection();
    // The first click has no modifier and so replaces the old selection; the later ones hold Ctrl
    // to add to it.
    Qt::KeyboardModifiers modifiers;
    for (const QJsonValue row : words) {
        click(*tree.viewport(), reach(tree, row), Qt::LeftButton, modifiers);
        modifiers = Qt::ControlModifier;
    }
    return {};
}

QJsonValue selectAllStep(const QJsonArray&)
{
    QTreeView& tree = enabled(shownTree(), "the tree");
    focus(tree);
    pressKey(tree, Qt::CTRL | Qt::Key_A);
    return {};
}

QJsonValue doubleClickStep(const QJsonArray& words)
{
    QTreeView& tree = enabled(shownTree(), "the tree");
    // Without a row, words[0] is undefined, which findRow refuses.
    doubleClick(*tree.viewport(), reach(tree, words[0]));
    return {};
}

QJsonValue menuStep(const QJsonArray& words)
{
    QStringList titles;
    // The titles are checked before anything is clicked, so a word that is no text leaves no menu
    // open.
    for (qsizetype i = 1; i < words.size(); ++i)
        titles << textOf(words[i]);

    QTreeView& tree = shownTree();
    // This has to exist before the click, so that the menu is closed on each way out.
    const PopupCloser closer;
    const QPoint point = reach(tree, words[0]);
    // A disabled tree gets no click, so its menu is reported as empty, and choosing an entry is
    // refused.
    if (tree.isEnabled())
        click(*tree.viewport(), point, Qt::RightButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (titles.isEmpty())
        return menu ? entriesOf(*menu) : QJsonArray();
    choose(menu, titles);
    return {};
}

QJsonValue toolbarStep(const QJsonArray& words)
{
    const auto& toolbar = shownWidget<KvOCUiSegmentedControl>("toolbar");
    if (words.isEmpty()) {
        // The segments are listed by object name, each with whether it is enabled.
        QJsonObject segments;
        for (const QToolButton* segment : toolbar.findChildren<QToolButton*>())
            segments[segment->objectName()] = segment->isEnabled();
        return segments;
    }

    const QString name = textOf(words[0]);
    // An empty name is ruled out first, since a search without a name would settle for any button.
    auto* segment = name.isEmpty() ? nullptr : toolbar.findChild<QToolButton*>(name);
    if (!segment)
        throw Refusal("no such segment: " + name);
    click(enabled(*segment, name), segment->rect().center());
    return {};
}

QJsonValue detailsStep(const QJsonArray& words)
{
    if (words.isEmpty()) {
        QJsonObject fields;
        for (const KvOCUiTextField* field : shownWidgets<KvOCUiTextField>())
            fields[field->objectName()] = field->text();
        // The preview is told by its size, such as "120x80", or by an empty text when it has no
        // picture.
        for (const QWidget* preview : shownWidgets<QWidget>("preview")) {
            const auto picture = preview->property("pixmap").value<QPixmap>();
            fields["preview"] = picture.isNull() ? "" : QString("%1x%2").arg(picture.width()).arg(picture.height());
        }
        return fields;
    }

    // Both words are needed: a missing text is undefined, and textOf refuses it.
    const QString property = textOf(words[0]);
    const QString text = textOf(words[1]);
    // What the edit brings about may replace the panel.
    const QPointer field = &enabled(shownWidget<KvOCUiTextField>(property, property), property);
    if (field->isReadOnly())
        throw Refusal(property + " cannot be edited");
    // The field may be scrolled out of sight in the panel, so it is brought into view first.
    for (auto* area : shownWidgets<QScrollArea>())
        area->ensureWidgetVisible(field);
    focus(*field);
    replaceText(*field, text);
    pressKey(*field, Qt::Key_Return);
    // If the edit has replaced the panel, the pointer is null and there is nothing to report. A
    // refusal by the field is the step's result, not an error.
    return field && !field->refusal().isEmpty() ? QJsonValue(field->refusal()) : QJsonValue();
}

} // namespace driver
