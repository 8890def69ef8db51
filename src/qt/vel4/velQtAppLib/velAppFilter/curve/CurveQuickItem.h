/*
 * Declares a painted QML item that matches handle items to the points of the current channel by
 * index. Once the view has set its properties, componentComplete builds the handles and starts
 * passing property changes on to them; processDataChanged rebuilds them after a model change. A
 * press, the moves after it and the release share the drag fields, and edits go through the
 * controller, not straight into the model.
 */
#pragma once

#include "common/UICommon.h"
#include "curve/LACController.h"

#include <QAbstractListModel>
#include <QColor>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickPaintedItem>
#include <vector>

namespace ui::curve {

// Paints the tone curve of one channel of a levels-and-curves model and keeps
// one handle item (made from the view's component) over each point; a click
// on the curve area adds a point that can be dragged at once.
class CurveQuickItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QAbstractListModel* curveModel READ curveModel WRITE setCurveModel NOTIFY modelChanged)
    Q_PROPERTY(ui::curve::LACController* lacController READ lacController WRITE setLacController)
    Q_PROPERTY(ui::common::UICommon::ColorChannel channel READ channel WRITE setChannel NOTIFY channelChanged)
    Q_PROPERTY(QQmlComponent* handle READ handle WRITE setHandle NOTIFY handleChanged)
    Q_PROPERTY(QColor curveColor READ curveColor WRITE setCurveColor NOTIFY curveColorChanged)
    Q_PROPERTY(int thickness READ thickness WRITE setThickness NOTIFY thicknessChanged)
    Q_PROPERTY(int handleSize READ handleSize WRITE setHandleSize NOTIFY handleSizeChanged)
    Q_PROPERTY(int filterIndex READ filterIndex WRITE setFilterIndex NOTIFY filterIndexChanged)

public:
    explicit CurveQuickItem(QQuickItem* parent = nullptr);
    ~CurveQuickItem() override;

    QAbstractListModel* curveModel() const { return m_curveModel; }
    void setCurveModel(QAbstractListModel* model);
    LACController* lacController() const { return m_lacController; }
    void setLacController(LACController* controller);
    common::UICommon::ColorChannel channel() const { return static_cast<common::UICommon::ColorChannel>(m_channel); }
    void setChannel(common::UICommon::ColorChannel channel);
    QQmlComponent* handle() const { return m_handle; }
    void setHandle(QQmlComponent* handle);
    QColor curveColor() const { return m_curveColor; }
    void setCurveColor(const QColor& color);
    int thickness() const { return m_thickness; }
    void setThickness(int thickness);
    int handleSize() const { return m_handleSize; }
    void setHandleSize(int size);
    int filterIndex() const { return m_filterIndex; }
    void setFilterIndex(int index);

    void componentComplete() override;
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void modelChanged(QAbstractListModel* curveModel);
    void handleChanged(QQmlComponent* handle);
    void channelChanged(ui::common::UICommon::ColorChannel channel);
    void curveColorChanged(QColor curveColor);
    void handleSizeChanged(int handleSize);
    void thicknessChanged(int thickness);
    void filterIndexChanged(int index);
    void mousePressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private Q_SLOTS:
    // Reached through a queued connection, so it runs from the event loop and not inside the
    // model's dataChanged.
    void processDataChanged();

private:
    // Makes the handle items match the channel's points, then places them.
    void updateHandles();
    // Leaves the number of handles alone, so a resize can call it without a rebuild.
    void positionHandles();
    void setOnHandles(const char* property, const QVariant& value);
    // An item position in normalised curve coordinates.
    QPointF curvePosition(const QPointF& position) const;
    int pointCount() const;
    float channelGamma() const;

    // This item does not delete the model, the controller or the component. A QPointer turns null
    // when its object is destroyed, which the null checks rely on.
    QPointer<QAbstractListModel> m_curveModel;
    QPointer<LACController> m_lacController;
    int m_channel = common::UICommon::RGB;
    QPointer<QQmlComponent> m_handle;
    // Kept in point order and owned by this item; surplus handles are deleted from the back.
    std::vector<QQuickItem*> handles;
    QColor m_curveColor{QStringLiteral("grey")};
    // In pixels; it is also taken off the width and height to get the area the curve spans,
    // leaving about half a handle free on each side.
    int m_handleSize = 13;
    int m_thickness = 3;
    bool dragging = false;
    // Tells a drag from a plain click: without a move, the release does not call
    // applyPendingHistoryCommand.
    bool dragMoved = false;
    // The index addCP returned; it has meaning only while dragging is true.
    int draggedPoint = 0;
    int m_filterIndex = -1;
};

} // namespace ui::curve
