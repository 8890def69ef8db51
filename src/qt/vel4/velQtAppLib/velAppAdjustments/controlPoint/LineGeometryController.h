#pragma once

#include "controlPoint/LocalAdjustment.h"

#include <QObject>
#include <QPointF>
#include <functional>

namespace ui::image {
class NavigatorUIController;
} // namespace ui::image

namespace ui::controlPoint {

class ILocalAdjustmentsController;

// The four drags of a control line: the whole line, the outer point, and
// the centre or outer line slid along the axis. Positions arrive in preview
// pixels; one drag is one history step of the owner.
class LineGeometryController : public QObject {
    Q_OBJECT

public:
    LineGeometryController(ILocalAdjustmentsController* owner, image::NavigatorUIController* navigator,
                           QObject* parent = nullptr);

    Q_INVOKABLE void moveCenterPoint(ui::controlPoint::LocalAdjustmentID id, QPointF center, bool withInking = false);
    Q_INVOKABLE void moveOuterPoint(ui::controlPoint::LocalAdjustmentID id, QPointF outerPoint,
                                    bool withInking = false);
    Q_INVOKABLE void moveCenterLine(ui::controlPoint::LocalAdjustmentID id, QPointF mousePosition,
                                    bool withInking = false);
    Q_INVOKABLE void moveOuterLine(ui::controlPoint::LocalAdjustmentID id, QPointF mousePosition,
                                   bool withInking = false);

private:
    using LineEdit = std::function<bool(LineGeometry&, LocalAdjustment&)>;
    // An edit of a control line; another kind is refused with the gesture's message.
    void editLine(LocalAdjustmentID id, bool withInking, const char* gesture, int commandId, const LineEdit& edit);
    // Slides the centre or the outer line along the axis to the pointer's projection.
    void slideAlongAxis(LocalAdjustmentID id, QPointF mousePosition, bool withInking, bool centerLine);
    // The foot of the perpendicular from the point onto the axis through
    // start and end, computed in image pixels.
    QPointF projectOnAxis(QPointF axisStart, QPointF axisEnd, QPointF point) const;

    ILocalAdjustmentsController* owner;
    image::NavigatorUIController* navigator;
};

} // namespace ui::controlPoint
