#pragma once

#include "controlPoint/LocalAdjustment.h"

#include <QObject>
#include <QPointF>

namespace ui::image {
class NavigatorUIController;
} // namespace ui::image

namespace ui::controlPoint {

class ILocalAdjustmentsController;

// Turns drags on the preview into edits of an adjustment's centre and of a
// classic point's size; the owner applies them and keeps the history step.
// Positions and lengths arrive in preview pixels.
class PointGeometryController : public QObject {
    Q_OBJECT

public:
    PointGeometryController(ILocalAdjustmentsController* owner, image::NavigatorUIController* navigator,
                            QObject* parent = nullptr);

    Q_INVOKABLE void moveCenterPoint(ui::controlPoint::LocalAdjustmentID id, QPointF center, bool withInking = false);
    Q_INVOKABLE void setDiameter(ui::controlPoint::LocalAdjustmentID id, double diameter);

protected:
    ILocalAdjustmentsController* owner;
    image::NavigatorUIController* navigator;
};

// The sizes and the rotation of an elliptical point.
class EllipsePointGeometryController : public PointGeometryController {
    Q_OBJECT

public:
    using PointGeometryController::PointGeometryController;

    Q_INVOKABLE void setMinorRadius(ui::controlPoint::LocalAdjustmentID id, double minorRadius);
    Q_INVOKABLE void setMajorRadius(ui::controlPoint::LocalAdjustmentID id, double majorRadius);
    // Keeps the axis ratio the caller computed.
    Q_INVOKABLE void setNewSize(ui::controlPoint::LocalAdjustmentID id, double minorRadius, double majorRadius);
    // Degrees, stored as given.
    Q_INVOKABLE void setRotation(ui::controlPoint::LocalAdjustmentID id, double rotation);
    Q_INVOKABLE void resetMinorRadius(ui::controlPoint::LocalAdjustmentID id);
    Q_INVOKABLE void resetMajorRadius(ui::controlPoint::LocalAdjustmentID id);
    Q_INVOKABLE void resetSize(ui::controlPoint::LocalAdjustmentID id);
    Q_INVOKABLE void resetRotation(ui::controlPoint::LocalAdjustmentID id);

private:
    using Change = std::function<bool(EllipsePointGeometry&)>;
    // Refreshes the view, then changes the ellipse.
    void editEllipse(LocalAdjustmentID id, const Change& change, int commandId);
    double toNormalized(double previewRadius) const;
    double defaultRadius() const;
};

} // namespace ui::controlPoint
