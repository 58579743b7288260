/*
 * Fills the background of a selected row: with the tree's active highlight brush if the tree had
 * the keyboard focus at construction, else with the host's themed row background, or not at all
 * when no renderer is found.
 */
#include "palette/tree/KvOCXRefTableRowView.h"

#include <korvel/ui/Stylizer.h>

#include <QPainter>
#include <QWidget>

KvOCXRefTableRowView::KvOCXRefTableRowView(const QWidget& treeView)
    : m_isEmphasized(treeView.hasFocus()), m_emphasis(treeView.palette().brush(QPalette::Active, QPalette::Highlight))
{
}

void KvOCXRefTableRowView::drawSelectionInRect(QPainter& painter, const QRect& rect) const
{
    if (m_isEmphasized)
        painter.fillRect(rect, m_emphasis);
    else if (const KvVisualStyleRenderer* renderer = VSGetRenderer("", "TableViewRow", "highlight", "selectedByObject"))
        renderer->drawBackground(painter, rect);
}
