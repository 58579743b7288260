/*
 * Measures where the entities of a space lie, as blocks whose items have their bounds in the
 * coordinates of the block that holds them. blockOf() and itemOf() call each other: a block's
 * bounds enclose its items, and an insert's bounds are those of its block taken through the
 * placement. The blocks live in an unordered_map, whose elements stay put as it grows, so the
 * plain pointers to them hold as long as the scene. boundsOf() searches the finished blocks, and
 * fitting() makes a view transform from a box.
 */
#include "ui/canvas/Scene.h"

#include "core/Objects.h"

#include <QtMath>

#include <cmath>
#include <unordered_set>

namespace korvel {
namespace {

constexpr double kFarthestCoordinate = 1e15;
constexpr double kSmallestView = 1e-9;

// Takes the unit square to a turned rectangle with its origin at the entity's point. With width 4,
// height 2, no extra scale, a rotation of 90 and the point (10, 5), the corner (1, 0) goes to (10,
// 9) and (0, 1) to (8, 5).
QTransform placementOf(const EntityState& entity, double width, double height)
{
    const double cosine = std::cos(qDegreesToRadians(entity.rotation));
    const double sine = std::sin(qDegreesToRadians(entity.rotation));
    width *= entity.scale[0];
    height *= entity.scale[1];
    return {width * cosine, width * sine, -height * sine, height * cosine, entity.at[0], entity.at[1]};
}

// An image without a size of its own takes a unit for each pixel.
std::optional<KvVector2d> frameSizeOf(const EntityState& entity)
{
    if (entity.size || entity.kind != EntityKind::kImage)
        return entity.size;
    const auto* image = stateOf<DefinitionState>(targetOf(entity));
    // With no known pixel width there is no frame, and itemOf() falls back to a marker.
    return image && image->image.pixels[0] > 0 ? std::optional(image->image.pixels) : std::nullopt;
}

struct BoundsSearch {
    Box within(const Scene::Block& block, int depth)
    {
        if (const auto known = found.find(&block); known != found.end())
            return known->second;
        Box box;
        for (const Scene::Item& item : block.items) {
            // A wanted insert counts whole, so its contents are not searched as well.
            if (wanted.contains(item.entity))
                box.add(item.bounds);
            else if (item.contents && depth < Scene::kMaxDepth)
                box.add(within(*item.contents, depth + 1).mapped(item.placement));
        }
        // Kept in the block's own coordinates, so a block inserted many times is searched once and
        // only mapped again.
        return found[&block] = box;
    }

    std::unordered_set<KvDbObjectId> wanted;
    std::unordered_map<const Scene::Block*, Box> found{};
};

} // namespace

void Box::add(QPointF point)
{
    // A NaN fails these comparisons as well, so it needs no test of its own.
    if (std::abs(point.x()) < kFarthestCoordinate && std::abs(point.y()) < kFarthestCoordinate)
        add(Box{point.x(), point.x(), point.y(), point.y()});
}

// The infinities of an empty box lose every comparison, so adding one changes nothing.
void Box::add(const Box& other)
{
    *this = {std::min(left, other.left), std::max(right, other.right), std::min(low, other.low),
             std::max(high, other.high)};
}

Box Box::mapped(const QTransform& transform) const
{
    // All four corners are needed because a rotation can make any of them the outermost. The
    // result is upright again: a unit square turned by 45 degrees gives a box about 1.41 wide.
    Box box;
    if (!isEmpty())
        for (const QPointF corner :
             {QPointF(left, low), QPointF(right, low), QPointF(right, high), QPointF(left, high)})
            box.add(transform.map(corner));
    return box;
}

// blockOf() fills m_blocks during construction, so that member must stay declared before m_space.
Scene::Scene(KvDbObjectId space) : m_spaceId(space), m_space(&blockOf(space, 0)) {}

const Scene::Block& Scene::blockOf(KvDbObjectId id, int depth)
{
    // The entry stays empty until the block is measured, so an insert that leads back to it shows nothing.
    const auto [entry, isNew] = m_blocks.try_emplace(id);
    Block& block = entry->second;
    if (!isNew)
        return block;

    Block measured;
    const KvDbObjectIdArray entities = liveMembers(id);
    measured.items.reserve(entities.size());
    for (const KvDbObjectId entity : entities) {
        if (const Item item = itemOf(entity, depth); !item.bounds.isEmpty()) {
            measured.bounds.add(item.bounds);
            measured.items.push_back(item);
        }
    }
    return block = std::move(measured);
}

Scene::Item Scene::itemOf(KvDbObjectId entity, int depth)
{
    Item item;
    item.entity = entity;
    const auto* state = stateOf<EntityState>(entity);
    // The bounds are still empty here, which makes blockOf() leave the entity out.
    if (!state)
        return item;

    if (state->kind == EntityKind::kLine) {
        item.shape = Item::Shape::kLine;
        for (const auto& [x, y] : state->points)
            item.bounds.add(QPointF(x, y));
        return item;
    }

    if (state->kind == EntityKind::kInsert) {
        const KvDbObjectId block = targetOf(*state);
        item.placement = placementOf(*state, 1, 1);
        item.isReference = stateOf<XrefState>(block);
        if (const KvDbObjectId contents = contentsOf(block); !contents.isNull()) {
            item.shape = Item::Shape::kInsert;
            // At the limit the insert keeps empty bounds and null contents. Whoever follows the
            // contents must therefore check the bounds first, as Sketch::add() does by way of
            // reaches().
            if (depth < kMaxDepth) {
                item.contents = &blockOf(contents, depth + 1);
                item.bounds = item.contents->bounds.mapped(item.placement);
            }
            return item;
        }
        // The overlays of a referenced drawing are no part of this one.
        if (block.isNull() || (depth > 0 && block.database() != &hostOf(*entity.database())))
            return item;
    } else if (const auto size = frameSizeOf(*state)) {
        item.shape = Item::Shape::kFrame;
        item.placement = placementOf(*state, (*size)[0], (*size)[1]);
        item.bounds = Box{0, 1, 0, 1}.mapped(item.placement);
        return item;
    }

    // A box around one point is not empty, so a marker stays in its block.
    item.bounds.add(QPointF(state->at[0], state->at[1]));
    return item;
}

Box Scene::boundsOf(const KvDbObjectIdArray& entities) const
{
    return BoundsSearch{{entities.begin(), entities.end()}}.within(space(), 0);
}

QTransform fitting(const Box& box, const QRectF& view)
{
    const QRectF world = box.isEmpty() ? QRectF() : box.rect();
    // The tighter direction decides, so that both fit. A box of 100 by 50 in a view of 200 by 200
    // needs 0.5 and 0.25 units per pixel; 0.5 wins, and the box shows at 200 by 100 pixels.
    const double unitsPerPixel =
        std::max(world.width() / std::max(view.width(), 1.0), world.height() / std::max(view.height(), 1.0));
    // A single point or an empty box has no extent to divide by and is shown at one pixel per
    // unit.
    const double scale = unitsPerPixel > kSmallestView ? 1 / unitsPerPixel : 1;
    return {scale,
            0,
            0,
            -scale,
            view.center().x() - scale * world.center().x(),
            view.center().y() + scale * world.center().y()};
}

} // namespace korvel
