#pragma once

#include "GeneralProcessingEngine.h"
#include "HdrProcessingEngine.h"
#include "IToningProcessingEngine.h"

#include <memory>
#include <string>

namespace vel::plugin::logic {

// The HDR application's tone-mapping engine: a general engine over the
// merged image, owning the merge engine with its own HDR image container and
// view controllers. With the merged input switched on, its input-side
// renders show the merge engine's pre-processed reference input, rendered on
// the merge engine's queue and announced by this engine.
class ToningProcessingEngine : public GeneralProcessingEngine, public IToningProcessingEngine {
public:
    // The version text is the one the merge side's HDR image container
    // records with the image's non-destructive data.
    ToningProcessingEngine(std::shared_ptr<IImageContainer> imageContainer,
                           std::shared_ptr<IZoomController> zoomController, IColorProfileManager* colorProfileManager,
                           std::shared_ptr<ISubImageController> subImageController,
                           IClippingColorsManager* clippingColorsManager,
                           std::shared_ptr<INavigatorController> navigatorController,
                           std::shared_ptr<IHistogramController> histogramController, IContext* context,
                           std::string productName, std::string version);
    ~ToningProcessingEngine() override;

    void refreshInputImage(std::shared_ptr<Orv::Progress> progress) override;
    void processSubImage(bool halfResolution, std::shared_ptr<Orv::Progress> progress) override;
    void updateInputImage(Orv::Dictionary parameters, std::shared_ptr<Orv::Progress> progress) override;
    void setUseMergedInput(bool on) override;

    std::shared_ptr<HdrProcessingEngine> getMergeEngine() const { return mergeEngine; }
    // The merge engine's last corrections, or the merge-active default with
    // the display profile when it has none.
    Orv::Dictionary mergedParameters() const;
    void renderMergedInput(std::shared_ptr<Orv::Progress> progress);

private:
    std::shared_ptr<HdrProcessingEngine> mergeEngine;
    bool useMergedInput = false;
};

} // namespace vel::plugin::logic
