/*
 * Presents the rows of an XrefTree to Qt's views as a model with one column, and owns that tree.
 * Each valid index carries a raw pointer to its row, so parents, children and texts come straight
 * from the row items. Such a pointer is good only while the row lives, which is why setTree swaps
 * the whole tree inside a model reset. Changes within a row are announced by reloadRow.
 */
#include "palette/tree/XrefTreeModel.h"

#include "operations/LocalStrings.h"

XrefTreeModel::XrefTreeModel()
{
    loadTooltips();
}

void XrefTreeModel::loadTooltips()
{
    using enum XrefTreeNodeStatus;
    static constexpr struct {
        XrefTreeNodeStatus status;
        const char* key;
        const char* defaultText;
    } kTooltips[] = {
        {kLoaded, "tooltipAttached", "Attached"},
        {kUnloaded, "tooltipUnloaded", "Unloaded"},
        {kOverlay, "tooltipOverlay", "Overlay"},
        {kUnloadedOverlay, "tooltipUnloaded", "Unloaded"},
        {kNotFound, "tooltipMissing", "Missing Reference"},
        {kUnreferenced, "tooltipUnreferenced", "Unreferenced"},
        {kNeedsReloading, "tooltipModified", "Externally Modified Reference"},
        {kComparable, "tooltipUnhandledComparable", "Xref was changed. Right click to compare changes."},
        {kInCompare, "tooltipInCompare", "Xref is currently in compare."},
    };
    for (const auto& tooltip : kTooltips)
        m_tooltips[tooltip.status] = GetLocalString(tooltip.key, tooltip.defaultText);
}

void XrefTreeModel::setTree(XrefTree tree)
{
    // The swap leaves the old rows in the parameter, which is destroyed after endResetModel.
    beginResetModel();
    // The old rows go only after the view has let go of them.
    std::swap(m_tree, tree);
    endResetModel();
}

void XrefTreeModel::reloadRow(const KvOCGeneralTreeNodeItem& item)
{
    // A caller can still hold a row of an earlier tree, and an index for it would not belong to
    // this model. So the climb to the root checks that the row is in the current tree. In an empty
    // model itemAt gives null, which matches no root.
    const KvOCGeneralTreeNodeItem* root = &item;
    while (root->parent())
        root = root->parent();
    if (root != itemAt(index(0, 0)))
        return;

    const QModelIndex row = indexOf(&item);
    emit dataChanged(row, row);
    // The row above counts its broken rows.
    if (const QModelIndex above = row.parent(); above.isValid())
        emit dataChanged(above, above);
}

// An invalid index has a null pointer and gives null. The cast is unchecked, so the index must
// come from this model.
KvOCGeneralTreeNodeItem* XrefTreeModel::itemAt(const QModelIndex& index)
{
    return static_cast<KvOCGeneralTreeNodeItem*>(index.internalPointer());
}

QModelIndex XrefTreeModel::indexOf(const KvOCGeneralTreeNodeItem* item) const
{
    // The null parent of the root row becomes the invalid index, which is how Qt names the top of
    // a model.
    return item ? createIndex(item->position(), 0, item) : QModelIndex();
}

QModelIndex XrefTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // This check guards both the child lookup and the access to the roots below, which is empty
    // after a failed rebuild.
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    const KvOCGeneralTreeNodeItem* above = itemAt(parent);
    return indexOf(above ? above->childAt(row) : m_tree.xrefTreeNodeRoots[static_cast<std::size_t>(row)].get());
}

QModelIndex XrefTreeModel::parent(const QModelIndex& index) const
{
    const KvOCGeneralTreeNodeItem* item = itemAt(index);
    return indexOf(item ? item->parent() : nullptr);
}

int XrefTreeModel::rowCount(const QModelIndex& parent) const
{
    const KvOCGeneralTreeNodeItem* item = itemAt(parent);
    return item ? item->childCount() : static_cast<int>(m_tree.xrefTreeNodeRoots.size());
}

Qt::ItemFlags XrefTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    // Told that a row stays without children, the view keeps no record of having expanded it.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (hasChildren(index) ? Qt::NoItemFlags : Qt::ItemNeverHasChildren);
}

QVariant XrefTreeModel::data(const QModelIndex& index, int role) const
{
    const KvOCGeneralTreeNodeItem* item = itemAt(index);
    if (!item)
        return {};

    switch (role) {
    case Qt::DisplayRole:
        return item->title();
    case Qt::DecorationRole:
        return item->image();
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        const auto tooltip = m_tooltips.find(item->shownStatus());
        // A status without an entry in the table gives an empty value, and so no tooltip.
        return tooltip == m_tooltips.end() ? QVariant() : tooltip->second;
    }
    default:
        return {};
    }
}
