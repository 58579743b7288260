// Shows the current drawing, fitted to view, with its highlights and its selection, and picks by click.
// The drawing is painted once into a picture; highlights go over that, so they cost only what they show.
#pragma once

#include "ui/canvas/Sketch.h"

#include <QWidget>

#include <optional>

namespace korvel {

class Canvas : public QWidget {
    Q_OBJECT

public:
    explicit Canvas(QWidget* parent = nullptr);

    // Repaints if the current drawing, its highlights or its selection are not as they were at the last call.
    void updateIfChanged();
    void zoomTo(const KvDbObjectIdArray& entities);
    void zoomToFit();
    // Where a point of the drawing is shown.
    QPointF mapFromDrawing(QPointF point);

signals:
    void pointerMoved(QPointF inDrawing);

protected:
    void changeEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Shown {
        KvDbObjectId space;
        std::uint64_t changeCount = 0;
        std::vector<KvDbObjectIdArray> highlighted;
        KvDbObjectIdArray picked;

        bool operator==(const Shown&) const = default;
    };

    // Brings the scene and the picture up to date; false when no drawing is open.
    bool catchUp();
    // Paints the drawing again with the pictures that have come since.
    void picturesArrived();
    void paintPaths(QPainter& painter, const std::vector<KvDbObjectIdArray>& paths, const QColor& colour, double width);
    QRectF viewArea() const;
    void zoomTo(const Box& box);
    void setRollover(KvDbObjectId entity);

    Shown m_shown;
    std::optional<Scene> m_scene;
    std::uint64_t m_changeCount = 0; // The drawing's, when the scene was made.
    std::optional<Sketch> m_sketch;  // Reset when the picture has to be painted again.
    QPixmap m_picture;
    Box m_zoom; // Empty while the drawing is fitted to view.
    KvDbObjectId m_rollover;
};

} // namespace korvel
