#pragma once

#include "common/DeleteQueued.h"

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QQuickPaintedItem>
#include <QSet>
#include <functional>
#include <vector>

class QQmlComponent;

namespace ui::controlPoint {

class ILocalAdjustmentsController;
class PolygonGeometryController;

// Paints one polygon adjustment over the preview and turns the mouse into
// polygon edits: while open, clicks add dots (refused when edges would
// cross) and a click on the first dot closes it; once closed, the edge under
// the pointer is highlighted and a click inserts a dot there. One handle
// item per dot is made from the handle component. Polygon coordinates are
// item coordinates minus imageShift.
class PolygonQuickItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QQmlComponent* handle READ handle WRITE setHandle NOTIFY handleChanged)
    Q_PROPERTY(int polygonId READ polygonId WRITE setPolygonId NOTIFY polygonIdChanged)
    Q_PROPERTY(ui::controlPoint::ILocalAdjustmentsController* controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    Q_PROPERTY(ui::controlPoint::PolygonGeometryController* geomertyController READ geomertyController WRITE
                   setGeomertyController NOTIFY geomertyControllerChanged)
    Q_PROPERTY(bool createMode READ createMode WRITE setCreateMode NOTIFY createModeChanged)
    Q_PROPERTY(QPolygonF polygon READ polygon WRITE setPolygon NOTIFY polygonChanged)
    Q_PROPERTY(QSet<int> activeHandleIds READ activeHandleIds WRITE setActiveHandleIds)
    Q_PROPERTY(QPointF imageShift READ imageShift WRITE setImageShift NOTIFY imageShiftChanged)

public:
    explicit PolygonQuickItem(QQuickItem* parent = nullptr);
    ~PolygonQuickItem() override;

    // A handle pressed (true) saves the dots; released (false) with crossing
    // edges puts them back.
    Q_INVOKABLE void setResizeState(bool state);

    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter) override;

    QQmlComponent* handle() const { return handleComponent; }
    void setHandle(QQmlComponent* component);
    int polygonId() const { return id; }
    void setPolygonId(int polygonId);
    ILocalAdjustmentsController* controller() const { return owner; }
    void setController(ILocalAdjustmentsController* controller);
    PolygonGeometryController* geomertyController() const { return editor; }
    void setGeomertyController(PolygonGeometryController* controller);
    bool createMode() const { return creating; }
    void setCreateMode(bool mode);
    QPolygonF polygon() const { return points; }
    void setPolygon(const QPolygonF& polygon);
    QSet<int> activeHandleIds() const { return activeHandles; }
    void setActiveHandleIds(const QSet<int>& ids);
    QPointF imageShift() const { return shift; }
    void setImageShift(QPointF shift);

    // Whether the present form would cross edges.
    bool invalidForm() const { return invalid; }

Q_SIGNALS:
    void pointsChanged();
    void handleChanged(QQmlComponent* handle);
    void polygonIdChanged(int id);
    void controllerChanged();
    void geomertyControllerChanged();
    void polygonChanged(QPolygonF item);
    void createModeChanged(bool mode);
    void imageShiftChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;

private:
    using Handle = common::UniqueDeleteQueued<QQuickItem>;
    using EdgeVisitor = std::function<bool(const QLineF& edge, int index)>; // false stops
    using EdgeFilter = std::function<bool(const QLineF& edge)>;

    void forEachEdge(const EdgeVisitor& visit) const;
    QLineF getHoveredEdge(QPointF point, const EdgeFilter& filter) const;
    Handle createHandle(QPointF position, bool temporary);
    void placeHandle(QQuickItem& item, QPointF position) const;
    void syncHandles();
    void moveTemporaryHandle(QPointF point);
    bool isNearFirstPoint(QPointF point);
    void setInvalidForm(bool value);
    void finishCreation();
    std::vector<QPointF> activeHandlePositions() const;
    void drawCreationPath(QPainter& painter);
    // Whether the band from the last dot to the point crosses the dots drawn so far.
    bool bandCrossesOutline(QPointF to) const;
    void followCreationPointer(QPointF position);
    void drawIntersectedPolygon(QPainter& painter) const;
    void drawHoveredPolygon(QPainter& painter) const;

    ILocalAdjustmentsController* owner = nullptr;
    PolygonGeometryController* editor = nullptr;
    QPolygonF points;
    QPolygonF savedPolygon;
    QQmlComponent* handleComponent = nullptr;
    std::vector<Handle> handles;
    Handle temporaryHandle;
    int id = 0;
    QPointF pointer;
    bool creating = true;
    bool invalid = false;
    QSet<int> activeHandles;
    QPointF shift;
    QLineF hoveredEdge;
};

} // namespace ui::controlPoint
