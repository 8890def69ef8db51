// The preview after an edit. A generated 24-megapixel photograph is fitted
// into a preview of screen size (1920 x 1080, one device pixel per pixel),
// and one slider moves at each iteration. The time runs from the engine
// request (what the correction controller sends once its pacing has passed:
// the progressive output preview, then the full-scale output) until the image
// provider publishes the preview composed from the engine's full render.
// Counters: the first (coarse) preview shown, and the two shares of the
// total: until the full render reaches the GUI thread, and from there until
// its composition is shown.

#include "IImageContainer.h"
#include "IProcessingEngine.h"
#include "IZoomController.h"
#include "VelPlugin.h"
#include "common/UIContext.h"
#include "image/ImagePreviewZoneController.h"
#include "image/NavigatorUIController.h"
#include "image/PixmapImageProvider.h"
#include "image/ZoomUIController.h"
#include "settings/Settings.h"
#include "testsupport/OffscreenScreens.h"

#include "orv/Image.h"
#include "orv/PixelData.h"
#include "samplegen/Render.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <spdlog/spdlog.h>

using namespace vel::plugin::logic;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kZoneWidth = 1920;
constexpr int kZoneHeight = 1080;
// Once the full render's composition may have been applied, this much
// quiet tells that no later one follows.
constexpr int kQuietMs = 150;

std::string writePhotograph(const QString& folder)
{
    samplegen::RenderOptions options;
    options.width = kWidth;
    options.height = kHeight;
    const samplegen::RgbImage rgb = samplegen::render(options);
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, kWidth, kHeight, "");
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(pixels.Row<std::uint8_t>(y), rgb.row<std::uint8_t>(y), static_cast<std::size_t>(kWidth) * 3);
    Orv::Image* image = Orv::CreateImageFromPixelData(pixels);
    const std::string file = (folder + QStringLiteral("/photograph.jpg")).toStdString();
    Orv::ImageStatus status;
    const bool saved = image->SaveAsJPEG(file, nullptr, {}, status, nullptr);
    image->Release();
    return saved ? file : std::string();
}

// The preview of one document: the plug-in with its engine and the view
// controllers around the provider, with the photograph loaded and fitted.
class Preview {
public:
    explicit Preview(const QString& folder)
        : plugin(std::make_shared<VelPlugin>(createEngineConfiguration(), "colorlumo", "7", &context, "")),
          engine(plugin->getProcessingEngine()),
          store(folder + QStringLiteral("/settings.ini"), QSettings::IniFormat),
          settings(store, QStringLiteral("previewimage_bench")),
          previewZone(settings),
          zoom(settings, engine->getZoomController(), &previewZone),
          navigator(engine->getNavigatorController(), zoom, previewZone),
          provider(*engine, zoom, navigator)
    {
        previewItem.setSize({kZoneWidth, kZoneHeight});
        navigator.setPreviewZoneItem(&previewItem);
        zoom.recalculate({kZoneWidth, kZoneHeight});
        const std::string file = writePhotograph(folder);
        if (file.empty())
            return;
        auto container = engine->getImageContainer();
        loaded = container->loadImage(file, "ColorLumo", nullptr, true, "", false).status.IsOk();
        const Orv::Size size = engine->getFullOutputSize();
        zoom.setOriginalImageSize({size.width, size.height});
        zoom.reapplyZoom();
    }
    ~Preview() { engine->stop(); }

    QObject guiTarget;
    ui::UIContext context{&guiTarget};
    std::shared_ptr<VelPlugin> plugin;
    std::shared_ptr<IProcessingEngine> engine;
    QSettings store;
    ui::settings::Settings settings;
    ui::image::ImagePreviewZoneController previewZone;
    ui::image::ZoomUIController zoom;
    ui::image::NavigatorUIController navigator;
    QQuickItem previewItem;
    ui::image::PixmapImageProvider provider;
    bool loaded = false;
};

Preview* preview = nullptr;

Orv::Dictionary corrections(int change)
{
    Orv::Dictionary tamber;
    tamber.SetValueForKey("TamberBrightness", Orv::Value(static_cast<double>(change % 40 - 20)));
    tamber.SetValueForKey("TamberContrast", Orv::Value(15.0));
    tamber.SetValueForKey("TamberSaturation", Orv::Value(10.0));
    tamber.SetValueForKey("TamberWarmth", Orv::Value(5.0));
    Orv::Dictionary parameters;
    parameters.SetValueForKey("TamberParams", Orv::Value(tamber));
    return parameters;
}

void runEventsFor(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(deadline.remainingTime()));
}

void BM_EngineRequestToComposedPreview(benchmark::State& state)
{
    spdlog::set_level(spdlog::level::warn);
    if (!preview || !preview->loaded) {
        state.SkipWithError("the photograph did not load");
        return;
    }
    IProcessingEngine& engine = *preview->engine;
    QElapsedTimer clock;
    clock.start();
    std::optional<qint64> fullRenderAt;
    std::optional<qint64> firstShownAt;
    qint64 lastShownAt = 0;
    bool fullScaleArrived = false;
    auto results = engine.resultReady.connect([&](const ProcessingResults& result) {
        if (result.type == ImageType::Output && result.pixelData && result.lowScaleAddition == 0)
            fullRenderAt = clock.nsecsElapsed();
        if (result.type == ImageType::FullScaleOutput)
            fullScaleArrived = true;
    });
    QObject listener;
    QObject::connect(&preview->provider, &ui::image::PixmapImageProvider::outputChanged, &listener, [&] {
        lastShownAt = clock.nsecsElapsed();
        if (!firstShownAt)
            firstShownAt = lastShownAt;
    });

    int change = 0;
    double firstTotal = 0;
    double engineTotal = 0;
    double composeTotal = 0;
    for (auto _ : state) {
        fullRenderAt.reset();
        firstShownAt.reset();
        fullScaleArrived = false;
        const qint64 start = clock.nsecsElapsed();
        lastShownAt = start;
        const Orv::Dictionary parameters = corrections(change++);
        engine.processOutputImage(0, parameters, Orv::Dictionary(), std::make_shared<Orv::Progress>());
        engine.processFullScaleOutputImage(parameters, std::make_shared<Orv::Progress>());
        QDeadlineTimer limit(30000);
        while (!(fullRenderAt && fullScaleArrived && lastShownAt > *fullRenderAt) && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!fullRenderAt || lastShownAt <= *fullRenderAt) {
            state.SkipWithError("no preview of the full render was shown");
            break;
        }
        // A composition started before the full render may still be applied
        // first; the full render's own is the last one.
        runEventsFor(kQuietMs);
        state.SetIterationTime(static_cast<double>(lastShownAt - start) * 1e-9);
        firstTotal += static_cast<double>(*firstShownAt - start) * 1e-6;
        engineTotal += static_cast<double>(*fullRenderAt - start) * 1e-6;
        composeTotal += static_cast<double>(lastShownAt - *fullRenderAt) * 1e-6;
    }
    results.disconnect();
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["first_preview_ms"] = benchmark::Counter(firstTotal / iterations);
    state.counters["engine_ms"] = benchmark::Counter(engineTotal / iterations);
    state.counters["compose_ms"] = benchmark::Counter(composeTotal / iterations);
    state.counters["scale_level"] =
        benchmark::Counter(static_cast<double>(preview->engine->getZoomController()->getScaleLevel()));
}
BENCHMARK(BM_EngineRequestToComposedPreview)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // Nothing of the run reaches the user's folders.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        ::setenv(variable, home.path().toLocal8Bit().constData(), 1);
    // One screen of the preview's size: the largest screen side bounds the
    // scale level at which the fitted preview is rendered.
    if (!testsupport::useOffscreenScreens(home.filePath(QStringLiteral("screen.json")),
                                          R"({"screens": [{"name": "Main", "x": 0, "y": 0, "width": 1920,
                                              "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})"))
        return 2;
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    spdlog::set_level(spdlog::level::warn);
    {
        Preview document(home.path());
        preview = &document;
        benchmark::RunSpecifiedBenchmarks();
        preview = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
