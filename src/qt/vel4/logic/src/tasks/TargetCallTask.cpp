/*
 * Runs a stored function once and keeps a fallback that the destructor calls unless the run
 * finished.
 */
#include "tasks/TargetCallTask.h"

#include "vuz/Log.h"

#include <exception>
#include <ostream>
#include <utility>

namespace vel::plugin::logic {

TargetCallTask::TargetCallTask(const Params& params, std::function<void()> call, std::function<void()> noAnswer)
    : IRunnable(params, nullptr), function(std::move(call)), unanswered(std::move(noAnswer))
{
}

TargetCallTask::~TargetCallTask()
{
    if (!unanswered)
        return;
    // An exception leaving a destructor would end the program, so it is logged here.
    try {
        unanswered();
    } catch (const std::exception& error) {
        VUZ_ERROR("Could not answer {}: {}", toString(), error.what());
    }
}

void TargetCallTask::print(std::ostream& stream) const
{
    stream << "TargetCallTask " << params.customID;
}

void TargetCallTask::run()
{
    // If this throws, the fallback stays set and the destructor still answers.
    function();
    // Answered by the function itself.
    unanswered = nullptr;
}

} // namespace vel::plugin::logic
