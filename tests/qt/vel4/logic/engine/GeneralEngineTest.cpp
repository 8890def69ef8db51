/*
 * Drives the engine through its public requests and checks the results, callbacks, log lines and
 * progress that come back. A typical test loads an image, makes a request, runs the posted work
 * until a result of the expected type arrives, and looks at its pixels or their absence. Render
 * delays keep the worker busy so that later requests queue up behind it, and injected failures or
 * exceptions hit the next matching engine calls. Two tests build a task by hand to reach cancel()
 * directly. Tests of signal reactions call connectSignals after the load, since a loading engine
 * does not listen.
 */
#include "EngineFixture.h"

#include "HistogramController.h"
#include "SubImageController.h"

#include "tasks/GeneralProcessingTask.h"
#include "tasks/ResultProcessingTask.h"

#include "orv/ColorSpace.h"

#include <boost/filesystem/operations.hpp>
#include <cstring>
#include <optional>

using namespace enginetest;

namespace {

// The standard corrections of these tests. They must differ from an empty dictionary, because the
// tests about repeated previews tell the two apart.
Orv::Dictionary toned()
{
    Orv::Dictionary tamber;
    tamber.SetValueForKey("TamberContrast", Orv::Value(30));
    tamber.SetValueForKey("TamberSaturation", Orv::Value(20));
    Orv::Dictionary parameters;
    parameters.SetValueForKey("TamberParams", Orv::Value(tamber));
    return parameters;
}

// Averages over 3 * width * height channel samples, so the unit is one step of an 8-bit channel.
// Both buffers must be 8-bit RGB, and b at least as large as a.
double meanDifference(const Orv::PixelData& a, const Orv::PixelData& b)
{
    double sum = 0.0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < 3 * a.Width(); ++x)
            sum += std::abs(int(a.Row<std::uint8_t>(y)[x]) - int(b.Row<std::uint8_t>(y)[x]));
    return sum / (3.0 * a.Width() * a.Height());
}

// 2 x 2 box average of an 8-bit RGB buffer.
Orv::PixelData halved(const Orv::PixelData& full)
{
    // An odd side is rounded up, 5 pixels giving 3, so no source pixel is left out and the last
    // block may reach past the edge.
    Orv::PixelData half(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, (full.Width() + 1) / 2,
                        (full.Height() + 1) / 2, "");
    for (int y = 0; y < half.Height(); ++y)
        for (int x = 0; x < half.Width(); ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                int count = 0;
                // A block at an odd edge averages the one or two pixels that exist. count follows
                // how many those are and is at least 1, because the block's first pixel lies
                // inside the source.
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        if (2 * y + dy < full.Height() && 2 * x + dx < full.Width()) {
                            sum += full.Row<std::uint8_t>(2 * y + dy)[3 * (2 * x + dx) + c];
                            ++count;
                        }
                // Adding count / 2 rounds to the nearest value: 10, 11, 11 and 11 sum to 43, and
                // (43 + 2) / 4 gives 11 where plain division would give 10. For a single corner
                // pixel the term is 0 and the pixel is kept.
                half.Row<std::uint8_t>(y)[3 * x + c] = static_cast<std::uint8_t>((sum + count / 2) / count);
            }
    return half;
}

} // namespace

TEST_F(GeneralEngineTest, LoadedImageGetsTheSixTargetsWithTheirNamesModesAndParameters)
{
    // Set before the load, since the targets take their parameters, OutputRotation among them,
    // when the image arrives.
    container->rotation = 1;
    load();
    struct Case {
        std::int32_t key;
        const char* name;
        Orv::CorrectionMode mode;
        bool session;
    };
    const Case cases[] = {
        {0, "InputImageTarget", Orv::kCorrectionModePreview, false},
        {1, "DefaultTarget", Orv::kCorrectionModePreview, true},
        {2, "GeometryTarget", Orv::kCorrectionModePreview, true},
        {3, "HistogramTarget", Orv::kCorrectionModePreview, true},
        {4, "TemporaryTarget", Orv::kCorrectionModePreview, false},
        {5, "LuminosityMapTarget", Orv::kCorrectionModeFinal, false},
    };
    for (const auto& c : cases) {
        const Orv::Target* target = engine->getTarget(c.key);
        ASSERT_NE(target, nullptr) << c.name;
        EXPECT_EQ(target->GetName(), c.name);
        EXPECT_EQ(target->GetCorrectionMode(), c.mode) << c.name;
        const Orv::Dictionary parameters = target->GetParameters();
        EXPECT_EQ(parameters.GetValueForKey("OutputRotation").AsInt(), 1) << c.name;
        // Targets 1 to 3 carry the session entry, while 0, 4 and 5 go without it.
        // LuminosityMapActive in turn is true for target 5 alone, the one in final mode.
        EXPECT_EQ(parameters.GetValueForKey("ColorLumoSession").IsValid(), c.session) << c.name;
        EXPECT_EQ(parameters.GetValueForKey("LuminosityMapActive").AsBool(), c.key == 5) << c.name;
    }
    // Keys run from 0 to 5; the next one throws instead of returning null.
    EXPECT_THROW(engine->getTarget(6), std::out_of_range);
    // A quarter turn swaps the output size; the thumbnail fits 400 x 72.
    EXPECT_EQ(engine->getFullOutputSize(), Orv::Size(240, 320));
    EXPECT_EQ(engine->getThumbnailSize(), engine->computeScaledOutputSize(engine->getThumbnailScale()));
}

TEST_F(GeneralEngineTest, ProductWithoutCommonTargetsKeyAddsNoSessionEntry)
{
    // The engine is replaced before the load, because the load is what sets up its targets.
    // Comparing the whole key list then shows that OutputRotation is the one parameter left.
    engine = makeEngine("Some Other Product 1");
    load();
    EXPECT_EQ(engine->getTarget(1)->GetParameters().GetKeys(), std::vector<std::string>{"OutputRotation"});
    Orv::Dictionary parameters;
    engine->addPreviewSessionKey(parameters);
    EXPECT_TRUE(parameters.Empty());
}

TEST_F(GeneralEngineTest, ParameterPreparation)
{
    load();
    profiles.path = "/profiles/display.icc";
    struct Case {
        const char* version; // null: no version key
        bool hasV1;
        bool hasV2;
        bool keepsV1;
        bool keepsV2;
    };
    // An explicit version decides which of the two dictionaries survives. Without one,
    // LocalParameters wins when both are present, which is logged as a warning, and
    // LocalParametersV2 stays when it is alone.
    const Case cases[] = {
        {"V2", true, true, false, true},
        {"V1", true, true, true, false},
        {nullptr, true, true, true, false},
        {nullptr, false, true, false, true},
    };
    for (const auto& c : cases) {
        // adjustCommonInputParameters edits its argument in place and removes keys, the version
        // key included, so each case starts from a new dictionary.
        Orv::Dictionary parameters;
        parameters.SetValueForKey("UIParams", Orv::Value("ui"));
        if (c.version)
            parameters.SetValueForKey("LocalParamsAPIVersion", Orv::Value(c.version));
        if (c.hasV1)
            parameters.SetValueForKey("LocalParameters", Orv::Value(Orv::ValueArray()));
        if (c.hasV2)
            parameters.SetValueForKey("LocalParametersV2", Orv::Value(Orv::ValueArray()));
        engine->adjustCommonInputParameters(parameters, false, false);
        const std::string label = c.version ? c.version : "none";
        EXPECT_FALSE(parameters.GetValueForKey("UIParams").IsValid()) << label;
        EXPECT_FALSE(parameters.GetValueForKey("LocalParamsAPIVersion").IsValid()) << label;
        EXPECT_EQ(parameters.GetValueForKey("LocalParameters").IsValid(), c.keepsV1) << label;
        EXPECT_EQ(parameters.GetValueForKey("LocalParametersV2").IsValid(), c.keepsV2) << label;
        EXPECT_EQ(parameters.GetValueForKey("ColorPipeline").AsString(), "Classic");
        EXPECT_EQ(parameters.GetValueForKey("OutputRotation").AsInt(), 0);
        // Previews carry the display profile, never an output profile.
        EXPECT_EQ(parameters.GetValueForKey("DisplayICCProfile").AsString(), "Custom");
        EXPECT_FALSE(parameters.GetValueForKey("OutputICCProfile").IsValid());
    }
    EXPECT_TRUE(log.contains(spdlog::level::warn, "Unexpected combination - missing API_VERSION_KEY, but exisintg "
                                                  "two LocalParams dictionaries"));
}

TEST_F(GeneralEngineTest, ResultRenderOutputProfileKeys)
{
    load();
    profiles.path = "/profiles/display.icc";
    Orv::Dictionary forced;
    // The second argument forces 32-bit float output with a fixed profile of its own, the third
    // marks a result render. The forced profile applies although no output color space is set, and
    // the display profile stays out although a path is given.
    engine->adjustCommonInputParameters(forced, true, true);
    EXPECT_TRUE(forced.GetValueForKey("OutputICCForce32float").AsBool());
    EXPECT_EQ(forced.GetValueForKey("OutputICCProfile").AsString(), "VelProPhotoGamma10RGB");
    EXPECT_FALSE(forced.GetValueForKey("DisplayICCProfile").IsValid());

    // Neither forced nor given a color space, a result render falls back to sRGB and logs that it
    // did.
    Orv::Dictionary none;
    engine->adjustCommonInputParameters(none, false, true);
    EXPECT_EQ(none.GetValueForKey("OutputICCProfile").AsString(), "sRGB");
    EXPECT_TRUE(log.contains(spdlog::level::info, "No color profile provided! Use sRGB."));

    // With a color space set, the profile is passed to the renderer as a file. The path leads to a
    // file that the engine object keeps until the color space changes.
    engine->setOutputColorSpace(Orv::ColorSpace::sRGBColorSpace());
    Orv::Dictionary custom;
    engine->adjustCommonInputParameters(custom, false, true);
    EXPECT_EQ(custom.GetValueForKey("OutputICCProfile").AsString(), "Custom");
    // Copied out as a string, so it can still be looked up after the engine has dropped the file.
    const std::string path = custom.GetValueForKey("OutputICCProfilePath").AsString();
    EXPECT_TRUE(boost::filesystem::exists(path)) << path;
    EXPECT_FALSE(custom.GetValueForKey("DisplayICCProfile").IsValid());

    // A new color space drops the old file.
    engine->setOutputColorSpace(nullptr);
    EXPECT_FALSE(boost::filesystem::exists(path));
}

TEST_F(GeneralEngineTest, FullPreviewEqualsTheResultDownscaled)
{
    // Scale level 1 halves the view, 320 x 240 to 160 x 120, which is also the size that halved()
    // makes of the result.
    zoom->scaleLevel = 1;
    load(320, 240);
    auto preview = std::make_shared<Orv::Progress>();
    engine->processOutputImage(0, toned(), Orv::Dictionary(), preview);
    // Coarser previews carry a lowScaleAddition above 0. The one at 0 is the final preview, and it
    // alone has the size compared below.
    runUntil([&] {
        const auto* full = last(ImageType::Output);
        return full && full->lowScaleAddition == 0 && full->pixelData;
    });
    // Copied, because the result render below appends to received and could leave a pointer into
    // it dangling.
    const ProcessingResults output = *last(ImageType::Output);
    ASSERT_EQ(output.pixelData->Size(), Orv::Size(160, 120));
    EXPECT_EQ(output.scaledSize, Orv::Size(160, 120));
    EXPECT_TRUE(output.outputArea.Empty());

    auto progress = std::make_shared<Orv::Progress>();
    engine->prepareResultImage(progress, toned(), 0);
    runUntil([&] { return countOf(ImageType::Result) == 1; });
    const ProcessingResults* result = last(ImageType::Result);
    ASSERT_NE(result->pixelData, nullptr);
    // The announced pixels are the container's own buffer and not a copy of it.
    EXPECT_EQ(result->pixelData, container->getPixelData(ImageType::Result));
    ASSERT_EQ(result->pixelData->Size(), Orv::Size(320, 240));
    // The preview renders from the scale pyramid, the result at full size:
    // they agree but for the finest texture.
    EXPECT_LE(meanDifference(halved(*result->pixelData), *output.pixelData), 2.0);
    waitForCompletion(*progress);
    EXPECT_DOUBLE_EQ(progress->ProgressValue(), 1.0);
    EXPECT_NE(container->outputColorSpace, nullptr);
    // The result target lives only for the render.
    EXPECT_EQ(engine->getAgent()->GetTarget("ResultImageTarget"), nullptr);
}

TEST_F(GeneralEngineTest, HistogramMatchesTheRenderedPixels)
{
    // Without this the request would be skipped with a debug message, as the end of the test
    // shows.
    histogram->enabled = true;
    load(320, 240);
    engine->requestHistogramUpdate(toned());
    runUntil([&] { return countOf(ImageType::Histogram) == 1; });
    const ProcessingResults* record = last(ImageType::Histogram);
    EXPECT_EQ(record->pixelData, nullptr);
    const Orv::ByteArray red = record->options.GetValueForKey("Red").AsByteArray();
    // 256 bins of 4 bytes each make 1024 bytes.
    ASSERT_EQ(red.Count(), 1024u);

    const auto pixels = container->getPixelData(ImageType::Histogram);
    std::vector<std::uint32_t> expected(256, 0);
    for (int y = 0; y < pixels->Height(); ++y)
        for (int x = 0; x < pixels->Width(); ++x)
            ++expected[pixels->Row<std::uint8_t>(y)[3 * x]];
    // The counts above take index 3 * x, the first of three interleaved channels, which is red.
    // memcpy reads the bytes as 32-bit counts in the byte order of the machine, without relying on
    // their alignment.
    std::vector<std::uint32_t> bins(256);
    std::memcpy(bins.data(), red.Bytes(), 1024);
    EXPECT_EQ(bins, expected);
    // Only the histogram target saw the measurement flag.
    EXPECT_TRUE(engine->getTarget(3)->GetParameters().GetValueForKey("HistogramActive").AsBool());
    EXPECT_FALSE(engine->getTarget(1)->GetParameters().GetValueForKey("HistogramActive").IsValid());

    histogram->enabled = false;
    engine->requestHistogramUpdate(toned());
    EXPECT_TRUE(log.contains(spdlog::level::debug, "Histogram update requested in disabled state. Skipping"));
}

// While an image loads the engine does not listen: a histogram view shown
// after the image's render looked whether one was wanted is measured once
// the engine listens again, and only then.
TEST_F(GeneralEngineTest, AHistogramAskedForWhileTheEngineDidNotListenIsMeasuredOnceItListens)
{
    // The real controller is needed here, as the fake one never has an unheard request to hand
    // over.
    auto view = std::make_shared<HistogramController>();
    engine = std::make_shared<GeneralProcessingEngine>(container, zoom, &profiles, subImage, &clipping, navigator,
                                                       view, &context, product, "");
    // The new engine replaces the fixture's, so the result handler has to be connected again.
    engine->resultReady.connect([this](const ProcessingResults& results) { received.push_back(results); });
    const auto histograms = [&] { return countOf(ImageType::Histogram); };
    // Waits for the first histogram and then demands that it is the only one so far. The time
    // limit turns a lost request into a failure instead of a hang.
    const auto measuredOnce = [&] { return runUntilOrGiveUp([&] { return histograms() != 0; }) && histograms() == 1; };
    load(320, 240);
    engine->processOutputImage(0, toned(), Orv::Dictionary(), nullptr);
    // Enabled and asked for after the preview request, with no signals connected, so the view can
    // do no more than remember it.
    view->setEnabled(true);
    view->requestUpdate();
    runUntil([&] { return countOf(ImageType::FullScaleOutput) == 0 && countOf(ImageType::Output) >= 1 &&
                          last(ImageType::Output)->lowScaleAddition == 0; });
    EXPECT_EQ(histograms(), 0u) << "measured while the engine did not listen";

    // Connecting makes the engine take the remembered request from the view and measure it, with
    // no new request from the test.
    engine->connectSignals();
    EXPECT_TRUE(measuredOnce()) << histograms();
    // Heard from now on, one histogram a request.
    received.clear();
    view->requestUpdate();
    EXPECT_TRUE(measuredOnce()) << histograms();
    engine->disconnectSignals();
}

// A loupe request tells which crops the engine set on their way, and each of
// them ends with a result of its type: a loupe waits for exactly those. A
// request that the engine does not take on (no image, a hidden loupe, an
// engine not listening, a stopped queue) sets none on its way.
TEST_F(GeneralEngineTest, ALoupeRequestTellsTheCropsItSetOnTheirWayAndEachEndsWithAResult)
{
    auto loupe = std::make_shared<SubImageController>();
    engine = std::make_shared<GeneralProcessingEngine>(container, zoom, &profiles, loupe, &clipping, navigator,
                                                       histogram, &context, product, "");
    engine->resultReady.connect([this](const ProcessingResults& results) { received.push_back(results); });
    const Orv::Rect rect(10, 10, 40, 30);
    loupe->setEnabled(true);
    engine->connectSignals();
    // The engine listens but has no image, so the request is heard and refused.
    loupe->loadRect(rect, false, nullptr);
    EXPECT_EQ(loupe->cropsOnTheirWay(), ISubImageController::NoCrop) << "no image";

    load(320, 240);
    // Connected again after the load, since the engine does not listen while an image loads.
    engine->connectSignals();
    bool listening = true;
    struct Case {
        const char* name;
        bool shown;
        bool listening;
        bool stopped;
        unsigned crops;
    };
    // In this order: the queue stops for good.
    const Case cases[] = {
        {"shown", true, true, false, ISubImageController::OutputCrop | ISubImageController::InputCrop},
        {"hidden", false, true, false, ISubImageController::NoCrop},
        {"not listening", true, false, false, ISubImageController::NoCrop},
        {"shown again", true, true, false, ISubImageController::OutputCrop | ISubImageController::InputCrop},
        {"stopped", true, true, true, ISubImageController::NoCrop},
    };
    // Engine and loupe live on through the cases, so listening tracks the present state, and the
    // engine is connected or disconnected only when a case differs from the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        loupe->setEnabled(c.shown);
        if (c.listening != listening) {
            if (c.listening)
                engine->connectSignals();
            else
                engine->disconnectSignals();
            listening = c.listening;
        }
        if (c.stopped)
            engine->stop();
        loupe->loadRect(rect, false, nullptr);
        // Read right after the request and before any posted work runs: the answer has to be there
        // as soon as loadRect returns, so that the loupe knows what to wait for.
        EXPECT_EQ(loupe->cropsOnTheirWay(), c.crops);
        if (c.crops == ISubImageController::NoCrop)
            continue;
        // Shown again, the request the engine did not hear comes as well.
        runUntil([&] { return countOf(ImageType::LoupeOutput) >= 1 && countOf(ImageType::LoupeInput) >= 1; });
        // Arrival alone is not enough, since a failed crop is announced with its type as well, but
        // without pixels.
        EXPECT_NE(last(ImageType::LoupeOutput)->pixelData, nullptr);
        EXPECT_NE(last(ImageType::LoupeInput)->pixelData, nullptr);
    }
    engine->disconnectSignals();
}

// A loupe that shows while an image loads asks while the engine does not
// listen; the engine renders that request once it listens again, since
// nothing else may ask for it.
TEST_F(GeneralEngineTest, ALoupeRequestTheEngineDidNotHearIsRenderedOnceItListens)
{
    auto loupe = std::make_shared<SubImageController>();
    engine = std::make_shared<GeneralProcessingEngine>(container, zoom, &profiles, loupe, &clipping, navigator,
                                                       histogram, &context, product, "");
    engine->resultReady.connect([this](const ProcessingResults& results) { received.push_back(results); });
    load(320, 240);
    const Orv::Rect rect(10, 10, 40, 30);
    struct Case {
        const char* name;
        // Whether the engine is connected at the moment the loupe asks.
        bool heard;
        // The loupe's state when the engine connects afterwards. A loupe hidden by then no longer
        // needs its crops.
        bool shownWhenListening;
        // Used as a flag: 1 when connecting must render the remembered request, 0 when no render
        // is owed.
        int crops;
    };
    const Case cases[] = {
        {"unheard", false, true, 1},
        {"heard", true, true, 0},
        {"unheard, hidden since", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only this case's crops count: the one before may still deliver.
        received.clear();
        const auto cropped = [&] {
            return countOf(ImageType::LoupeOutput) >= 1 && countOf(ImageType::LoupeInput) >= 1;
        };
        loupe->setEnabled(true);
        if (c.heard)
            engine->connectSignals();
        loupe->loadRect(rect, false, nullptr);
        // A request heard at once is rendered and waited for first. Otherwise its late crops could
        // be taken for a second render after the reconnection.
        if (c.heard) {
            ASSERT_TRUE(runUntilOrGiveUp(cropped)) << "the heard request was not rendered";
            engine->disconnectSignals();
        }
        // Cleared just before the reconnection, so the wait below is met by crops delivered from
        // here on.
        received.clear();
        loupe->setEnabled(c.shownWhenListening);
        engine->connectSignals();
        if (c.crops) {
            ASSERT_TRUE(runUntilOrGiveUp(cropped)) << "the unheard request was not rendered";
            EXPECT_NE(last(ImageType::LoupeOutput)->pixelData, nullptr);
            EXPECT_NE(last(ImageType::LoupeInput)->pixelData, nullptr);
        }
        // After connecting, the remembered request is gone, also when the loupe was hidden and
        // nothing had to be rendered. It therefore cannot surface at some later connection.
        EXPECT_FALSE(loupe->takeUnheardRequest().has_value()) << "the engine took it";
        engine->disconnectSignals();
    }
}

// A histogram the engine could not measure, by a failed render or one that
// threw, is announced empty: a histogram view waits for its first one.
TEST_F(GeneralEngineTest, AHistogramThatCouldNotBeMeasuredIsAnnouncedEmpty)
{
    histogram->enabled = true;
    load(320, 240);
    using Inject = void (*)(const std::string&, int);
    // FailNext makes the engine call report a failure, ThrowNext makes it throw. They share a
    // signature, so one function pointer type serves both, and the count of 1 used below leaves
    // the render after it alone.
    const std::pair<const char*, Inject> cases[] = {{"failed", &Orv::testing::engine::FailNext},
                                                    {"threw", &Orv::testing::engine::ThrowNext}};
    for (const auto& [name, inject] : cases) {
        SCOPED_TRACE(name);
        received.clear();
        inject("Render", 1);
        engine->requestHistogramUpdate(toned());
        // The bounded wait matters: an engine that announced nothing would otherwise hang the
        // test.
        ASSERT_TRUE(runUntilOrGiveUp([&] { return countOf(ImageType::Histogram) == 1; }));
        // Empty options stand for the missing measurement, where a good histogram has its
        // channels, "Red" among them.
        EXPECT_TRUE(last(ImageType::Histogram)->options.Empty());
    }
    // The next one is measured again.
    received.clear();
    engine->requestHistogramUpdate(toned());
    runUntil([&] { return countOf(ImageType::Histogram) == 1; });
    EXPECT_EQ(last(ImageType::Histogram)->options.GetValueForKey("Red").AsByteArray().Count(), 1024u);
}

// A failed or cancelled result render is never delivered as a good result.
TEST_F(GeneralEngineTest, FailedOrCancelledResultLeavesNoResult)
{
    load(320, 240);
    Orv::testing::engine::FailNext("Render");
    auto failed = std::make_shared<Orv::Progress>();
    engine->prepareResultImage(failed, toned(), 0);
    runUntil([&] { return countOf(ImageType::Result) == 1; });
    EXPECT_EQ(last(ImageType::Result)->pixelData, nullptr);
    // A failed render leaves no buffer behind in the container. Its progress still reaches 1, or
    // the caller would go on waiting.
    EXPECT_FALSE(container->has(ImageType::Result));
    waitForCompletion(*failed);
    EXPECT_DOUBLE_EQ(failed->ProgressValue(), 1.0);
    EXPECT_TRUE(log.contains(spdlog::level::err, "results failed Task: ResultProcessingTask [Params: "));

    // Cancelled as the queue cancels a task, before the engine renders.
    IRunnable::Params params;
    params.type = ImageType::Result;
    params.priority = TaskPriority::ResultImage;
    Orv::Dictionary prepared = toned();
    // Prepared as for a result render, with true as the third argument, because this task is built
    // directly and does not pass through prepareResultImage.
    engine->adjustCommonInputParameters(prepared, false, true);
    // The task gets no progress and runs on the test's own thread, so cancel() is certain to come
    // before run(). Even then it posts an empty result, which brings the count below to 2.
    ResultProcessingTask task(params, prepared, nullptr, engine.get(), container.get(), 0);
    task.cancel();
    task.run();
    runUntil([&] { return countOf(ImageType::Result) == 2; });
    EXPECT_TRUE(log.contains(spdlog::level::trace, "Engine status: canceled"));
    EXPECT_EQ(last(ImageType::Result)->pixelData, nullptr);
    EXPECT_FALSE(container->has(ImageType::Result));
    // The temporary target is gone from the shared agent after a cancelled render as well as after
    // a good one.
    EXPECT_EQ(engine->getAgent()->GetTarget("ResultImageTarget"), nullptr);
}

TEST_F(GeneralEngineTest, BatchSaveRendersOnAPrivateAgentInFloat)
{
    load(320, 240);
    container->outputSampleType = Orv::kSampleTypeFloat32;
    // Saving a batch image works without a progress; null is accepted here.
    engine->saveBatchImage(toned(), nullptr);
    runUntil([&] { return countOf(ImageType::Result) == 1; });
    const ProcessingResults* result = last(ImageType::Result);
    ASSERT_NE(result->pixelData, nullptr);
    EXPECT_TRUE(result->id.empty());
    // No longer the initial -1, so the container was asked for a result buffer, and the sample
    // type passed was 0 rather than its outputSampleType.
    EXPECT_EQ(container->allocatedSampleType, 0);
    // The agent of the interactive engine shows no result target after the batch render.
    EXPECT_EQ(engine->getAgent()->GetTarget("ResultImageTarget"), nullptr);
}

TEST_F(GeneralEngineTest, BeforeAnImageIsLoaded)
{
    auto progress = std::make_shared<Orv::Progress>();
    engine->prepareResultImage(progress, toned(), 0);
    // The refusal happens inside the call: the message and the completed progress are checked
    // before any posted work is run.
    EXPECT_TRUE(log.contains(spdlog::level::err,
                             "Failed to calculate result image as either input or output targets where null"));
    EXPECT_DOUBLE_EQ(progress->ProgressValue(), 1.0);

    histogram->enabled = true;
    engine->requestHistogramUpdate(toned());
    engine->processFullScaleOutputImage(toned(), nullptr);
    bool estimated = false;
    engine->requestQuellEstimation([&](const Orv::Dictionary&) { estimated = true; }, Orv::Dictionary());
    // Requests without an image end in different ways. The histogram is announced empty because a
    // view waits for it, while the noise estimate logs that it got no agent and does not call
    // back.
    runUntil([&] { return countOf(ImageType::Histogram) == 1 && log.containsText("Failed to acquire Agent"); });
    EXPECT_TRUE(last(ImageType::Histogram)->options.Empty());
    // Stopping and draining deliver what is still posted. The checks below are about things that
    // must not have happened, so they have to come after it.
    engine->stop();
    context.drain();
    EXPECT_FALSE(estimated);
    EXPECT_EQ(countOf(ImageType::FullScaleOutput), 0u); // the preview task ends silently
}

TEST_F(GeneralEngineTest, WholeImageBufferOfAnotherSizeIsAFailure)
{
    load(320, 240);
    // From now on the container returns 10 x 10 pixels for this type whatever size is asked. The
    // engine has to compare what it gets with what it asked for and report a failure.
    container->raceWith[ImageType::FullScaleOutput] =
        std::make_shared<Orv::PixelData>(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 10, 10, "");
    engine->processFullScaleOutputImage(toned(), nullptr);
    runUntil([&] { return countOf(ImageType::FullScaleOutput) == 1; });
    EXPECT_EQ(last(ImageType::FullScaleOutput)->pixelData, nullptr);
    EXPECT_TRUE(log.contains(spdlog::level::err, "PixelData racing error reqSize:"));
}

TEST_F(GeneralEngineTest, ColorAndGrayLevelAtAPoint)
{
    load(320, 240);
    // The callbacks run while the context is drained, so these locals are filled inside runUntil
    // and must outlive it.
    std::optional<Orv::Color> color;
    engine->requestColorAtPoint({40, 40}, 1.0f, ProcessingTarget::Input, [&](Orv::Color c) { color = c; });
    std::vector<std::optional<float>> levels;
    engine->requestGrayLevelAtPoint({40, 40}, 1, ProcessingTarget::Input,
                                    [&](std::optional<float> level) { levels.push_back(level); });
    runUntil([&] { return color.has_value() && levels.size() == 1; });
    ASSERT_TRUE(levels[0].has_value());
    const auto rgb = color->GetRGB();
    const float gray = (rgb[0] + rgb[1] + rgb[2]) / 3.0f;
    // The plain mean of the three channels is an estimate of the gray level and not its
    // definition, hence the wide tolerance.
    EXPECT_NEAR(*levels[0], gray, 0.15f);
}

// Every gray-level caller gets exactly one answer, also when a newer request
// replaces its pending one.
TEST_F(GeneralEngineTest, ReplacedGrayLevelRequestIsAnsweredWithoutValue)
{
    load(320, 240);
    // 200 ms per render leave time to queue both requests behind the full-scale one. With a free
    // worker the first could finish before the second replaces it.
    Orv::testing::engine::SetRenderDelay(std::chrono::milliseconds(200));
    engine->processFullScaleOutputImage(toned(), nullptr); // keeps the worker busy
    std::vector<std::optional<float>> first;
    std::vector<std::optional<float>> second;
    engine->requestGrayLevelAtPoint({10, 10}, 1, ProcessingTarget::Input,
                                    [&](std::optional<float> level) { first.push_back(level); });
    engine->requestGrayLevelAtPoint({20, 20}, 1, ProcessingTarget::Input,
                                    [&](std::optional<float> level) { second.push_back(level); });
    runUntil([&] { return first.size() == 1 && second.size() == 1; });
    Orv::testing::engine::SetRenderDelay(std::chrono::milliseconds(0));
    EXPECT_FALSE(first[0].has_value());
    EXPECT_TRUE(second[0].has_value());
}

TEST_F(GeneralEngineTest, TemporaryImagesCarryTheirIdAndSequence)
{
    load(320, 240);
    Orv::testing::engine::SetRenderDelay(std::chrono::milliseconds(200));
    engine->processFullScaleOutputImage(toned(), nullptr); // keeps the worker busy
    // A waiting temporary image is replaced by a newer request with the same id, while other ids
    // are left alone. The replacement takes its place behind "a", so the order of arrival is a
    // with 2, then b with 3.
    engine->processTemporaryImage("b", toned(), 1);
    engine->processTemporaryImage("a", toned(), 2);
    engine->processTemporaryImage("b", toned(), 3); // replaces the first "b"
    runUntil([&] { return countOf(ImageType::Temporary) == 2; });
    Orv::testing::engine::SetRenderDelay(std::chrono::milliseconds(0));
    std::vector<std::pair<std::string, std::uint64_t>> seen;
    for (const auto& results : received)
        if (results.type == ImageType::Temporary) {
            // A failed render would be announced with the same id and number, so the pixels are
            // checked too.
            ASSERT_NE(results.pixelData, nullptr);
            EXPECT_EQ(results.pixelData->Size(), engine->getThumbnailSize());
            seen.emplace_back(results.id, results.sequenceNumber);
        }
    const std::vector<std::pair<std::string, std::uint64_t>> expected = {{"a", 2}, {"b", 3}};
    EXPECT_EQ(seen, expected);
}

TEST_F(GeneralEngineTest, NoiseEstimateReachesTheCallback)
{
    load(320, 240);
    std::optional<Orv::Dictionary> estimate;
    engine->requestQuellEstimation([&](const Orv::Dictionary& values) { estimate = values; }, Orv::Dictionary());
    runUntil([&] { return estimate.has_value(); });
    EXPECT_TRUE(estimate->GetValueForKey("QuellEstimation").IsValid());
    // The estimate is rendered on target 4, which leaves the preview targets alone. Its parameters
    // lack ColorPipeline, which adjustCommonInputParameters adds to previews.
    EXPECT_TRUE(engine->getTarget(4)->GetParameters().GetValueForKey("QuellActive").AsBool());
    EXPECT_FALSE(engine->getTarget(4)->GetParameters().GetValueForKey("ColorPipeline").IsValid());
}

// The noise-reduction application switches its corrections on with the
// key that also asks the engine to measure the noise of a render: its
// previews must not measure, the noise estimate still must.
TEST_F(GeneralEngineTest, OnlyTheNoiseEstimateMeasuresTheNoise)
{
    // Level 1 halves the 320 x 240 image, so this preview and the full-scale render below are
    // requests of different sizes.
    zoom->scaleLevel = 1;
    load(320, 240);
    Orv::Dictionary corrections;
    corrections.SetValueForKey("QuellActive", Orv::Value(true));
    corrections.SetValueForKey("QuellContrastNoise", Orv::Value(150));
    corrections.SetValueForKey("QuellColorNoise", Orv::Value(100));
    // Looks the estimate up in the output target, where a render that measured would have left it.
    const auto measured = [&] {
        return engine->getTarget(ProcessingTarget::Output)->GetOutputParams(0, false).GetValueForKey(
            "QuellEstimation");
    };
    engine->processOutputImage(0, corrections, Orv::Dictionary(), std::make_shared<Orv::Progress>());
    runUntil([&] {
        const auto* full = last(ImageType::Output);
        return full && full->lowScaleAddition == 0 && full->pixelData;
    });
    EXPECT_FALSE(measured().IsValid()) << "the preview measured its noise";
    engine->processFullScaleOutputImage(corrections, nullptr);
    runUntil([&] { return countOf(ImageType::FullScaleOutput) == 1; });
    EXPECT_FALSE(measured().IsValid()) << "the full-scale render measured its noise";
    // The key is missing from the preview target altogether; it is not merely set to false.
    EXPECT_FALSE(engine->getTarget(ProcessingTarget::Output)->GetParameters().GetValueForKey("QuellActive").IsValid());

    std::optional<Orv::Dictionary> estimate;
    // The same corrections, QuellActive included, now have to lead to a measurement, so the key is
    // not lost for the request that needs it.
    engine->requestQuellEstimation([&](const Orv::Dictionary& values) { estimate = values; }, corrections);
    runUntil([&] { return estimate.has_value(); });
    EXPECT_TRUE(estimate->GetValueForKey("QuellEstimation").IsValid());
    EXPECT_FALSE(estimate->GetValueForKey("QuellEstimationProfile").AsByteArray().Empty());
    EXPECT_FALSE(estimate->GetValueForKey("QuellMeasureRectangles").AsValueArray().Empty());
}

TEST_F(GeneralEngineTest, SignalReactionsRenderAgain)
{
    load(320, 240);
    engine->connectSignals();
    engine->processOutputImage(0, toned(), Orv::Dictionary(), nullptr);
    // Lets the first preview request end before the list is cleared. What arrives afterwards then
    // comes from the signal and not from this request.
    runUntil([&] { return countOf(ImageType::FullScaleOutput) == 0 && countOf(ImageType::Output) >= 1 &&
                          last(ImageType::Output)->lowScaleAddition == 0; });
    received.clear();
    // Clipping marks concern the output, so the input side is not rendered again. A changed
    // display profile further down affects both sides and brings one full-scale result for each.
    clipping.changed();
    runUntil([&] { return countOf(ImageType::FullScaleOutput) == 1; });
    EXPECT_EQ(countOf(ImageType::Input), 0u);
    EXPECT_EQ(countOf(ImageType::FullScaleInput), 0u);

    received.clear();
    profiles.changed();
    runUntil([&] { return countOf(ImageType::FullScaleOutput) == 1 && countOf(ImageType::FullScaleInput) == 1; });

    // Once disconnected, a signal must have no effect. Stopping and draining deliver anything
    // still posted before received is found empty.
    engine->disconnectSignals();
    received.clear();
    clipping.changed();
    engine->stop();
    context.drain();
    EXPECT_TRUE(received.empty());
}

// A final preview that ends without its picture shows nothing: the same
// view with the same corrections is asked for again, where a final preview
// that came stays shown.
struct FinalPreviewEnd {
    // Names the case in the test output through PrintTo.
    const char* how;
    // Runs before the request and sets up the injected failure or the delay.
    std::function<void()> before;
    // While the request is under way; its caller's progress.
    std::function<void(Orv::Progress&)> during;
    // Whether the final preview arrives with its pixels. It decides if the view may go on counting
    // as shown.
    bool pictured;
};

// GoogleTest finds this overload by the type of the parameter and uses it to print the case. It
// has to stay in the same namespace as FinalPreviewEnd to be found.
void PrintTo(const FinalPreviewEnd& end, std::ostream* out)
{
    *out << end.how;
}

class FinalPreviewEndTest : public GeneralEngineTest, public ::testing::WithParamInterface<FinalPreviewEnd> {};

TEST_P(FinalPreviewEndTest, OnlyAFinalPreviewThatCameShowsTheViewAlready)
{
    load();
    GetParam().before();
    auto progress = std::make_shared<Orv::Progress>();
    engine->processOutputImage(0, toned(), Orv::Dictionary(), progress);
    // A preview counts as shown from the moment it is requested, so the same view is not asked for
    // twice while it renders. That has to be taken back when the render ends without a picture.
    EXPECT_TRUE(engine->previewShowsAlready(ProcessingTarget::Output, toned())) << "on its way";
    if (GetParam().during)
        GetParam().during(*progress);
    // Coarser previews do not count as the final one: the addition must be 0 and the pixels
    // present.
    const auto finalCame = [&] {
        const ProcessingResults* final = last(ImageType::Output);
        return final && final->pixelData && final->lowScaleAddition == 0;
    };
    if (GetParam().pictured) {
        runUntil(finalCame);
        EXPECT_TRUE(engine->previewShowsAlready(ProcessingTarget::Output, toned()));
    } else {
        // Waits on the engine's own answer instead of counting results, since that answer is what
        // a caller would act on. The limit covers an engine that never takes it back.
        EXPECT_TRUE(runUntilOrGiveUp([&] { return !engine->previewShowsAlready(ProcessingTarget::Output, toned()); }));
        EXPECT_FALSE(finalCame());
    }
    // Ends whatever is left of the request while the progress above still exists.
    engine->stop();
    context.drain();
}

// The two injections name DefaultTarget and last for 100 calls, far more than one request makes at
// this size, so a repeated attempt at the preview would meet them too.
INSTANTIATE_TEST_SUITE_P(
    Ends, FinalPreviewEndTest,
    ::testing::Values(
        FinalPreviewEnd{"rendered", [] {}, nullptr, true},
        FinalPreviewEnd{"the engine fails", [] { Orv::testing::engine::FailNext("Render DefaultTarget", 100); },
                        nullptr, false},
        FinalPreviewEnd{"the engine throws", [] { Orv::testing::engine::ThrowNext("Render DefaultTarget", 100); },
                        nullptr, false},
        FinalPreviewEnd{"its caller gives it up while it renders",
                        [] {
                            // The delay holds the render open long enough to cancel it midway, and
                            // waitForRender finds its start only with call recording on.
                            Orv::testing::engine::SetRenderDelay(std::chrono::milliseconds(50));
                            Orv::testing::engine::SetCallRecording(true);
                        },
                        [](Orv::Progress& progress) {
                            // Level 0 is the final preview of this image. Cancelling after it has
                            // started tests a render under way and not a request still waiting in
                            // the queue.
                            waitForRender("Render DefaultTarget level 0");
                            progress.Cancel();
                        },
                        false}));

// A slider move during a full-scale render: the render gives way to the
// previews and runs again after them, so its result still arrives.
TEST_F(GeneralEngineTest, InterruptedFullScaleRenderIsDeliveredAfterThePreviews)
{
    load(1200, 800); // full-scale level 2: the full-scale render runs at level 1
    Orv::testing::engine::SetRenderDelay(std::chrono::milliseconds(100));
    Orv::testing::engine::SetCallRecording(true);
    auto progress = std::make_shared<Orv::Progress>();
    engine->processFullScaleOutputImage(toned(), progress);
    // The render has to be running before the previews are requested, because one that is still
    // waiting cannot be interrupted.
    waitForRender("Render DefaultTarget level 1");

    engine->processOutputImage(0, toned(), Orv::Dictionary(), nullptr);
    // The previews for levels 2, 1 and 0 make three. The full-scale type arrives twice, since the
    // interrupted render announces its end without pixels before its copy delivers them.
    runUntil([&] { return countOf(ImageType::FullScaleOutput) == 2 && countOf(ImageType::Output) == 3; });
    Orv::testing::engine::SetRenderDelay(std::chrono::milliseconds(0));

    std::vector<std::pair<ImageType, bool>> order;
    for (const auto& results : received)
        order.emplace_back(results.type, results.pixelData != nullptr);
    const std::vector<std::pair<ImageType, bool>> expected = {
        {ImageType::FullScaleOutput, false}, // the interrupted render
        {ImageType::Output, true},           {ImageType::Output, true}, {ImageType::Output, true},
        {ImageType::FullScaleOutput, true}, // its copy
    };
    ASSERT_EQ(order, expected);
    // The render ran at level 1, which halves 1200 x 800.
    EXPECT_EQ(last(ImageType::FullScaleOutput)->pixelData->Size(), Orv::Size(600, 400));
}

// A local adjustment moved right after a slider edit asks for a quick
// preview alone: the slider's previews still waiting would render what is
// no longer wanted, the finest of them after the newer preview.
TEST_F(GeneralEngineTest, ANewerPreviewRequestDropsThePreviewsThatOlderOnesLeftPending)
{
    load(1200, 800);
    Orv::testing::engine::SetRenderDelay(std::chrono::milliseconds(100));
    // No preview interrupts a result render: the requests below wait behind it.
    engine->prepareResultImage(std::make_shared<Orv::Progress>(), toned(), 0);
    auto older = std::make_shared<Orv::Progress>();
    // With 0 as first argument this asks for the whole series at this image size, so several
    // previews are left waiting behind the result render.
    engine->processOutputImage(0, toned(), Orv::Dictionary(), older);
    // Waiting too, but no preview.
    std::optional<Orv::Dictionary> estimate;
    engine->requestQuellEstimation([&](const Orv::Dictionary& values) { estimate = values; }, Orv::Dictionary());
    Orv::Dictionary tamber;
    tamber.SetValueForKey("TamberContrast", Orv::Value(40));
    Orv::Dictionary moved;
    moved.SetValueForKey("TamberParams", Orv::Value(tamber));
    auto newer = std::make_shared<Orv::Progress>();
    // With 1 as first argument the request is for the quick preview at lowScaleAddition 1 alone,
    // and no final preview follows it.
    engine->processOutputImage(1, moved, Orv::Dictionary(), newer);
    bool lastTaskRan = false;
    // A marker at the end of the requests: the test takes the work before it as done once this
    // callback has run.
    engine->requestColorAtPoint({40, 40}, 1.0f, ProcessingTarget::Output, [&](Orv::Color) { lastTaskRan = true; });
    runUntil([&] { return lastTaskRan; });
    Orv::testing::engine::SetRenderDelay(std::chrono::milliseconds(0));

    std::vector<std::int32_t> previews;
    for (const auto& results : received)
        if (results.type == ImageType::Output && results.pixelData)
            previews.push_back(results.lowScaleAddition);
    // Nothing of the older series was rendered. The single preview belongs to the newer request.
    EXPECT_EQ(previews, std::vector<std::int32_t>{1});
    EXPECT_TRUE(estimate.has_value()) << "the noise estimate was dropped with the previews";
    // Dropped tasks have to complete their share of the progress as well, so the older request is
    // waited for although it produced no picture.
    waitForCompletion(*older);
    waitForCompletion(*newer);
    EXPECT_TRUE(isProgressComplete(older->ProgressValue())) << "the older request's caller still waits";
    EXPECT_TRUE(isProgressComplete(newer->ProgressValue()));
}

// An interrupted render is run again only when it is a full-scale one that
// somebody still waits for; its copy starts uncancelled.
TEST_F(GeneralEngineTest, OnlyAWantedFullScaleRenderIsCopiedWhenInterrupted)
{
    struct Case {
        ImageType type;
        bool callerGaveUp;
        bool copied;
    };
    const Case cases[] = {
        {ImageType::FullScaleOutput, false, true},
        {ImageType::FullScaleInput, false, true},
        {ImageType::FullScaleOutput, true, false},
        {ImageType::Output, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << (c.callerGaveUp ? ", given up" : ""));
        auto caller = std::make_shared<Orv::Progress>();
        IRunnable::Params params;
        params.type = c.type;
        // Built by hand and never run, so the interruption happens at a known moment. Whether
        // somebody still waits is read from the caller's own progress, which is why that is
        // cancelled and not the task.
        GeneralProcessingTask task(params, caller, toned(), engine.get(), container.get(), nullptr);
        if (c.callerGaveUp)
            caller->Cancel();
        // cancel() marks the task itself as cancelled in all four cases. It returns the copy that
        // is to run later, or null when there is nothing to repeat.
        const auto copy = task.cancel();
        ASSERT_EQ(copy != nullptr, c.copied);
        EXPECT_TRUE(task.isCancelled());
        if (!copy)
            continue;
        EXPECT_FALSE(copy->isCancelled());
        // One interruption gives at most one copy; a second copy would render the same picture
        // twice.
        EXPECT_EQ(task.cancel(), nullptr) << "a second interruption while the copy waits";
        // Progress made by the copy flows on to the original caller, so 0.5 added here is 0.5
        // there. The caller never learns that its render was replaced.
        copy->getProgress()->AddCurrentProgress(0.5);
        EXPECT_DOUBLE_EQ(caller->ProgressValue(), 0.5) << "the copy reports to the first caller";
    }
}

// Gray-level and point callers get their one answer, without a value, also
// when the queue drops their call: stopped, replaced by a new image's queue,
// or refusing it.
TEST_F(GeneralEngineTest, DroppedGrayLevelAndPointCallsAreAnsweredWithoutValue)
{
    // The call is either pending when the queue stops, pending when a new image brings a new
    // queue, or made after the stop and refused.
    enum class Drop { Stop, NewImage, AfterStop };
    for (const Drop drop : {Drop::Stop, Drop::NewImage, Drop::AfterStop}) {
        SCOPED_TRACE(static_cast<int>(drop));
        // Each round needs a new engine, because a stopped queue does not start again.
        engine = makeEngine(product);
        load(320, 240);
        std::vector<std::optional<float>> levels;
        std::vector<std::optional<Orv::VecBase2D_T<float>>> points;
        // Makes one call of each kind. The callbacks append, so a caller answered twice would show
        // up as a count of 2 below.
        const auto request = [&] {
            engine->requestGrayLevelAtPoint({10, 10}, 1, ProcessingTarget::Input,
                                            [&](std::optional<float> level) { levels.push_back(level); });
            engine->requestPointFromGrayLevel(0.5f, {0.5f, 0.5f}, 0.01f, ProcessingTarget::Input,
                                              [&](auto point) { points.push_back(point); }, "point");
        };
        if (drop == Drop::AfterStop) {
            engine->stop();
            request();
        } else {
            // The delay and the full-scale render keep both calls waiting in the queue, so that
            // they are dropped and not carried out.
            Orv::testing::engine::SetRenderDelay(std::chrono::milliseconds(200));
            engine->processFullScaleOutputImage(toned(), nullptr); // keeps the worker busy
            request();
            if (drop == Drop::Stop)
                engine->stop();
            else
                load(320, 240);
            Orv::testing::engine::SetRenderDelay(std::chrono::milliseconds(0));
        }
        // One drain without waiting has to be enough: the answers are expected to be posted by the
        // time stop, load or the refused request returns.
        context.drain();
        ASSERT_EQ(levels.size(), 1u);
        EXPECT_FALSE(levels[0].has_value());
        ASSERT_EQ(points.size(), 1u);
        EXPECT_FALSE(points[0].has_value());
        // The callbacks hold references to levels and points, so the engine is released and its
        // last posted calls are run before these go out of scope.
        engine.reset();
        context.drain();
    }
}

// An exception in a task ends its request as a failure: the empty result,
// the caller's progress completed, nothing half-done left behind.
TEST_F(GeneralEngineTest, AnExceptionInATaskEndsItsRequestAsAFailure)
{
    load(320, 240); // full-scale level 0: one render per request
    // The loupe case needs an area. processSubImage is passed none, so it comes from this fake
    // controller.
    subImage->rect = Orv::Rect(10, 10, 40, 30);
    using Request = std::function<void(const std::shared_ptr<Orv::Progress>&)>;
    struct Case {
        const char* name;
        std::vector<ImageType> types; // one render, and one empty result, each
        Request request;
        // processTemporaryImage has no parameter for a progress, so that case leaves its progress
        // untouched and the check is skipped.
        bool takesProgress = true;
    };
    const Case cases[] = {
        {"result", {ImageType::Result}, [&](const auto& p) { engine->prepareResultImage(p, toned(), 0); }},
        {"batch", {ImageType::Result}, [&](const auto& p) { engine->saveBatchImage(toned(), p); }},
        {"full scale", {ImageType::FullScaleOutput},
         [&](const auto& p) { engine->processFullScaleOutputImage(toned(), p); }},
        {"preview", {ImageType::Output}, [&](const auto& p) { engine->processOutputImage(0, toned(), {}, p); }},
        {"loupe", {ImageType::LoupeOutput, ImageType::LoupeInput},
         [&](const auto& p) { engine->processSubImage(false, p); }},
        {"temporary", {ImageType::Temporary}, [&](const auto&) { engine->processTemporaryImage("t", toned(), 1); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        // One exception for each render that the request makes: two for the loupe with its two
        // crops, one for the others. A spare one would spill over into the next case.
        Orv::testing::engine::ThrowNext("Render", static_cast<int>(c.types.size()));
        auto progress = std::make_shared<Orv::Progress>();
        c.request(progress);
        // Exactly one result per type is expected. The result types are checked together, because
        // the two loupe crops may arrive in separate rounds.
        runUntil([&] {
            return std::all_of(c.types.begin(), c.types.end(), [&](ImageType type) { return countOf(type) == 1; });
        });
        for (const ImageType type : c.types)
            EXPECT_EQ(last(type)->pixelData, nullptr) << type;
        if (c.takesProgress) {
            waitForCompletion(*progress);
            EXPECT_TRUE(isProgressComplete(progress->ProgressValue())) << progress->ProgressValue();
        }
    }
    EXPECT_TRUE(log.contains(spdlog::level::err, "ended with an exception: Render threw (injected)"));
    // The result buffer must not stay in the container after an exception, just as after an
    // ordinary failure.
    EXPECT_FALSE(container->has(ImageType::Result));

    // The result target went with the exception: the next result render works.
    received.clear();
    engine->prepareResultImage(std::make_shared<Orv::Progress>(), toned(), 0);
    runUntil([&] { return countOf(ImageType::Result) == 1; });
    EXPECT_NE(last(ImageType::Result)->pixelData, nullptr);
}

// A photograph large enough for the low-scale ladder (full-scale level 2):
// two coarser previews come first, coarsest first, then the full one; with
// the navigator shown each renders only the visible area, aligned to the
// coarsest level, and its pixels are that part of the whole render.
TEST_F(GeneralEngineTest, PreviewSeriesRunsCoarsestFirstOverTheWholeImageOrTheVisibleArea)
{
    load(1200, 800);
    const Orv::Size full(1200, 800);
    const Orv::Rect visible(300, 200, 400, 300);
    struct Case {
        const char* name;
        ImageType type;
        bool navigatorShown;
    };
    const Case cases[] = {
        {"output, whole", ImageType::Output, false},
        {"output, visible area", ImageType::Output, true},
        {"input, visible area", ImageType::Input, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        // The rectangle is set in all cases, so the first one also shows that a hidden navigator's
        // area is ignored.
        navigator->visible = c.navigatorShown;
        navigator->rect = visible;
        auto progress = std::make_shared<Orv::Progress>();
        if (c.type == ImageType::Output)
            engine->processOutputImage(0, toned(), Orv::Dictionary(), progress);
        else
            engine->processInputImage(toned(), progress);
        runUntil([&] { return countOf(c.type) == 3; });
        waitForCompletion(*progress);
        EXPECT_TRUE(isProgressComplete(progress->ProgressValue())) << progress->ProgressValue();

        // Target 1 renders the output and target 0 the input. The pointer is used below to render
        // the same picture once more as a whole.
        Orv::Target* target = engine->getTarget(c.type == ImageType::Output ? 1 : 0);
        for (std::size_t i = 0; i < 3; ++i) {
            // Results are taken by position, since their order is part of the test: i = 0, 1, 2
            // stand for levels 2, 1 and 0. A result of another type in between would fail the
            // check on type.
            const ProcessingResults& record = received[i];
            const unsigned level = 2 - static_cast<unsigned>(i);
            SCOPED_TRACE(testing::Message() << "level " << level);
            ASSERT_EQ(record.type, c.type);
            EXPECT_EQ(record.lowScaleAddition, static_cast<std::int32_t>(level));
            EXPECT_EQ(record.scaledSize, Orv::ScaledSize(full, level));
            ASSERT_NE(record.pixelData, nullptr);
            if (!c.navigatorShown) {
                EXPECT_TRUE(record.outputArea.Empty());
                EXPECT_EQ(record.pixelData->Size(), record.scaledSize);
                continue;
            }
            // Covers the visible area, on pixel boundaries of level 2 (4 full-size pixels).
            const Orv::Rect& area = record.outputArea;
            EXPECT_TRUE(area.Contains(visible.GetTopLeftPoint()) && area.Contains(visible.GetBottomRightPoint()))
                << area;
            // Inside the image no remainder is negative, so the sum is 0 only when all four are.
            // The visible rectangle itself would pass, as 300, 200, 400 and 300 are multiples of
            // 4.
            EXPECT_EQ(area.x % 4 + area.y % 4 + area.width % 4 + area.height % 4, 0) << area;
            // The whole image would pass the two checks above as well, so the area also has to be
            // narrower than it.
            EXPECT_LT(area.width, full.width);
            // Full-size pixels per pixel at this level: 4, 2 and 1 in turn. An area of 400 x 300
            // therefore gives 100 x 75 pixels at level 2.
            const int step = 1 << level;
            ASSERT_EQ(record.pixelData->Size(), Orv::Size(area.width / step, area.height / step));
            // Renders the whole picture at the same level and compares the part with it, shifted
            // by the corner of the area. With area.x = 300 and a step of 4 the shift is 3 * 300 /
            // 4 = 225 bytes, that is 75 pixels. The alignment checked above keeps these divisions
            // exact.
            Orv::PixelData whole(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, record.scaledSize, "");
            ASSERT_TRUE(target->ComputeScaledOutputImage(whole, level, nullptr));
            const Orv::PixelData& part = *record.pixelData;
            int largest = 0;
            for (int y = 0; y < part.Height(); ++y)
                for (int x = 0; x < 3 * part.Width(); ++x)
                    largest = std::max(largest, std::abs(int(part.Row<std::uint8_t>(y)[x]) -
                                                          int(whole.Row<std::uint8_t>(y + area.y / step)[x + 3 * area.x / step])));
            // A partial and a whole render may round differently, by one step of a channel at
            // most.
            EXPECT_LE(largest, 1);
        }
    }
}

// A preview asked for again shows what the last one asked for shows only
// when the view and everything the engine renders it with are the same.
TEST_F(GeneralEngineTest, APreviewShowsAlreadyOnlyWhatTheLastRequestOfItsKindAskedFor)
{
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool outputShown;
        bool inputShown;
    };
    const Orv::Dictionary plain;
    // apply changes one thing after both previews were requested. The two flags say whether the
    // output and the input preview still count as showing the present view.
    const Case cases[] = {
        {"nothing", [] {}, true, true},
        {"another zoom level", [&] { zoom->scaleLevel = 1; }, false, false},
        {"zoomed in, the part in view", [&] {
             navigator->visible = true;
             navigator->rect = Orv::Rect(16, 8, 64, 48);
         }, false, false},
        {"another display profile", [&] { profiles.path = "/profiles/other.icc"; }, false, false},
        {"quick previews of the output alone", [&] { engine->processOutputImage(1, toned(), plain, nullptr); },
         false, true},
        {"a new image", [&] { load(); }, false, false},
    };
    for (const Case& c : cases) {
        // The load makes the engine forget the requests of the case before, which the two checks
        // ahead of the new requests confirm. The settings that a case may have changed are then
        // put back by hand.
        load();
        zoom->scaleLevel = 0;
        navigator->visible = false;
        navigator->rect = Orv::Rect();
        profiles.path = "/profiles/display.icc";
        EXPECT_FALSE(engine->previewShowsAlready(ProcessingTarget::Output, toned())) << "no request yet";
        EXPECT_FALSE(engine->previewShowsAlready(ProcessingTarget::Input, plain)) << "no request yet";
        // No posted work is run between these requests and the checks, so the answers rest on what
        // was asked for and not on what has been rendered.
        engine->processOutputImage(0, toned(), plain, nullptr);
        engine->processInputImage(plain, nullptr);
        c.apply();
        // The quick preview case separates the two sides: a newer output request replaces the
        // remembered output view, while the input view stays current.
        EXPECT_EQ(engine->previewShowsAlready(ProcessingTarget::Output, toned()), c.outputShown) << c.change;
        EXPECT_EQ(engine->previewShowsAlready(ProcessingTarget::Input, plain), c.inputShown) << c.change;
        // Other corrections are never shown yet.
        EXPECT_FALSE(engine->previewShowsAlready(ProcessingTarget::Output, plain)) << c.change;
        EXPECT_FALSE(engine->previewShowsAlready(ProcessingTarget::Input, toned())) << c.change;
    }
    // Renders requested in the last round may still be under way, so they are ended before the
    // test returns.
    engine->stop();
    context.drain();
}
