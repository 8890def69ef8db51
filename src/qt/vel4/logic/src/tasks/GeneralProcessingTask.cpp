/*
 * Renders a preview or full-scale picture through a target and announces it to the engine. run()
 * sets the parameters, asks for the output size at the level, then renders either the requested
 * area through the base class's rescale() or the whole picture into a buffer of that size. Once a
 * target exists, a failed step goes through endWithoutPicture(). The compute methods at the end
 * forward to the same target, looked up anew on each call.
 */
#include "tasks/GeneralProcessingTask.h"

#include "GeneralProcessingEngine.h"
#include "tasks/Utils.h"

#include "orv/Format.h"
#include "vuz/Log.h"

#include <ostream>

namespace vel::plugin::logic {

GeneralProcessingTask::GeneralProcessingTask(const Params& params, const std::shared_ptr<Orv::Progress>& progress,
                                             Orv::Dictionary parameters, GeneralProcessingEngine* engine,
                                             IImageContainer* container,
                                             const std::shared_ptr<CoordinateConverter>& converter)
    : ScaledDownTask(params, progress, parameters, engine, container),
      generalEngine(engine),
      coordinateConverter(converter)
{
}

GeneralProcessingTask::~GeneralProcessingTask() = default;

void GeneralProcessingTask::print(std::ostream& stream) const
{
    stream << "GeneralProcessingTask [ " << params << " ]";
}

void GeneralProcessingTask::run()
{
    // The two scales add up: scale 2 with an addition of 1 renders at level 3.
    const auto level = static_cast<unsigned>(params.scale + static_cast<std::uint32_t>(params.lowScaleAddition));
    if (logInvalidParameters(parameters)) {
        endWithoutPicture();
        return;
    }
    Orv::Target* target = generalEngine->getTarget(params.target);
    if (!target) {
        // No image loaded yet: nothing to show, nor an empty picture.
        if (previewRequest != 0)
            generalEngine->previewLost(params.target, previewRequest);
        return;
    }
    VUZ_TRACE("run {} parameters passed to engine:\n{}", toString(), parameters.StringRepr());
    // Comes before the size and the render, which both work from the parameters the target holds.
    if (!target->SetParameters(parameters)) {
        VUZ_ERROR("Can't set parameters in engine!");
        endWithoutPicture();
        return;
    }
    Orv::Size size;
    if (!target->ComputeScaledOutputSize(level, size)) {
        logTargetEngineStatus(*target, level, "Calculate scaled size. Task: " + toString());
        endWithoutPicture();
        return;
    }

    VUZ_TRACE("Engine starting with {}", toString());
    std::shared_ptr<Orv::PixelData> buffer;
    bool succeeded = false;
    // An area without width or height means the whole picture.
    if (params.area.width > 0 && params.area.height > 0) {
        buffer = rescale(level);
        succeeded = buffer != nullptr;
    } else {
        // A buffer of another size than asked for is a failure, never drawn into.
        buffer = acquireBuffer(size);
        if (!buffer) {
            endWithoutPicture();
            return;
        }
        succeeded = target->ComputeScaledOutputImage(*buffer, level, progress.get());
    }
    VUZ_TRACE("Engine ended with {}", toString());

    if (succeeded) {
        // size is that of the whole output at this level, also when an area was rendered.
        generalEngine->announceResults(createRescaleRequest(size, buffer));
        return;
    }
    logTargetEngineStatus(*target, level, "Process scaled Task: " + toString());
    endWithoutPicture();
}

std::unique_ptr<IRunnable> GeneralProcessingTask::cancel()
{
    // Cancelled already (interrupted before, or given up by every caller):
    // a copy would be a second one, or one that serves nobody.
    const bool abandoned = isCancelled();
    // Comes after the flag was read: from here on isCancelled() is true, and no interrupted render
    // would get its copy.
    IRunnable::cancel();
    // Low-scale previews end for good, while for the two full-scale types the queue gets a copy to
    // insert.
    if (abandoned || (params.type != ImageType::FullScaleInput && params.type != ImageType::FullScaleOutput))
        return nullptr;
    // The copy reports through this task's group, so the first callers follow it.
    return std::make_unique<GeneralProcessingTask>(params, progress, Orv::Dictionary(parameters, true),
                                                   generalEngine, imageContainer, coordinateConverter);
}

void GeneralProcessingTask::fail()
{
    endWithoutPicture();
}

// A previewRequest of 0 means that no preview request hangs on this run, so there is nothing for
// the engine to forget. The empty result goes out in both cases.
void GeneralProcessingTask::endWithoutPicture()
{
    if (previewRequest != 0)
        generalEngine->previewLost(params.target, previewRequest);
    sendEmptyResult(generalEngine);
}

// Without a target, or when the engine refuses, the reason is logged and out is not set here.
void GeneralProcessingTask::ComputeScaledDownOutputRect(unsigned level, const Orv::Rect& area, Orv::Rect& out)
{
    Orv::Target* target = generalEngine->getTarget(params.target);
    if (!target) {
        VUZ_CRITICAL("target is nullptr");
        return;
    }
    if (!target->ComputeScaledDownOutputRect(level, area, out))
        logTargetEngineStatus(*target, level, "ComputeScaledDownOutputRect Task: " + toString());
}

void GeneralProcessingTask::ComputeScaledOutputSize(unsigned level, Orv::Size& out, Orv::Progress* sizeProgress)
{
    Orv::Target* target = generalEngine->getTarget(params.target);
    if (!target) {
        VUZ_CRITICAL("target is nullptr");
        return;
    }
    if (!target->ComputeScaledOutputSize(level, out, sizeProgress))
        logTargetEngineStatus(*target, level, "ComputeScaledOutputSize Task: " + toString());
}

// The progress passed in is ignored in favour of the task's own. An engine failure is returned
// unlogged, unlike in the two methods above.
bool GeneralProcessingTask::ComputeScaledOutputSubImage(Orv::PixelData& into, unsigned level, const Orv::Rect& area,
                                                        Orv::Progress*)
{
    Orv::Target* target = generalEngine->getTarget(params.target);
    if (!target) {
        VUZ_CRITICAL("target is nullptr");
        return false;
    }
    return target->ComputeScaledOutputSubImage(into, level, area, progress.get());
}

} // namespace vel::plugin::logic
