#pragma once

#include "IHdrProcessingEngine.h"
#include "MergeImagesData.h"
#include "ProcessingEngine.h"

#include "orv/Value.h"
#include "orvengine/MergeAgent.h"

#include <memory>
#include <string>
#include <vector>

namespace vel::plugin::logic {

// The merge engine of the HDR application: holds the merge agent of a
// bracketed series (or of one image to tone-map) and renders the merged
// previews, loupe, input thumbnails and merged result through it. The
// toning engine also runs its pre-processed input renders on this engine's
// queue, so one agent is never used by two tasks at once.
//
// The agent, the queue and the signal connections change only on the GUI
// thread: the agent-creating operations build the agent on their own thread
// and install it through the context's invokeSync.
class HdrProcessingEngine : public ProcessingEngine, public IHdrProcessingEngine {
public:
    HdrProcessingEngine(std::shared_ptr<IImageContainer> imageContainer,
                        std::shared_ptr<IZoomController> zoomController, IColorProfileManager* colorProfileManager,
                        std::shared_ptr<ISubImageController> subImageController,
                        std::shared_ptr<INavigatorController> navigatorController, IContext* context,
                        std::string productName);
    ~HdrProcessingEngine() override;

    // ProcessingEngine
    void connectSignals() override;
    void resetEngineTargets() override;

    // IProcessingEngine
    std::uint64_t processOutputImage(std::int32_t requestedLowScale, Orv::Dictionary parameters,
                                     const Orv::Dictionary& colorFetchOptions,
                                     std::shared_ptr<Orv::Progress> progress) override;
    void processFullScaleOutputImage(Orv::Dictionary parameters, std::shared_ptr<Orv::Progress> progress) override;
    void prepareResultImage(std::shared_ptr<Orv::Progress> progress, const Orv::Dictionary& parameters,
                            std::int32_t sampleType) override;
    Orv::Size getFullOutputSize() override;

    // IHdrProcessingEngine
    MergeImagesData setMergeImages(const std::vector<std::string>& paths,
                                   const std::shared_ptr<Orv::Progress>& progress) override;
    bool setSingleImage(Orv::Image& image) override;
    bool isHdrSourceName(const std::string& path) override;
    void requestInputThumbnail(const std::string& id, std::int32_t index, const Orv::Size& size,
                               std::uint64_t sequenceNumber) override;
    void setUsePreProcessedImage(bool on) override;
    void setMergePreviewsShown(bool shown) override;
    Orv::ColorSpace* getInputColorProfile() override;

    // Installs the agent (owned from here on; may be null) on a new queue.
    // GUI thread. True when the agent exists and took its initial parameters.
    bool setMergeAgent(Orv::IMergeAgent* agent);
    Orv::IMergeAgent* getMergeAgent() const { return mergeAgent.get(); }
    const MergeImagesData& getMergeImagesData() const { return mergeImagesData; }
    const Orv::Dictionary& getLastCorrections() const { return lastCorrections; }
    // Whether the queue took the render.
    bool dispatchRender(const IRunnable::Params& params, const std::shared_ptr<Orv::Progress>& progress,
                        const Orv::Dictionary& corrections);
    // Worker thread: emits mergedImageSize on the GUI thread.
    void postMergedImageSize(const Orv::Size& size);
    void onDisplayProfileChanged();
    void onSubImageRequested(bool halfResolution, const std::shared_ptr<Orv::Progress>& progress);

private:
    // The old queue's pending work is dropped and its running task finishes
    // before this returns, so nothing of it touches the agent afterwards.
    void replaceDispatchQueue();

    std::shared_ptr<Orv::IMergeAgent> mergeAgent;
    bool usePreProcessedImage = false;
    // Whether the merge page shows the merged previews: a series' merge while
    // the page is in view; a single photograph has no merge page. Previews
    // asked for while it is not are remembered. GUI thread.
    bool mergePreviewsShown = false;
    bool previewsSkipped = false;
    MergeImagesData mergeImagesData;
    Orv::Dictionary lastCorrections;
};

} // namespace vel::plugin::logic
