/*
 * Renders the final image at level 0 into the container's Result buffer and hands it to the
 * engine. A run picks an agent, adds a temporary target to it, checks the target's parameters,
 * sets the output colour space, allocates the buffer and renders. The buffer lives in the
 * container, so allocation must come before the lookup that feeds the render. Refusals and failed
 * renders end in an empty result, while success announces the filled buffer.
 */
#include "tasks/ResultProcessingTask.h"

#include "GeneralProcessingEngine.h"
#include "IImageContainer.h"
#include "SimpleFilter.h"
#include "common/RelativeProgress.h"
#include "tasks/Utils.h"

#include "orvengine/Target.h"
#include "vuz/Log.h"

#include <exception>
#include <ostream>

namespace vel::plugin::logic {

namespace {

// Adding and removing the target must use this same name, or the removal would miss it.
constexpr const char* kResultTargetName = "ResultImageTarget";
// The two shares add up to 1.0: 0.9 is spent while rendering and 0.1 is added once the result is
// announced. Changing one means changing the other.
constexpr double kComputationShare = 0.9;
constexpr double kAnnouncementShare = 0.1;

} // namespace

ResultProcessingTask::ResultProcessingTask(const Params& params, Orv::Dictionary taskParameters,
                                           const std::shared_ptr<Orv::Progress>& callerProgress,
                                           GeneralProcessingEngine* owner, IImageContainer* imageContainer,
                                           std::int32_t resultSampleType)
    : IRunnable(params, callerProgress),
      parameters(std::move(taskParameters)),
      engine(owner),
      container(imageContainer),
      sampleType(resultSampleType)
{
}

ResultProcessingTask::~ResultProcessingTask() = default;

void ResultProcessingTask::print(std::ostream& stream) const
{
    stream << "ResultProcessingTask [" << params << "]";
}

// The buffer goes before the empty result is sent, so whoever reacts to that result no longer
// finds half-written pixels in the container.
void ResultProcessingTask::fail()
{
    container->releasePixelData(ImageType::Result);
    sendEmptyResult(engine);
}

void ResultProcessingTask::run()
{
    // Declared ahead of the removal guard below, so it is destroyed after it: the guard still has
    // a live agent to call.
    std::unique_ptr<Orv::Agent> privateAgent;
    Orv::Agent* agent = nullptr;
    if (params.customID == kBatchImageId) {
        // Without an input image the agent stays null, and the check below ends the task.
        if (const Orv::Image* input = container->getInputImage()) {
            privateAgent = std::make_unique<Orv::Agent>(*input);
            agent = privateAgent.get();
        }
    } else {
        agent = engine->getAgent();
    }
    if (!agent) {
        VUZ_ERROR("Failed to acquire Agent when calculating {}", toString());
        sendEmptyResult(engine);
        return;
    }

    auto filter = common::createSimpleFilter();
    filter->AddKey("HistogramActive");
    VUZ_TRACE("run {} parameters passed to engine:\n{}", toString(), parameters.StringRepr());
    Orv::Target* target = agent->AddTarget(kResultTargetName, Orv::kCorrectionModeFinal, parameters, filter);
    if (!target) {
        VUZ_ERROR("Failed to acquire Target when calculating {}", toString());
        sendEmptyResult(engine);
        return;
    }
    // Gone on every way out, an exception included: a target left behind
    // would take the name from every later result render.
    struct TargetRemoval {
        Orv::Agent& agent;
        ~TargetRemoval() { agent.RemoveTarget(kResultTargetName); }
    } removal{*agent};
    // Looks at the parameters as the target holds them, not at the dictionary passed in, and gives
    // up before a full-size buffer is allocated.
    if (logInvalidParameters(target->GetParameters())) {
        agent->RemoveTarget(kResultTargetName);
        sendEmptyResult(engine);
        return;
    }

    // The result's profile is the target's from the start: a save may begin
    // on the first rows while later ones render.
    try {
        // The reference taken here keeps the colour space alive across the hand-over and is given
        // back afterwards. A failure is only logged; the render goes on.
        if (Orv::ColorSpace* colorSpace = target->GetOutputImageColorSpace_throws(0)) {
            colorSpace->Retain();
            container->setOutputColorSpace(colorSpace);
            colorSpace->Release();
        }
    } catch (const std::exception& error) {
        VUZ_ERROR("failed to get target's color profile: {}", error.what());
    }
    container->allocateFullScaleOutputPixelData(sampleType);
    RelativeProgress computation(progress, kComputationShare);
    bool succeeded = false;
    try {
        // A missing entry (out_of_range), a null or invalid buffer and a failed render all leave
        // succeeded false and meet in the one failure path below.
        const std::shared_ptr<Orv::PixelData> pixels = container->getPixelData(ImageType::Result);
        if (pixels && pixels->IsValid())
            succeeded = target->ComputeScaledOutputImage(*pixels, 0, &computation);
        else
            VUZ_ERROR("Result PixelData is invalid, {}", toString());
    } catch (const std::out_of_range& error) {
        VUZ_ERROR("No result PixelData in the image container: {}", error.what());
    }

    if (!succeeded) {
        // The status is read from the target, so it has to be logged before the target is removed.
        logTargetEngineStatus(*target, 0, "results failed Task: " + toString());
        // A failed or cancelled render is not a result: the partly written
        // buffer goes, and the requester learns that nothing came of it.
        agent->RemoveTarget(kResultTargetName);
        container->releasePixelData(ImageType::Result);
        sendEmptyResult(engine);
        return;
    }

    // The name is free again before anyone hears of the result, so a listener may ask for another
    // render at once.
    agent->RemoveTarget(kResultTargetName);

    ProcessingResults results;
    results.type = params.type;
    results.pixelData = container->getPixelData(ImageType::Result);
    engine->announceResults(std::move(results));
    progress->AddCurrentProgress(kAnnouncementShare);
}

} // namespace vel::plugin::logic
