/*
 * Renders one pre-processed input of the series with the agent of one engine and announces it
 * through a receiver that may be another engine. The agent is shared with the merged renders, so
 * corrections applied here also change its state for them. Each request to the agent carries the
 * input index and the final flag, which together with the level select the image. The failure
 * paths in run answer with an empty result, which also completes the progress.
 */
#include "tasks/PreProcessedImageTask.h"

#include "HdrProcessingEngine.h"
#include "tasks/MergeImgTask.h"

#include "orv/Format.h"
#include "vuz/Log.h"

#include <ostream>

namespace vel::plugin::logic {

// The base class gets the receiver, not the owner of the agent; the owner is kept here and serves
// only to reach the agent.
PreProcessedImageTask::PreProcessedImageTask(const Params& params, const std::shared_ptr<Orv::Progress>& callerProgress,
                                             const Orv::Dictionary& corrections, HdrProcessingEngine* owner,
                                             ProcessingEngine* receiver, IImageContainer* container, bool final,
                                             std::int32_t index)
    : ScaledDownTask(params, callerProgress, corrections, receiver, container),
      agentOwner(owner),
      resultReceiver(receiver),
      inputIndex(index),
      finalFlag(final)
{
}

PreProcessedImageTask::~PreProcessedImageTask() = default;

void PreProcessedImageTask::print(std::ostream& stream) const
{
    stream << "PreProcessedImageTask [ " << params << " ]";
}

void PreProcessedImageTask::run()
{
    Orv::IMergeAgent* agent = agentOwner->getMergeAgent();
    if (!agent) {
        VUZ_ERROR("No Merge Agent available!");
        sendEmptyResult(resultReceiver);
        return;
    }
    if (!applyMergeCorrections(*agent, parameters)) {
        sendEmptyResult(resultReceiver);
        return;
    }
    VUZ_TRACE("Engine starting with {}", static_cast<const IRunnable&>(*this));
    // The same level rule as for the merged image: scale 1 with an addition of 2 renders at level
    // 3.
    const unsigned level = static_cast<unsigned>(static_cast<std::int64_t>(params.scale) + params.lowScaleAddition);
    const Orv::Size scaledSize = agent->ComputeScaledPreProcessedSize(level, inputIndex, finalFlag);

    std::shared_ptr<Orv::PixelData> buffer;
    if (params.area.width < 1 || params.area.height < 1) {
        buffer = acquireBuffer(scaledSize);
        if (!buffer) {
            sendEmptyResult(resultReceiver);
            return;
        }
        // The size at level 0 is the full-resolution size, and it belongs to this input and final
        // flag. The rectangle is given in those coordinates even though the buffer is only as
        // large as the chosen level.
        const Orv::Rect whole = Orv::Rect::FromSize(agent->ComputeScaledPreProcessedSize(0, inputIndex, finalFlag));
        if (!agent->ComputeScaledPreProcessedSubImage(*buffer, level, inputIndex, whole, finalFlag, progress.get()))
            buffer.reset();
    } else {
        buffer = rescale(level);
    }
    VUZ_TRACE("Engine ended with {}", static_cast<const IRunnable&>(*this));

    // Reached with a null buffer from either branch. Unlike the merged preview, this task answers
    // a failed render for every image type.
    if (!buffer) {
        VUZ_ERROR("Can't process scaled for task {}. No ErrorCode from Engine: MERGE FAILED", static_cast<const IRunnable&>(*this));
        sendEmptyResult(resultReceiver);
        return;
    }
    resultReceiver->announceResults(createRescaleRequest(scaledSize, buffer));
    // A caller waiting for the input render is released whatever the agent reported.
    progress->Complete();
}

void PreProcessedImageTask::ComputeScaledDownOutputRect(unsigned level, const Orv::Rect& area, Orv::Rect& out)
{
    Orv::IMergeAgent* agent = agentOwner->getMergeAgent();
    if (!agent) {
        VUZ_CRITICAL("target is nullptr");
        return;
    }
    if (!agent->ComputeScaledDownPreProcessedRect(level, inputIndex, area, finalFlag, out))
        VUZ_ERROR("Could not compute scaled down ROI for input image display");
}

// The progress argument is ignored: the render reports to the group of the task, so a cancel by
// its callers reaches the agent on this path as well.
bool PreProcessedImageTask::ComputeScaledOutputSubImage(Orv::PixelData& into, unsigned level, const Orv::Rect& area,
                                                        Orv::Progress*)
{
    Orv::IMergeAgent* agent = agentOwner->getMergeAgent();
    if (!agent) {
        VUZ_CRITICAL("target is nullptr");
        return false;
    }
    return agent->ComputeScaledPreProcessedSubImage(into, level, inputIndex, area, finalFlag, progress.get());
}

// The output keeps its old value when there is no agent, so the caller has to initialise it.
void PreProcessedImageTask::ComputeScaledOutputSize(unsigned level, Orv::Size& out, Orv::Progress*)
{
    Orv::IMergeAgent* agent = agentOwner->getMergeAgent();
    if (!agent) {
        VUZ_CRITICAL("target is nullptr!!!");
        return;
    }
    out = agent->ComputeScaledPreProcessedSize(level, inputIndex, finalFlag);
}

} // namespace vel::plugin::logic
