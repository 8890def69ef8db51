#pragma once

#include "tasks/IRunnable.h"

#include "orv/Value.h"

#include <functional>
#include <memory>

namespace vel::plugin::logic {

class GeneralProcessingEngine;

// The noise measurement: a 64 x 64 patch of the output rendered with the
// caller's noise-reduction parameters; the engine's output parameters go to
// the callback on the GUI thread.
class QuellEstimationTask : public IRunnable {
public:
    using Callback = std::function<void(const Orv::Dictionary&)>;

    QuellEstimationTask(const Params& params, Orv::Dictionary parameters,
                        const std::shared_ptr<Orv::Progress>& progress, GeneralProcessingEngine* engine,
                        const Callback& callback);
    ~QuellEstimationTask() override;

    void run() override;
    // The empty result.
    void fail() override;
    void print(std::ostream& stream) const override;

private:
    Orv::Dictionary parameters;
    GeneralProcessingEngine* generalEngine;
    Callback callback;
};

} // namespace vel::plugin::logic
