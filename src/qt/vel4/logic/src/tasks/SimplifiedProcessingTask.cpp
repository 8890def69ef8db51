/*
 * Renders one engine target at a single level into the container's 8-bit buffer for the task's
 * image type. A run looks up the target, works out the pixel size, has the container resize its
 * buffer to it, renders and announces the buffer. Each early return sends an empty result first,
 * so the requester is answered either way. There is no grid alignment here: the area is rendered
 * just as requested.
 */
#include "tasks/SimplifiedProcessingTask.h"

#include "GeneralProcessingEngine.h"
#include "IImageContainer.h"
#include "tasks/Utils.h"

#include "orv/Format.h"
#include "orvengine/Target.h"
#include "vuz/Log.h"

#include <ostream>

namespace vel::plugin::logic {

SimplifiedProcessingTask::SimplifiedProcessingTask(const Params& params,
                                                   const std::shared_ptr<Orv::Progress>& callerProgress,
                                                   GeneralProcessingEngine* owner, IImageContainer* imageContainer)
    : IRunnable(params, callerProgress), engine(owner), container(imageContainer)
{
}

SimplifiedProcessingTask::~SimplifiedProcessingTask() = default;

void SimplifiedProcessingTask::print(std::ostream& stream) const
{
    stream << "SimplifiedProcessingTask [ " << params << " ]";
}

void SimplifiedProcessingTask::fail()
{
    sendEmptyResult(engine);
}

void SimplifiedProcessingTask::run()
{
    // The target went (another image began to load) after the request was
    // queued: the request still ends, without pixels.
    Orv::Target* target = engine->getTarget(params.target);
    if (!target) {
        sendEmptyResult(engine);
        return;
    }
    // The task's scale serves directly as the engine level, with no low-scale addition.
    const unsigned level = params.scale;
    Orv::Size size;
    if (!target->ComputeScaledOutputSize(level, size)) {
        logTargetEngineStatus(*target, level, "Calculate scaled size Task: " + toString());
        sendEmptyResult(engine);
        return;
    }
    VUZ_TRACE("Engine starting with {}", toString());
    // An area without width or height stands for the whole output. If the output at this level is
    // 500 x 400, an area of 0 x 0 asks for a 500 x 400 buffer, while an area of 200 x 100 gets the
    // size of that rectangle scaled to the level.
    const bool wholeImage = params.area.width < 1 || params.area.height < 1;
    Orv::Size wanted = size;
    if (!wholeImage) {
        Orv::Rect scaled;
        if (!target->ComputeScaledDownOutputRect(level, params.area, scaled))
            logTargetEngineStatus(*target, level, "ComputeScaledDownOutputRect Task: " + toString());
        wanted = scaled.GetSize();
    }
    // The buffer must have exactly the wanted size, as the render below writes to it with no
    // further fitting.
    const auto buffer = container->resizePixelData(params.type, wanted, Orv::kSampleTypeUInt8);
    if (!buffer || !buffer->IsValid()) {
        VUZ_ERROR("{} PixelData is invalid, {}", params.type, toString());
        sendEmptyResult(engine);
        return;
    }
    // Another party resized the container's buffer meanwhile: a render into
    // it would show a wrong image, so the request fails instead.
    if (buffer->Size() != wanted) {
        VUZ_ERROR("PixelData racing error reqSize:{}, realSize:{}, {} ", wanted, buffer->Size(), params.type);
        sendEmptyResult(engine);
        return;
    }
    // The partial render gets the unscaled area together with the level; the scaled rectangle
    // served only to size the buffer.
    const bool succeeded = wholeImage ? target->ComputeScaledOutputImage(*buffer, level, progress.get())
                                      : target->ComputeScaledOutputSubImage(*buffer, level, params.area,
                                                                            progress.get());
    VUZ_TRACE("Engine ended with {}", toString());
    if (!succeeded) {
        logTargetEngineStatus(*target, level, "Process scaled Task: " + toString());
        sendEmptyResult(engine);
        return;
    }
    ProcessingResults results;
    results.type = params.type;
    results.pixelData = buffer;
    // Listeners get the container's own buffer, so a later request for the same image type works
    // on the same storage.
    engine->announceResults(std::move(results));
}

} // namespace vel::plugin::logic
