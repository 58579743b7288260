// Shows the rows of the last rebuild to Qt. It answers from the rows alone, never from the drawing or the disk.
#pragma once

#include "palette/tree/XrefTree.h"

#include <QAbstractItemModel>

#include <map>

class XrefTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    XrefTreeModel();

    const XrefTree& tree() const { return m_tree; }
    void setTree(XrefTree tree);
    // Does nothing for a row of an earlier tree.
    void reloadRow(const KvOCGeneralTreeNodeItem& item);

    // Null for an invalid index.
    static KvOCGeneralTreeNodeItem* itemAt(const QModelIndex& index);
    // For a row of this tree, or null.
    QModelIndex indexOf(const KvOCGeneralTreeNodeItem* item) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    bool hasChildren(const QModelIndex& parent = {}) const override { return rowCount(parent) > 0; }
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void loadTooltips();

    XrefTree m_tree;
    std::map<XrefTreeNodeStatus, QString> m_tooltips;
};
