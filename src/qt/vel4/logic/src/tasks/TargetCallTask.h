#pragma once

#include "tasks/IRunnable.h"

#include <functional>

namespace vel::plugin::logic {

// Runs a function on the worker thread between the renders (gray-level
// queries). A call replaced in the queue by a newer one runs its
// superseded function instead, so that its caller still gets an answer.
class TargetCallTask : public IRunnable {
public:
    static constexpr int kQueueKind = 2;

    TargetCallTask(const Params& params, std::function<void()> function, std::function<void()> superseded = {});
    ~TargetCallTask() override;

    void run() override;
    void print(std::ostream& stream) const override;
    void merge(IRunnable& other) override;
    // One pending call per custom id, the smaller ids first.
    QueueIdentity queueIdentity() const override { return {kQueueKind, true}; }

private:
    std::function<void()> function;
    std::function<void()> superseded;
};

} // namespace vel::plugin::logic
