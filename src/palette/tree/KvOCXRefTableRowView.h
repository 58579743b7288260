// What lies behind a row's cell, across the whole width of the tree. It lives for the painting of one row.
#pragma once

#include <QBrush>

class QPainter;
class QRect;
class QWidget;

class KvOCXRefTableRowView {
public:
    explicit KvOCXRefTableRowView(const QWidget& treeView);

    // In the host's quieter style while the keyboard is elsewhere.
    void drawSelectionInRect(QPainter& painter, const QRect& rect) const;

private:
    bool m_isEmphasized;
    QBrush m_emphasis;
};
