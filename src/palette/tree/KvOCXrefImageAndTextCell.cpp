/*
 * Paints a row in two passes: the base class draws icon and title in a rectangle cut short on the
 * right, then the count is drawn piece by piece straight after the title as shown. The root row
 * and rows without children go to the base class unchanged. Mouse presses pass through here too,
 * so that the controller knows whether the left button hit the icon before the base class handles
 * the event.
 */
#include "palette/tree/KvOCXrefImageAndTextCell.h"

#include "palette/tree/KvOCXRefViewController.h"
#include "palette/tree/XrefTreeModel.h"

#include <korvel/ui/Stylizer.h>

#include <QMouseEvent>
#include <QPainter>

namespace {

// Used twice in a row's width: between title and count, and again behind the count.
constexpr int kCountGap = 2;

// "(3)", or "(3/1)" with the middle piece in red.
struct CountText {
    // For 3 rows with none broken the pieces are "(3", a null text and ")"; with 1 broken they are
    // "(3/", "1" and ")".
    CountText(int rows, int brokenRows)
        : opening('(' + QString::number(rows) + (brokenRows > 0 ? "/" : "")),
          broken(brokenRows > 0 ? QString::number(brokenRows) : QString())
    {
    }

    QString opening;
    QString broken;
    QString closing = QStringLiteral(")");
};

} // namespace

KvOCXrefImageAndTextCell::KvOCXrefImageAndTextCell(KvOCXRefViewController* controller, QObject* parent)
    : KvOCImageAndTextCell(parent), m_theController(controller)
{
    setHasTheme(true);
}

KvOCXrefImageAndTextCell::~KvOCXrefImageAndTextCell() = default;

const KvOCGeneralTreeNodeItem* KvOCXrefImageAndTextCell::generalTreeNodeItem(const QModelIndex& index)
{
    return XrefTreeModel::itemAt(index);
}

int KvOCXrefImageAndTextCell::getCountOfBrokenChildItem(const QModelIndex& index)
{
    const KvOCGeneralTreeNodeItem* item = generalTreeNodeItem(index);
    return item ? item->brokenChildCount() : 0;
}

QRect KvOCXrefImageAndTextCell::getStringNeededBox(const QString& text, const QFont& font)
{
    if (text.isNull())
        return {};
    const QFontMetrics metrics(font);
    return {0, 0, metrics.horizontalAdvance(text), metrics.height()};
}

void KvOCXrefImageAndTextCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const KvOCGeneralTreeNodeItem* item = generalTreeNodeItem(index);
    // The root row has no parent and so never shows a count.
    if (!item || !item->parent() || item->childCount() == 0)
        return KvOCImageAndTextCell::paint(painter, option, index);

    const QFont font = KvOCStylizer::tableRowFont();
    const CountText count(item->childCount(), getCountOfBrokenChildItem(index));
    // Measured in the font the count is drawn with, which need not be the font of the title.
    const int countWidth = getStringNeededBox(count.opening + count.broken + count.closing, font).width();

    // A long title is shortened, so that the count stays in sight.
    QStyleOptionViewItem titled = option;
    // Only the right edge moves, so icon and title start where they would without a count. With a
    // right edge at 299 and a count 20 wide, the title's rectangle ends at 275.
    titled.rect.setRight(option.rect.right() - countWidth - 2 * kCountGap);
    KvOCImageAndTextCell::paint(painter, titled, index);

    // Repeats the shortening for the same rectangle to learn where the visible title ends; the
    // full title's width would push the count out of the row.
    const QRect title = titleRectForBounds(titled.rect);
    const QString shownTitle =
        option.fontMetrics.elidedText(item->title(), Qt::ElideRight, title.width(), Qt::TextSingleLine);
    // Starts from the full row and not from the shortened one, since the count may need the strip
    // that the title gave up. A title at x 40 that shows 60 wide puts the count at 102.
    QRect rest = option.rect;
    rest.setLeft(title.x() + getStringNeededBox(shownTitle, option.font).width() + kCountGap);

    // Each call moves the left edge past its piece, so the order of the calls is the order on
    // screen. A null piece has no width, and the closing bracket then follows the number directly.
    const auto draw = [&](const QString& piece, const QColor& colour) {
        const bool enabled = option.state.testFlag(QStyle::State_Enabled);
        painter->setPen(enabled ? colour : option.palette.color(QPalette::Disabled, QPalette::Text));
        painter->drawText(rest, Qt::AlignVCenter | Qt::TextSingleLine, piece);
        rest.setLeft(rest.left() + getStringNeededBox(piece, font).width());
    };
    // The painter is shared with the rows drawn after this one, so font and pen must be put back.
    painter->save();
    painter->setFont(font);
    draw(count.opening, textThemedColor(option, index));
    draw(count.broken, KvOCStylizer::errorTextColor());
    draw(count.closing, textThemedColor(option, index));
    painter->restore();
}

QColor KvOCXrefImageAndTextCell::textThemedColor(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const KvOCGeneralTreeNodeItem* item = generalTreeNodeItem(index);
    if (item && !item->isNested())
        return KvOCImageAndTextCell::textThemedColor(option, index);
    // An index without an item ends up here as well, with the colour of nested rows.
    return KvOCUiGetThemeColor(KvOCStylizer::controlNormalTextColor(), true);
}

bool KvOCXrefImageAndTextCell::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                           const QModelIndex& index)
{
    // The release must leave the answer alone: the controller reads it only when no second click has come.
    if (m_theController && event->type() == QEvent::MouseButtonPress) {
        const auto& press = static_cast<const QMouseEvent&>(*event);
        // The icon's square, centred in the row's height: in a row 24 high, an icon of 16 would
        // start 4 below the top.
        const QRect image(option.rect.x() + kImageInset, option.rect.y() + (option.rect.height() - kImageSize) / 2,
                          kImageSize, kImageSize);
        // Every press writes the answer, so one with another button, or beside the icon, resets
        // what an earlier press left.
        m_theController->setIsLeftClickOnImage(press.button() == Qt::LeftButton &&
                                               image.contains(press.position().toPoint()));
    }
    return KvOCImageAndTextCell::editorEvent(event, model, option, index);
}
