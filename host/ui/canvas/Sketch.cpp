/*
 * Flattens a scene through a view transform into strokes, frames and markers in view coordinates,
 * and tells which entity lies at a point. Both addSpace() and addPath() feed add(), which calls
 * itself for the members of an inserted block. Strokes are clipped to the view and dropped if the
 * same one is already there. Each piece carries the outermost entity it came from, so a click deep
 * inside nested blocks picks the insert that lies in the space itself.
 */
#include "ui/canvas/Sketch.h"

#include "core/Objects.h"

#include <cmath>

namespace korvel {
namespace {

using Shape = Scene::Item::Shape;

// Blocks that insert each other twice over multiply without end. Past this many repeated items, each further insert of
// a block is drawn as its diagonal.
constexpr int kMostRepeats = 100'000;
// These four are in view pixels, so what is simplified or picked depends on the zoom.
constexpr double kSmallestDetail = 3;
constexpr double kSmallestFrame = 12;
constexpr double kViewMargin = 8;
constexpr double kPickDistance = 5;

// Part of the key in isNew(), so a referenced stroke does not keep out an own stroke at the same
// place, or the other way round.
enum Drawn : int { kOwnStroke, kReferencedStroke, kFrameArea };

// Touching counts as reaching. An empty box never does, as its left is infinitely far to the
// right.
bool reaches(const Box& box, const QRectF& view)
{
    return box.left <= view.right() && box.right >= view.left() && box.low <= view.bottom() && box.high >= view.top();
}

// The part of the line inside the view, since a painter is slow and inexact with far coordinates.
std::optional<QLineF> clipped(const QLineF& line, const QRectF& view)
{
    // One sum finds an infinity or a NaN in either direction.
    if (!std::isfinite(line.dx() + line.dy()))
        return {};
    double from = 0, to = 1;
    // Each pair holds how far the line runs outwards across a side and how much room its start has
    // there; their quotient is the share of the line at which it crosses. From x = -10 to 30 in a
    // view from 0 to 20, the left side gives -10 / -40 = 0.25 and the right side 30 / 40 = 0.75,
    // which leaves 0 to 20.
    const std::pair<double, double> sides[] = {{-line.dx(), line.x1() - view.left()},
                                               {line.dx(), view.right() - line.x1()},
                                               {-line.dy(), line.y1() - view.top()},
                                               {line.dy(), view.bottom() - line.y1()}};
    for (const auto& [outwards, room] : sides) {
        if (outwards < 0)
            from = std::max(from, room / outwards);
        else if (outwards > 0)
            to = std::min(to, room / outwards);
        else if (room < 0)
            return {};
    }
    const QLineF inside(line.pointAt(from), line.pointAt(to));
    // Rounding can throw the ends of an enormous line anywhere.
    const QRectF near = view.adjusted(-1, -1, 1, 1);
    return from <= to && near.contains(inside.p1()) && near.contains(inside.p2()) ? std::optional(inside)
                                                                                  : std::nullopt;
}

double distanceTo(const QLineF& line, QPointF point)
{
    const QPointF along = line.p2() - line.p1();
    const double squared = QPointF::dotProduct(along, along);
    // A line without length is measured from its start, which lets entityAt() treat a marker as a
    // line.
    const double nearest = squared > 0 ? QPointF::dotProduct(point - line.p1(), along) / squared : 0;
    return QLineF(line.pointAt(std::clamp(nearest, 0.0, 1.0)), point).length();
}

} // namespace

Sketch::Sketch(const QTransform& toView, const QRectF& view)
    : m_toView(toView),
      m_view(view.adjusted(-kViewMargin, -kViewMargin, kViewMargin, kViewMargin)),
      m_repeatsLeft(kMostRepeats)
{
}

void Sketch::addSpace(const Scene& scene)
{
    for (const Scene::Item& item : scene.space().items)
        add(item, m_toView, {item.entity});
}

void Sketch::addPath(Scene& scene, const KvDbObjectIdArray& path)
{
    // A path counts only if its first entity is alive and lies directly in the scene's space. This
    // also turns away an empty path, on which the loop below could not stop.
    const KvDbObject* outermost = path.empty() ? nullptr : findObject(path.front());
    if (!outermost || outermost->isErased() || outermost->ownerId() != scene.spaceId())
        return;
    QTransform toView = m_toView;
    // All but the last are inserts to pass through. For {A, B, line}, the line's points go through
    // B's placement, then A's, then the view.
    for (auto insert = path.begin(); insert + 1 != path.end(); ++insert)
        toView = scene.itemOf(*insert).placement * toView;
    add(scene.itemOf(path.back()), toView, {path.front()});
}

void Sketch::add(const Scene::Item& item, const QTransform& toView, Origin origin)
{
    const Box box = item.bounds.mapped(toView);
    // An insert out of view is dropped here with all that it holds. Empty bounds end here too, so
    // the cases below need not expect them.
    if (!reaches(box, m_view))
        return;
    const QRectF area = box.rect();
    const double extent = std::max(area.width(), area.height());
    // The origin is a copy, so the mark passes down to everything inside the reference but not to
    // its neighbours.
    origin.inReference |= item.isReference;

    switch (item.shape) {
    case Shape::kLine:
        // Below one pixel the points are not visited at all; the diagonal of the bounds stands for
        // them.
        extent < 1 ? addStroke({area.topLeft(), area.bottomRight()}, origin) : addLine(item.entity, toView, origin);
        break;
    case Shape::kMarker:
        m_markers.push_back({item.entity, origin.outermost, area.center()});
        break;
    case Shape::kFrame:
        if (!isNew(kFrameArea, area.topLeft(), area.bottomRight()))
            break;
        // A small frame becomes its outline, drawn as plain strokes. Only a larger one is kept as
        // a frame, which can be picked anywhere inside.
        if (const Frame frame{item.entity, origin.outermost, item.placement * toView}; extent >= kSmallestFrame)
            m_frames.push_back(frame);
        else
            for (const QLineF& edge : edgesOf(frame))
                addStroke(edge, origin);
        break;
    case Shape::kInsert: {
        const bool repeated = m_entered.contains(item.contents);
        // A block that is a single point holds only markers, which have a size of their own.
        const bool tiny = extent < kSmallestDetail && extent > 0;
        if (tiny || ++origin.depth > Scene::kMaxDepth || (repeated && m_repeatsLeft <= 0)) {
            addStroke({area.topLeft(), area.bottomRight()}, origin);
            break;
        }
        // The first visit to a block is free and each further one costs its number of items: a
        // block of 1,000 can be repeated 100 times. The last one let in may take the count below
        // zero, which is why the test above is not for exactly zero.
        if (repeated)
            m_repeatsLeft -= static_cast<int>(item.contents->items.size());
        else
            m_entered.insert(item.contents);
        const QTransform inner = item.placement * toView;
        for (const Scene::Item& member : item.contents->items)
            add(member, inner, origin);
    }
    }
}

void Sketch::addLine(KvDbObjectId entity, const QTransform& toView, const Origin& origin)
{
    // The state is there, because itemOf() gives the line shape only to an entity that has one,
    // and a scene is not used after its drawing changes.
    const auto* line = stateOf<EntityState>(entity);
    std::optional<QPointF> last;
    for (const auto& [x, y] : line->points) {
        const QPointF point = toView.map(QPointF(x, y));
        if (last)
            addStroke({*last, point}, origin);
        last = point;
    }
}

void Sketch::addStroke(QLineF line, const Origin& origin)
{
    const auto inside = clipped(line, m_view);
    // Clipping comes first, so isNew() rounds only coordinates near the view, which fit a long
    // long.
    if (inside && isNew(origin.inReference ? kReferencedStroke : kOwnStroke, inside->p1(), inside->p2())) {
        Strokes& strokes = origin.inReference ? m_referenced : m_own;
        strokes.lines.append(*inside);
        // Must grow in step with the lines, since entityAt() looks up both by the same index.
        strokes.outermost.push_back(origin.outermost);
    }
}

bool Sketch::isNew(int kind, QPointF a, QPointF b)
{
    // Ends that round to the same half pixel count as equal: 10.1 and 10.2 both give 20, while
    // 10.3 gives 21. The direction matters, so a line drawn backwards is new.
    const auto halfPixels = [](double coordinate) { return std::llround(2 * coordinate); };
    const long long key[] = {kind, halfPixels(a.x()), halfPixels(a.y()), halfPixels(b.x()), halfPixels(b.y())};
    const qsizetype known = m_drawn.size();
    // Inserting a known key leaves the size as it was, and that is how a repeat shows.
    m_drawn.insert(qHashBits(key, sizeof key));
    return m_drawn.size() > known;
}

QList<QLineF> Sketch::edgesOf(const Frame& frame) const
{
    QList<QLineF> edges;
    // An edge wholly outside the view is left out, so there may be fewer than four.
    for (const QLineF& edge : {QLineF(0, 0, 1, 0), QLineF(1, 0, 1, 1), QLineF(1, 1, 0, 1), QLineF(0, 1, 0, 0)})
        if (const auto inside = clipped(frame.placement.map(edge), m_view))
            edges.append(*inside);
    return edges;
}

KvDbObjectId Sketch::entityAt(QPointF point) const
{
    // A label wins over everything else, even a stroke that passes right under the pointer.
    for (const Marker& marker : m_markers)
        if (marker.label.contains(point))
            return marker.outermost;

    KvDbObjectId nearest;
    double distance = kPickDistance;
    const auto consider = [&](const QLineF& line, KvDbObjectId entity) {
        // Only a strictly smaller distance replaces the last find, so on a tie markers win over
        // own strokes, and those over referenced ones. Exactly 5 pixels away is already too far.
        if (const double away = distanceTo(line, point); away < distance)
            std::tie(nearest, distance) = std::pair(entity, away);
    };
    for (const Marker& marker : m_markers)
        consider({marker.at, marker.at}, marker.outermost);
    for (const Strokes* strokes : {&m_own, &m_referenced})
        for (qsizetype i = 0; i < strokes->lines.size(); ++i)
            consider(strokes->lines[i], strokes->outermost[i]);
    // Frames come last because they cover whole areas; otherwise a line drawn across a picture
    // could not be picked.
    if (!nearest.isNull())
        return nearest;

    // Later frames are painted over earlier ones.
    for (const Frame& frame : m_frames)
        if (frame.placement.isInvertible() && QRectF(0, 0, 1, 1).contains(frame.placement.inverted().map(point)))
            nearest = frame.outermost;
    return nearest;
}

} // namespace korvel
