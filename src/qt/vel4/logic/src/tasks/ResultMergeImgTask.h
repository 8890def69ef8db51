#pragma once

#include "tasks/IRunnable.h"

#include "orv/PixelData.h"
#include "orv/Value.h"

#include <memory>

namespace vel::plugin::logic {

class HdrProcessingEngine;
class IImageContainer;

// The merged image at full resolution into the container's Result buffer,
// where tone mapping starts from; it also becomes the container's output
// image data, and for a single-image agent the input becomes its source image.
class ResultMergeImgTask : public IRunnable {
public:
    ResultMergeImgTask(const Params& params, Orv::Dictionary corrections,
                       const std::shared_ptr<Orv::Progress>& progress, HdrProcessingEngine* engine,
                       IImageContainer* imageContainer);
    ~ResultMergeImgTask() override;

    void run() override;
    void print(std::ostream& stream) const override;
    // No merged image is left behind; the empty result.
    void fail() override;

private:
    // As fail(); a result buffer refused as too large is handed on with its status.
    void failWith(std::shared_ptr<Orv::PixelData> refused);

    Orv::Dictionary corrections;
    HdrProcessingEngine* engine;
    IImageContainer* container;
};

} // namespace vel::plugin::logic
