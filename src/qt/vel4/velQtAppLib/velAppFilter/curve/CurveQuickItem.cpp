/*
 * Draws the curve of one channel and lays QML handle items over its points. A change in the model,
 * a new channel or a new size ends in positionHandles, which places the handles from the model's
 * points, and paint reads the points again for the path. Mouse input goes the other way: press and
 * move hand normalised coordinates to the controller. Handles and path fit together because both
 * use the same gamma, the same points and the same span, the item's size less the handle size.
 */
#include "curve/CurveQuickItem.h"

#include "curve/LACModel.h"
#include "curve/LACPath.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QQmlEngine>
#include <orv/LevelsAndCurves.h>
#include <stdexcept>

namespace ui::curve {

CurveQuickItem::CurveQuickItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    // A QQuickItem accepts no mouse buttons by default, so without this the mouse handlers would
    // not run.
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
    setAntialiasing(true);
    // Handles have pixel positions, so a resize has to place them again.
    connect(this, &QQuickItem::widthChanged, this, &CurveQuickItem::positionHandles);
    connect(this, &QQuickItem::heightChanged, this, &CurveQuickItem::positionHandles);
}

CurveQuickItem::~CurveQuickItem()
{
    for (QQuickItem* item : handles)
        delete item;
    handles.clear();
}

void CurveQuickItem::setCurveModel(QAbstractListModel* model)
{
    if (model == m_curveModel)
        return;
    // Otherwise the old model would go on triggering rebuilds after it was replaced.
    if (m_curveModel)
        disconnect(m_curveModel, nullptr, this, nullptr);
    m_curveModel = model;
    Q_EMIT modelChanged(model);
    if (model) {
        // Several changes in one turn each rebuild after the current event.
        connect(model, &QAbstractItemModel::dataChanged, this, &CurveQuickItem::processDataChanged,
                Qt::QueuedConnection);
    }
}

void CurveQuickItem::setLacController(LACController* controller)
{
    m_lacController = controller;
}

void CurveQuickItem::setChannel(common::UICommon::ColorChannel channel)
{
    if (channel == m_channel)
        return;
    m_channel = channel;
    // The new channel may have another number of points, so handles are added or removed before
    // the repaint.
    updateHandles();
    update();
    Q_EMIT channelChanged(channel);
}

void CurveQuickItem::setHandle(QQmlComponent* handle)
{
    if (handle == m_handle)
        return;
    m_handle = handle;
    Q_EMIT handleChanged(handle);
}

void CurveQuickItem::setCurveColor(const QColor& color)
{
    if (color == m_curveColor)
        return;
    m_curveColor = color;
    Q_EMIT curveColorChanged(color);
}

void CurveQuickItem::setThickness(int thickness)
{
    if (thickness == m_thickness)
        return;
    m_thickness = thickness;
    Q_EMIT thicknessChanged(thickness);
}

void CurveQuickItem::setHandleSize(int size)
{
    if (size == m_handleSize)
        return;
    m_handleSize = size;
    Q_EMIT handleSizeChanged(size);
}

void CurveQuickItem::setFilterIndex(int index)
{
    if (index == m_filterIndex)
        return;
    m_filterIndex = index;
    Q_EMIT filterIndexChanged(index);
}

void CurveQuickItem::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    updateHandles();
    // Handles take the current values when they are made; these connections pass later changes on
    // to the handles that exist by then.
    connect(this, &CurveQuickItem::handleSizeChanged, this, [this](int size) { setOnHandles("handleSize", size); });
    connect(this, &CurveQuickItem::channelChanged, this,
            [this](common::UICommon::ColorChannel channel) { setOnHandles("channel", static_cast<int>(channel)); });
    connect(this, &CurveQuickItem::filterIndexChanged, this, [this](int index) { setOnHandles("filterIndex", index); });
}

void CurveQuickItem::setOnHandles(const char* property, const QVariant& value)
{
    for (QQuickItem* item : handles)
        item->setProperty(property, value);
}

int CurveQuickItem::pointCount() const
{
    // The channel is the column in row 0, and its points are the rows beneath that index. Like
    // channelGamma, this needs a model, which the callers check first.
    return m_curveModel->rowCount(m_curveModel->index(0, m_channel));
}

float CurveQuickItem::channelGamma() const
{
    return m_curveModel->index(0, m_channel).data(LACModel::GammaRole).toFloat();
}

void CurveQuickItem::processDataChanged()
{
    updateHandles();
    update();
}

void CurveQuickItem::updateHandles()
{
    if (!m_curveModel)
        return;
    const std::size_t count = static_cast<std::size_t>(std::max(pointCount(), 0));
    while (handles.size() > count) {
        delete handles.back();
        handles.pop_back();
    }
    int created = 0;
    // With 5 points and 3 handles, 2 are missing. The counter also falls when a creation fails, so
    // a component that makes no QQuickItem ends the loop with fewer handles instead of running
    // forever.
    for (std::size_t missing = count - std::min(count, handles.size()); m_handle && missing > 0; --missing) {
        QObject* object = m_handle->create();
        auto* item = qobject_cast<QQuickItem*>(object);
        if (!item) {
            delete object;
            continue;
        }
        // The engine must never delete a handle; the curve item does.
        QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
        // The parent item puts the handle into the scene; the QObject parent ties its lifetime to
        // this item.
        item->setParentItem(this);
        item->setParent(this);
        // Provisional, as it counts from 0 in each call even if older handles exist;
        // positionHandles sets the point's index.
        item->setProperty("customID", created++);
        item->setProperty("handleSize", m_handleSize);
        item->setProperty("channel", m_channel);
        item->setProperty("lacController", QVariant::fromValue<QObject*>(m_lacController.data()));
        item->setProperty("filterIndex", m_filterIndex);
        handles.push_back(item);
    }
    positionHandles();
}

void CurveQuickItem::positionHandles()
{
    if (!m_curveModel)
        return;
    const float gamma = channelGamma();
    const CurvePoints points = readCurvePoints(m_curveModel, m_channel);
    const double spanX = width() - m_handleSize;
    const double spanY = height() - m_handleSize;
    // Both limits are needed, as a failed creation can leave fewer handles than points.
    for (std::size_t i = 0; i < points.size() && i < handles.size(); ++i) {
        auto [cx, cy] = points[i];
        if (i != 0 && i + 1 != points.size()) {
            // Middle points are kept relative to the end points; the handle sits on the drawn curve.
            const Orv::LACPoint placed = Orv::LACCoordinatesToNormCoordinates(
                gamma, {cx, cy}, {points.front().first, points.front().second},
                {points.back().first, points.back().second});
            cx = placed.x;
            cy = placed.y;
        }
        QQuickItem* item = handles[i];
        // With a width and height of 213 and a handle size of 13 both spans are 200, so the point
        // (0.25, 0.25) gives x 50 and y 150. Y is flipped because curve values grow upwards and
        // item coordinates downwards. These are top-left corners, so subtracting the handle size
        // keeps the whole handle inside the item.
        item->setProperty("x", qBound(0.0, cx * spanX, spanX));
        item->setProperty("y", qBound(0.0, (1.0 - cy) * spanY, spanY));
        item->setProperty("customID", static_cast<int>(i));
    }
}

void CurveQuickItem::paint(QPainter* painter)
{
    if (!m_curveModel)
        return;
    QPainterPath path;
    // A std::runtime_error must not escape into Qt's rendering; it is logged and this paint draws
    // no curve.
    try {
        path = makeCurvePath(channelGamma(), readCurvePoints(m_curveModel, m_channel), width() - m_handleSize,
                             height() - m_handleSize, static_cast<float>(m_handleSize / 2));
    } catch (const std::runtime_error& error) {
        qWarning() << "Curve not drawn:" << error.what();
        return;
    }
    painter->setPen(QPen(QBrush(m_curveColor), m_thickness, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawPath(path);
}

// Reverses the scaling of positionHandles, measured from a handle's centre: in an item of 213 by
// 213 with handle size 13 the inset is 6, so (106, 56) gives (0.5, 0.75). Nothing is clamped here,
// so a drag beyond the item yields values below 0 or above 1.
QPointF CurveQuickItem::curvePosition(const QPointF& position) const
{
    const int inset = m_handleSize / 2;
    return {(position.x() - inset) / (width() - m_handleSize), 1.0 - (position.y() - inset) / (height() - m_handleSize)};
}

void CurveQuickItem::mousePressEvent(QMouseEvent* event)
{
    // Keeps an enclosing Flickable from taking over the mouse in the middle of a drag.
    setKeepMouseGrab(true);
    // The editor makes its filter the active one before the point changes it.
    Q_EMIT mousePressed();
    dragMoved = false;
    if (m_lacController) {
        if (const boost::optional<int> added = m_lacController->addCP(m_channel, curvePosition(event->position()))) {
            draggedPoint = *added;
            dragging = true;
        }
    }
    event->accept();
}

void CurveQuickItem::mouseMoveEvent(QMouseEvent* event)
{
    if (m_lacController && dragging) {
        m_lacController->moveCP(m_channel, draggedPoint, curvePosition(event->position()));
        dragMoved = true;
    }
    event->accept();
}

void CurveQuickItem::mouseReleaseEvent(QMouseEvent* event)
{
    setKeepMouseGrab(false);
    // The base handler ignores the event, so accept has to follow it.
    QQuickPaintedItem::mouseReleaseEvent(event);
    event->accept();
    // The new point's drag is a step of its own, after the addition's.
    if (m_lacController && dragging && dragMoved)
        m_lacController->applyPendingHistoryCommand();
    dragging = false;
    dragMoved = false;
}

} // namespace ui::curve
