// Where a person is in a tree: the selected rows, the current row and the scroll position. The rows are named by the
// references they show, so that a rebuild of the same drawing finds them again wherever they have moved; a reference
// the new tree no longer shows leaves the selection. The scroll position is kept as it was.
#pragma once

#include <korvel/ObjectId.h>

#include <QPoint>

#include <typeindex>
#include <vector>

class KvOCGeneralTreeNodeItem;
class QTreeView;

class TreePosition {
public:
    // One row from the root down: the kind of each row and the id of the reference it shows, null for a group row.
    // A nested row is so told from the same reference shown under another parent; the root row has the empty key.
    using RowKey = std::vector<std::pair<std::type_index, KvDbObjectId>>;

    // The view shows an XrefTreeModel.
    explicit TreePosition(const QTreeView& view);

    // Selects the rows again in the order they were selected, the toolbar's order of work.
    void restore(QTreeView& view) const;

    static RowKey keyOf(const KvOCGeneralTreeNodeItem& row);

private:
    std::vector<RowKey> m_selection;
    RowKey m_current;
    bool m_hasCurrent = false;
    QPoint m_scroll;
};
