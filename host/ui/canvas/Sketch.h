// What one view shows of a scene, in pixels: strokes, frames and markers. Whatever is out of sight, too small to see,
// or drawn in the same place already is left out, so a sketch stays small however large the drawing.
#pragma once

#include "ui/canvas/Scene.h"

#include <QSet>

#include <functional>

class QPainter;

namespace korvel {

// What is written on an entity whose picture or drawing is not shown, and why it is not.
struct Caption {
    QString name;
    QString note; // "unloaded", "not found", "not granted", "not loaded" or the kind of what is shown.
    bool broken = false;
};
Caption captionOf(KvDbObjectId entityId);

class Sketch {
public:
    // `toView` maps the scene's coordinates to those of `view`.
    Sketch(const QTransform& toView, const QRectF& view);

    void addSpace(const Scene& scene);
    // An entity reached through the inserts that hold it, outermost first.
    void addPath(Scene& scene, const KvDbObjectIdArray& path);

    // A painting never waits for a picture: it draws what is there, and asks for what is not, to be called back when
    // it arrives. With no call-back, as for a thumbnail, it asks for nothing.
    void whenPicturesArrive(std::function<void()> arrived) { m_picturesArrived = std::move(arrived); }
    // In the theme's colours. A thumbnail has no room for lettering, and so shows no markers.
    void paint(QPainter& painter, bool lettered);
    // In one colour, over the painted sketch of the whole space.
    void paintOver(QPainter& painter, const Sketch& whole, const QColor& colour, double penWidth) const;

    // The entity of the space that a click there would pick; null for none.
    KvDbObjectId entityAt(QPointF point) const;
    const QTransform& toView() const { return m_toView; }

private:
    // What the items inside an entity of the space inherit from it.
    struct Origin {
        KvDbObjectId outermost;
        bool inReference = false;
        int depth = 0;
    };
    struct Strokes {
        QList<QLineF> lines;
        KvDbObjectIdArray outermost; // One for each line.
    };
    struct Frame {
        KvDbObjectId entity, outermost;
        QTransform placement; // From the unit square.
    };
    struct Marker {
        KvDbObjectId entity, outermost;
        QPointF at;
        QRectF label{}; // Null unless there was room for one.
    };

    void add(const Scene::Item& item, const QTransform& toView, Origin origin);
    void addLine(KvDbObjectId entity, const QTransform& toView, const Origin& origin);
    void addStroke(QLineF line, const Origin& origin);
    bool isNew(int kind, QPointF a, QPointF b);
    QList<QLineF> edgesOf(const Frame& frame) const;
    void paintFrames(QPainter& painter, bool lettered) const;
    void paintLabels(QPainter& painter);

    QTransform m_toView;
    QRectF m_view;
    Strokes m_own, m_referenced;
    std::vector<Frame> m_frames;
    std::vector<Marker> m_markers;
    QSet<size_t> m_drawn; // Hashes of what has been added, and where.
    int m_repeatsLeft;
    QSet<const Scene::Block*> m_entered;
    std::function<void()> m_picturesArrived;
};

} // namespace korvel
