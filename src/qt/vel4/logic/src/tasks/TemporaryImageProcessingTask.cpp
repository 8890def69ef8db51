/*
 * Renders one image on the engine's temporary target and announces it through the engine. The run
 * goes through a chain of preconditions, each of which must hold before the next is tried: usable
 * parameters, an agent, a target, accepted parameters and a completed render. When one of them
 * fails, the task sends an empty result and stops. A cancellation noticed after a successful
 * render is the one early exit that sends nothing.
 */
#include "tasks/TemporaryImageProcessingTask.h"

#include "GeneralProcessingEngine.h"
#include "tasks/Utils.h"

#include "orvengine/Target.h"
#include "vuz/Log.h"

#include <ostream>

namespace vel::plugin::logic {

// The parameters are moved into the task, while the owner is kept as a plain pointer that run()
// and fail() dereference, so it must outlive the task.
TemporaryImageProcessingTask::TemporaryImageProcessingTask(const Params& params, Orv::Dictionary taskParameters,
                                                           const std::shared_ptr<Orv::Progress>& callerProgress,
                                                           GeneralProcessingEngine* owner)
    : IRunnable(params, callerProgress), parameters(std::move(taskParameters)), engine(owner)
{
}

TemporaryImageProcessingTask::~TemporaryImageProcessingTask() = default;

void TemporaryImageProcessingTask::print(std::ostream& stream) const
{
    stream << "TemporaryImageProcessingTask [ " << params << " ]";
}

void TemporaryImageProcessingTask::fail()
{
    sendEmptyResult(engine);
}

void TemporaryImageProcessingTask::run()
{
    if (logInvalidParameters(parameters)) {
        sendEmptyResult(engine);
        return;
    }
    if (!engine->getAgent()) {
        VUZ_ERROR("Failed to acquire Agent when calculating {}", toString());
        sendEmptyResult(engine);
        return;
    }
    Orv::Target* target = engine->getTarget(ProcessingTarget::Temporary);
    if (!target) {
        VUZ_ERROR("Failed to acquire Target when calculating {}", toString());
        sendEmptyResult(engine);
        return;
    }
    // The parameters must be on the target before the render, which takes none itself.
    if (!target->SetParameters(parameters)) {
        VUZ_ERROR("failed to set parameters for {}", toString());
        sendEmptyResult(engine);
        return;
    }
    auto pixels = std::make_shared<Orv::PixelData>(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, params.scaledSize, "");
    VUZ_TRACE("Engine starting with {}", toString());
    if (!target->ComputeScaledOutputImage(*pixels, params.scale, progress.get())) {
        logTargetEngineStatus(*target, params.scale, "ComputeScaledOutputImage Task: " + toString());
        sendEmptyResult(engine);
        return;
    }
    VUZ_TRACE("Engine ended with {}", toString());
    if (isCancelled())
        return;
    ProcessingResults results;
    results.type = ImageType::Temporary;
    // The buffer was made for this run, so its ownership can pass to the result without a copy.
    results.pixelData = std::move(pixels);
    results.id = params.customID;
    results.sequenceNumber = params.extra;
    engine->announceResults(std::move(results));
}

} // namespace vel::plugin::logic
