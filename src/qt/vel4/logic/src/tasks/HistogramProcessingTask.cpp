/*
 * Renders the image on the histogram target and announces the histogram data the engine gathers on
 * the way. measure() does the work and announces on success; on false, run() sends the empty
 * result, so one result goes out per finished run. The pixel buffer comes from the image container
 * and serves the render alone.
 */
#include "tasks/HistogramProcessingTask.h"

#include "GeneralProcessingEngine.h"
#include "IHistogramController.h"
#include "IImageContainer.h"
#include "tasks/Utils.h"

#include "orv/Format.h"
#include "orvengine/Target.h"
#include "vuz/Log.h"

#include <ostream>

namespace vel::plugin::logic {

HistogramProcessingTask::HistogramProcessingTask(const Params& params, Orv::Dictionary taskParameters,
                                                 GeneralProcessingEngine* owner, IImageContainer* imageContainer,
                                                 std::shared_ptr<IHistogramController> controller)
    : IRunnable(params, nullptr),
      parameters(std::move(taskParameters)),
      engine(owner),
      container(imageContainer),
      histogramController(std::move(controller))
{
}

HistogramProcessingTask::~HistogramProcessingTask() = default;

void HistogramProcessingTask::print(std::ostream& stream) const
{
    stream << "HistogramProcessingTask [ " << params << " ]";
}

void HistogramProcessingTask::run()
{
    // Announced empty when it could not be measured: a histogram view waits
    // for its first histogram, and would otherwise show it loading for ever.
    if (!measure())
        sendEmptyResult(engine);
}

// Covers a run that threw, where run() never got to send its own empty result.
void HistogramProcessingTask::fail()
{
    sendEmptyResult(engine);
}

bool HistogramProcessingTask::measure()
{
    Orv::Target* target = engine->getTarget(ProcessingTarget::Histogram);
    if (!target)
        return false;
    Orv::Dictionary measured(parameters, true);
    // Switched on in a copy; the task's own parameters stay as they came.
    measured.SetValueForKey("HistogramActive", Orv::Value(true));
    if (!target->SetParameters(measured)) {
        VUZ_ERROR("Can't set parameters in engine!");
        return false;
    }
    const unsigned level = container->getFullScale();
    VUZ_TRACE("Low res factor for histogram calculation is {}", level);
    Orv::Size size;
    if (!target->ComputeScaledOutputSize(level, size)) {
        logTargetEngineStatus(*target, level, "Calculate output image scaled size Task: " + toString());
        return false;
    }
    // The container may hand back no buffer, an invalid one or one of another size, so all three
    // are ruled out before the render.
    const auto buffer = container->resizePixelData(ImageType::Histogram, size, Orv::kSampleTypeUInt8);
    if (!buffer || !buffer->IsValid()) {
        VUZ_ERROR("Histogram PixelData is invalid {}", toString());
        return false;
    }
    // Resized meanwhile by someone else: its histogram would be of a part of the image.
    if (buffer->Size() != size) {
        VUZ_ERROR("PixelData racing error reqSize:{}, realSize:{}, {} ", size, buffer->Size(), params.type);
        return false;
    }
    // No progress is passed, so cancelling the task does not reach this render through one.
    if (!target->ComputeScaledOutputImage(*buffer, level, nullptr)) {
        logTargetEngineStatus(*target, level, "Calculate output image for the low-res histogram Task: " + toString());
        return false;
    }
    ProcessingResults results;
    results.type = ImageType::Histogram;
    // Read after the render and at the same level, since the histogram is part of the output
    // parameters. The rendered pixels are not announced.
    results.options = target->GetOutputParams(level, false).GetValueForKey("HistogramData").AsDictionary();
    engine->announceResults(std::move(results));
    return true;
}

} // namespace vel::plugin::logic
