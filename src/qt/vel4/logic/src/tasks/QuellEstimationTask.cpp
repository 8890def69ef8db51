/*
 * Renders a small patch on the temporary target to obtain the output parameters that the engine
 * derives for the given corrections. The parameters must be set before the render, and the
 * estimate is read from the same target after it. The answer goes to the callback through the
 * context, while failures go out as an empty result of the engine.
 */
#include "tasks/QuellEstimationTask.h"

#include "GeneralProcessingEngine.h"
#include "IContext.h"
#include "tasks/Utils.h"

#include "orvengine/Target.h"
#include "vuz/Log.h"

#include <ostream>

namespace vel::plugin::logic {

QuellEstimationTask::QuellEstimationTask(const Params& params, Orv::Dictionary taskParameters,
                                         const std::shared_ptr<Orv::Progress>& callerProgress,
                                         GeneralProcessingEngine* engine, const Callback& estimateCallback)
    : IRunnable(params, callerProgress),
      parameters(taskParameters, true),
      generalEngine(engine),
      callback(estimateCallback)
{
}

QuellEstimationTask::~QuellEstimationTask() = default;

void QuellEstimationTask::print(std::ostream& stream) const
{
    stream << "QuellEstimationTask [ " << params << " ]";
}

// Gives an exception in run the same ending as its failure returns; the callback is not called.
void QuellEstimationTask::fail()
{
    sendEmptyResult(generalEngine);
}

void QuellEstimationTask::run()
{
    const unsigned level = params.scale;
    // Only the presence of the agent is tested; the work below goes through the target.
    if (!generalEngine->getAgent()) {
        VUZ_ERROR("Failed to acquire Agent when calculating {}", toString());
        sendEmptyResult(generalEngine);
        return;
    }
    Orv::Target* target = generalEngine->getTarget(ProcessingTarget::Temporary);
    if (!target) {
        VUZ_ERROR("Failed to acquire Target when calculating {}", toString());
        sendEmptyResult(generalEngine);
        return;
    }
    if (!target->SetParameters(parameters)) {
        VUZ_ERROR("failed to set parameters for {}", toString());
        sendEmptyResult(generalEngine);
        return;
    }
    // The patch is given in full-resolution coordinates, and the buffer below takes its scaled
    // size. The pixels are local and discarded when run ends.
    const Orv::Rect patch(0, 0, 64, 64);
    Orv::Rect scaled;
    if (!target->ComputeScaledDownOutputRect(level, patch, scaled))
        logTargetEngineStatus(*target, level, "ComputeScaledDownOutputRect Task: " + toString());
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, scaled.width, scaled.height, "");
    if (!target->ComputeScaledOutputSubImage(pixels, level, patch, progress.get())) {
        logTargetEngineStatus(*target, level, "ComputeScaledOutputImage Task: " + toString());
        sendEmptyResult(generalEngine);
        return;
    }
    // A cancelled task gives no estimate, even though its patch is finished.
    if (isCancelled())
        return;
    const Orv::Dictionary estimate = target->GetOutputParams(level, false);
    // Callback and estimate are captured by value because the call may run after this task is
    // gone.
    generalEngine->getContext()->invokeAsync([answer = callback, estimate] {
        if (answer)
            answer(estimate);
    });
}

} // namespace vel::plugin::logic
