#pragma once

#include "controlPoint/LineGeometryController.h"
#include "controlPoint/LuminosityMaskGeometryController.h"
#include "controlPoint/PointGeometryController.h"
#include "controlPoint/PolygonGeometryController.h"
#include "interfaces/LocalAdjustmentType.h"

#include <QObject>

namespace vel::plugin::logic {
class IGeneralProcessingEngine;
}

namespace ui::controlPoint {

class Geometry;
class ILocalAdjustmentsController;

// The five geometry controllers of one controller of local adjustments,
// published to QML, and the two places where the owner hands work on to one
// of them.
class LAGeometriesManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(ui::controlPoint::PointGeometryController* controlPoint READ getControlPoint CONSTANT)
    Q_PROPERTY(ui::controlPoint::LineGeometryController* controlLine READ getControlLine CONSTANT)
    Q_PROPERTY(ui::controlPoint::PolygonGeometryController* controlPolygon READ getControlPolygon CONSTANT)
    Q_PROPERTY(ui::controlPoint::EllipsePointGeometryController* ellipseControlPoint READ getEllipseControlPoint CONSTANT)
    Q_PROPERTY(ui::controlPoint::LuminosityMaskGeometryController* luminosityMask READ getLuminosityMask CONSTANT)

public:
    LAGeometriesManager(ILocalAdjustmentsController* owner, vel::plugin::logic::IGeneralProcessingEngine* engine,
                        image::NavigatorUIController* navigator, QObject* parent = nullptr);

    // Leaving the polygon mode offers to delete the polygons still being drawn.
    void finishAdding(Type leftType);
    // A luminosity mask whose range changed through another adjustment has
    // the engine place its handle again; other kinds need nothing.
    void updateGeometry(int id, const Geometry& geometry);

    PointGeometryController* getControlPoint() { return &controlPoint; }
    LineGeometryController* getControlLine() { return &controlLine; }
    PolygonGeometryController* getControlPolygon() { return &controlPolygon; }
    EllipsePointGeometryController* getEllipseControlPoint() { return &ellipseControlPoint; }
    LuminosityMaskGeometryController* getLuminosityMask() { return &luminosityMask; }

private:
    PointGeometryController controlPoint;
    LineGeometryController controlLine;
    PolygonGeometryController controlPolygon;
    EllipsePointGeometryController ellipseControlPoint;
    LuminosityMaskGeometryController luminosityMask;
};

} // namespace ui::controlPoint
