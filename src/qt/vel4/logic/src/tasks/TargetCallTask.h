#pragma once

#include "tasks/IRunnable.h"

#include <functional>

namespace vel::plugin::logic {

// Runs a function on the worker thread between the renders (gray-level
// queries). A call that never runs to its end (replaced in the queue by a
// newer one, dropped by a stop or a queue replacement, refused, or thrown
// out of) runs its unanswered function when it goes, so that its caller
// still gets its one answer.
class TargetCallTask : public IRunnable {
public:
    static constexpr int kQueueKind = 2;

    TargetCallTask(const Params& params, std::function<void()> function, std::function<void()> unanswered = {});
    ~TargetCallTask() override;

    void run() override;
    void print(std::ostream& stream) const override;
    // One pending call per custom id, the smaller ids first.
    QueueIdentity queueIdentity() const override { return {kQueueKind, true}; }

private:
    std::function<void()> function;
    std::function<void()> unanswered;
};

} // namespace vel::plugin::logic
