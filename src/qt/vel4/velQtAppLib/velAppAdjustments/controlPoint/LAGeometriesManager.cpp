/*
 * Builds the geometry controllers around one shared owner and navigator, and forwards two
 * notifications, each to the single controller that has work to do for it.
 */
#include "controlPoint/LAGeometriesManager.h"

#include "controlPoint/Geometry.h"

namespace ui::controlPoint {

LAGeometriesManager::LAGeometriesManager(ILocalAdjustmentsController* owner,
                                         vel::plugin::logic::IGeneralProcessingEngine* engine,
                                         image::NavigatorUIController* navigator, QObject* parent)
    : QObject(parent), controlPoint(owner, navigator), controlLine(owner, navigator), controlPolygon(owner, navigator),
      ellipseControlPoint(owner, navigator), luminosityMask(owner, engine, navigator)
{
}

void LAGeometriesManager::finishAdding(Type leftType)
{
    if (leftType == PositivePolygon)
        controlPolygon.removeIncompletePolygons(true);
}

void LAGeometriesManager::updateGeometry(int id, const Geometry& geometry)
{
    // The null test comes first, so an adjustment without a geometry is passed over and its type
    // is never asked for.
    if (geometry && geometry->type() == LuminosityMask)
        luminosityMask.updateGeometry(id, geometry);
}

} // namespace ui::controlPoint
