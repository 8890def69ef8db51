/*
 * The outline of one polygon is painted over the preview, with a handle item for each dot, and
 * hovering and clicking are turned into calls to the geometry controller. Dots are never changed
 * here: a click asks the controller, and the result comes back through setPolygon, which rebuilds
 * the handles and repaints. Dots and pointer share coordinates without the image shift, so events
 * subtract it and painting adds it. In creation mode a line follows the pointer from the last dot
 * and a click adds a dot or closes the polygon; otherwise a click on a hovered edge inserts one.
 * The invalid flag links hovering, painting and clicking: it colours crossing lines and blocks the
 * click.
 */
#include "controlPoint/PolygonQuickItem.h"

#include "controlPoint/ILocalAdjustmentsController.h"
#include "controlPoint/PolygonGeometryController.h"
#include "customTypes/DecorationGeometry.h"

#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>

#include <QCoreApplication>
#include <QDebug>
#include <QCursor>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <cmath>

namespace ui::controlPoint {

namespace {

using filter::decoration::distance;
using filter::decoration::hasSelfIntersection;
using filter::decoration::isPointNearSegment;

// Shared by the hover test and the crossing test of the creation line, so a change affects both.
constexpr double kEdgeTolerance = 0.1;
// An edge is not offered for a new dot this close to one of its ends.
constexpr double kEndPointMargin = 8;
const QColor kHoveredEdgeColor(QStringLiteral("#E0A11A"));

// A pointer at exactly (0, 0) counts as no pointer position: no line is drawn to it and it never
// closes the polygon.
bool isOrigin(QPointF point)
{
    return point.x() == 0 && point.y() == 0;
}

} // namespace

PolygonQuickItem::PolygonQuickItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    // Every button is accepted so that the press handler sees them all; it passes on the ones it
    // doesn't use by ignoring the event.
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
    setAntialiasing(true);
}

PolygonQuickItem::~PolygonQuickItem() = default;

void PolygonQuickItem::setHandle(QQmlComponent* component)
{
    if (component == handleComponent)
        return;
    handleComponent = component;
    Q_EMIT handleChanged(component);
}

void PolygonQuickItem::setPolygonId(int polygonId)
{
    if (polygonId == id)
        return;
    id = polygonId;
    Q_EMIT polygonIdChanged(id);
}

void PolygonQuickItem::setController(ILocalAdjustmentsController* controller)
{
    if (controller == owner)
        return;
    owner = controller;
    Q_EMIT controllerChanged();
}

void PolygonQuickItem::setGeomertyController(PolygonGeometryController* controller)
{
    if (controller == editor)
        return;
    editor = controller;
    Q_EMIT geomertyControllerChanged();
}

void PolygonQuickItem::setCreateMode(bool mode)
{
    if (mode == creating)
        return;
    creating = mode;
    Q_EMIT createModeChanged(creating);
}

void PolygonQuickItem::setPolygon(const QPolygonF& polygon)
{
    points = polygon;
    // Handles are matched to the new dots before the form is judged, so that a change of the flag
    // reaches the handles that now exist.
    syncHandles();
    // During creation the dots aren't judged as a closed shape; there the line to the pointer
    // decides, in followCreationPointer.
    if (!creating)
        setInvalidForm(hasSelfIntersection(points));
    Q_EMIT pointsChanged();
    // Bindings that read the property need its own notification.
    Q_EMIT polygonChanged(points);
    update();
}

void PolygonQuickItem::setActiveHandleIds(const QSet<int>& ids)
{
    if (ids != activeHandles)
        activeHandles = ids;
}

void PolygonQuickItem::setImageShift(QPointF value)
{
    if (value == shift)
        return;
    shift = value;
    Q_EMIT imageShiftChanged();
}

void PolygonQuickItem::setResizeState(bool state)
{
    if (!editor)
        return;
    // The start of a gesture saves the dots and its end puts them back if the shape crosses
    // itself. A valid shape is kept, and the saved copy is simply overwritten next time.
    if (state)
        savedPolygon = editor->getPolygon(id);
    else if (invalid)
        editor->resetPolygon(id, savedPolygon);
}

// Visits the edges as a closed ring until the visitor returns false. The modulo supplies the
// closing edge: with four dots, edge 3 runs from dot 3 to dot 0. An empty polygon has no visits.
void PolygonQuickItem::forEachEdge(const EdgeVisitor& visit) const
{
    const qsizetype n = points.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (!visit(QLineF(points[i], points[(i + 1) % n]), static_cast<int>(i)))
            return;
    }
}

// The first edge that matches wins. Without a match the result is a null line, which callers test
// with isNull().
QLineF PolygonQuickItem::getHoveredEdge(QPointF point, const EdgeFilter& filter) const
{
    QLineF found;
    forEachEdge([&](const QLineF& edge, int) {
        if (isPointNearSegment(edge, point, kEdgeTolerance) && filter(edge)) {
            found = edge;
            return false;
        }
        return true;
    });
    return found;
}

// Dots are centres while items are placed by their top left corner: a handle 10 wide for a dot at
// x = 50 gets xPos 45.
void PolygonQuickItem::placeHandle(QQuickItem& item, QPointF position) const
{
    item.setProperty("xPos", position.x() - item.width() / 2);
    item.setProperty("yPos", position.y() - item.height() / 2);
}

PolygonQuickItem::Handle PolygonQuickItem::createHandle(QPointF position, bool temporary)
{
    // An empty handle is a valid result, here and after a failed creation, so every use of a
    // handle has to test it first.
    if (!handleComponent)
        return Handle(nullptr, [](QQuickItem*) {});
    QObject* made = handleComponent->create(handleComponent->creationContext());
    auto* item = qobject_cast<QQuickItem*>(made);
    if (!item) {
        qWarning() << "Could not create a polygon handle:" << handleComponent->errorString();
        delete made;
        return Handle(nullptr, [](QQuickItem*) {});
    }
    // Without this the QML engine could collect the item while the list of handles still refers to
    // it.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(this);
    item->setParentItem(this);
    placeHandle(*item, position);
    item->setProperty("controlPointId", id);
    // The index the handle will have once it is appended, which is why it is read before the push
    // in syncHandles. A temporary handle gets the number after the last dot.
    item->setProperty("handleId", static_cast<int>(handles.size()));
    item->setProperty("createMode", creating);
    if (temporary)
        item->setProperty("isHandleTmp", true);
    return common::uniqueDeleteLater(item);
}

// Keeps handle i on dot i by moving items rather than matching them. If dot 1 of four is removed,
// handles 1 and 2 move to the places of the old dots 2 and 3, and the last handle is dropped.
void PolygonQuickItem::syncHandles()
{
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i < static_cast<qsizetype>(handles.size()) && handles[i]) {
            placeHandle(*handles[i], points[i]);
            handles[i]->setProperty("createMode", creating);
            handles[i]->setProperty("handleId", static_cast<int>(i));
        } else if (i >= static_cast<qsizetype>(handles.size())) {
            handles.push_back(createHandle(points[i], false));
        }
    }
    while (static_cast<qsizetype>(handles.size()) > points.size())
        handles.pop_back();
}

void PolygonQuickItem::moveTemporaryHandle(QPointF point)
{
    if (temporaryHandle)
        placeHandle(*temporaryHandle, point);
    else
        temporaryHandle = createHandle(point, true);
}

// Not a plain query: a hit also removes the temporary handle and judges the dots as a finished
// polygon. At least three handles are needed, since fewer dots can't form a closed shape.
bool PolygonQuickItem::isNearFirstPoint(QPointF point)
{
    if (isOrigin(point) || handles.size() <= 2 || !handles.front() || points.isEmpty())
        return false;
    // The reach is half the handle, rounded: a width of 13 gives 6.5 and so 7, and a pointer
    // exactly 7 away no longer counts as near.
    const double halfWidth = std::round(static_cast<int>(handles.front()->width()) / 2.0);
    const double halfHeight = std::round(static_cast<int>(handles.front()->height()) / 2.0);
    if (std::abs(points.front().x() - point.x()) >= halfWidth || std::abs(points.front().y() - point.y()) >= halfHeight)
        return false;
    temporaryHandle.reset();
    setInvalidForm(hasSelfIntersection(points));
    return true;
}

void PolygonQuickItem::setInvalidForm(bool value)
{
    if (value == invalid)
        return;
    invalid = value;
    for (const Handle& handle : handles) {
        if (handle)
            handle->setProperty("invalidForm", invalid);
    }
}

std::vector<QPointF> PolygonQuickItem::activeHandlePositions() const
{
    std::vector<QPointF> positions;
    for (const int handleId : activeHandles) {
        if (handleId < 0 || handleId >= static_cast<int>(handles.size()) || !handles[handleId])
            continue;
        const QQuickItem& handle = *handles[handleId];
        // Undoes placeHandle and the image shift, which gives dot coordinates that can be compared
        // with the ends of the edges.
        positions.push_back(handle.position() - shift + QPointF(handle.width() / 2, handle.height() / 2));
    }
    return positions;
}

void PolygonQuickItem::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(Qt::white, 1));
    painter->translate(shift);
    // Near the first dot this falls through to the closed outline, so the user sees the finished
    // shape before clicking.
    if (creating && !isNearFirstPoint(pointer)) {
        drawCreationPath(*painter);
    } else if (invalid) {
        drawIntersectedPolygon(*painter);
    } else if (hoveredEdge.isNull()) {
        painter->setBrush(Qt::NoBrush);
        painter->drawPolygon(points, Qt::OddEvenFill);
    } else {
        drawHoveredPolygon(*painter);
    }
}

void PolygonQuickItem::drawCreationPath(QPainter& painter)
{
    painter.drawPolyline(points);
    if (isOrigin(pointer) || points.isEmpty())
        return;
    painter.setPen(QPen(invalid ? Qt::red : Qt::white, 1));
    painter.drawLine(QLineF(points.back(), pointer));
}

// Requires at least one dot. The newest segment ends where the line to the pointer begins, so the
// two touch without a real crossing; such a contact counts only if the pointer itself is near that
// segment. With dots (0, 0) and (10, 0), a line to (10, 5) touches at (10, 0) and is accepted.
bool PolygonQuickItem::bandCrossesOutline(QPointF to) const
{
    const QPointF last = points.back();
    const QLineF band(last, to);
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        const QLineF segment(points[i], points[i + 1]);
        if (segment.intersects(band, nullptr) == QLineF::BoundedIntersection &&
            (isPointNearSegment(segment, to, kEdgeTolerance) || !isPointNearSegment(segment, last, kEdgeTolerance)))
            return true;
    }
    return false;
}

void PolygonQuickItem::followCreationPointer(QPointF position)
{
    // Decided where the pointer is, not when a frame is painted: a click
    // can come before the next frame.
    pointer = position;
    // The order matters: near the first dot isNearFirstPoint has already set the flag from the
    // closed shape, and the line test below must not overwrite it.
    if (!creating || points.isEmpty() || isOrigin(pointer) || isNearFirstPoint(pointer))
        return;
    setInvalidForm(bandCrossesOutline(pointer));
}

void PolygonQuickItem::drawIntersectedPolygon(QPainter& painter) const
{
    const std::vector<QPointF> active = activeHandlePositions();
    const auto isActive = [&](QPointF point) {
        for (const QPointF& position : active) {
            if (position == point)
                return true;
        }
        return false;
    };
    const int n = static_cast<int>(points.size());
    forEachEdge([&](const QLineF& edge, int index) {
        // During creation just the closing edge is red, which for four dots is index 3. Later the
        // red edges are those that meet an active handle, as moving it is what can resolve the
        // crossing.
        const bool red = creating ? index + 1 == n : isActive(edge.p1()) || isActive(edge.p2());
        painter.setPen(QPen(red ? Qt::red : Qt::white, 1));
        painter.drawLine(edge);
        return true;
    });
}

void PolygonQuickItem::drawHoveredPolygon(QPainter& painter) const
{
    forEachEdge([&](const QLineF& edge, int) {
        painter.setPen(QPen(edge == hoveredEdge ? kHoveredEdgeColor : QColor(Qt::white), 1));
        painter.drawLine(edge);
        return true;
    });
}

void PolygonQuickItem::hoverMoveEvent(QHoverEvent* event)
{
    followCreationPointer(event->position() - shift);
    if (creating && !points.isEmpty()) {
        // On a hit the temporary handle has just been removed, and moving it here would create it
        // again on top of the first dot.
        if (!isNearFirstPoint(pointer))
            moveTemporaryHandle(pointer);
        update();
        event->accept();
        return;
    }
    const QPointF at = pointer;
    // Close to a corner no edge is offered, so the existing handle isn't covered by a temporary
    // one.
    const QLineF edge = getHoveredEdge(at, [at](const QLineF& e) {
        return distance(e.p1(), at) > kEndPointMargin && distance(e.p2(), at) > kEndPointMargin;
    });
    // Done before the comparison with the previous edge, because the handle has to follow the
    // pointer along one and the same edge too.
    if (!edge.isNull())
        moveTemporaryHandle(pointer);
    if (edge == hoveredEdge) {
        event->ignore();
        return;
    }
    hoveredEdge = edge;
    if (hoveredEdge.isNull())
        temporaryHandle.reset();
    update();
    event->accept();
}

void PolygonQuickItem::hoverLeaveEvent(QHoverEvent*)
{
    temporaryHandle.reset();
    update();
}

// Decides which events reach this item. In creation mode any place may receive a dot, otherwise
// only the edges react and the rest is left to items underneath. While an edge is hovered
// everything counts as inside, so that the move away from the edge still arrives and can clear it.
bool PolygonQuickItem::contains(const QPointF& point) const
{
    if (creating || !hoveredEdge.isNull())
        return true;
    return !getHoveredEdge(point - shift, [](const QLineF&) { return true; }).isNull();
}

void PolygonQuickItem::mousePressEvent(QMouseEvent* event)
{
    // Keeps a parent item such as a Flickable from taking over the mouse until the release.
    setKeepMouseGrab(true);
    const QPointF position = QPointF(event->position().toPoint()) - shift;
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The flag is renewed for the place of the click, since the pointer may have moved since the
    // last hover event.
    followCreationPointer(position);
    // Tested before closing, so a click on the first dot is refused as well if the closed shape
    // would cross itself.
    if (creating && invalid) {
        velControls::PopupController::instance().showPopup(new velControls::PopupContent(
            velControls::PopupContent::DoNotShowAgainPopup,
            QCoreApplication::translate("ui::preset::PresetsController", "Warning"),
            tr("You cannot create a Polygon with crossed lines. You should close the Polygon within the first point."),
            QStringLiteral("showCrosslinesPopup"), {QCoreApplication::translate("ui::preset::PresetsController", "OK")},
            {}, false));
        event->accept();
        return;
    }
    if (creating && isNearFirstPoint(position)) {
        finishCreation();
        event->accept();
        return;
    }
    if (creating) {
        if (editor)
            editor->addPoint(id, position);
        event->accept();
        return;
    }
    if (hoveredEdge.isNull()) {
        event->ignore();
        return;
    }
    for (qsizetype k = 0; k < points.size(); ++k) {
        // The new dot goes in front of the end of the hovered edge. Between dots 1 and 2 that is
        // index 2; on the closing edge of four dots the end is dot 0, so the new dot becomes the
        // first one.
        if (points[k] == hoveredEdge.p2()) {
            if (editor)
                editor->insertPoint(id, pointer, static_cast<int>(k));
            break;
        }
    }
    event->accept();
}

void PolygonQuickItem::finishCreation()
{
    // The polygon is completed and its step stored before the owner is told, further down, to
    // leave the adding mode.
    if (editor)
        editor->setPolygonComplete(id);
    for (const Handle& handle : handles) {
        if (handle)
            handle->setProperty("createMode", creating);
    }
    setCursor(QCursor(Qt::ArrowCursor));
    if (owner)
        owner->resetAddingLocalAdjustment(None);
    update();
}

void PolygonQuickItem::mouseReleaseEvent(QMouseEvent* event)
{
    setKeepMouseGrab(false);
    QQuickPaintedItem::mouseReleaseEvent(event);
    // Set after the base handler, so the release stays unaccepted whatever that handler did.
    event->ignore();
}

} // namespace ui::controlPoint
