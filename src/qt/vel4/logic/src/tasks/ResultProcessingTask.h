#pragma once

#include "tasks/IRunnable.h"

#include "orv/Value.h"

#include <cstdint>
#include <memory>

namespace vel::plugin::logic {

class GeneralProcessingEngine;
class IImageContainer;

// The final full-resolution render into the image container's result
// buffer, on a target of its own so the preview targets keep their state.
// A batch save renders on a private agent of the input image.
class ResultProcessingTask : public IRunnable {
public:
    static constexpr const char* kBatchImageId = "SaveBatchImage";

    ResultProcessingTask(const Params& params, Orv::Dictionary parameters,
                         const std::shared_ptr<Orv::Progress>& progress, GeneralProcessingEngine* engine,
                         IImageContainer* imageContainer, std::int32_t sampleType);
    ~ResultProcessingTask() override;

    void run() override;
    void print(std::ostream& stream) const override;
    // No partly written result buffer is left behind; the empty result.
    void fail() override;

private:
    Orv::Dictionary parameters;
    GeneralProcessingEngine* engine;
    IImageContainer* container;
    std::int32_t sampleType;
};

} // namespace vel::plugin::logic
