#pragma once

#include "tasks/IRunnable.h"

#include "orv/ColorSpace.h"

#include <functional>

namespace vel::plugin::logic {

class GeneralProcessingEngine;

// The color of a target's render in a small box at a point, handed to the
// caller's callback on the GUI thread; no callback when none can be read.
class GetColorTask : public IRunnable {
public:
    using Callback = std::function<void(Orv::Color)>;
    static constexpr int kQueueKind = 1;

    GetColorTask(const Params& params, GeneralProcessingEngine* engine, Callback callback);
    ~GetColorTask() override;

    void run() override;
    void print(std::ostream& stream) const override;
    // Color requests replace each other, never another kind of request.
    QueueIdentity queueIdentity() const override { return {kQueueKind, false}; }

private:
    GeneralProcessingEngine* engine;
    Callback callback;
};

} // namespace vel::plugin::logic
