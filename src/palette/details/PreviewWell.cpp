/*
 * Fetches a picture on first use, keeps it until the source is replaced, and paints it centred in
 * a rounded box.
 */
#include "palette/details/PreviewWell.h"

#include "hostdb/Guarded.h"
#include "operations/LocalStrings.h"

#include <QPainter>

namespace {

constexpr int kHeight = 170;
constexpr int kPadding = 6;
constexpr qreal kCornerRadius = 3;

} // namespace

PreviewWell::PreviewWell(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    setAccessibleName(GetLocalString("Preview"));
}

void PreviewWell::setSource(std::function<QPixmap()> source)
{
    m_source = std::move(source);
    // An empty optional means not fetched yet, while a null pixmap inside it means that there is
    // no picture, so a failed fetch is not repeated at every repaint.
    m_pixmap.reset();
    update();
}

QPixmap PreviewWell::pixmap() const
{
    if (!m_pixmap)
        m_pixmap = m_source ? Util::Guarded(m_source, QPixmap()) : QPixmap();
    return *m_pixmap;
}

void PreviewWell::paintEvent(QPaintEvent* /*event*/)
{
    const QPixmap picture = pixmap();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().base());
    // The half-pixel inset keeps the one-pixel outline inside the widget and on whole pixels.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);

    QRect area = rect().adjusted(kPadding, kPadding, -kPadding, -kPadding);
    // Returning here also keeps the divisions below from dividing by zero.
    if (picture.isNull()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(area, Qt::AlignCenter, GetLocalString("No preview"));
        return;
    }

    // A small picture is enlarged by a whole factor, each of its pixels a square block, since smoothing would only
    // blur it; a large one is reduced smoothly.
    const int factor = std::min(area.width() / picture.width(), area.height() / picture.height());
    const bool enlarged = factor >= 2;
    // In an area of 300 by 158, a 32 by 32 picture gets factor 4 and becomes 128 by 128. One of
    // 100 by 100 gets factor 1 and keeps its size, since boundedTo stops it from growing.
    area.setSize(enlarged ? picture.size() * factor
                          : picture.size().scaled(area.size().boundedTo(picture.size()), Qt::KeepAspectRatio));
    area.moveCenter(rect().center());
    const qreal scale = devicePixelRatio();
    // Scaling to device pixels keeps the picture sharp on high-density screens.
    painter.drawPixmap(area, picture.scaled(area.size() * scale, Qt::IgnoreAspectRatio,
                                            enlarged ? Qt::FastTransformation : Qt::SmoothTransformation));
}
