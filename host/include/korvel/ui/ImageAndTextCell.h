// Draws a row as an icon and a title in plain text.
#pragma once

#include <QStyledItemDelegate>

class KvOCImageAndTextCell : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The icon is a square of this size, this far from the left edge of the cell.
    static constexpr int kImageSize = 16;
    static constexpr int kImageInset = 3;

    // Draws no background, and elides the title to fit option.rect.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // With the theme on, the title is drawn in textThemedColor.
    void setHasTheme(bool hasTheme) { m_hasTheme = hasTheme; }
    virtual QColor textThemedColor(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    QRect titleRectForBounds(const QRect& bounds) const;

private:
    bool m_hasTheme = false;
};
