// A slider drag on a 24-megapixel photograph: 100 parameter changes arrive
// at once, and what counts is the time from the last change until the full
// preview with those parameters reaches the GUI thread. Once with the
// single-image application's corrections (the local-adjustment
// application's), once with a stack of colour filters, some confined by
// control points, once with the noise reduction's "Contrast Noise" moving on
// the noisy photograph, and once each with the black-and-white application's
// "Structure" and a slider of the film-effects application's "Toy Camera"
// stack.

#include "IContext.h"
#include "IImageContainer.h"
#include "INavigatorController.h"
#include "ISubImageController.h"
#include "IZoomController.h"
#include "ProcessingEngine.h"
#include "common/OrvImagePtr.h"
#include "common/RelativeProgress.h"
#include "tasks/ScaledDownTask.h"

#include "orv/Image.h"
#include "orv/Scale.h"
#include "orvengine/Target.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <spdlog/spdlog.h>

using namespace vel::plugin::logic;

namespace {

// Measures how long the last of 100 queued parameter changes takes to come back as a full preview,
// using a synthetic image and an engine with stub collaborators. A function per application turns
// a change number into a parameter dictionary, and BenchEngine queues a low-scale series and a
// full preview for it. PreviewTask renders on the shared target and attaches the dictionary to its
// result. BenchContext queues what the engine posts until the benchmark thread runs it, and the
// listener there keeps results whose "Change" matches the last request. The target, the context
// and the listener's variables have to outlive the engine's work.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kBurst = 100;
// A 24-megapixel image fitted into a large screen shows at level 2 (1500 x 1000).
constexpr std::uint32_t kPreviewLevel = 2;

// The GUI thread is the benchmark's own: it waits for posted functions.
class BenchContext : public IContext {
public:
    // May be called from a thread other than the one in runNext; the mutex guards the queue
    // between them.
    void invokeAsync(const std::function<void()>& function) override
    {
        std::lock_guard lock(mutex);
        posted.push_back(function);
        condition.notify_all();
    }
    // Runs the function at once on the calling thread, bypassing the queue, so it can overtake
    // functions posted earlier with invokeAsync.
    int invokeSync(const std::function<void()>& function) override
    {
        function();
        return 0;
    }
    // Blocks until something has been posted, then runs exactly one function, oldest first. The
    // caller loops over it and checks its own condition in between.
    void runNext()
    {
        std::function<void()> next;
        {
            std::unique_lock lock(mutex);
            // The predicate covers both a function posted before the wait began and a spurious
            // wake-up, so front() is never taken from an empty queue.
            condition.wait(lock, [&] { return !posted.empty(); });
            next = std::move(posted.front());
            posted.pop_front();
        }
        // Called after the lock is released: the mutex is not recursive, so a function that itself
        // posts another through invokeAsync would otherwise deadlock.
        next();
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    std::deque<std::function<void()>> posted;
};

class BenchContainer : public IImageContainer {
public:
    explicit BenchContainer(Orv::Size size) : fullScale(static_cast<std::uint32_t>(Orv::FullScaleForImageSize(size))) {}
    // Hands out a new RGB buffer on every call, whatever the image type, so two calls never share
    // pixels.
    std::shared_ptr<Orv::PixelData> resizePixelData(ImageType, const Orv::Size& size, Orv::SampleType type) override
    {
        return std::make_shared<Orv::PixelData>(type, Orv::kSampleLayoutRGB, size, "");
    }
    void setOutputPixelData(std::shared_ptr<Orv::PixelData> pixelData) override
    {
        // Keeps the latest output alive and drops the one before it; the lock allows calls from
        // different threads.
        std::lock_guard lock(mutex);
        output = std::move(pixelData);
    }
    std::uint32_t getFullScale() const override { return fullScale; }

private:
    std::uint32_t fullScale;
    std::mutex mutex;
    std::shared_ptr<Orv::PixelData> output;
};

struct FixedZoom : IZoomController {
    std::uint32_t getScaleLevel() const override { return kPreviewLevel; }
};
struct WholeImageNavigator : INavigatorController {
    bool isNavigatorVisible() const override { return false; }
    Orv::Rect getCurrentImageRect() const override { return {}; }
    std::uint32_t getScaleLevel() const override { return 5; }
};
struct NoLoupe : ISubImageController {
    // The interface returns a reference, so the rectangle has to be a member rather than a
    // temporary. It stays default-constructed.
    const Orv::Rect& getRect() const override { return rect; }
    Orv::Rect rect;
};

// A preview render on one target, as the general engine's preview task does it.
class PreviewTask : public ScaledDownTask {
public:
    PreviewTask(const Params& params, const std::shared_ptr<Orv::Progress>& progress, Orv::Dictionary parameters,
                ProcessingEngine* owner, IImageContainer* container, Orv::Target* renderTarget)
        : ScaledDownTask(params, progress, parameters, owner, container),
          target(renderTarget)
    {
    }
    void run() override;
    void print(std::ostream& stream) const override { stream << "PreviewTask [ " << params << " ]"; }
    void ComputeScaledDownOutputRect(unsigned level, const Orv::Rect& area, Orv::Rect& out) override
    {
        target->ComputeScaledDownOutputRect(level, area, out);
    }
    bool ComputeScaledOutputSubImage(Orv::PixelData& into, unsigned level, const Orv::Rect& area,
                                     Orv::Progress*) override
    {
        // The progress argument is ignored in favour of the task's own, so rendering a part
        // reports to the same place as rendering the whole image in run().
        return target->ComputeScaledOutputSubImage(into, level, area, progress.get());
    }
    void ComputeScaledOutputSize(unsigned level, Orv::Size& out, Orv::Progress* p) override
    {
        target->ComputeScaledOutputSize(level, out, p);
    }

private:
    // Borrowed, not owned: the task never deletes it.
    Orv::Target* target;
};

class BenchEngine : public ProcessingEngine {
public:
    BenchEngine(std::shared_ptr<BenchContainer> container, IContext* context, Orv::Target* renderTarget)
        : ProcessingEngine(container, std::make_shared<FixedZoom>(), nullptr, std::make_shared<NoLoupe>(),
                           std::make_shared<WholeImageNavigator>(), context, "bench"),
          target(renderTarget)
    {
    }
    // The output preview request: the low-scale series, then the full preview.
    std::uint64_t processOutputImage(std::int32_t requestedLowScale, Orv::Dictionary parameters,
                                     const Orv::Dictionary&, std::shared_ptr<Orv::Progress> progress) override
    {
        // The tasks receive raw pointers to the container and the engine, so both must still exist
        // when a queued task runs.
        IImageContainer* container = imageContainer.get();
        ProcessingEngine* self = this;
        // The two kinds of task split the progress in halves, 0.5 for the low-scale series and 0.5
        // for the full preview below.
        schedule<PreviewTask>(requestedLowScale, TaskPriority::LowScaleOutput,
                              std::make_shared<RelativeProgress>(progress, 0.5), parameters, self, container, target);
        // Goes in with an addition of 0, the value by which the benchmark's listener tells the
        // full preview from a coarse one.
        dispatch(std::make_unique<PreviewTask>(
            createTaskParams(0, TaskPriority::OutputImage, ProcessingTarget::Output, ImageType::Output),
            std::make_shared<RelativeProgress>(progress, 0.5), parameters, self, container, target));
        return 0;
    }
    // The remaining overrides do nothing or return an empty size, as the benchmark drives the
    // engine through processOutputImage alone.
    void processFullScaleOutputImage(Orv::Dictionary, std::shared_ptr<Orv::Progress>) override {}
    void prepareResultImage(std::shared_ptr<Orv::Progress>, const Orv::Dictionary&, std::int32_t) override {}
    Orv::Size getFullOutputSize() override { return {}; }
    void connectSignals() override {}
    void resetEngineTargets() override {}

private:
    Orv::Target* target;
};

// Every way out announces a result, an empty one on failure, so a request does not end silently.
// The parameters go to the target first, because the size and the pixels are computed from its
// current state.
void PreviewTask::run()
{
    ProcessingEngine* owner = engine;
    if (!target->SetParameters(parameters)) {
        sendEmptyResult(owner);
        return;
    }
    // A higher level is a smaller image: scale 2 with an addition of 1 renders at level 3, half
    // the width and height of level 2.
    const unsigned level = params.scale + static_cast<unsigned>(params.lowScaleAddition);
    Orv::Size size;
    if (!target->ComputeScaledOutputSize(level, size)) {
        sendEmptyResult(owner);
        return;
    }
    std::shared_ptr<Orv::PixelData> buffer;
    // A non-empty area takes the base class's rescale path; otherwise the whole image is rendered
    // into an acquired buffer. If no buffer can be had, the && skips the render and the null
    // buffer leads to the empty result below.
    if (!params.area.Empty()) {
        buffer = rescale(level);
    } else if ((buffer = acquireBuffer(size)) && !target->ComputeScaledOutputImage(*buffer, level, progress.get())) {
        // Drops a buffer whose render did not succeed, so that partly written pixels are never
        // announced as a preview.
        buffer.reset();
    }
    if (!buffer) {
        sendEmptyResult(owner);
        return;
    }
    ProcessingResults results = createRescaleRequest(size, buffer);
    results.options = parameters; // so that the benchmark can tell the requests apart
    // The results are moved away here, so anything they should carry has to be set before this
    // call.
    owner->announceResults(std::move(results));
}

// Builds two smooth gradients in red and green and a checkerboard of 64-pixel squares in blue, all
// with noise, so the image holds flat areas, hard edges and grain.
OrvImagePtr photograph()
{
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, kWidth, kHeight, "");
    // The fixed seed gives the same noise on every run with the same standard library, which keeps
    // timings comparable. Changing the order or number of draws per pixel changes the image.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-6, 6);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = pixels.Row<std::uint8_t>(y);
        for (int x = 0; x < kWidth; ++x) {
            // The mean of a horizontal and a vertical ramp, from 0 at the top left to 254 at the
            // bottom right. In the middle, x = 3000 and y = 2000 give (127 + 127) / 2 = 127.
            const int base = (x * 255 / kWidth + y * 255 / kHeight) / 2;
            // Clamping comes before the narrowing: 254 + 6 = 260 would otherwise wrap to 4 and
            // leave dark specks in the bright corner.
            row[3 * x] = static_cast<std::uint8_t>(std::clamp(base + noise(random), 0, 255));
            row[3 * x + 1] = static_cast<std::uint8_t>(std::clamp(255 - base + noise(random), 0, 255));
            // The square's parity picks 0 or 200: x = 64, y = 0 gives 1 % 2 * 200 = 200, while x =
            // 64, y = 64 gives 2 % 2 * 200 = 0.
            row[3 * x + 2] = static_cast<std::uint8_t>(std::clamp((x / 64 + y / 64) % 2 * 200 + noise(random), 0, 255));
        }
    }
    return createOrvImagePtr(Orv::CreateImageFromPixelData(pixels));
}

// The baseline corrections of the single-image application, one slider moving.
Orv::Dictionary corrections(int change)
{
    Orv::Dictionary tamber;
    tamber.SetValueForKey("TamberBrightness", Orv::Value(static_cast<double>(change % 100)));
    tamber.SetValueForKey("TamberContrast", Orv::Value(15.0));
    tamber.SetValueForKey("TamberSaturation", Orv::Value(10.0));
    tamber.SetValueForKey("TamberWarmth", Orv::Value(5.0));
    Orv::Dictionary parameters;
    parameters.SetValueForKey("TamberParams", Orv::Value(tamber));
    // The full count, not wrapped at 100: changes 0 and 100 have the same brightness, and this key
    // alone tells their results apart.
    parameters.SetValueForKey("Change", Orv::Value(static_cast<std::int32_t>(change)));
    return parameters;
}

// Wraps the settings in a dictionary with the filter's name as its single key, the form of a stack
// entry. The settings are taken by value, so the additions here do not reach the caller's
// dictionary.
Orv::Dictionary filterEntry(const char* key, Orv::Dictionary values, const char* localAdjustment = nullptr)
{
    values.SetValueForKey("baseFill", Orv::Value(1.0));
    if (localAdjustment) {
        Orv::ValueArray ids;
        ids.Append(Orv::Value(localAdjustment));
        // Holds the "Id" of a blend element, as a list. Without a local adjustment the key is left
        // out altogether rather than set to an empty list.
        values.SetValueForKey("LAIndex", Orv::Value(ids));
    }
    Orv::Dictionary entry;
    entry.SetValueForKey(key, Orv::Value(values));
    return entry;
}

// Takes numbers only; callers add strings, arrays and nested dictionaries to the result
// afterwards.
Orv::Dictionary values(std::initializer_list<std::pair<const char*, double>> pairs)
{
    Orv::Dictionary d;
    for (const auto& [key, value] : pairs)
        d.SetValueForKey(key, Orv::Value(value));
    return d;
}

// A blend element of the current layout: an empty background and one point that shows the filter around it.
Orv::Value blendElement(const char* id, double x, double y)
{
    Orv::ValueArray centre;
    centre.Append(Orv::Value(x));
    centre.Append(Orv::Value(y));
    // The background's mask value of 0 hides the filter everywhere, and the point's 1 brings it
    // back within its radius.
    Orv::Dictionary background = values({{"MaskValue", 0.0}});
    background.SetValueForKey("Type", Orv::Value("Background"));
    Orv::Dictionary point = values({{"Radius", 0.2}, {"MaskValue", 1.0}, {"LuminanceSelectivity", 0.0},
                                    {"ChrominanceSelectivity", 0.0}});
    point.SetValueForKey("Type", Orv::Value("RadialGradient"));
    point.SetValueForKey("Center", Orv::Value(centre));
    Orv::ValueArray geometry;
    geometry.Append(Orv::Value(background));
    geometry.Append(Orv::Value(point));
    Orv::Dictionary element;
    element.SetValueForKey("Id", Orv::Value(id));
    element.SetValueForKey("Corrections", Orv::Value(Orv::Dictionary()));
    element.SetValueForKey("Geometry", Orv::Value(geometry));
    return Orv::Value(element);
}

// The colour-filter application's stack of five filters, two of them confined
// by a control point each, the first filter's warmth moving.
Orv::Dictionary colorStack(int change)
{
    Orv::ValueArray stack;
    stack.Append(Orv::Value(filterEntry(
        "BrillianceWarmth", values({{"saturation", 20.0}, {"vibrance", 10.0}, {"warmth", double(change % 100)}}))));
    stack.Append(Orv::Value(filterEntry(
        "Sunlight", values({{"lightStrength", 55.0}, {"warmth", 70.0}, {"contrast", 10.0}, {"shadows", 10.0}}), "1")));
    stack.Append(Orv::Value(filterEntry("Vignette", values({{"vigStrength", -45.0}, {"vigSize", 45.0}}))));
    stack.Append(Orv::Value(filterEntry(
        "Glow", values({{"glow", 35.0}, {"glowRadius", 40.0}, {"saturation", 0.0}, {"warmth", 5.0}}), "2")));
    stack.Append(Orv::Value(filterEntry(
        "TonalContrast", values({{"highlightsContrast", 30.0}, {"midtonesContrast", 40.0}, {"shadowsContrast", 30.0}}))));
    Orv::ValueArray blends;
    // The ids must match those given to the filter entries above: "1" belongs to "Sunlight" and
    // "2" to "Glow".
    blends.Append(blendElement("1", 0.5, 0.15));
    blends.Append(blendElement("2", 0.3, 0.7));
    Orv::Dictionary parameters;
    parameters.SetValueForKey("ColorLumoActive", Orv::Value(true));
    parameters.SetValueForKey("ColorLumoParams", Orv::Value(stack));
    parameters.SetValueForKey("LocalParametersV2", Orv::Value(blends));
    parameters.SetValueForKey("Change", Orv::Value(static_cast<std::int32_t>(change)));
    return parameters;
}

// The noise-reduction application's corrections, "Contrast Noise" moving.
Orv::Dictionary noiseReduction(int change)
{
    Orv::Dictionary parameters;
    parameters.SetValueForKey("QuellActive", Orv::Value(true));
    // Moves between 100 and 199, so the noise reduction never drops to zero during the drag; the
    // timed change, the last of a hundred, is at 199.
    parameters.SetValueForKey("QuellContrastNoise", Orv::Value(static_cast<double>(100 + change % 100)));
    parameters.SetValueForKey("QuellColorNoise", Orv::Value(100.0));
    parameters.SetValueForKey("Change", Orv::Value(static_cast<std::int32_t>(change)));
    return parameters;
}

// The black-and-white application's corrections, "Structure" moving.
Orv::Dictionary blackAndWhite(int change)
{
    Orv::Dictionary parameters;
    Orv::Dictionary duvuro;
    duvuro.SetValueForKey("GlobalAdjustments",
                          Orv::Value(values({{"globalContrast", 45.0}, {"globalStructure", double(change % 100)}})));
    duvuro.SetValueForKey("ColorFilter", Orv::Value(values({{"colorFilterHue", 0.0}, {"colorFilterStrength", 80.0}})));
    parameters.SetValueForKey("DuvuroLumoParams", Orv::Value(duvuro));
    parameters.SetValueForKey("Change", Orv::Value(static_cast<std::int32_t>(change)));
    return parameters;
}

// The film-effects application's "Toy Camera" stack, the vignette's strength moving.
Orv::Dictionary analogEffects(int change)
{
    Orv::ValueArray stack;
    // Unlike filterEntry, this adds no "baseFill" and no local adjustment to the settings.
    const auto entry = [](const char* key, Orv::Dictionary settings) {
        Orv::Dictionary d;
        d.SetValueForKey(key, Orv::Value(std::move(settings)));
        return Orv::Value(d);
    };
    stack.Append(entry("FerrikGlobalAdjustments",
                       values({{"TamberContrast", 25.0}, {"TamberSaturation", 30.0}, {"TamberStructure", 10.0}})));
    stack.Append(entry("FerrikLensVignette", values({{"vigShape", 20.0}, {"vigSize", 50.0},
                                                     {"vigStrength", -double(change % 100)}, {"vigTransition", 30.0},
                                                     {"vignetteCenterX", 0.5}, {"vignetteCenterY", 0.5}})));
    Orv::Dictionary leak = values({{"lightLeakHue", 0.0}, {"lightLeakRotation", 0.0}, {"lightLeakStrength", 70.0},
                                   {"posXLightLeak", 0.5}, {"posYLightLeak", 0.5}});
    // Set separately because the texture is named by a string, which values() cannot take.
    leak.SetValueForKey("lightLeakTexture", Orv::Value("Red Corner"));
    stack.Append(entry("FerrikTextureLightLeak", leak));
    Orv::Dictionary parameters;
    parameters.SetValueForKey("ZozuraLumoParams", Orv::Value(stack));
    parameters.SetValueForKey("Change", Orv::Value(static_cast<std::int32_t>(change)));
    return parameters;
}

// The parameter hides the function of the same name above; inside, corrections(...) calls
// whichever builder the registration passed.
void BM_LastChangeToFullPreview(benchmark::State& state, Orv::Dictionary (*corrections)(int))
{
    // Drops info and debug messages, so that writing them does not add to the measured times.
    spdlog::set_level(spdlog::level::warn);
    // Built once, by whichever registration runs first, and shared by the others; the agent and
    // the engine are made anew for each.
    static const OrvImagePtr image = photograph();
    Orv::Agent agent(*image);
    Orv::Target* target = agent.AddTarget("DefaultTarget", Orv::kCorrectionModePreview, Orv::Dictionary());
    if (!target) {
        state.SkipWithError("no target");
        return;
    }
    // Done before the loop, so the cost of preparing stays out of the measured times.
    target->EnsurePrepared(0);
    BenchContext context;
    auto container = std::make_shared<BenchContainer>(image->Size());
    auto engine = std::make_shared<BenchEngine>(container, &context, target);

    // Matches no request until the first burst sets it, since changes count from 0.
    std::int32_t lastChange = -1;
    bool fullArrived = false;
    bool coarseArrived = false;
    std::chrono::steady_clock::time_point coarseAt;
    std::chrono::steady_clock::time_point fullAt;
    // Takes the first coarse result and the full one of the last change, and ignores empty results
    // and those of earlier changes. The flags are plain variables without a lock, which relies on
    // the signal being raised by functions that runNext runs on this thread.
    engine->resultReady.connect([&](ProcessingResults results) {
        if (results.options.GetValueForKey("Change").AsInt() != lastChange || !results.pixelData)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (results.lowScaleAddition == 0) {
            fullArrived = true;
            fullAt = now;
        } else if (!coarseArrived) {
            coarseArrived = true;
            coarseAt = now;
        }
    });

    int change = 0;
    double coarseTotal = 0.0;
    for (auto _ : state) {
        // Sends 99 requests without waiting, and the hundredth follows below. The first iteration
        // sends changes 0 to 98 and times 99, the second sends 100 to 198 and times 199, so the
        // timed slider position is the same in every iteration.
        for (int i = 0; i + 1 < kBurst; ++i)
            engine->processOutputImage(0, corrections(change++), {}, nullptr);
        // Set before the request is made and before any queued function runs, so the listener
        // already knows which change to accept.
        lastChange = change;
        fullArrived = coarseArrived = false;
        const auto start = std::chrono::steady_clock::now();
        engine->processOutputImage(0, corrections(change++), {}, nullptr);
        // Functions left over from earlier requests run first, as the queue is in order; their
        // results fail the "Change" test and the loop goes on.
        while (!fullArrived)
            context.runNext();
        state.SetIterationTime(std::chrono::duration<double>(fullAt - start).count());
        coarseTotal += std::chrono::duration<double>(coarseAt - start).count();
    }
    // The mean in milliseconds: 0.5 s in total over 20 iterations gives 0.5 * 1000 / 20 = 25.
    state.counters["first_preview_ms"] =
        benchmark::Counter(coarseTotal * 1000.0 / static_cast<double>(state.iterations()));
    // Comes while the target, the context and the variables captured by the listener still exist,
    // before the locals are destroyed.
    engine->stop();
}

// Manual time makes the library report what SetIterationTime was given; otherwise the 99 untimed
// requests would count too. Twenty iterations make 2000 requests per registration.
BENCHMARK_CAPTURE(BM_LastChangeToFullPreview, single_image, corrections)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_LastChangeToFullPreview, color_filter_stack, colorStack)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_LastChangeToFullPreview, noise_reduction, noiseReduction)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_LastChangeToFullPreview, black_and_white, blackAndWhite)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_LastChangeToFullPreview, analog_effects, analogEffects)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace

// The library's own main, which reads its flags: --benchmark_filter=noise_reduction, for instance,
// runs that registration alone.
BENCHMARK_MAIN();
