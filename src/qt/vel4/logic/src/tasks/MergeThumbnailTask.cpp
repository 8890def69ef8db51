/*
 * Renders one input image of the merge agent into a small RGB buffer and announces it. The pixel
 * budget picks the level, the level gives the buffer size, and the failure paths share one answer
 * without pixels. No caller progress is attached at construction.
 */
#include "tasks/MergeThumbnailTask.h"

#include "HdrProcessingEngine.h"

#include "orv/Scale.h"
#include "vuz/Log.h"

#include <ostream>

namespace vel::plugin::logic {

MergeThumbnailTask::MergeThumbnailTask(const Params& params, HdrProcessingEngine* owner, std::int32_t index)
    : IRunnable(params, nullptr), engine(owner), inputIndex(index)
{
}

MergeThumbnailTask::~MergeThumbnailTask() = default;

void MergeThumbnailTask::print(std::ostream& stream) const
{
    stream << "MergeThumbnailTask [ " << params << " ]";
}

void MergeThumbnailTask::run()
{
    Orv::IMergeAgent* agent = engine->getMergeAgent();
    if (!agent) {
        VUZ_ERROR("No Merge Agent available!");
        announceNothing();
        return;
    }
    const Orv::Image* input = agent->GetInputImage(inputIndex);
    if (!input) {
        VUZ_ERROR("Could not compute input image display");
        announceNothing();
        return;
    }
    // The requested size counts only as a number of pixels: 160 by 120 gives a budget of 19200,
    // and the input keeps its own proportions.
    const std::int32_t budget = params.scaledSize.width * params.scaledSize.height;
    const unsigned level = Orv::RequiredScaleForTargetImageSize(input->Size(), budget);
    const Orv::Size size = agent->ComputeScaledInputSize(level, inputIndex, false);
    auto buffer = std::make_shared<Orv::PixelData>(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, size.width,
                                                   size.height, "");
    // The validity test comes first, so the agent is not asked to render into an invalid buffer.
    if (!buffer->IsValid() ||
        !agent->ComputeScaledInputSubImage(*buffer, level, inputIndex, Orv::Rect::FromSize(input->Size()), false,
                                           nullptr)) {
        VUZ_ERROR("Could not compute input image display");
        announceNothing();
        return;
    }
    // The render gets no progress, so a cancel cannot cut it short; it is noticed here and the
    // pixels are dropped.
    if (isCancelled())
        return;
    ProcessingResults results;
    results.type = params.type;
    results.pixelData = std::move(buffer);
    results.id = params.customID;
    results.sequenceNumber = params.extra;
    engine->announceResults(std::move(results));
}

// Differs from sendEmptyResult in carrying the sequence number, which the requester gets back
// unchanged.
void MergeThumbnailTask::announceNothing()
{
    ProcessingResults results;
    results.type = params.type;
    results.id = params.customID;
    results.sequenceNumber = params.extra;
    engine->announceResults(std::move(results));
}

} // namespace vel::plugin::logic
