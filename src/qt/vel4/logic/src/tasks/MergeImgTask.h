#pragma once

#include "tasks/ScaledDownTask.h"

#include "orvengine/MergeAgent.h"

#include <memory>

namespace vel::plugin::logic {

class HdrProcessingEngine;

// Hands the corrections to the agent; empty corrections keep the agent's
// current state (loupe and navigator renders). False when refused.
bool applyMergeCorrections(Orv::IMergeAgent& agent, const Orv::Dictionary& corrections);

// The merged image, whole or an area, at a preview scale. A merged preview
// also becomes the HDR container's output image data.
class MergeImgTask : public ScaledDownTask {
public:
    MergeImgTask(const Params& params, const std::shared_ptr<Orv::Progress>& progress,
                 const Orv::Dictionary& corrections, HdrProcessingEngine* agentOwner, IImageContainer* imageContainer);
    ~MergeImgTask() override;

    void run() override;
    void print(std::ostream& stream) const override;

    void ComputeScaledDownOutputRect(unsigned level, const Orv::Rect& area, Orv::Rect& out) override;
    bool ComputeScaledOutputSubImage(Orv::PixelData& into, unsigned level, const Orv::Rect& area,
                                     Orv::Progress* progress) override;
    void ComputeScaledOutputSize(unsigned level, Orv::Size& out, Orv::Progress* progress) override;

private:
    HdrProcessingEngine* agentOwner;
};

} // namespace vel::plugin::logic
