/*
 * Draws a row of an item view as an icon followed by one line of text, cut short with an ellipsis
 * where it does not fit. paint and sizeHint use the same insets, so a row given its hint shows its
 * text whole.
 */
#include <korvel/ui/ImageAndTextCell.h>

#include <korvel/ui/Stylizer.h>

#include <QPainter>

namespace {

constexpr int kTitleInset = KvOCImageAndTextCell::kImageInset + KvOCImageAndTextCell::kImageSize + 5;
constexpr int kRowPadding = 3;

} // namespace

void KvOCImageAndTextCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool enabled = option.state.testFlag(QStyle::State_Enabled);
    const QRect& cell = option.rect;
    // Centred in the height: a row 8 pixels higher than the image leaves 4 above it.
    const QRect image(cell.x() + kImageInset, cell.y() + (cell.height() - kImageSize) / 2, kImageSize, kImageSize);
    index.data(Qt::DecorationRole)
        .value<QIcon>()
        .paint(painter, image, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);

    const QRect title = titleRectForBounds(cell);
    // The view uses this painter for other rows too, so font and pen must be put back afterwards.
    painter->save();
    painter->setFont(option.font);
    // The theme's colour is for enabled rows only; a disabled one takes the palette's disabled
    // text colour.
    painter->setPen(m_hasTheme && enabled
                        ? textThemedColor(option, index)
                        : option.palette.color(enabled ? QPalette::Normal : QPalette::Disabled, QPalette::Text));
    painter->drawText(
        title, Qt::AlignVCenter | Qt::TextSingleLine,
        option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, title.width(), Qt::TextSingleLine));
    painter->restore();
}

QSize KvOCImageAndTextCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The taller of icon and text decides the height: a line of 20 beside a smaller icon gives 20
    // + 2 * 3 = 26.
    return {kTitleInset + option.fontMetrics.horizontalAdvance(index.data().toString()) + kImageInset,
            std::max(kImageSize, option.fontMetrics.height()) + 2 * kRowPadding};
}

QColor KvOCImageAndTextCell::textThemedColor(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return KvOCStylizer::controlNormalTextColor().strong;
}

QRect KvOCImageAndTextCell::titleRectForBounds(const QRect& bounds) const
{
    return bounds.adjusted(kTitleInset, 0, 0, 0);
}
