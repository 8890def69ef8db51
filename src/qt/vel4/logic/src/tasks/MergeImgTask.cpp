/*
 * Renders the merged image for a preview or a loupe through the merge agent that the HDR engine
 * owns. A run brings the agent to the wanted corrections, picks the level, renders the whole image
 * or an area, and then announces the result through the engine. The agent keeps its parameters
 * between tasks, so the order in which tasks run decides what a render without corrections shows.
 * The overrides at the end forward size, area and pixel requests to the same agent.
 */
#include "tasks/MergeImgTask.h"

#include "HdrProcessingEngine.h"
#include "IImageContainer.h"

#include "orv/Format.h"
#include "vuz/Log.h"

#include <ostream>

namespace vel::plugin::logic {

// Success with empty corrections means that the agent was not touched: the render uses whatever
// the last accepted corrections left behind.
bool applyMergeCorrections(Orv::IMergeAgent& agent, const Orv::Dictionary& corrections)
{
    if (corrections.Empty()) {
        VUZ_INFO("No params to set. Navigator or Loupe task. Reuse current state of MergeAgent.");
        return true;
    }
    VUZ_INFO("set Params! {}", corrections.StringRepr());
    if (!agent.SetParameters(corrections)) {
        VUZ_ERROR("Failed to set Params!");
        return false;
    }
    return true;
}

MergeImgTask::MergeImgTask(const Params& params, const std::shared_ptr<Orv::Progress>& callerProgress,
                           const Orv::Dictionary& corrections, HdrProcessingEngine* owner, IImageContainer* container)
    : ScaledDownTask(params, callerProgress, corrections, owner, container), agentOwner(owner)
{
}

MergeImgTask::~MergeImgTask() = default;

void MergeImgTask::print(std::ostream& stream) const
{
    stream << "MergeImgTask [ " << params << " ]";
}

void MergeImgTask::run()
{
    // The callers are released on every path.
    const std::shared_ptr<GroupProgress> group = progress;
    // Completes the progress when run is left, by a return or by an exception. The local shared
    // pointer is declared first and so destroyed last, which keeps the group alive for this
    // destructor.
    struct Completion {
        GroupProgress& progress;
        ~Completion() { progress.Complete(); }
    } completion{*group};

    Orv::IMergeAgent* agent = agentOwner->getMergeAgent();
    if (!agent) {
        VUZ_ERROR("No Merge Agent available!");
        sendEmptyResult(agentOwner);
        return;
    }
    if (!applyMergeCorrections(*agent, parameters)) {
        sendEmptyResult(agentOwner);
        return;
    }
    VUZ_TRACE("Engine starting with {}", static_cast<const IRunnable&>(*this));
    // Scale 2 with an addition of 1 renders at level 3. The sum is formed in signed 64 bits, so a
    // negative addition is not turned into a large unsigned number on the way.
    const unsigned level = static_cast<unsigned>(static_cast<std::int64_t>(params.scale) + params.lowScaleAddition);
    const Orv::Size fullSize = agent->ComputeScaledOutputSize(false, 0, nullptr);
    const Orv::Size scaledSize = agent->ComputeScaledOutputSize(false, level, nullptr);

    std::shared_ptr<Orv::PixelData> buffer;
    // One side below 1 is enough to mean the whole image: an area of 512 by 0 takes this branch
    // too. The rectangle passed below is in full-resolution coordinates, while the buffer has the
    // size of the level.
    if (params.area.width < 1 || params.area.height < 1) {
        buffer = acquireBuffer(scaledSize);
        if (!buffer) {
            sendEmptyResult(agentOwner);
            return;
        }
        if (!agent->ComputeScaledOutputSubImage(*buffer, level, Orv::Rect::FromSize(fullSize), false, group.get()))
            buffer.reset();
    } else {
        buffer = rescale(level);
    }
    VUZ_TRACE("Engine ended with {}", static_cast<const IRunnable&>(*this));

    // Both branches report a failed render as a null buffer, so the engine status is asked for in
    // one place.
    if (!buffer) {
        const Orv::EngineStatus status = agent->GetError(false, level, group.get());
        VUZ_ERROR("Can't process scaled for task {}. ErrorCode from Engine: {}. Canceled: {}", static_cast<const IRunnable&>(*this),
                  static_cast<int>(status.code), group->TestCancel());
        // A loupe waits for its crop's result; the merged preview keeps what it shows.
        if (params.type == ImageType::LoupeOutput || params.type == ImageType::LoupeInput)
            sendEmptyResult(agentOwner);
        return;
    }
    ProcessingResults results = createRescaleRequest(scaledSize, buffer);
    // Only the merged preview stands for the merged image; a loupe crop does not.
    if (params.type == ImageType::Output)
        imageContainer->setOutputImageData({agent->GetOutputExif(false, level, nullptr), results.pixelData}, nullptr);
    agentOwner->postMergedImageSize(fullSize);
    agentOwner->announceResults(std::move(results));
}

// Without an agent the rectangle is left as the caller passed it, so the caller has to initialise
// it.
void MergeImgTask::ComputeScaledDownOutputRect(unsigned level, const Orv::Rect& area, Orv::Rect& out)
{
    Orv::IMergeAgent* agent = agentOwner->getMergeAgent();
    if (!agent) {
        VUZ_CRITICAL("target is nullptr");
        return;
    }
    if (!agent->ComputeScaledDownOutputRect(level, false, area, out, nullptr))
        VUZ_ERROR("Could not compute scaled down ROI for input image display");
}

bool MergeImgTask::ComputeScaledOutputSubImage(Orv::PixelData& into, unsigned level, const Orv::Rect& area,
                                               Orv::Progress* renderProgress)
{
    Orv::IMergeAgent* agent = agentOwner->getMergeAgent();
    if (!agent) {
        VUZ_CRITICAL("target is nullptr");
        return false;
    }
    return agent->ComputeScaledOutputSubImage(into, level, area, false, renderProgress);
}

void MergeImgTask::ComputeScaledOutputSize(unsigned level, Orv::Size& out, Orv::Progress* sizeProgress)
{
    Orv::IMergeAgent* agent = agentOwner->getMergeAgent();
    if (!agent) {
        VUZ_CRITICAL("target is nullptr!!!");
        return;
    }
    out = agent->ComputeScaledOutputSize(false, level, sizeProgress);
}

} // namespace vel::plugin::logic
