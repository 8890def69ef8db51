#pragma once

#include "IProcessingEngine.h"
#include "tasks/TaskTypes.h"

#include "orv/ColorSpace.h"
#include "orv/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vel::plugin::logic {

class ICoordinateConverter;
class IHistogramController;

// The single-image engine as the user interface sees it: input renders,
// batch saving, histogram, temporary images, point queries and the noise
// estimate. Callbacks are always called on the GUI thread.
class IGeneralProcessingEngine : public virtual IProcessingEngine {
public:
    using ColorCallback = std::function<void(Orv::Color)>;
    using GrayLevelCallback = std::function<void(std::optional<float>)>;
    using PointCallback = std::function<void(std::optional<Orv::VecBase2D_T<float>>)>;
    using EstimationCallback = std::function<void(const Orv::Dictionary&)>;

    virtual void updateInputImage(Orv::Dictionary parameters, std::shared_ptr<Orv::Progress> progress) = 0;
    virtual void processInputImage(Orv::Dictionary parameters, std::shared_ptr<Orv::Progress> progress) = 0;
    virtual void saveBatchImage(Orv::Dictionary parameters, std::shared_ptr<Orv::Progress> progress) = 0;
    // The parameters are already prepared for the engine.
    virtual void requestHistogramUpdate(const Orv::Dictionary& parameters) = 0;
    virtual std::shared_ptr<IHistogramController> getHistogramController() = 0;
    virtual void processTemporaryImage(const std::string& customId, const Orv::Dictionary& parameters,
                                       std::uint64_t sequenceNumber) = 0;
    // The callback is called once with the color, or not at all.
    virtual void requestColorAtPoint(Orv::VecBase2D_T<std::int32_t> point, float radius, ProcessingTarget target,
                                     ColorCallback callback) = 0;
    // The callback is called once, without a value when none could be read.
    virtual void requestGrayLevelAtPoint(Orv::VecBase2D_T<std::int32_t> point, std::uint32_t radius,
                                         ProcessingTarget target, GrayLevelCallback callback) = 0;
    virtual void requestPointFromGrayLevel(float grayLevel, Orv::VecBase2D_T<float> point, float radius,
                                           ProcessingTarget target, PointCallback callback,
                                           const std::string& customId) = 0;
    virtual void requestQuellEstimation(EstimationCallback callback, Orv::Dictionary parameters) = 0;
    virtual void connectSignals() = 0;
    // Whether the last final preview asked for of the target (Output, with
    // the preview parameters, or Input, with the comparison state) shows the
    // view as it is now with these parameters: asked for again, it would
    // render the same pixels.
    virtual bool previewShowsAlready(ProcessingTarget target, const Orv::Dictionary& parameters) = 0;
    virtual std::shared_ptr<ICoordinateConverter> getCoordinateConverter() = 0;
    virtual void setOutputColorSpace(Orv::ColorSpace* colorSpace) = 0;
};

} // namespace vel::plugin::logic
