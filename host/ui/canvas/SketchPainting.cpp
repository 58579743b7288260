// How a sketch looks.
#include "ui/canvas/Sketch.h"

#include "core/Objects.h"
#include "ui/Colours.h"
#include "ui/canvas/Pictures.h"

#include <QPainter>
#include <QtMath>

#include <span>

namespace korvel {
namespace {

// Past these numbers the finer look costs more time than it is worth.
constexpr qsizetype kMostSmoothLines = 5000;
constexpr qsizetype kMostWideLines = 3000;
constexpr std::size_t kMostTintedFrames = 200;
constexpr std::size_t kMostLabels = 24;

// In the view's coordinates. A picture's longer side is held against this, but a tinted frame's
// width and height added together.
constexpr double kLargestPicture = 30'000;
constexpr QSizeF kSmallestCaption(56, 36);
constexpr double kMarkerArm = 4;
constexpr double kLabelGap = 3;
constexpr double kLabelPadding = 6;
constexpr double kWidestLabel = 240;

// The opacity replaces whatever alpha the colour had and is not multiplied into it.
QColor faded(QColor colour, float opacity)
{
    colour.setAlphaF(opacity);
    return colour;
}

// Smoothing would blur level and plumb lines to different weights, unless each covers whole rows of pixels.
void snapToPixels(QList<QLineF>& lines, double pixelRatio, int penPixels)
{
    // A pen of odd width has to run along the middle of a pixel, one of even width along the
    // border between two. At a pixel ratio of 1 and a pen of 1, 10.2 becomes 10.5; at a ratio of 2
    // and a pen of 2, it becomes 10.
    const double middle = penPixels % 2 * 0.5;
    const auto snapped = [=](double value) { return (std::round(value * pixelRatio - middle) + middle) / pixelRatio; };
    // Slanted lines keep their ends, since rounding those would change their slope.
    for (QLineF& line : lines)
        if (qFuzzyIsNull(line.dx()) || qFuzzyIsNull(line.dy()))
            line.setLine(snapped(line.x1()), snapped(line.y1()), snapped(line.x2()), snapped(line.y2()));
}

// Takes the lines by value because snapping moves them. The painter must be untransformed, as the
// lines are already in view coordinates.
void drawLines(QPainter& painter, QList<QLineF> lines, const QColor& colour, double width = 1)
{
    const double pixelRatio = painter.device()->devicePixelRatio();
    // Beyond the limit the requested width is dropped for one device pixel. Below it, a width of 1
    // on a screen with a ratio of 2 is 2 device pixels.
    const int penPixels = lines.size() <= kMostWideLines ? qRound(width * pixelRatio) : 1;
    snapToPixels(lines, pixelRatio, penPixels);
    painter.setRenderHint(QPainter::Antialiasing, lines.size() <= kMostSmoothLines);
    // A width of 0 is one pixel of the device, which is by far the quickest to draw.
    painter.setPen(QPen(colour, penPixels > 1 ? penPixels / pixelRatio : 0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLines(lines);
}

// Text that does not fit its box ends in an ellipsis. The box's width is rounded up, so a width of
// 80.4 allows 81 and a name that just fits is not cut for a fraction.
void drawText(QPainter& painter, const QRectF& box, int alignment, const QString& text, const QColor& colour)
{
    painter.setPen(colour);
    painter.drawText(box, alignment | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, qCeil(box.width()), Qt::TextSingleLine));
}

// Fills the unit square as placed, which may be turned or skewed. Past the size limit it fills the
// visible part of the bounding box instead, so a turned frame's tint then reaches beyond its
// edges. The outline is left to the caller.
void tint(QPainter& painter, const QTransform& placement, const QRectF& view, const QColor& colour)
{
    const QRectF unit(0, 0, 1, 1);
    if (const QRectF area = placement.mapRect(unit); area.width() + area.height() > kLargestPicture)
        return painter.fillRect(area & view, colour);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(placement.map(QPolygonF(unit)));
}

// Returns false when nothing was drawn, so that the caller can tint and caption the frame instead.
// That covers a definition that is not loaded, a kind other than image or PDF, a frame that is too
// large and a picture that is not there yet. The entity must have an EntityState, which is
// dereferenced unchecked.
bool drawPicture(QPainter& painter, KvDbObjectId entityId, const QTransform& placement,
                 const std::function<void()>& arrived)
{
    const EntityState& entity = *stateOf<EntityState>(entityId);
    const auto* definition = stateOf<DefinitionState>(targetOf(entity));
    const bool isPdf = entity.kind == EntityKind::kPdf;
    // The longer of the square's two mapped edges sets how fine a picture is asked for: a frame of
    // 300 by 200 at a pixel ratio of 2 asks for 600.
    const double side =
        std::max(placement.map(QLineF(0, 0, 1, 0)).length(), placement.map(QLineF(0, 0, 0, 1)).length());
    if (!definition || !definition->loaded || !(isPdf || entity.kind == EntityKind::kImage) || side > kLargestPicture)
        return false;
    const QImage picture = pictureOf(*definition, isPdf, side * painter.device()->devicePixelRatio(), arrived);
    if (picture.isNull())
        return false;

    // A picture's first row is its top one, and y points up.
    painter.setTransform(QTransform(1.0 / picture.width(), 0, 0, -1.0 / picture.height(), 0, 1) * placement);
    // In a picture of 400 by 200, pixel (0, 0) lands on (0, 1) of the unit square and (400, 200)
    // on (1, 0); the placement then carries the square into the view.
    painter.drawImage(0, 0, picture);
    // The tints, captions and lines that follow are in view coordinates. This also clears any
    // transform the caller had set, so a painter should come without one.
    painter.resetTransform();
    return true;
}

void drawCaption(QPainter& painter, const QRectF& area, const Caption& caption)
{
    if (area.width() < kSmallestCaption.width() || area.height() < kSmallestCaption.height())
        return;
    // The name sits at the bottom of the upper half and the note at the top of the lower one, so
    // the two meet at the middle of the area.
    const QRectF upper = area.adjusted(kLabelGap, 0, -kLabelGap, -area.height() / 2);
    drawText(painter, upper, Qt::AlignHCenter | Qt::AlignBottom, caption.name, colours().text);
    drawText(painter, upper.translated(0, upper.height()), Qt::AlignHCenter | Qt::AlignTop, caption.note,
             caption.broken ? colours().errorText : colours().quietText);
}

// A template because Sketch::Marker is private and a free function cannot name it. Markers that
// round to the same pixel share one cross: (10.2, 5.1) and (9.8, 4.9) both count as (10, 5).
template <class Markers>
QList<QLineF> crossesOf(const Markers& markers)
{
    QList<QLineF> lines;
    QSet<QPoint> taken;
    for (const auto& marker : markers) {
        if (taken.contains(marker.at.toPoint()))
            continue;
        taken.insert(marker.at.toPoint());
        for (const QPointF arm : {QPointF(kMarkerArm, kMarkerArm), QPointF(kMarkerArm, -kMarkerArm)})
            lines.append({marker.at - arm, marker.at + arm});
    }
    return lines;
}

} // namespace

// The order of the tests decides the note. A blocked xref also has the status kNotFound, so "not
// granted" must be tested before "not found", and "unloaded" comes before both. Where the target
// has an XrefState, the definition is not consulted for these three.
Caption captionOf(KvDbObjectId entityId)
{
    const EntityState& entity = *stateOf<EntityState>(entityId);
    const KvDbObjectId target = targetOf(entity);
    const QString name = toQt(nameOf(target));
    if (const auto* cells = stateOf<CellsState>(target))
        return {cells->links.empty() ? QString() : toQt(nameOf(cells->links.front())), "table"};

    const auto* xref = stateOf<XrefState>(target);
    const auto* definition = stateOf<DefinitionState>(target);
    if (xref ? xref->unloaded : definition && definition->unloaded)
        return {name, "unloaded"};
    // A file that is there but not granted has no type: nobody was let look into it.
    if (xref ? xref->loadStatus == KvDb::kNotFound && xref->readSubstatus == Korv::kFileBlocked
             : definition && !definition->activePath.empty() && definition->fileType.empty())
        return {name, "not granted", true};
    if (xref ? xref->loadStatus == KvDb::kNotFound : definition && definition->activePath.empty())
        return {name, "not found", true};
    if (!definition || !definition->loaded)
        return {name, "not loaded", true};

    static const QMap<EntityKind, QString> kinds{{EntityKind::kImage, "image"},
                                                 {EntityKind::kPdf, "PDF underlay"},
                                                 {EntityKind::kDwf, "DWF underlay"},
                                                 {EntityKind::kDgn, "DGN underlay"}};
    // Reached by a loaded definition whose picture is not drawn, for now or at all. A kind that is
    // not in the map gets an empty note.
    return {name, kinds.value(entity.kind)};
}

// Later layers cover earlier ones: frames and pictures, referenced lines, the space's own lines,
// then crosses and labels. Painting with lettering also stores where the labels went, which
// paintOver() needs.
void Sketch::paint(QPainter& painter, bool lettered)
{
    paintFrames(painter, lettered);
    drawLines(painter, m_referenced.lines, colours().referenceInk);
    drawLines(painter, m_own.lines, colours().ink);
    if (lettered) {
        drawLines(painter, crossesOf(m_markers), colours().quietText);
        paintLabels(painter);
    }
}

// Edges are gathered and drawn after the last frame, so that no picture covers the edge of
// another. With too many frames, those without a picture get neither tint nor caption, just their
// edges.
void Sketch::paintFrames(QPainter& painter, bool lettered) const
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QList<QLineF> edges;
    for (const Frame& frame : m_frames) {
        edges.append(edgesOf(frame));
        if (drawPicture(painter, frame.entity, frame.placement, m_picturesArrived))
            continue;
        if (m_frames.size() <= kMostTintedFrames) {
            const Caption caption = captionOf(frame.entity);
            tint(painter, frame.placement, m_view, faded(caption.broken ? colours().errorText : colours().ink, 0.05F));
            if (lettered)
                drawCaption(painter, frame.placement.mapRect(QRectF(0, 0, 1, 1)) & m_view, caption);
        }
    }
    drawLines(painter, edges, faded(colours().referenceInk, 0.6F));
}

void Sketch::paintLabels(QPainter& painter)
{
    const QFontMetricsF metrics(painter.font());
    const double height = std::ceil(metrics.height()) + kLabelPadding;
    painter.setRenderHint(QPainter::Antialiasing);

    // A span views the markers in place, so the rectangles stored through it stay in m_markers.
    const std::span labelled(m_markers.data(), std::min(m_markers.size(), kMostLabels));
    for (Marker& marker : labelled) {
        const Caption caption = captionOf(marker.entity);
        // A long name is capped here and later elided; the note is never shortened.
        const double nameWidth = std::ceil(std::min(metrics.horizontalAdvance(caption.name), kWidestLabel)) + 1;
        const double noteWidth = std::ceil(metrics.horizontalAdvance(caption.note)) + 1;

        // References are often inserted at one point, so their labels queue up below it.
        QRectF label(marker.at.toPoint() + QPointF(kLabelPadding + 0.5, kLabelPadding + 0.5),
                     QSizeF(nameWidth + noteWidth + 3 * kLabelPadding, height));
        label.moveRight(std::min(label.right(), m_view.right() - 2 * kLabelPadding + 0.5));
        // Labels go downwards, or upwards for a marker within five label heights of the bottom.
        // With a height of 20 the step is 23 or -23, enough to clear a label of the same height.
        // The direction stays fixed for a marker, so the search below passes the other labels and
        // ends.
        const double step = (marker.at.y() < m_view.bottom() - 5 * height ? 1 : -1) * (height + kLabelGap);
        while (std::ranges::any_of(labelled, [&](const Marker& other) { return other.label.intersects(label); }))
            label.translate(0, step);
        marker.label = label;

        const QColor noteColour = caption.broken ? colours().errorText : colours().quietText;
        painter.setPen(faded(noteColour, 0.6F));
        painter.setBrush(colours().canvas);
        painter.drawRoundedRect(label, kLabelGap, kLabelGap);
        const QRectF inner = label.adjusted(kLabelPadding, 0, -kLabelPadding, 0);
        // What remains for the name is exactly its measured width: a name of 100 and a note of 50
        // make a label of 168, an inner box of 156 and a name box of 100.
        drawText(painter, inner.adjusted(0, 0, -noteWidth - kLabelPadding, 0), Qt::AlignVCenter, caption.name,
                 colours().text);
        drawText(painter, inner, Qt::AlignVCenter | Qt::AlignRight, caption.note, noteColour);
    }
}

// Own and referenced lines get the same colour here. Label positions come from `whole`, which must
// therefore have been painted with lettering before; a label is marked when this sketch has a
// marker for the same entity.
void Sketch::paintOver(QPainter& painter, const Sketch& whole, const QColor& colour, double penWidth) const
{
    QList<QLineF> lines = m_own.lines + m_referenced.lines + crossesOf(m_markers);
    for (const Frame& frame : m_frames) {
        lines.append(edgesOf(frame));
        if (m_frames.size() <= kMostTintedFrames)
            tint(painter, frame.placement, m_view, faded(colour, 0.14F));
    }
    drawLines(painter, lines, colour, penWidth);

    painter.setPen(QPen(colour, penWidth));
    painter.setBrush(faded(colour, 0.14F));
    for (const Marker& marker : std::span(whole.m_markers.data(), std::min(whole.m_markers.size(), kMostLabels)))
        if (std::ranges::find(m_markers, marker.entity, &Marker::entity) != m_markers.end())
            painter.drawRoundedRect(marker.label, kLabelGap, kLabelGap);
}

} // namespace korvel
