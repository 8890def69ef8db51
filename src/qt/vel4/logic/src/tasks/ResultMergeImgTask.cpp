#include "tasks/ResultMergeImgTask.h"

#include "HdrProcessingEngine.h"
#include "IImageContainer.h"
#include "common/RelativeProgress.h"

#include "vuz/Log.h"

#include <cstring>
#include <ostream>

namespace vel::plugin::logic {

namespace {

// Whether two buffers hold the same samples in the same layout.
bool samePixels(const Orv::PixelData& a, const Orv::PixelData& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.GetSampleType() != b.GetSampleType() ||
        a.GetSampleLayout() != b.GetSampleLayout() || !a.Buffer() || !b.Buffer())
        return false;
    const std::size_t row = std::size_t(a.Width()) * std::size_t(a.BytesPerPixel());
    for (std::int32_t y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Buffer() + std::size_t(y) * std::size_t(a.RowBytes()),
                        b.Buffer() + std::size_t(y) * std::size_t(b.RowBytes()), row) != 0)
            return false;
    return true;
}

} // namespace

ResultMergeImgTask::ResultMergeImgTask(const Params& params, Orv::Dictionary taskCorrections,
                                       const std::shared_ptr<Orv::Progress>& callerProgress,
                                       HdrProcessingEngine* owner, IImageContainer* imageContainer)
    : IRunnable(params, callerProgress), corrections(std::move(taskCorrections)), engine(owner), container(imageContainer)
{
}

ResultMergeImgTask::~ResultMergeImgTask() = default;

void ResultMergeImgTask::print(std::ostream& stream) const
{
    stream << "ResultMergeImgTask [" << params << "]";
}

void ResultMergeImgTask::fail()
{
    failWith({});
}

void ResultMergeImgTask::failWith(std::shared_ptr<Orv::PixelData> refused)
{
    // A failed merge must not leave an older merged image to tone-map; a
    // buffer refused as too large stays, so that the result says why.
    container->setOutputImageData({{}, std::move(refused)}, nullptr);
    sendEmptyResult(engine);
}

void ResultMergeImgTask::run()
{
    Orv::IMergeAgent* agent = engine->getMergeAgent();
    if (!agent) {
        VUZ_ERROR("No Merge Agent available!");
        sendEmptyResult(engine);
        return;
    }
    if (!corrections.Empty()) {
        VUZ_INFO("set Params! {}", corrections.StringRepr());
        if (!agent->SetParameters(corrections)) {
            VUZ_ERROR("Failed to set Params!");
            sendEmptyResult(engine);
            return;
        }
    }
    auto sizeProgress = std::make_shared<RelativeProgress>(progress, 0.7);
    auto imageProgress = std::make_shared<RelativeProgress>(progress, 0.2);

    const Orv::Size size = agent->ComputeScaledOutputSize(true, 0, sizeProgress.get());
    // Each stage passes on its whole share, however much the agent reported.
    sizeProgress->Complete();
    // A single image's merged output converts each of its pixels: tone
    // mapping reads it through the agent's rows instead of a stored copy in
    // floats, four times the size of an 8-bit photograph.
    const std::shared_ptr<const Orv::PixelRows> rows =
        agent->GetInputCount() == 1 ? agent->GetResultRows() : nullptr;
    if (rows) {
        // An earlier merge's buffer has nothing more to give.
        container->releasePixelData(ImageType::Result);
    } else {
        const Orv::SampleType sampleType = agent->GetOutputSampleType(true, 0, nullptr);
        const auto buffer = container->resizePixelData(ImageType::Result, size, sampleType);
        if (!buffer || !buffer->IsValid()) {
            VUZ_ERROR("Result PixelData is invalid {}", static_cast<const IRunnable&>(*this));
            failWith(buffer);
            return;
        }
        if (!agent->ComputeScaledOutputSubImage(*buffer, 0, Orv::Rect::FromSize(size), true, imageProgress.get())) {
            VUZ_ERROR("Can't process scaled for task {}. No ErrorCode from Engine: MERGE FAILED",
                      static_cast<const IRunnable&>(*this));
            fail();
            return;
        }
    }
    imageProgress->Complete();

    Orv::Image* sourceImage = nullptr;
    if (agent->GetInputCount() == 1) {
        const Orv::SampleLayout layout = agent->GetInputSampleLayout(0, 0, true);
        const Orv::SampleType inputType = agent->GetInputSampleType(0, 0, true);
        const Orv::Size inputSize = agent->ComputeScaledInputSize(0, 0, true);
        auto original = std::make_shared<Orv::PixelData>(inputType, layout, inputSize.width, inputSize.height, "");
        if (!original->IsValid()) {
            VUZ_ERROR("Failed to construct original image pixel data for task {}; error {}", static_cast<const IRunnable&>(*this),
                      original->Status);
            sendEmptyResult(engine);
            return;
        }
        const Orv::Image* input = agent->GetInputImage(0);
        if (!agent->ComputeScaledInputSubImage(*original, 0, 0, Orv::Rect::FromSize(input->Size()), true, nullptr)) {
            VUZ_ERROR("Failed to compute original image for task {}", static_cast<const IRunnable&>(*this));
            sendEmptyResult(engine);
            return;
        }
        if (samePixels(*original, input->GetPixelData())) {
            // The rendering gave the loaded pixels back: the loaded image
            // serves, and its copy goes before tone mapping needs the room.
            input->Retain();
            sourceImage = const_cast<Orv::Image*>(input);
        } else {
            // The image keeps the rendered pixels themselves; nothing writes them again.
            sourceImage = Orv::CreateImageSharingPixelData(std::move(original), *input->GetExif(), input->GetColorSpace());
        }
    }

    ProcessingResults results;
    results.type = ImageType::Result;
    results.pixelData = rows ? nullptr : container->getPixelData(ImageType::Result);
    container->setOutputImageData({agent->GetOutputExif(true, 0, nullptr), results.pixelData, rows}, sourceImage);
    engine->announceResults(std::move(results));
    progress->AddCurrentProgress(0.1);
}

} // namespace vel::plugin::logic
