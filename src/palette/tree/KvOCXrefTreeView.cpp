#include "palette/tree/KvOCXrefTreeView.h"

#include "hostdb/Guarded.h"
#include "hostdb/KrxUtil.h"
#include "palette/tree/KvOCXRefTableRowView.h"
#include "palette/tree/KvOCXRefViewController.h"
#include "palette/tree/XrefTreeModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>

namespace {

constexpr int kLeastCellWidth = 120;

// With one column, a range is whole rows already. Qt would widen each range and merge it with all before it, which
// takes a second when thousands of drawings with rows below them are selected.
class OneColumnSelectionModel : public QItemSelectionModel {
public:
    using QItemSelectionModel::QItemSelectionModel;
    using QItemSelectionModel::select;

    void select(const QItemSelection& selection, SelectionFlags command) override
    {
        QItemSelectionModel::select(selection, command.setFlag(Rows, false));
    }
};

} // namespace

KvOCXrefTreeView::KvOCXrefTreeView(QWidget* parent) : QTreeView(parent)
{
    m_clickTimer.setSingleShot(true);
    m_clickTimer.setInterval(kDoubleClickInterval);
    connect(&m_clickTimer, &QTimer::timeout, this, &KvOCXrefTreeView::handleSingleClick);
}

KvOCXrefTreeView::~KvOCXrefTreeView() = default;

KvOCXRefViewController* KvOCXrefTreeView::controller() const
{
    return m_theController;
}

void KvOCXrefTreeView::setController(KvOCXRefViewController* controller)
{
    m_theController = controller;
}

void KvOCXrefTreeView::setModel(QAbstractItemModel* model)
{
    QTreeView::setModel(model);
    setSelectionModel(new OneColumnSelectionModel(this->model(), this));
}

void KvOCXrefTreeView::makeRoomForDepth(int depth)
{
    // The one column never gets narrower than it was set, and stretches to fill the view.
    header()->setStretchLastSection(false);
    setColumnWidth(0, (depth + 1) * indentation() + kLeastCellWidth);
    header()->setStretchLastSection(true);
}

bool KvOCXrefTreeView::isRowShown(const QModelIndex& index) const
{
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
        if (!isExpanded(above))
            return false;
    return true;
}

void KvOCXrefTreeView::selectAlone(const QModelIndex& index)
{
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void KvOCXrefTreeView::mousePressEvent(QMouseEvent* event)
{
    // The context menu does its own selecting.
    if (event->button() == Qt::RightButton)
        return;
    QTreeView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        awaitSecondClick(*event);
}

// The platform's own double click is a second press like any other: the tree's interval decides what it is.
void KvOCXrefTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

// Our interval decides, and not the platform's: where that is shorter, the second press comes as a plain one.
bool KvOCXrefTreeView::isSecondClick(const QMouseEvent& press) const
{
    // Two quick clicks on a row's arrow fold and unfold it; they must not open whatever row is selected.
    const QPoint point = press.position().toPoint();
    const bool onCell = visualRect(indexAt(point)).contains(point);
    const bool inTime = m_clickTimer.isActive() && press.timestamp() - m_lastMouseDown <= kDoubleClickInterval;
    return press.button() == Qt::LeftButton && onCell && inTime;
}

void KvOCXrefTreeView::awaitSecondClick(const QMouseEvent& press)
{
    if (isSecondClick(press))
        return handleDoubleClick();
    if (m_clickTimer.isActive())
        handleSingleClick();
    m_lastMouseDown = press.timestamp();
    m_clickTimer.start();
}

void KvOCXrefTreeView::handleSingleClick()
{
    if (m_theController)
        Util::Guarded([this] { m_theController->treeSingleClick(); });
}

void KvOCXrefTreeView::handleDoubleClick()
{
    m_clickTimer.stop();
    if (m_theController)
        Util::Guarded([this] { m_theController->treeDoubleClicked(); });
}

QMenu* KvOCXrefTreeView::menuForEvent(const QContextMenuEvent& event)
{
    if (KrxUtil::IsInRefEditState(nullptr))
        return nullptr;

    const QPersistentModelIndex index =
        event.reason() == QContextMenuEvent::Keyboard ? currentIndex() : indexAt(event.pos());
    // Also when the row is selected already, so that it is highlighted again.
    clearSelection();
    selectAlone(index);
    KvOCGeneralTreeNodeItem* item = XrefTreeModel::itemAt(index);
    return item ? item->contextMenu() : nullptr;
}

void KvOCXrefTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    Util::Guarded([&] {
        QMenu* menu = menuForEvent(*event);
        if (!menu)
            return;
        if (event->reason() != QContextMenuEvent::Keyboard)
            return menu->popup(event->globalPos());
        scrollTo(currentIndex());
        menu->popup(viewport()->mapToGlobal(visualRect(currentIndex()).bottomLeft()));
    });
}

void KvOCXrefTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect row(0, option.rect.y(), viewport()->width(), option.rect.height());
    if (selectionModel()->isSelected(index))
        KvOCXRefTableRowView(*this).drawSelectionInRect(*painter, row);

    // The style would draw its own selection over ours, beside the cell only.
    QStyleOptionViewItem plain = option;
    plain.palette.setBrush(QPalette::Highlight, Qt::transparent);
    QTreeView::drawRow(painter, plain, index);
}
