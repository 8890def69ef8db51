#pragma once

#include "CoordinateConverter.h"
#include "IGeneralProcessingEngine.h"
#include "PreviewRequests.h"
#include "ProcessingEngine.h"
#include "common/ColorProfileFile.h"

#include "orv/Geometry.h"
#include "orv/Value.h"
#include "orvengine/Target.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace vel::plugin::logic {

class IClippingColorsManager;
class IHistogramController;

// The engine of one open document in the single-image applications: the
// correction-engine agent of the input image with its six targets, the
// preparation of the user interface's parameters for the engine, and every
// render request as a task on the engine's queue. Called on the GUI thread.
class GeneralProcessingEngine : public ProcessingEngine, public virtual IGeneralProcessingEngine {
public:
    // The key of the luminosity-map target, next to the ProcessingTarget keys.
    static constexpr std::int32_t kLuminosityMapTarget = 5;

    GeneralProcessingEngine(std::shared_ptr<IImageContainer> imageContainer,
                            std::shared_ptr<IZoomController> zoomController,
                            IColorProfileManager* colorProfileManager,
                            std::shared_ptr<ISubImageController> subImageController,
                            IClippingColorsManager* clippingColorsManager,
                            std::shared_ptr<INavigatorController> navigatorController,
                            std::shared_ptr<IHistogramController> histogramController, IContext* context,
                            std::string productName, std::string pluginName);
    ~GeneralProcessingEngine() override;

    // ProcessingEngine
    void connectSignals() override;
    void resetEngineTargets() override;
    virtual void refreshInputImage(std::shared_ptr<Orv::Progress> progress);
    virtual void processSubImage(bool halfResolution, std::shared_ptr<Orv::Progress> progress);

    // IProcessingEngine
    std::uint64_t processOutputImage(std::int32_t requestedLowScale, Orv::Dictionary parameters,
                                     const Orv::Dictionary& colorFetchOptions,
                                     std::shared_ptr<Orv::Progress> progress) override;
    void processFullScaleOutputImage(Orv::Dictionary parameters, std::shared_ptr<Orv::Progress> progress) override;
    void prepareResultImage(std::shared_ptr<Orv::Progress> progress, const Orv::Dictionary& parameters,
                            std::int32_t sampleType) override;
    Orv::Size getFullOutputSize() override;

    // IGeneralProcessingEngine
    void updateInputImage(Orv::Dictionary parameters, std::shared_ptr<Orv::Progress> progress) override;
    void processInputImage(Orv::Dictionary parameters, std::shared_ptr<Orv::Progress> progress) override;
    void saveBatchImage(Orv::Dictionary parameters, std::shared_ptr<Orv::Progress> progress) override;
    void requestHistogramUpdate(const Orv::Dictionary& parameters) override;
    std::shared_ptr<IHistogramController> getHistogramController() override { return histogramController; }
    void processTemporaryImage(const std::string& customId, const Orv::Dictionary& parameters,
                               std::uint64_t sequenceNumber) override;
    void requestColorAtPoint(Orv::VecBase2D_T<std::int32_t> point, float radius, ProcessingTarget target,
                             ColorCallback callback) override;
    void requestGrayLevelAtPoint(Orv::VecBase2D_T<std::int32_t> point, std::uint32_t radius, ProcessingTarget target,
                                 GrayLevelCallback callback) override;
    void requestPointFromGrayLevel(float grayLevel, Orv::VecBase2D_T<float> point, float radius,
                                   ProcessingTarget target, PointCallback callback,
                                   const std::string& customId) override;
    void requestQuellEstimation(EstimationCallback callback, Orv::Dictionary parameters) override;
    bool previewShowsAlready(ProcessingTarget target, const Orv::Dictionary& parameters) override;
    std::shared_ptr<ICoordinateConverter> getCoordinateConverter() override { return coordinateConverter; }
    void setOutputColorSpace(Orv::ColorSpace* colorSpace) override;

    // Used by the tasks, on the worker thread, and by the requests.
    // std::out_of_range for a key outside 0 to 5.
    Orv::Target* getTarget(std::int32_t key) const;
    Orv::Target* getTarget(ProcessingTarget key) const { return getTarget(static_cast<std::int32_t>(key)); }
    Orv::Agent* getAgent() const { return agent.get(); }
    // User-interface parameters into engine parameters, in place. The noise
    // is measured only by the noise estimate, never by these renders.
    void adjustCommonInputParameters(Orv::Dictionary& parameters, bool force32BitFloat, bool resultRender);
    Orv::Size computeScaledOutputSize(unsigned scaleLevel) const;
    void processFullScaleInputImage(Orv::Dictionary parameters, std::shared_ptr<Orv::Progress> progress);
    void rerenderOutputImage();
    void requestCpColorUpdate();
    void onNavigatorImageRequested(const std::shared_ptr<Orv::Progress>& progress);
    void addPreviewSessionKey(Orv::Dictionary& parameters) const;
    bool isLocalAdjustmentApplication() const;
    // The final preview of a request ended without a picture.
    void previewLost(ProcessingTarget target, std::uint64_t request) { previewRequests.lost(target, request); }

    std::uint32_t getThumbnailScale() const { return thumbnailScale; }
    Orv::Size getThumbnailSize() const { return thumbnailSize; }

protected:
    // The final previews last asked for; an input rendered another way
    // than processInputImage forgets its own.
    PreviewRequests previewRequests;
    // A preview request is recorded and queued in one step, so that the last
    // final preview recorded is the last one queued (requests come from the
    // GUI thread and from the loaders' threads); recursive, as a queue may
    // end a replaced task's callers while it takes a request.
    std::recursive_mutex previewSeriesMutex;

private:
    // The key that lets one application's previews and results share the
    // engine's common targets, when the product has one.
    std::optional<std::string> commonTargetsKey() const;
    Orv::Dictionary targetParameters(ProcessingTarget key) const;
    void addDisplayProfile(Orv::Dictionary& parameters) const;
    void addClipping(Orv::Dictionary& parameters) const;
    bool wantsFloatOutput() const;
    // The user interface's parameters as the output and input previews send them to the engine.
    Orv::Dictionary preparedOutputParameters(Orv::Dictionary parameters);
    Orv::Dictionary preparedInputParameters(Orv::Dictionary parameters);
    // Dispatches the previews of one request: the first of them drops the
    // pending previews of this kind of image that older requests left, whose
    // callers it takes over; the newer series shows what they would have.
    Dispatcher previewSeries(ImageType type);

    std::unique_ptr<Orv::Agent> agent;
    IClippingColorsManager* clippingColorsManager;
    std::shared_ptr<IHistogramController> histogramController;
    std::shared_ptr<CoordinateConverter> coordinateConverter;
    Orv::Size thumbnailSize;
    std::uint32_t thumbnailScale = 0;
    std::map<std::int32_t, Orv::Target*> targets;
    Orv::Dictionary colorFetchOptions;
    std::string pluginName;
    ColorProfileFile outputColorProfile;
    // The same color space as outputColorProfile's (retained), for the
    // choice of the output profile keys.
    Orv::ColorSpace* outputColorSpace = nullptr;
};

} // namespace vel::plugin::logic
