// Where a person is in a tree: the selection, the current row and the scroll position. It names rows by their positions
// alone, so it lasts across a rebuild; a position that the new tree lacks is left out.
#pragma once

#include <QPoint>

#include <vector>

class QTreeView;

class TreePosition {
public:
    explicit TreePosition(const QTreeView& view);

    void restore(QTreeView& view) const;

private:
    // Each row's place among its siblings, from the top down.
    using IndexPath = std::vector<int>;

    struct SiblingRange {
        IndexPath parent;
        int first;
        int last;
    };

    std::vector<SiblingRange> m_selection;
    IndexPath m_current;
    QPoint m_scroll;
};
