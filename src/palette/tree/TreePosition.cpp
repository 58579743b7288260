#include "palette/tree/TreePosition.h"

#include "palette/tree/XrefTreeModel.h"

#include <QScrollBar>
#include <QTreeView>

#include <algorithm>
#include <map>

namespace {

using RowKey = TreePosition::RowKey;

RowKey::value_type stepOf(const KvOCGeneralTreeNodeItem& item)
{
    const auto* reference = dynamic_cast<const KvOCXrefTreeNodeItem*>(&item);
    // By the record's id and not the row's, which opens the object of an image.
    const Attachment::FileData* record = reference ? reference->fileData() : nullptr;
    return {typeid(item), record ? record->KvdbObjectId() : KvDbObjectId()};
}

// The rows of the new tree that the keys name, in the order of the keys; an invalid index for a key that names none.
std::vector<QModelIndex> find(const QAbstractItemModel& model, const std::vector<RowKey>& keys)
{
    std::map<RowKey, QModelIndex> rows;
    for (const RowKey& key : keys)
        rows.try_emplace(key);

    std::size_t left = rows.size();
    // Depth first, carrying the key of the row above, so that no row climbs to the root for its own.
    std::vector<std::pair<QModelIndex, RowKey>> waiting;
    for (int row = model.rowCount() - 1; row >= 0; --row)
        waiting.emplace_back(model.index(row, 0), RowKey());
    while (!waiting.empty() && left > 0) {
        auto [index, key] = std::move(waiting.back());
        waiting.pop_back();
        if (const KvOCGeneralTreeNodeItem* item = XrefTreeModel::itemAt(index); item && item->parent())
            key.push_back(stepOf(*item));
        if (const auto found = rows.find(key); found != rows.end() && !found->second.isValid()) {
            found->second = index;
            --left;
        }
        for (int row = model.rowCount(index) - 1; row >= 0; --row)
            waiting.emplace_back(model.index(row, 0, index), key);
    }

    std::vector<QModelIndex> found;
    found.reserve(keys.size());
    for (const RowKey& key : keys)
        found.push_back(rows[key]);
    return found;
}

} // namespace

TreePosition::RowKey TreePosition::keyOf(const KvOCGeneralTreeNodeItem& row)
{
    RowKey key;
    // The root row stands for the drawing, which is the same one whenever a key is looked for.
    for (const KvOCGeneralTreeNodeItem* item = &row; item->parent(); item = item->parent())
        key.push_back(stepOf(*item));
    std::ranges::reverse(key);
    return key;
}

TreePosition::TreePosition(const QTreeView& view)
    : m_scroll(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value())
{
    const QItemSelection selection = view.selectionModel()->selection();
    for (const QItemSelectionRange& range : selection) {
        const QModelIndex parent = range.parent();
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (const KvOCGeneralTreeNodeItem* item = XrefTreeModel::itemAt(view.model()->index(row, 0, parent)))
                m_selection.push_back(keyOf(*item));
    }
    if (const KvOCGeneralTreeNodeItem* current = XrefTreeModel::itemAt(view.currentIndex())) {
        m_current = keyOf(*current);
        m_hasCurrent = true;
    }
}

void TreePosition::restore(QTreeView& view) const
{
    std::vector<RowKey> keys = m_selection;
    if (m_hasCurrent)
        keys.push_back(m_current);
    std::vector<QModelIndex> found = find(*view.model(), keys);
    QModelIndex current = m_hasCurrent ? found.back() : QModelIndex();
    if (m_hasCurrent)
        found.pop_back();
    // Without its row, the keyboard goes on from the last chosen row that is still there.
    if (m_hasCurrent && !current.isValid()) {
        const auto kept = std::ranges::find_if(found.rbegin(), found.rend(), &QModelIndex::isValid);
        if (kept != found.rend())
            current = *kept;
    }

    // Neighbours that stay neighbours make one range, as many rows selected at once would be slow one by one.
    QItemSelection selection;
    for (const QModelIndex& index : found) {
        if (!index.isValid())
            continue;
        if (!selection.isEmpty()) {
            QItemSelectionRange& last = selection.back();
            if (last.parent() == index.parent() && last.bottom() + 1 == index.row()) {
                last = {last.topLeft(), index};
                continue;
            }
        }
        selection.append({index, index});
    }
    view.selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    view.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);

    // Last, since the view scrolls to its current row.
    view.horizontalScrollBar()->setValue(m_scroll.x());
    view.verticalScrollBar()->setValue(m_scroll.y());
}
