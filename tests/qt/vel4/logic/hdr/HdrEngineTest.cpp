// The HDR merge engine and the toning engine over a generated bracketed
// series: merge data, previews, thumbnails, the merged result, the
// off-GUI-thread agent installation and merge plus tone mapping end to end.

#include "SamePixels.h"
#include "engine/EngineFixture.h"

#include "HdrProcessingEngine.h"
#include "ToningProcessingEngine.h"

#include "orv/ColorSpace.h"
#include "orv/Exif.h"
#include "orv/Scale.h"
#include "samplegen/Bracket.h"
#include "samplegen/Scene.h"

#include <orvengine/Testing.h>
#include <os/SystemInfo.h>
#include <testsupport/TestRoot.h>
#include <testsupport/TiffHeader.h>

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <future>
#include <thread>

using namespace enginetest;

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 160;

// A GUI thread that the test runs itself: invokeSync from another thread
// waits until the test drains it.
class GuiContext : public IContext {
public:
    void invokeAsync(const std::function<void()>& function) override { queue.invokeAsync(function); }
    int invokeSync(const std::function<void()>& function) override
    {
        if (std::this_thread::get_id() == guiThread) {
            function();
            return 0;
        }
        std::promise<void> done;
        queue.invokeAsync([&] {
            function();
            done.set_value();
        });
        done.get_future().wait();
        return 0;
    }
    int drain() { return queue.drain(); }
    void waitForPosted(std::size_t count) { queue.waitForPosted(count); }
    std::size_t postedCount() { return queue.postedCount(); }
    bool onGuiThread() const { return std::this_thread::get_id() == guiThread; }

private:
    std::thread::id guiThread = std::this_thread::get_id();
    TestContext queue;
};

// The merge engine's container: preview and result buffers and the merged
// output image data.
class MergeContainer : public IImageContainer {
public:
    ~MergeContainer() override
    {
        if (source)
            source->Release();
    }
    std::shared_ptr<Orv::PixelData> resizePixelData(ImageType type, const Orv::Size& size,
                                                    Orv::SampleType sampleType) override
    {
        std::lock_guard lock(mutex);
        auto& stored = store[type];
        if (!stored || stored->Size() != size || stored->GetSampleType() != sampleType)
            stored = std::make_shared<Orv::PixelData>(sampleType, Orv::kSampleLayoutRGB, size, "");
        return stored;
    }
    void setOutputPixelData(std::shared_ptr<Orv::PixelData>) override {}
    std::uint32_t getFullScale() const override { return fullScale; }
    std::shared_ptr<Orv::PixelData> getPixelData(ImageType type) override
    {
        std::lock_guard lock(mutex);
        return store.at(type);
    }
    void setOutputImageData(const OutputImageData& data, Orv::Image* sourceImage) override
    {
        std::lock_guard lock(mutex);
        output = data;
        if (sourceImage && sourceImage != source) {
            if (source)
                source->Release();
            source = sourceImage;
        }
    }
    OutputImageData outputData()
    {
        std::lock_guard lock(mutex);
        return output;
    }
    Orv::Image* sourceImage()
    {
        std::lock_guard lock(mutex);
        return source;
    }

    std::uint32_t fullScale = 2;

private:
    std::mutex mutex;
    std::map<ImageType, std::shared_ptr<Orv::PixelData>> store;
    OutputImageData output;
    Orv::Image* source = nullptr;
};

Orv::Exif orvExif(const samplegen::ExifData& e)
{
    Orv::Exif exif;
    exif.SetValue(Orv::Exif::kMetaDataExposureTimeKey, Orv::Value(e.exposureTime));
    exif.SetValue(Orv::Exif::kMetaDataFNumberKey, Orv::Value(e.fNumber));
    exif.SetValue(Orv::Exif::kMetaDataIsoSpeedRatingKey, Orv::Value(static_cast<std::uint32_t>(e.isoSpeed)));
    exif.SetValue(Orv::Exif::kMetaDataExposureBiasKey, Orv::Value(e.exposureBias));
    return exif;
}

// The -2/0/+2 series, written once as sRGB-tagged 8-bit TIFF files.
struct Series {
    std::vector<samplegen::BracketFrame> frames;
    std::vector<std::string> paths; // in the order of evs
    static constexpr double evs[] = {-2.0, 0.0, 2.0};
};

Series writeSeries(const std::filesystem::path& folder)
{
    samplegen::RenderOptions options;
    options.width = kWidth;
    options.height = kHeight;
    Series series;
    series.frames = samplegen::renderBracket(options, Series::evs);
    for (std::size_t i = 0; i < series.frames.size(); ++i) {
        const samplegen::RgbImage& rgb = series.frames[i].image;
        Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, kWidth, kHeight, "");
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(pixels.Row<std::uint8_t>(y), rgb.row<std::uint8_t>(y), std::size_t(kWidth) * 3);
        Orv::Image* image =
            Orv::CreateImageFromPixelData(pixels, orvExif(series.frames[i].exif), Orv::ColorSpace::sRGBColorSpace());
        const std::string path = (folder / ("bracket-" + std::to_string(i) + ".tif")).string();
        Orv::ImageStatus status;
        EXPECT_TRUE(image->SaveAsTIFF(path, nullptr, Orv::Image::TIFFSaveOptions{}, status, nullptr)) << status.message;
        image->Release();
        series.paths.push_back(path);
    }
    return series;
}

bool completed(const Orv::Progress& progress)
{
    return progress.ProgressValue() > 1.0 - 1e-6;
}

double luma(const std::uint8_t* rgb)
{
    return 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
}

// Pearson correlation of the image's luminance with the scene's radiance
// over the rectangle: how much of the scene's detail the image shows.
double detailCorrelation(const Orv::PixelData& image, const samplegen::Rect& rect)
{
    const samplegen::Scene scene(kWidth, kHeight);
    std::vector<float> radiance(std::size_t(rect.width) * 3);
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    const double n = double(rect.width) * rect.height;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        scene.radianceRow(rect.x, y, rect.width, radiance.data());
        for (int i = 0; i < rect.width; ++i) {
            const float* r = &radiance[std::size_t(i) * 3];
            const double a = 0.2126 * r[0] + 0.7152 * r[1] + 0.0722 * r[2];
            const double b = luma(image.Row<std::uint8_t>(y) + 3 * (rect.x + i));
            sx += a, sy += b, sxx += a * a, syy += b * b, sxy += a * b;
        }
    }
    const double cov = sxy / n - sx / n * sy / n;
    const double va = sxx / n - sx / n * sx / n;
    const double vb = syy / n - sy / n * sy / n;
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0.0;
}

double meanLuma(const Orv::PixelData& image, const samplegen::Rect& rect)
{
    double sum = 0;
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            sum += luma(image.Row<std::uint8_t>(y) + 3 * x);
    return sum / (double(rect.width) * rect.height);
}

Orv::PixelData toPixels(const samplegen::RgbImage& rgb)
{
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, rgb.width(), rgb.height(), "");
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(pixels.Row<std::uint8_t>(y), rgb.row<std::uint8_t>(y), std::size_t(rgb.width()) * 3);
    return pixels;
}

using logictest::samePixels;

class HdrEngineTest : public ::testing::Test, protected enginetest::ReceivedResults {
protected:
    void SetUp() override
    {
        Orv::testing::engine::Reset();
        Orv::Engine::Configuration configuration;
        Orv::Engine::Initialize(configuration, nullptr);
        engine = std::make_shared<HdrProcessingEngine>(container, zoom, &profiles, subImage, navigator, &context,
                                                       "HDR Lumo Pro 2");
        engine->resultReady.connect([this](const ProcessingResults& results) { received.push_back(results); });
    }
    void TearDown() override
    {
        engine.reset();
        context.drain();
        Orv::testing::engine::Reset();
    }

    static const Series& series()
    {
        // Written once for all tests, into a folder that outlives each test's root.
        static const testsupport::TestRoot folder;
        static const Series written = writeSeries(folder.path());
        return written;
    }
    void runUntil(const std::function<bool()>& done) { ReceivedResults::runUntil(context, done); }
    // A toning engine over an image container of its own, with its results
    // gathered; the engine goes first when it ends.
    struct Toning {
        std::shared_ptr<SampleImageContainer> container = std::make_shared<SampleImageContainer>();
        FakeClippingColorsManager clipping;
        std::vector<ProcessingResults> toned;
        std::shared_ptr<ToningProcessingEngine> engine;
    };
    std::unique_ptr<Toning> makeToning()
    {
        auto made = std::make_unique<Toning>();
        made->engine = std::make_shared<ToningProcessingEngine>(
            made->container, zoom, &profiles, subImage, &made->clipping, navigator,
            std::make_shared<FakeHistogramController>(), &context, "HDR Lumo Pro 2", "2.0");
        made->engine->resultReady.connect(
            [toned = &made->toned](const ProcessingResults& results) { toned->push_back(results); });
        return made;
    }
    MergeImagesData merge() { return engine->setMergeImages(series().paths, std::make_shared<Orv::Progress>()); }

    testsupport::TestRoot root;
    testsupport::LogCapture log;
    GuiContext context;
    std::shared_ptr<MergeContainer> container = std::make_shared<MergeContainer>();
    std::shared_ptr<logictest::FakeZoomController> zoom = std::make_shared<logictest::FakeZoomController>();
    std::shared_ptr<logictest::FakeSubImageController> subImage = std::make_shared<logictest::FakeSubImageController>();
    std::shared_ptr<logictest::FakeNavigatorController> navigator =
        std::make_shared<logictest::FakeNavigatorController>();
    FakeColorProfileManager profiles;
    std::shared_ptr<HdrProcessingEngine> engine;
};

} // namespace

TEST_F(HdrEngineTest, SetMergeImagesReportsExposureValuesAndTheInputOfMedianBrightness)
{
    // Given brightest first: the median (0 EV) frame is input 2.
    const std::vector<std::string> paths = {series().paths[2], series().paths[0], series().paths[1]};
    auto progress = std::make_shared<Orv::Progress>();
    const MergeImagesData data = engine->setMergeImages(paths, progress);

    ASSERT_TRUE(data.hasExposureValues());
    EXPECT_EQ(data.getReferenceIndex(), 2);
    EXPECT_EQ(data.getBrightnessOrder(), (std::vector<std::int32_t>{1, 2, 0}));
    const double expected[] = {2.0, -2.0, 0.0};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(data.getExposureValuesArray().GetValueAtIndex(i).AsDictionary().GetValueForKey("ExposureValue").AsDouble(),
                    expected[i], 0.05);
    EXPECT_EQ(data.getFullImageSize(), Orv::Size(kWidth, kHeight));
    EXPECT_EQ(engine->getMergeImagesData().getReferenceIndex(), 2);
    EXPECT_EQ(engine->getFullOutputSize(), Orv::Size(kWidth, kHeight));
    EXPECT_TRUE(log.containsText("Initial parameters for merge-step were set correctly."));

    // The profile is the caller's with exactly one reference.
    Orv::ColorSpace* profile = engine->getInputColorProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->RetainCount(), 1);
    profile->Release();
}

TEST_F(HdrEngineTest, WithoutAgentNothingCrashesAndEveryCallerIsReleased)
{
    EXPECT_EQ(engine->getInputColorProfile(), nullptr);

    Orv::testing::engine::FailNext("CreateMergeAgent");
    auto mergeProgress = std::make_shared<Orv::Progress>();
    const MergeImagesData data = engine->setMergeImages(series().paths, mergeProgress);
    EXPECT_FALSE(data.hasExposureValues());
    EXPECT_TRUE(data.getAllWarnings().empty());
    EXPECT_TRUE(completed(*mergeProgress));
    EXPECT_TRUE(log.containsText("Null merge agent"));

    // A preview asked for before there is an agent renders nothing and
    // releases its caller at once; a result asked for reports the missing
    // agent with an empty result.
    auto previewProgress = std::make_shared<Orv::Progress>();
    zoom->scaleLevel = 2; // no low-scale previews: one full preview only
    engine->processOutputImage(0, Orv::Dictionary(), Orv::Dictionary(), previewProgress);
    EXPECT_TRUE(completed(*previewProgress));
    auto resultProgress = std::make_shared<Orv::Progress>();
    engine->prepareResultImage(resultProgress, Orv::Dictionary(), 0);
    runUntil([&] { return countOf(ImageType::Result) == 1; });
    EXPECT_EQ(countOf(ImageType::Output), 0u);
    EXPECT_FALSE(last(ImageType::Result)->pixelData);
    EXPECT_TRUE(log.containsText("No Merge Agent available!"));
    // Completed on the worker right after the empty result was posted.
    waitForCompletion(*resultProgress);
    EXPECT_TRUE(completed(*previewProgress));
    EXPECT_TRUE(completed(*resultProgress));

    // Nothing to render at full scale, but the caller is not left waiting.
    auto fullScaleProgress = std::make_shared<Orv::Progress>();
    engine->processFullScaleOutputImage(Orv::Dictionary(), fullScaleProgress);
    EXPECT_TRUE(completed(*fullScaleProgress));
}

// A series whose merge would need more memory than the machine has is
// refused before any frame is loaded, with what it needs and what there is.
TEST_F(HdrEngineTest, ASeriesBeyondTheMachinesMemoryIsRefusedBeforeLoading)
{
    const std::uint64_t available = os::physicalMemoryBytes();
    ASSERT_GT(available, 0u);
    const std::filesystem::path frame = root.path() / "large.tif";
    testsupport::writeBytes(frame, testsupport::tiffHeaderOnly(16000, 16000));
    // Each frame decodes to 768 MB: one more than the machine holds.
    const std::size_t count = std::size_t(available / (std::uint64_t(16000) * 16000 * 3)) + 1;
    ASSERT_LT(count, 10000u) << "a machine too large for this test";
    const std::vector<std::string> paths(count, frame.string());

    Orv::testing::engine::SetCallRecording(true);
    auto progress = std::make_shared<Orv::Progress>();
    const MergeImagesData data = engine->setMergeImages(paths, progress);
    const std::vector<std::string> calls = Orv::testing::engine::TakeRecordedCalls();
    Orv::testing::engine::SetCallRecording(false);

    EXPECT_FALSE(data.hasExposureValues());
    EXPECT_GT(data.getNeededMemory(), available);
    EXPECT_EQ(data.getAvailableMemory(), available);
    EXPECT_TRUE(completed(*progress));
    for (const std::string& call : calls)
        EXPECT_EQ(call.find("CreateMergeAgent"), std::string::npos) << call;
    EXPECT_TRUE(log.containsText("images needs about"));

    // A series the machine holds is merged as before.
    EXPECT_TRUE(merge().hasExposureValues());
    EXPECT_EQ(merge().getNeededMemory(), 0u);
}

// A merge that throws leaves no older merged image to tone-map, and its
// caller is not left waiting.
TEST_F(HdrEngineTest, AnExceptionInTheMergeLeavesNoMergedImage)
{
    merge();
    engine->prepareResultImage(std::make_shared<Orv::Progress>(), Orv::Dictionary(), 0);
    runUntil([&] { return countOf(ImageType::Result) == 1; });
    ASSERT_TRUE(container->outputData().pixelData);

    Orv::testing::engine::ThrowNext("Render");
    auto progress = std::make_shared<Orv::Progress>();
    engine->prepareResultImage(progress, Orv::Dictionary(), 0);
    runUntil([&] { return countOf(ImageType::Result) == 2; });
    EXPECT_FALSE(last(ImageType::Result)->pixelData);
    EXPECT_FALSE(container->outputData().pixelData);
    waitForCompletion(*progress);
    EXPECT_TRUE(completed(*progress));
}

TEST_F(HdrEngineTest, AgentIsInstalledOnTheGuiThreadWhenMergingOnAnotherThread)
{
    engine->resetEngineTargets(); // as after an image load: signals connected
    ASSERT_EQ(profiles.changed.num_slots(), 1u);

    auto merged = std::async(std::launch::async, [this] { return merge(); });
    // The disconnection waits for the GUI thread.
    context.waitForPosted(1);
    EXPECT_EQ(merged.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    EXPECT_EQ(profiles.changed.num_slots(), 1u);
    context.drain();
    EXPECT_EQ(profiles.changed.num_slots(), 0u);
    // So does the installation, after the agent was built on the merging thread.
    context.waitForPosted(1);
    EXPECT_EQ(engine->getMergeAgent(), nullptr);
    context.drain();
    EXPECT_EQ(merged.get().getReferenceIndex(), 1);
    EXPECT_NE(engine->getMergeAgent(), nullptr);
}

TEST_F(HdrEngineTest, MergedPreviewsUpdateTheOutputDataAndPostTheMergedSizeOnTheGuiThread)
{
    merge();
    std::vector<Orv::Size> sizes;
    engine->mergedImageSize.connect([&](Orv::Size size) {
        EXPECT_TRUE(context.onGuiThread());
        sizes.push_back(size);
    });
    auto progress = std::make_shared<Orv::Progress>();
    Orv::Dictionary corrections;
    corrections.SetValueForKey("HDRLumoGhostReduction", Orv::Value(40));
    engine->processOutputImage(0, corrections, Orv::Dictionary(), progress);
    runUntil([&] { return countOf(ImageType::Output) == 3; });

    // Two low-scale previews, coarsest first, then the full preview.
    EXPECT_EQ(received[0].lowScaleAddition, 2);
    EXPECT_EQ(received[1].lowScaleAddition, 1);
    const ProcessingResults& full = received[2];
    EXPECT_EQ(full.lowScaleAddition, 0);
    ASSERT_TRUE(full.pixelData);
    EXPECT_EQ(full.pixelData->Size(), Orv::Size(kWidth, kHeight));
    EXPECT_EQ(sizes, std::vector<Orv::Size>(3, Orv::Size(kWidth, kHeight)));
    EXPECT_EQ(container->outputData().pixelData, full.pixelData);
    EXPECT_TRUE(container->outputData().exif);
    waitForCompletion(*progress);
    EXPECT_TRUE(completed(*progress));
    // Kept for the loupe and the display-profile reaction.
    EXPECT_EQ(engine->getLastCorrections().GetValueForKey("HDRLumoGhostReduction").AsInt(), 40);
}

TEST_F(HdrEngineTest, PreProcessedPreviewShowsTheReferenceInput)
{
    merge();
    engine->setUsePreProcessedImage(true);
    zoom->scaleLevel = 2; // the full preview only, at level 2
    container->fullScale = 2;
    engine->processOutputImage(0, Orv::Dictionary(), Orv::Dictionary(), nullptr);
    runUntil([&] { return countOf(ImageType::Output) == 1; });
    const ProcessingResults& preview = *last(ImageType::Output);
    ASSERT_TRUE(preview.pixelData);

    // The 0 EV frame, box-averaged to level 2.
    const Orv::PixelData reference = toPixels(series().frames[1].image);
    const Orv::Size size = preview.pixelData->Size();
    ASSERT_EQ(size, Orv::ScaledSize(Orv::Size(kWidth, kHeight), 2));
    double difference = 0;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            double sum = 0;
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx)
                    sum += luma(reference.Row<std::uint8_t>(4 * y + dy) + 3 * (4 * x + dx));
            difference += std::abs(sum / 16 - luma(preview.pixelData->Row<std::uint8_t>(y) + 3 * x));
        }
    EXPECT_LT(difference / (size.width * size.height), 3.0);
}

TEST_F(HdrEngineTest, InputThumbnailCarriesIdAndSequenceNumber)
{
    merge();
    engine->requestInputThumbnail("input-2", 2, Orv::Size(60, 40), 17);
    runUntil([&] { return countOf(ImageType::HdrInputImageThumbnail) == 1; });
    const ProcessingResults thumbnail = *last(ImageType::HdrInputImageThumbnail);
    EXPECT_EQ(thumbnail.id, "input-2");
    EXPECT_EQ(thumbnail.sequenceNumber, 17u);
    ASSERT_TRUE(thumbnail.pixelData);
    const unsigned level = Orv::RequiredScaleForTargetImageSize(Orv::Size(kWidth, kHeight), 60 * 40);
    EXPECT_EQ(thumbnail.pixelData->Size(), Orv::ScaledSize(Orv::Size(kWidth, kHeight), level));
    // Input 2 is the +2 EV frame: much brighter than the -2 EV one.
    engine->requestInputThumbnail("input-0", 0, Orv::Size(60, 40), 18);
    runUntil([&] { return countOf(ImageType::HdrInputImageThumbnail) == 2; });
    const samplegen::Rect whole{0, 0, thumbnail.pixelData->Width(), thumbnail.pixelData->Height()};
    EXPECT_GT(meanLuma(*thumbnail.pixelData, whole), meanLuma(*last(ImageType::HdrInputImageThumbnail)->pixelData, whole) + 40);
}

TEST_F(HdrEngineTest, AnInputThumbnailThatCannotBeRenderedIsAnsweredWithoutPixels)
{
    engine->requestInputThumbnail("input-1", 1, Orv::Size(60, 40), 19);
    runUntil([&] { return countOf(ImageType::HdrInputImageThumbnail) == 1; });
    const ProcessingResults answer = *last(ImageType::HdrInputImageThumbnail);
    EXPECT_EQ(answer.id, "input-1");
    EXPECT_EQ(answer.sequenceNumber, 19u);
    EXPECT_FALSE(answer.pixelData);

    merge();
    engine->requestInputThumbnail("input-9", 9, Orv::Size(60, 40), 20);
    runUntil([&] { return countOf(ImageType::HdrInputImageThumbnail) == 2; });
    EXPECT_EQ(last(ImageType::HdrInputImageThumbnail)->id, "input-9");
    EXPECT_FALSE(last(ImageType::HdrInputImageThumbnail)->pixelData);
}

TEST_F(HdrEngineTest, ToningEngineRoutesMergedInputRendersToTheMergeQueue)
{
    const auto made = makeToning();
    auto& toningContainer = made->container;
    auto& toning = made->engine;
    auto& toned = made->toned;
    HdrProcessingEngine& merger = *toning->getMergeEngine();
    merger.setMergeImages(series().paths, nullptr);
    toning->setUseMergedInput(true);

    // Hold the merge queue.
    auto journal = std::make_shared<logictest::Journal>();
    auto gate = std::make_shared<logictest::Gate>();
    merger.dispatch(std::make_unique<logictest::FakeTask>("hold", static_cast<TaskPriority>(60000), journal, gate));
    journal->waitFor("run hold");

    zoom->scaleLevel = 0;
    // Large enough for the whole low-scale ladder (full-scale level 2); the
    // renders themselves are of the merge agent's inputs.
    const Orv::Size toningInput(1100, 700);
    toningContainer->load(makeSampleImage(toningInput.width, toningInput.height));
    auto progress = std::make_shared<Orv::Progress>();
    toning->updateInputImage(Orv::Dictionary(), progress);
    // A probe behind every input priority on the toning engine's own queue:
    // once it ran, nothing of the input renders ran there.
    toning->dispatch(std::make_unique<logictest::FakeTask>("probe", TaskPriority::Default, journal));
    journal->waitFor("run probe");
    EXPECT_EQ(context.postedCount(), 0u);

    gate->open();
    // The low-scale series (coarsest first), then the full input render.
    const std::size_t lowScale = std::size_t(std::min(Orv::FullScaleForImageSize(toningInput), 2));
    ASSERT_EQ(lowScale, 2u);
    runUntil([&] { return toned.size() == lowScale + 1; });
    for (std::size_t i = 0; i < toned.size(); ++i) {
        EXPECT_EQ(toned[i].type, ImageType::Input);
        EXPECT_EQ(toned[i].lowScaleAddition, std::int32_t(lowScale - i));
        ASSERT_TRUE(toned[i].pixelData);
    }
    EXPECT_EQ(toned.back().pixelData->Size(), Orv::Size(kWidth, kHeight));
    waitForCompletion(*progress);
    EXPECT_TRUE(completed(*progress));
    toning.reset();
}

TEST_F(HdrEngineTest, MergedAndToneMappedResultShowsTheDetailEachExposureClips)
{
    merge();
    auto mergeProgress = std::make_shared<Orv::Progress>();
    engine->prepareResultImage(mergeProgress, Orv::Dictionary(), 0);
    runUntil([&] { return countOf(ImageType::Result) == 1; });
    const ProcessingResults& merged = *last(ImageType::Result);
    ASSERT_TRUE(merged.pixelData);
    EXPECT_EQ(merged.pixelData->GetSampleType(), Orv::kSampleTypeFloat32);
    waitForCompletion(*mergeProgress);
    EXPECT_TRUE(completed(*mergeProgress));
    const IImageContainer::OutputImageData output = container->outputData();
    ASSERT_TRUE(output.exif);
    ASSERT_EQ(output.pixelData, merged.pixelData);
    EXPECT_EQ(container->sourceImage(), nullptr); // three inputs: no source image

    // The merged image becomes the toning engine's input.
    Orv::ColorSpace* profile = output.exif->GetICCProfileCopy();
    ASSERT_NE(profile, nullptr);
    const auto made = makeToning();
    auto& toningContainer = made->container;
    auto& toning = made->engine;
    auto& toned = made->toned;
    toningContainer->load(Orv::CreateImageFromPixelData(*output.pixelData, *output.exif, profile));
    profile->Release();

    Orv::Dictionary toneMapping; // the default compression
    toneMapping.SetValueForKey("Exposure", Orv::Value(0.0));
    Orv::Dictionary parameters;
    parameters.SetValueForKey("HDRLumoToneMappingParams", Orv::Value(toneMapping));
    toning->prepareResultImage(std::make_shared<Orv::Progress>(), parameters, Orv::kSampleTypeUInt8);
    runUntil([&] { return !toned.empty(); });
    ASSERT_TRUE(toned.back().pixelData);
    const Orv::PixelData& result = *toned.back().pixelData;
    ASSERT_EQ(result.Size(), Orv::Size(kWidth, kHeight));

    const samplegen::SceneLayout layout = samplegen::sceneLayout(kWidth, kHeight);
    const samplegen::Rect shadows = layout.shadows.inset(1);
    const samplegen::Rect sky = layout.sky.inset(2);
    const Orv::PixelData shortFrame = toPixels(series().frames[0].image);
    const Orv::PixelData longFrame = toPixels(series().frames[2].image);
    // The premise: the short exposure records the shadows as black, the long one clips the sky.
    EXPECT_LT(meanLuma(shortFrame, shadows), 1.0);
    EXPECT_GT(meanLuma(longFrame, sky), 254.0);

    // The result shows both, following the scene.
    EXPECT_GT(meanLuma(result, shadows), 4.0);
    EXPECT_GT(detailCorrelation(result, shadows), 0.3);
    EXPECT_LT(meanLuma(result, sky), 245.0);
    EXPECT_GT(detailCorrelation(result, sky), 0.8);
    // And the shadows stay darker than the sky.
    EXPECT_LT(meanLuma(result, shadows) + 50, meanLuma(result, sky));
    toning.reset();
}

// The tone-mapping page's loupe: both crops show the photograph around the
// loupe rectangle, with the input taken from the toning engine's own input
// or, with the merged input on, from the merge engine's reference input.
TEST_F(HdrEngineTest, ToningLoupeCropsShowThePhotographWithAndWithoutTheMergedInput)
{
    const auto made = makeToning();
    auto& toningContainer = made->container;
    auto& toning = made->engine;
    auto& toned = made->toned;
    toning->getMergeEngine()->setMergeImages(series().paths, nullptr);
    // The 0 EV frame, the reference input of the series, as the toning input.
    const Orv::PixelData reference = toPixels(series().frames[1].image);
    toningContainer->load(Orv::CreateImageFromPixelData(reference));
    zoom->scaleLevel = 0;
    const samplegen::Rect crop{60, 40, 100, 60};
    subImage->rect = Orv::Rect(crop.x, crop.y, crop.width, crop.height);
    const double expected = meanLuma(reference, crop);
    ASSERT_GT(expected, 40.0) << "a crop that is not dark itself";

    for (const bool merged : {false, true}) {
        SCOPED_TRACE(merged ? "merged input" : "own input");
        toning->setUseMergedInput(merged);
        toned.clear();
        toning->processSubImage(false, std::make_shared<Orv::Progress>());
        const auto countOf = [&](ImageType type) {
            return std::count_if(toned.begin(), toned.end(), [type](const auto& r) { return r.type == type; });
        };
        runUntil([&] { return countOf(ImageType::LoupeOutput) == 1 && countOf(ImageType::LoupeInput) == 1; });
        for (const ImageType type : {ImageType::LoupeOutput, ImageType::LoupeInput}) {
            SCOPED_TRACE(type == ImageType::LoupeOutput ? "output crop" : "input crop");
            const auto shown = toningContainer->getPixelData(type);
            ASSERT_TRUE(shown && shown->IsValid());
            // The input crop may carry a margin round the rectangle.
            ASSERT_GE(shown->Width(), crop.width);
            ASSERT_GE(shown->Height(), crop.height);
            const samplegen::Rect whole{0, 0, shown->Width(), shown->Height()};
            EXPECT_NEAR(meanLuma(*shown, whole), expected, 20.0);
        }
    }
    toning.reset();
}

// The merged previews render only for the merge page in view: a single
// photograph has none, and a series' page goes out of view while its result
// is made (rendered then, they would merge again and keep the merge and its
// pyramid beside the toning side's). The corrections asked with are kept for
// the merged input, and the page's return renders the last preview asked for.
TEST_F(HdrEngineTest, MergedPreviewsRenderOnlyForTheMergePageInView)
{
    Orv::Dictionary corrections;
    corrections.SetValueForKey("HDRLumoGhostReduction", Orv::Value(40));
    std::uint64_t thumbnails = 0;
    // Asks for a preview; whatever it queued has run once a thumbnail asked
    // after it is answered. True when the progress was done at once.
    auto askForPreview = [&] {
        Orv::testing::engine::SetCallRecording(true);
        auto progress = std::make_shared<Orv::Progress>();
        engine->processOutputImage(0, corrections, Orv::Dictionary(), progress);
        const bool done = completed(*progress);
        engine->requestInputThumbnail("input-0", 0, Orv::Size(60, 40), ++thumbnails);
        runUntil([&] { return countOf(ImageType::HdrInputImageThumbnail) == thumbnails; });
        return done;
    };
    auto mergedRenders = [] {
        const std::vector<std::string> calls = Orv::testing::engine::TakeRecordedCalls();
        return std::count_if(calls.begin(), calls.end(),
                             [](const std::string& call) { return call.find("MergedImage") != std::string::npos; });
    };

    Orv::Image* image = Orv::CreateImageFromPixelData(toPixels(series().frames[1].image), Orv::Exif(),
                                                      Orv::ColorSpace::sRGBColorSpace());
    ASSERT_TRUE(engine->setSingleImage(*image));
    image->Release();
    EXPECT_TRUE(askForPreview());
    EXPECT_EQ(mergedRenders(), 0);
    EXPECT_EQ(countOf(ImageType::Output), 0u);
    EXPECT_EQ(engine->getLastCorrections().GetValueForKey("HDRLumoGhostReduction").AsInt(), 40);

    merge();
    askForPreview();
    EXPECT_EQ(countOf(ImageType::Output), 3u);
    EXPECT_GT(mergedRenders(), 0);
    engine->setMergePreviewsShown(false);
    corrections.SetValueForKey("HDRLumoGhostReduction", Orv::Value(60));
    EXPECT_TRUE(askForPreview());
    EXPECT_EQ(mergedRenders(), 0);
    EXPECT_EQ(countOf(ImageType::Output), 3u);
    EXPECT_EQ(engine->getLastCorrections().GetValueForKey("HDRLumoGhostReduction").AsInt(), 60);
    engine->setMergePreviewsShown(true);
    runUntil([&] { return countOf(ImageType::Output) >= 6; });
    EXPECT_EQ(countOf(ImageType::Output), 6u);
    EXPECT_EQ(engine->getLastCorrections().GetValueForKey("HDRLumoGhostReduction").AsInt(), 60);
}

// A single photograph's result comes with the source image that a
// non-destructive save stores: the input as the agent renders it. Where that
// rendering gives the loaded pixels back, the loaded image itself serves and
// no second copy of the photograph is kept.
TEST_F(HdrEngineTest, ASinglePhotographsSourceImageIsTheLoadedImageWhereItsRenderingKeepsItsPixels)
{
    const Orv::PixelData eightBit = toPixels(series().frames[1].image);
    Orv::PixelData sixteenBit(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, kWidth, kHeight, "");
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth * 3; ++x)
            sixteenBit.Row<std::uint16_t>(y)[x] = std::uint16_t(eightBit.Row<std::uint8_t>(y)[x] * 257 + (x + y) % 199);
    // The rendering is sRGB: a photograph in the merged result's own linear
    // profile comes out other than it was loaded.
    Orv::ColorSpace* linear = nullptr;
    const struct {
        const char* name;
        const Orv::PixelData& pixels;
        bool linearProfile;
        bool keepsPixels; // whether its rendering gives the loaded pixels back
    } cases[] = {{"8-bit sRGB", eightBit, false, true},
                 {"16-bit sRGB", sixteenBit, false, true},
                 {"8-bit linear", eightBit, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Orv::Image* image = Orv::CreateImageFromPixelData(c.pixels, Orv::Exif(),
                                                          c.linearProfile ? linear : Orv::ColorSpace::sRGBColorSpace());
        ASSERT_TRUE(engine->setSingleImage(*image));
        Orv::IMergeAgent* agent = engine->getMergeAgent();
        Orv::PixelData rendered(c.pixels.GetSampleType(), Orv::kSampleLayoutRGB, kWidth, kHeight, "");
        ASSERT_TRUE(agent->ComputeScaledInputSubImage(rendered, 0, 0, Orv::Rect(0, 0, kWidth, kHeight), true, nullptr));
        ASSERT_EQ(samePixels(rendered, c.pixels), c.keepsPixels);

        const std::size_t before = countOf(ImageType::Result);
        engine->prepareResultImage(std::make_shared<Orv::Progress>(), Orv::Dictionary(), 0);
        runUntil([&] { return countOf(ImageType::Result) == before + 1; });
        Orv::Image* source = container->sourceImage();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source == image, c.keepsPixels);
        EXPECT_TRUE(samePixels(source->GetPixelData(), rendered));
        image->Release();
        if (!linear)
            linear = container->outputData().exif->GetICCProfileCopy();
        ASSERT_NE(linear, nullptr);
    }
    linear->Release();
}
