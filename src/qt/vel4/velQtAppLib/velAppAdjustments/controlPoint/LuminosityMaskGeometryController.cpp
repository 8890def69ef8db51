/*
 * Keeps a luminosity mask's centre and its fade levels consistent through two asynchronous round
 * trips to the engine. moveCenterPoint edits the centre and asks for the grey there, and
 * applyGrayLevel then writes the fades; setMaskParams and updateGeometry go the other way, through
 * recomputePosition and applyPosition. Each request takes a number from one counter, and its
 * answer is applied only while that number is the newest for the mask in that direction. Edits go
 * through the owner, which also holds the pending history step: the grey direction remembers that
 * step's number, the position direction carries flags along with the request.
 */
#include "controlPoint/LuminosityMaskGeometryController.h"

#include "controlPoint/AdjustmentNaming.h"
#include "controlPoint/GeometryEdits.h"
#include "image/NavigatorUIController.h"

#include "IGeneralProcessingEngine.h"

#include <QDebug>
#include <QPointer>
#include <algorithm>
#include <string>
#include <utility>

namespace ui::controlPoint {

namespace {

using CommandID = ILocalAdjustmentsController::CommandID;
using vel::plugin::logic::ProcessingTarget;

// The engine's luminosity map.
constexpr auto kLuminosityMapTarget = static_cast<ProcessingTarget>(5);
constexpr float kMaxTolerance = 0.01f;

} // namespace

// None of the three pointers is checked before use, so each must be non-null. Only the engine
// callbacks wrap the owner in a QPointer.
LuminosityMaskGeometryController::LuminosityMaskGeometryController(
    ILocalAdjustmentsController* owner_, vel::plugin::logic::IGeneralProcessingEngine* engine_,
    image::NavigatorUIController* navigator_)
    : owner(owner_), engine(engine_), navigator(navigator_)
{
}

void LuminosityMaskGeometryController::publishRange(int id)
{
    // The sliders are refreshed only when the sync reports true, while the signal below goes out
    // in either case.
    if (owner->syncMaskParameters(id, kLuminosityMaskRangeParameters))
        owner->refreshSliderParameters();
    Q_EMIT owner->localAdjustmentsChanged();
}

void LuminosityMaskGeometryController::updateGrayLevel(int id, QPointF center, bool storeHistory)
{
    const QPointF image = navigator->mapPreviewToImage(center);
    const Orv::VecBase2D_T<std::int32_t> pixel(static_cast<std::int32_t>(image.x()),
                                               static_cast<std::int32_t>(image.y()));
    if (storeHistory) {
        closeStepAwaitingGrey();
        // Noted before the request goes out, so that the answer can tell whether this step is
        // still the pending one.
        stepAwaitingGrey = owner->pendingStep();
    }
    // Numbers start at 1 and a fresh map entry holds 0, so no request can match an entry that was
    // never set.
    const std::uint64_t request = newestGrayRequest[id] = ++requests;
    // Answers may come after the window closed: the guards tell.
    engine->requestGrayLevelAtPoint(
        pixel, 0, kLuminosityMapTarget,
        [self = QPointer(this), guardOwner = QPointer(owner), id, request](std::optional<float> level) {
            if (self && guardOwner)
                self->applyGrayLevel(id, request, level);
        });
}

void LuminosityMaskGeometryController::closeStepAwaitingGrey()
{
    // Stored only while it is still the pending step: once stored, or
    // replaced by another gesture's, it is not this answer's to close.
    const std::uint64_t step = std::exchange(stepAwaitingGrey, 0);
    if (step != 0 && owner->pendingStep() == step)
        owner->storeHistoryCommand();
}

void LuminosityMaskGeometryController::applyGrayLevel(int id, std::uint64_t request, std::optional<float> grayLevel)
{
    // An overtaken answer changes nothing: the newer request, or the edit
    // that overtook it, ends the step.
    if (request != newestGrayRequest[id])
        return;
    if (!grayLevel) {
        qWarning().noquote() << "Failed to set gray level for luminosity mask id=" + QString::number(id);
        // The gesture's step is stored whatever the engine answers.
        closeStepAwaitingGrey();
        return;
    }
    const double level = *grayLevel;
    owner->updateAdjustmentGeometry(
        id, false,
        [level](LocalAdjustment& adjustment) {
            auto* mask = adjustment.geometry.as<LuminosityMaskGeometry>();
            if (!mask)
                return false;
            mask->setFadesFromGrayLevel(level);
            return true;
        },
        CommandID::CP_PARAM);
    publishRange(id);
    closeStepAwaitingGrey();
}

void LuminosityMaskGeometryController::moveCenterPoint(int id, QPointF center, bool storeHistory)
{
    // Has to come before the edit: stored later, the previous gesture's step would already contain
    // this movement.
    closeStepAwaitingGrey();
    const QPointF normalized = navigator->mapPreviewToNormalized(navigator->clampToVisibleImage(center), true);
    owner->updateAdjustmentGeometry(id, false, centerMove(owner, normalized, false), CommandID::CP_POSITION);
    updateGrayLevel(id, center, storeHistory);
}

void LuminosityMaskGeometryController::setMaskParams(int id, QPointF referencePoint, double fadeInStart,
                                                     double fadeInEnd, double fadeOutStart, double fadeOutEnd,
                                                     bool storeHistory)
{
    closeStepAwaitingGrey();
    bool inStartChanged = false, inEndChanged = false, outStartChanged = false, outEndChanged = false;
    owner->updateAdjustmentGeometry(
        id, false,
        [&](LocalAdjustment& adjustment) {
            auto* mask = adjustment.geometry.as<LuminosityMaskGeometry>();
            if (!mask)
                return false;
            // Four separate statements, because joining the setters with || would stop at the
            // first change and leave the remaining levels unset. The flags are captured by
            // reference and read after the call, so the owner has to run this edit before it
            // returns.
            inStartChanged = mask->setFadeInStart(fadeInStart);
            inEndChanged = mask->setFadeInEnd(fadeInEnd);
            outStartChanged = mask->setFadeOutStart(fadeOutStart);
            outEndChanged = mask->setFadeOutEnd(fadeOutEnd);
            return inStartChanged || inEndChanged || outStartChanged || outEndChanged;
        },
        CommandID::LM_REFERENCE_COLOR);
    publishRange(id);
    // The grey searched for is the middle of fadeInEnd and fadeOutStart, so a change of the outer
    // two levels alone needs no new position. The end of a gesture goes through here even with
    // nothing changed, since applyPosition is what stores its history step.
    if (storeHistory || inEndChanged || outStartChanged)
        recomputePosition(id, referencePoint, fadeInEnd, fadeOutStart, storeHistory,
                          inStartChanged || inEndChanged || outStartChanged || outEndChanged);
}

void LuminosityMaskGeometryController::updateGeometry(int id, const Geometry& geometry)
{
    const auto* mask = geometry.as<LuminosityMaskGeometry>();
    if (!mask) {
        qWarning() << "wrong geometry type";
        return;
    }
    recomputePosition(id, mask->center(), mask->fadeInEnd, mask->fadeOutStart, false, false);
}

void LuminosityMaskGeometryController::recomputePosition(int id, const QPointF& referencePoint, double low,
                                                         double high, bool storeHistory, bool paramsChanged)
{
    const QSize image = navigator->originalImageSize();
    // Numbered before the size check, so that the empty-image path also counts as the newest
    // request and overtakes an older search. That path reports no point, which keeps applyPosition
    // from dividing by a zero size.
    const std::uint64_t request = newestPointRequest[id] = ++requests;
    if (image.isEmpty()) {
        applyPosition(id, request, image, storeHistory, paramsChanged, std::nullopt);
        return;
    }
    const Orv::VecBase2D_T<float> pixel(
        static_cast<float>(static_cast<std::int32_t>(static_cast<float>(referencePoint.x() * image.width()))),
        static_cast<float>(static_cast<std::int32_t>(static_cast<float>(referencePoint.y() * image.height()))));
    const float gray = static_cast<float>((low + high) / 2);
    // Half the plateau's width, capped: levels 0.4 and 0.6 give grey 0.5 and tolerance 0.01, while
    // 0.5 and 0.51 give 0.005, so the accepted greys stay within the plateau.
    const float tolerance = std::min(static_cast<float>((high - low) / 2), kMaxTolerance);
    engine->requestPointFromGrayLevel(
        gray, pixel, tolerance, kLuminosityMapTarget,
        [self = QPointer(this), guardOwner = QPointer(owner), id, request, image, storeHistory,
         paramsChanged](std::optional<Orv::VecBase2D_T<float>> found) {
            if (!self || !guardOwner)
                return;
            std::optional<QPointF> point;
            if (found)
                point = QPointF(found->x, found->y);
            self->applyPosition(id, request, image, storeHistory, paramsChanged, point);
        },
        std::to_string(id));
}

void LuminosityMaskGeometryController::applyPosition(int id, std::uint64_t request, QSize image, bool storeHistory,
                                                     bool paramsChanged, std::optional<QPointF> point)
{
    if (request != newestPointRequest[id]) {
        // The gesture's end was announced with this request, and the newer one may not carry the
        // flag, so the step is stored even though the point is dropped.
        if (storeHistory)
            owner->storeHistoryCommand();
        return;
    }
    if (!point) {
        qWarning().noquote() << "Failed to find new position from gray level for luminosity mask id=" +
                                    QString::number(id);
        // The new levels were applied before the search began, so a changed range is stored even
        // when no position is found for it.
        if (paramsChanged || storeHistory)
            owner->storeHistoryCommand();
        return;
    }
    // Divided by the size captured with the request, the one the search pixel was computed from: x
    // 1000 in a width of 4000 gives 0.25.
    const QPointF normalized(point->x() / image.width(), point->y() / image.height());
    // Goes straight to the owner, because moveCenterPoint would request the grey at the new point
    // and overwrite the range just set.
    owner->updateAdjustmentGeometry(id, false, centerMove(owner, normalized, false), CommandID::CP_POSITION);
    Q_EMIT owner->localAdjustmentsChanged();
    if (storeHistory)
        owner->storeHistoryCommand();
}

} // namespace ui::controlPoint
