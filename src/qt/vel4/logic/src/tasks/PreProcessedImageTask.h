#pragma once

#include "tasks/ScaledDownTask.h"

#include <cstdint>
#include <memory>

namespace vel::plugin::logic {

class HdrProcessingEngine;

// One pre-processed input of the series, whole or an area, at a preview
// scale, rendered through the merge engine's agent and announced by the
// result receiver (the merge engine, or the toning engine for its input).
class PreProcessedImageTask : public ScaledDownTask {
public:
    PreProcessedImageTask(const Params& params, const std::shared_ptr<Orv::Progress>& progress,
                          const Orv::Dictionary& corrections, HdrProcessingEngine* agentOwner,
                          ProcessingEngine* resultReceiver, IImageContainer* imageContainer, bool finalFlag,
                          std::int32_t inputIndex);
    ~PreProcessedImageTask() override;

    void run() override;
    void print(std::ostream& stream) const override;

    void ComputeScaledDownOutputRect(unsigned level, const Orv::Rect& area, Orv::Rect& out) override;
    bool ComputeScaledOutputSubImage(Orv::PixelData& into, unsigned level, const Orv::Rect& area,
                                     Orv::Progress* progress) override;
    void ComputeScaledOutputSize(unsigned level, Orv::Size& out, Orv::Progress* progress) override;

    std::int32_t getInputIndex() const { return inputIndex; }
    bool isFinal() const { return finalFlag; }

private:
    HdrProcessingEngine* agentOwner;
    ProcessingEngine* resultReceiver;
    std::int32_t inputIndex;
    bool finalFlag;
};

} // namespace vel::plugin::logic
