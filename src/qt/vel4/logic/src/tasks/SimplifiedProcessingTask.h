#pragma once

#include "tasks/IRunnable.h"

#include <memory>

namespace vel::plugin::logic {

class GeneralProcessingEngine;
class IImageContainer;

// One target rendered whole or in a rectangle at the task's scale into the
// container's buffer of the task's image type: the loupe and the navigator.
class SimplifiedProcessingTask : public IRunnable {
public:
    SimplifiedProcessingTask(const Params& params, const std::shared_ptr<Orv::Progress>& progress,
                             GeneralProcessingEngine* engine, IImageContainer* imageContainer);
    ~SimplifiedProcessingTask() override;

    void run() override;
    // The empty result.
    void fail() override;
    void print(std::ostream& stream) const override;

private:
    GeneralProcessingEngine* engine;
    IImageContainer* container;
};

} // namespace vel::plugin::logic
