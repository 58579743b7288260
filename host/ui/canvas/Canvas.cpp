/*
 * Paints the current drawing into a kept picture and turns mouse input into picks, typed points
 * and zooming. catchUp() renews what is stale: the scene when the space or the change count
 * differs, then the sketch and the picture painted from it. To get a new picture, reset m_sketch
 * and call update(); the next catchUp() does the work. m_scene and m_sketch may be used only after
 * catchUp() has returned true.
 */
#include "ui/canvas/Canvas.h"

#include "core/Application.h"
#include "core/Disk.h"
#include "ui/Colours.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace korvel {
namespace {

constexpr double kMargin = 24;
constexpr double kZoomSurroundings = 0.15;
// Raised to the wheel's angle delta: a usual notch of 120 gives about 0.79, so the area shown
// shrinks to that share and the drawing grows.
constexpr double kWheelZoomPerUnit = 0.998;
constexpr double kHighlightWidth = 2;
constexpr double kRolloverWidth = 1.5;

// Goes by the wording of the prompt, so rewording one can change what a click does.
bool asksForPoint()
{
    return toQt(currentPrompt()).contains("point", Qt::CaseInsensitive);
}

} // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    setObjectName("canvas");
    setAccessibleName("Drawing");
    // Qt no longer clears the background, so paintEvent() must cover the whole widget on each path
    // through it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held, and the rollover and
    // pointerMoved() need them all the time.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setMinimumSize(200, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QRectF Canvas::viewArea() const
{
    return QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

bool Canvas::catchUp()
{
    const KvDbDatabase* database = curDwg();
    if (!database) {
        m_scene.reset();
        return false;
    }

    // The zoom and the rollover belong to one space and go with it; a mere edit keeps both.
    const bool otherSpace = !m_scene || m_scene->spaceId() != database->currentSpaceId();
    if (otherSpace) {
        m_zoom = {};
        m_rollover = {};
    }
    if (otherSpace || m_changeCount != database->changeCount()) {
        m_scene.emplace(database->currentSpaceId());
        m_changeCount = database->changeCount();
        // The old sketch remembers blocks by their address in the scene just replaced, so it must
        // not outlive that scene.
        m_sketch.reset();
    }

    // Counted in device pixels, so moving to a screen with another ratio also paints the picture
    // again.
    const QSize pixels = size() * devicePixelRatio();
    if (!m_sketch || m_picture.size() != pixels) {
        m_sketch.emplace(fitting(m_zoom.isEmpty() ? m_scene->space().bounds : m_zoom, viewArea()), rect());
        m_sketch->addSpace(*m_scene);
        // The pictures may arrive after the canvas is gone; the QPointer is null by then.
        m_sketch->whenPicturesArrive([canvas = QPointer(this)] {
            if (canvas)
                canvas->picturesArrived();
        });
        if (m_picture.size() != pixels)
            m_picture = QPixmap(pixels);
        m_picture.setDevicePixelRatio(devicePixelRatio());
        m_picture.fill(colours().canvas);
        QPainter painter(&m_picture);
        m_sketch->paint(painter, true);
    }
    return true;
}

void Canvas::picturesArrived()
{
    m_sketch.reset();
    update();
}

void Canvas::updateIfChanged()
{
    Shown now;
    // With no document, the defaults stand, so closing the last drawing counts as a change too.
    if (const KvApDocument* document = kvapCurrentDocument())
        now = {document->database()->currentSpaceId(), document->database()->changeCount(), highlightedPaths(*document),
               pickedEntities(*document)};
    if (now != m_shown) {
        m_shown = std::move(now);
        update();
    }
}

void Canvas::zoomTo(const KvDbObjectIdArray& entities)
{
    if (!catchUp())
        return;
    const Box found = m_scene->boundsOf(entities);
    if (found.isEmpty())
        return;
    // Something of no size is shown with a piece of the drawing around it.
    const auto extentOf = [](const Box& box) { return std::max(box.rect().width(), box.rect().height()); };
    // Something 100 by 40 gets 15 units on each side and is shown as 130 by 70. A single point in
    // a drawing 200 wide gets 30.
    const double around = kZoomSurroundings * extentOf(extentOf(found) > 0 ? found : m_scene->space().bounds);
    zoomTo(Box{found.left - around, found.right + around, found.low - around, found.high + around});
}

void Canvas::zoomToFit()
{
    zoomTo(Box());
}

void Canvas::zoomTo(const Box& box)
{
    m_zoom = box;
    m_sketch.reset();
    update();
}

QPointF Canvas::mapFromDrawing(QPointF point)
{
    // Without a drawing this gives (0, 0), which is also a valid answer.
    return catchUp() ? m_sketch->toView().map(point) : QPointF();
}

void Canvas::paintEvent(QPaintEvent*)
{
    const KvApDocument* document = kvapCurrentDocument();
    const bool hasDrawing = document && catchUp();
    QPainter painter(this);
    if (!hasDrawing) {
        painter.fillRect(rect(), colours().canvas);
        painter.setPen(colours().quietText);
        const KvString& opening = drawingBeingOpened();
        painter.drawText(rect(), Qt::AlignCenter,
                         opening.empty() ? QString("No drawing is open.\nChoose File › Open, or type NEW.")
                                         : QString("Opening %1…").arg(toQt(fileNameOf(opening))));
        return;
    }

    painter.drawPixmap(0, 0, m_picture);
    // Later calls paint over earlier ones, so on an entity that is all three, the selection colour
    // ends on top.
    paintPaths(painter, {{m_rollover}}, colours().ink, kRolloverWidth);
    paintPaths(painter, highlightedPaths(*document), colours().highlight, kHighlightWidth);
    std::vector<KvDbObjectIdArray> picked;
    for (const KvDbObjectId entity : pickedEntities(*document))
        picked.push_back({entity});
    paintPaths(painter, picked, colours().accent, kHighlightWidth);
}

void Canvas::paintPaths(QPainter& painter, const std::vector<KvDbObjectIdArray>& paths, const QColor& colour,
                        double width)
{
    // The same transform as the picture's puts these strokes exactly over those already painted.
    Sketch sketch(m_sketch->toView(), rect());
    for (const KvDbObjectIdArray& path : paths)
        sketch.addPath(*m_scene, path);
    sketch.paintOver(painter, *m_sketch, colour, width);
}

void Canvas::changeEvent(QEvent* event)
{
    // The colours are painted into the picture, so a new palette needs a new one.
    if (event->type() == QEvent::PaletteChange)
        m_sketch.reset();
}

void Canvas::setRollover(KvDbObjectId entity)
{
    KvApDocument* document = kvapCurrentDocument();
    // Moves within one entity stop here and cost no repaint.
    if (document && entity != m_rollover) {
        m_rollover = entity;
        setRolloverEntity(*document, entity);
        update();
    }
}

void Canvas::leaveEvent(QEvent*)
{
    setRollover({});
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!catchUp())
        return;
    // While a point is asked for, a click gives coordinates and picks nothing, so nothing lights
    // up either.
    setRollover(asksForPoint() ? KvDbObjectId() : m_sketch->entityAt(event->position()));
    emit pointerMoved(m_sketch->toView().inverted().map(event->position()));
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    KvApDocument* document = kvapCurrentDocument();
    if (event->button() != Qt::LeftButton || !document || !catchUp())
        return;

    if (asksForPoint()) {
        const QPointF point = m_sketch->toView().inverted().map(event->position());
        // Typed as if at the keyboard, for example "12.50,7.00". arg() ignores the locale here, so
        // the comma can only be the separator.
        typeLine(QString("%1,%2").arg(point.x(), 0, 'f', 2).arg(point.y(), 0, 'f', 2).toStdWString());
        return;
    }

    KvDbObjectIdArray picked;
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        picked = pickedEntities(*document);
    // Without a modifier the list starts empty, so a click replaces the selection, and a click on
    // nothing clears it. With Shift or Ctrl, erase() takes out an entity already picked, and only
    // one that was not there is added.
    if (const KvDbObjectId entity = m_sketch->entityAt(event->position());
        !entity.isNull() && !std::erase(picked, entity))
        picked.push_back(entity);
    pickEntities(*document, std::move(picked));
}

void Canvas::mouseDoubleClickEvent(QMouseEvent*)
{
    zoomToFit();
}

void Canvas::wheelEvent(QWheelEvent* event)
{
    if (!catchUp())
        return;
    const QPointF pivot = event->position();
    const double factor = std::pow(kWheelZoomPerUnit, event->angleDelta().y());
    Box box;
    // Scaling the corners about the pointer keeps the point under it in place: with a factor of
    // 0.79, a corner 100 pixels away moves to 79. The corners are those of viewArea(), because
    // catchUp() fits the box into that same area.
    for (const QPointF corner : {viewArea().topLeft(), viewArea().bottomRight()})
        box.add(m_sketch->toView().inverted().map(pivot + (corner - pivot) * factor));
    zoomTo(box);
}

} // namespace korvel
