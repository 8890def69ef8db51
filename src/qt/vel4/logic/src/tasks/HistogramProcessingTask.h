#pragma once

#include "tasks/IRunnable.h"

#include "orv/Value.h"

#include <memory>

namespace vel::plugin::logic {

class GeneralProcessingEngine;
class IHistogramController;
class IImageContainer;

// The histogram of the output: a low-resolution render on the histogram
// target with "HistogramActive", announced as the engine's "HistogramData".
class HistogramProcessingTask : public IRunnable {
public:
    HistogramProcessingTask(const Params& params, Orv::Dictionary parameters, GeneralProcessingEngine* engine,
                            IImageContainer* imageContainer,
                            std::shared_ptr<IHistogramController> histogramController);
    ~HistogramProcessingTask() override;

    void run() override;
    void fail() override;
    void print(std::ostream& stream) const override;

private:
    // Measures and announces the histogram; false when it could not.
    bool measure();

    Orv::Dictionary parameters;
    GeneralProcessingEngine* engine;
    IImageContainer* container;
    // Kept alive while the task is queued or running.
    std::shared_ptr<IHistogramController> histogramController;
};

} // namespace vel::plugin::logic
