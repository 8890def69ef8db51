/*
 * Preview pixels are converted to normalized values here, packed into a lambda, and handed to the
 * owner together with the command that names the edit. The lambda finds the concrete geometry
 * inside the adjustment, writes the new values, then refreshes the view geometry, and its result
 * tells the owner whether anything changed. The ellipse edits share two steps: one conversion with
 * a lower bound, and one wrapper that applies a small change function. Nothing is cached between
 * calls, so the limit on the radius is read from the owner each time.
 */
#include "controlPoint/PointGeometryController.h"

#include "controlPoint/GeometryEdits.h"
#include "image/NavigatorUIController.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace ui::controlPoint {

namespace {

using CommandID = ILocalAdjustmentsController::CommandID;

// New and reset radii: a tenth of the image diagonal.
constexpr double kDefaultRadius = 0.1;
// An ellipse radius never reaches 0: its outline could no longer be grabbed
// nor its axes keep their ratio (half the antenna's smallest diameter).
constexpr double kMinimumEllipseRadius = 0.0005;

// The result feeds the changed flag of the edit lambdas, so it must not be dropped when several
// fields are written.
bool store(double& field, double value)
{
    return storeIfDifferent(field, value);
}

} // namespace

PointGeometryController::PointGeometryController(ILocalAdjustmentsController* owner_,
                                                 image::NavigatorUIController* navigator_, QObject* parent)
    : QObject(parent), owner(owner_), navigator(navigator_)
{
}

void PointGeometryController::moveCenterPoint(LocalAdjustmentID id, QPointF center, bool withInking)
{
    // The point is first held to the visible part of the image, then mapped; the second clamp is
    // requested only when the owner reports a non-zero maximum radius.
    const QPointF shown = navigator->clampToVisibleImage(center);
    const bool clamp = owner->getMaxCpRadius() != 0;
    const QPointF normalized = navigator->mapPreviewToNormalized(shown, clamp);
    owner->updateAdjustmentGeometry(id, withInking, centerMove(owner, normalized, true), CommandID::CP_POSITION);
}

void PointGeometryController::setDiameter(LocalAdjustmentID id, double diameter)
{
    owner->enableFilterModel();
    const QString label = QCoreApplication::translate("ui::controlPoint::LocalAdjustmentsController", "Diameter");
    // Two values come from one drag: the percentage for the label is mapped with a limit of 1.0,
    // the stored one with the owner's maximum. A mapped length of 0.253 is labelled 25 %.
    const double percent = std::round(navigator->mapPreviewDistanceToNormalized(diameter, 1.0) * 100);
    const double normalized = navigator->mapPreviewDistanceToNormalized(diameter, owner->getMaxCpRadius());
    owner->updateAdjustmentParameter(
        id,
        [this, normalized](LocalAdjustment& adjustment) {
            auto* point = adjustment.geometry.as<PointGeometry>();
            const bool stored = point && store(point->diameter, normalized);
            // Kept as its own statement: inside the || below it would be skipped whenever the
            // diameter had changed, and the view would keep the old size.
            const bool viewChanged = owner->updateViewGeometry(adjustment);
            return stored || viewChanged;
        },
        CommandID::CP_DIAMETER, label, QStringLiteral("%"), percent);
}

// Dragged and default radii both pass through here, so the lower bound holds for each. A mapped
// radius of 0.0002 is stored as 0.0005, while 0.2 stays as it is.
double EllipsePointGeometryController::toNormalized(double previewRadius) const
{
    return std::max(kMinimumEllipseRadius,
                    navigator->mapPreviewDistanceToNormalized(previewRadius, owner->getMaxCpRadius()));
}

double EllipsePointGeometryController::defaultRadius() const
{
    // Goes out to preview pixels and back, so that the default meets the same maximum and lower
    // bound as a dragged radius.
    return toNormalized(navigator->mapNormalizedDistanceToPreview(kDefaultRadius));
}

// The change function is captured by copy, so the lambda doesn't depend on the caller's temporary.
// Geometry of another kind skips the change but still gets its view refreshed. The command is an
// int because the enum is nested in a class that the header only forward-declares.
void EllipsePointGeometryController::editEllipse(LocalAdjustmentID id, const Change& change, int commandId)
{
    owner->updateAdjustmentGeometry(
        id, false,
        [this, change](LocalAdjustment& adjustment) {
            // The view is refreshed after the change too, so that it shows the new shape.
            auto* ellipse = adjustment.geometry.as<EllipsePointGeometry>();
            const bool changed = ellipse && change(*ellipse);
            const bool viewChanged = owner->updateViewGeometry(adjustment);
            return changed || viewChanged;
        },
        static_cast<CommandID>(commandId));
}

void EllipsePointGeometryController::setMinorRadius(LocalAdjustmentID id, double minorRadius)
{
    const double radius = toNormalized(minorRadius);
    editEllipse(
        id, [radius](EllipsePointGeometry& e) { return store(e.minorRadius, radius); }, CommandID::CP_CHANGE_SHAPE);
}

void EllipsePointGeometryController::setMajorRadius(LocalAdjustmentID id, double majorRadius)
{
    const double radius = toNormalized(majorRadius);
    editEllipse(
        id, [radius](EllipsePointGeometry& e) { return store(e.majorRadius, radius); }, CommandID::CP_CHANGE_SHAPE);
}

void EllipsePointGeometryController::setNewSize(LocalAdjustmentID id, double minorRadius, double majorRadius)
{
    // The view is refreshed after both radii, so that it shows the new size.
    const double minor = toNormalized(minorRadius);
    const double major = toNormalized(majorRadius);
    owner->updateAdjustmentGeometry(
        id, false,
        [this, minor, major](LocalAdjustment& adjustment) {
            bool changed = false;
            if (auto* ellipse = adjustment.geometry.as<EllipsePointGeometry>()) {
                changed = store(ellipse->majorRadius, major);
                // The store stands left of ||, otherwise a changed major radius would leave the
                // minor one unwritten.
                changed = store(ellipse->minorRadius, minor) || changed;
            }
            const bool viewChanged = owner->updateViewGeometry(adjustment);
            return changed || viewChanged;
        },
        CommandID::LA_CHANGE_SIZE);
}

void EllipsePointGeometryController::setRotation(LocalAdjustmentID id, double rotation)
{
    editEllipse(
        id, [rotation](EllipsePointGeometry& e) { return store(e.rotation, rotation); }, CommandID::CP_ROTATION);
}

void EllipsePointGeometryController::resetMinorRadius(LocalAdjustmentID id)
{
    const double radius = defaultRadius();
    editEllipse(
        id, [radius](EllipsePointGeometry& e) { return store(e.minorRadius, radius); }, CommandID::CP_RESET_RADIUS);
}

void EllipsePointGeometryController::resetMajorRadius(LocalAdjustmentID id)
{
    const double radius = defaultRadius();
    editEllipse(
        id, [radius](EllipsePointGeometry& e) { return store(e.majorRadius, radius); }, CommandID::CP_RESET_RADIUS);
}

// Both radii get the same value, which drops the former axis ratio; the rotation is left alone.
void EllipsePointGeometryController::resetSize(LocalAdjustmentID id)
{
    const double radius = defaultRadius();
    editEllipse(
        id,
        [radius](EllipsePointGeometry& e) {
            const bool minor = store(e.minorRadius, radius);
            // As in setNewSize, the store comes first in the || so that the second radius is
            // written even if the first one changed.
            return store(e.majorRadius, radius) || minor;
        },
        CommandID::CP_RESET_RADIUS);
}

void EllipsePointGeometryController::resetRotation(LocalAdjustmentID id)
{
    editEllipse(
        id, [](EllipsePointGeometry& e) { return store(e.rotation, 0); }, CommandID::CP_RESET_ROTATION);
}

} // namespace ui::controlPoint
