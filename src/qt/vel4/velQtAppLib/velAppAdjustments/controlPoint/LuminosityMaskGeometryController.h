#pragma once

#include "controlPoint/LocalAdjustment.h"

#include <QObject>
#include <QPointF>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace vel::plugin::logic {
class IGeneralProcessingEngine;
} // namespace vel::plugin::logic

namespace ui::image {
class NavigatorUIController;
} // namespace ui::image

namespace ui::controlPoint {

class ILocalAdjustmentsController;

// Ties a luminosity mask's handle and its grey range together through the
// engine's luminosity map: moving the handle centres the range on the grey
// under it, changing the range moves the handle to a point of its middle
// grey. The engine answers later, on the GUI thread.
class LuminosityMaskGeometryController : public QObject {
    Q_OBJECT

public:
    LuminosityMaskGeometryController(ILocalAdjustmentsController* owner,
                                     vel::plugin::logic::IGeneralProcessingEngine* engine,
                                     image::NavigatorUIController* navigator);

    // Center in preview pixels.
    Q_INVOKABLE void moveCenterPoint(int id, QPointF center, bool storeHistory = false);
    // The reference point is normalized (the mask's centre).
    Q_INVOKABLE void setMaskParams(int id, QPointF referencePoint, double fadeInStart, double fadeInEnd,
                                   double fadeOutStart, double fadeOutEnd, bool storeHistory = false);
    // Center in preview pixels.
    Q_INVOKABLE void updateGrayLevel(int id, QPointF center, bool storeHistory = false);

    // A range changed through the owner's parameter path: the handle follows.
    void updateGeometry(int id, const Geometry& geometry);

private:
    void recomputePosition(int id, const QPointF& referencePoint, double low, double high, bool storeHistory,
                           bool paramsChanged);
    void applyGrayLevel(int id, std::uint64_t request, std::optional<float> grayLevel);
    void applyPosition(int id, std::uint64_t request, QSize image, bool storeHistory, bool paramsChanged,
                       std::optional<QPointF> point);
    // Copies the range into the sliders and tells the owner's listeners.
    void publishRange(int id);
    // Stores the step whose end waits for a grey level, once.
    void closeStepAwaitingGrey();

    ILocalAdjustmentsController* owner;
    vel::plugin::logic::IGeneralProcessingEngine* engine;
    image::NavigatorUIController* navigator;
    // The newest request of each kind per adjustment: answers come in the
    // order the engine finishes them, and an older one must not undo a newer.
    std::unordered_map<int, std::uint64_t> newestGrayRequest;
    std::unordered_map<int, std::uint64_t> newestPointRequest;
    std::uint64_t requests = 0;
    // A gesture has ended and its step (the owner's pending step number, 0
    // for none) waits for the grey under it. The next edit stores it first,
    // so that an answer coming late cannot close (or split) the gesture after it.
    std::uint64_t stepAwaitingGrey = 0;
};

} // namespace ui::controlPoint
