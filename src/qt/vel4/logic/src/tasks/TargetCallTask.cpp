#include "tasks/TargetCallTask.h"

#include <ostream>
#include <utility>

namespace vel::plugin::logic {

TargetCallTask::TargetCallTask(const Params& params, std::function<void()> call, std::function<void()> replaced)
    : IRunnable(params, nullptr), function(std::move(call)), superseded(std::move(replaced))
{
}

TargetCallTask::~TargetCallTask() = default;

void TargetCallTask::print(std::ostream& stream) const
{
    stream << "TargetCallTask " << params.customID;
}

void TargetCallTask::run()
{
    function();
}

void TargetCallTask::merge(IRunnable& other)
{
    IRunnable::merge(other);
    // The queue drops the other call for this one.
    if (auto* call = dynamic_cast<TargetCallTask*>(&other); call && call->superseded)
        std::exchange(call->superseded, nullptr)();
}

} // namespace vel::plugin::logic
