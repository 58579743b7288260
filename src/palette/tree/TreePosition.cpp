#include "palette/tree/TreePosition.h"

#include <QScrollBar>
#include <QTreeView>

#include <algorithm>
#include <optional>

namespace {

std::vector<int> pathOf(QModelIndex index)
{
    std::vector<int> path;
    for (; index.isValid(); index = index.parent())
        path.push_back(index.row());
    std::ranges::reverse(path);
    return path;
}

// The empty path names the invalid index, which is the parent of the top rows.
std::optional<QModelIndex> indexAt(const QAbstractItemModel& model, const std::vector<int>& path)
{
    QModelIndex index;
    for (const int row : path) {
        index = model.index(row, 0, index);
        if (!index.isValid())
            return std::nullopt;
    }
    return index;
}

} // namespace

TreePosition::TreePosition(const QTreeView& view)
    : m_current(pathOf(view.currentIndex())),
      m_scroll(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value())
{
    const QItemSelection selection = view.selectionModel()->selection();
    for (const QItemSelectionRange& range : selection)
        m_selection.push_back({pathOf(range.parent()), range.top(), range.bottom()});
}

void TreePosition::restore(QTreeView& view) const
{
    const QAbstractItemModel& model = *view.model();
    QItemSelection selection;
    for (const SiblingRange& range : m_selection) {
        const auto parent = indexAt(model, range.parent);
        const int last = parent ? std::min(range.last, model.rowCount(*parent) - 1) : -1;
        if (range.first <= last)
            selection.append({model.index(range.first, 0, *parent), model.index(last, 0, *parent)});
    }
    view.selectionModel()->setCurrentIndex(indexAt(model, m_current).value_or(QModelIndex()),
                                           QItemSelectionModel::NoUpdate);
    view.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);

    // Last, since the view scrolls to its current row.
    view.horizontalScrollBar()->setValue(m_scroll.x());
    view.verticalScrollBar()->setValue(m_scroll.y());
}
