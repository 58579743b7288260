// Where the entities of a drawing lie. Each block is measured once, however often it is inserted.
// A scene holds only ids, and is good until its drawing changes.
#pragma once

#include <korvel/ObjectId.h>

#include <QTransform>

#include <limits>
#include <unordered_map>

namespace korvel {

// Unlike a QRectF, it tells a single point from nothing.
struct Box {
    static constexpr double kFar = std::numeric_limits<double>::infinity();

    double left = kFar, right = -kFar, low = kFar, high = -kFar;

    bool isEmpty() const { return left > right; }
    QRectF rect() const { return {left, low, right - left, high - low}; }
    // Leaves out a point that is no number, or too far away to reckon with.
    void add(QPointF point);
    void add(const Box& other);
    Box mapped(const QTransform& transform) const;
};

class Scene {
public:
    struct Block;

    struct Item {
        // A frame is a picture, an underlay or a table; a marker stands for something whose size is not known.
        enum class Shape { kLine, kInsert, kFrame, kMarker };

        KvDbObjectId entity;
        Shape shape = Shape::kMarker;
        bool isReference = false;
        // To the holding block's coordinates, from the inserted block's or from a frame's unit square.
        QTransform placement;
        Box bounds;
        const Block* contents = nullptr; // The scene's; set for an insert.
    };

    struct Block {
        std::vector<Item> items; // None of them has empty bounds.
        Box bounds;
    };

    // What lies deeper than this is left out.
    static constexpr int kMaxDepth = 64;

    explicit Scene(KvDbObjectId space);
    Scene(const Scene&) = delete;

    KvDbObjectId spaceId() const { return m_spaceId; }
    const Block& space() const { return *m_space; }
    // Its bounds are empty when it shows nothing.
    Item itemOf(KvDbObjectId entity, int depth = 0);
    // Around every place where one of the entities shows, at whatever depth.
    Box boundsOf(const KvDbObjectIdArray& entities) const;

private:
    const Block& blockOf(KvDbObjectId id, int depth);

    std::unordered_map<KvDbObjectId, Block> m_blocks;
    KvDbObjectId m_spaceId;
    const Block* m_space;
};

// Maps the box into the middle of the view, with y pointing up.
QTransform fitting(const Box& box, const QRectF& view);

} // namespace korvel
