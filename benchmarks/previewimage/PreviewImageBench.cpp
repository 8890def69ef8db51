// The preview after an edit. A generated 24-megapixel photograph is open in
// the single-image application (or, with --application=veradoreza, in the
// pre-sharpening application, whose "Adaptive Sharpening" moves; with
// --application=sharpenout, in the output-sharpening application, whose
// "Output Sharpening Strength" moves), fitted into a preview of screen size
// (1920 x 1080, one device pixel per pixel), and its brightness slider moves
// at each iteration through the real correction controller, which paces
// renders at one per 50 ms. The time runs from the engine request that the
// controller sends once its pacing has passed (the progressive output
// preview, then the full-scale output) until the image provider publishes
// the preview composed from the engine's full render. Counters: the first
// (coarse) preview shown, and the two shares of the total: until the full
// render reaches the GUI thread, and from there until its composition is
// shown.

#include "ClippingColorsManager.h"
#include "ColorProfileManager.h"
#include "GeneralProcessingEngine.h"
#include "HistogramController.h"
#include "ImageContainer.h"
#include "NavigatorController.h"
#include "SubImageController.h"
#include "VelPlugin.h"
#include "SharpCorrectionController.h"
#include "out_sharp/CorrectionController.h"
#include "ZoomController.h"
#include "categories/Controller.h"
#include "common/ApplicationConfiguration.h"
#include "common/UIContext.h"
#include "corrections/VelCorrectionController.h"
#include "filter/VelCorrectionModel.h"
#include "history/HistoryCommandController.h"
#include "image/ImagePreviewZoneController.h"
#include "image/NavigatorUIController.h"
#include "image/PixmapImageProvider.h"
#include "image/PreviewComposition.h"
#include "image/ZoomUIController.h"
#include "luminance/LuminanceController.h"
#include "notification/Controller.h"
#include "settings/Settings.h"
#include "testsupport/OffscreenScreens.h"
#include "window/ProgressBarPopupController.h"

#include <common/db/Controller.h>

#include <benchsupport/BenchApplication.h>

#include "orvengine/Engine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QSettings>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <filesystem>
#include <memory>
#include <optional>
#include <spdlog/spdlog.h>

using namespace vel::plugin::logic;
using ui::common::ApplicationConfiguration;

namespace {

// Builds one complete document around a real engine, then lets two benchmarks drive it: one times
// a slider move through the controller, the engine and the image provider, the other times the
// composition step alone. The choice of application is made in main and read through a global
// pointer, and so is the open document, which exists only while the benchmarks run. Everything
// asynchronous arrives through the Qt event loop, so the waiting loops process events themselves
// rather than sleep. A document that failed to open is reported as a skipped benchmark, not as a
// measurement.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kZoneWidth = 1920;
constexpr int kZoneHeight = 1080;
// Once the full render's composition may have been applied, this much
// quiet tells that no later one follows.
constexpr int kQuietMs = 150;

// The application the photograph is open in and the slider that moves.
struct Application {
    // Also picks the categories that are loaded from the database, through the type the
    // configuration reports.
    ApplicationConfiguration::ApplicationType type;
    const char* executable;
    // Passed to the image container when the photograph is loaded, so it has to go with the type
    // above.
    const char* typeName;
    const char* model;
    const char* history; // the folder of its history categories; "" for none
    // Name by which the correction model is looked up; if the lookup finds nothing, the document
    // counts as not loaded.
    const char* sliders;
    // Values run from 20 below this up to at most 19 above it, so with 50.0 the range is 30 to 69.
    double middle; // the slider moves around this value
};
const Application kSingleImage{ApplicationConfiguration::Tamber, "tamberapp", "Tamber", "TamberGlobal.json", "",
                               "TamberParams", 0.0};
const Application kPreSharpening{ApplicationConfiguration::ZRTRPS, "veradoreza", "ZRTRPS", "ZRTRPSGlobal.json",
                                 "razodivaz", "RawDovurudovorov", 50.0};
const Application kOutputSharpening{ApplicationConfiguration::ZRTOS, "sharpenout", "ZRTOS", "ZRTOSGlobal.json",
                                    "razodivaz", "CreativeSharpening", 100.0};
// The document compares this pointer with the addresses of the constants above to choose its
// controller, so it must point at one of them and not at a copy. It has to be set before the
// document is built.
const Application* application = &kSingleImage;

// The general engine, noting when the controller's request reaches it.
class TimedEngine : public GeneralProcessingEngine {
public:
    using GeneralProcessingEngine::GeneralProcessingEngine;
    // The time is taken before forwarding, so the engine's own work inside the call is part of the
    // measured span. A later request overwrites an earlier one, which makes the last request the
    // start of the measurement.
    std::uint64_t processOutputImage(std::int32_t lowScaleOnly, Orv::Dictionary parameters,
                                     const Orv::Dictionary& geometry, std::shared_ptr<Orv::Progress> progress) override
    {
        requestedAt = clock.nsecsElapsed();
        return GeneralProcessingEngine::processOutputImage(lowScaleOnly, std::move(parameters), geometry,
                                                           std::move(progress));
    }
    QElapsedTimer clock;
    // Empty until a request arrives after the last reset; the benchmark uses that to tell that the
    // controller sent nothing.
    std::optional<qint64> requestedAt;
};

// The sample generator's photograph of the benchmark's size, as a JPEG file.
std::string writePhotograph(const std::filesystem::path& folder)
{
    // Gives "6000x4000", which is both the generator's size argument and part of the file name
    // returned below.
    const QString size = QStringLiteral("%1x%2").arg(kWidth).arg(kHeight);
    // Blocks until the generator ends. A start failure or a crash gives a negative code, so the
    // test below covers those as well as an ordinary error exit.
    const int exitCode = QProcess::execute(QStringLiteral(VZSAMPLES_PATH),
                                           {QStringLiteral("--out"), QString::fromStdString(folder.string()),
                                            QStringLiteral("--size"), size, QStringLiteral("--format"),
                                            QStringLiteral("jpeg"), QStringLiteral("--depth"), QStringLiteral("8")});
    if (exitCode != 0)
        return {};
    // Has to match the name the generator gives its output, here "sample-6000x4000-8bit.jpg".
    return (folder / ("sample-" + size.toStdString() + "-8bit.jpg")).string();
}

// One open document: the engine, the correction controller with what it is
// made with, and the view controllers around the provider.
class Document {
public:
    // Members are built in the order of their declaration, not of this list. The engine takes the
    // addresses of the context, the colour profiles and the clipping colours, and the view
    // controllers ask the engine for its zoom and navigator controllers, so moving a declaration
    // can hand out an object that is not yet built. The application configuration must already be
    // initialized, since its luminance parameters are read here.
    explicit Document(const std::filesystem::path& folder)
        : engine(std::make_shared<TimedEngine>(
              std::make_shared<ImageContainer>("Bench", "7", &context, ""), std::make_shared<ZoomController>(),
              &colorProfiles, std::make_shared<SubImageController>(), &clipping,
              std::make_shared<NavigatorController>(), std::make_shared<HistogramController>(), &context, "Bench",
              "7")),
          store(QString::fromStdString((folder / "settings.ini").string()), QSettings::IniFormat),
          settings(store, QStringLiteral("Preview Bench")),
          previewZone(settings),
          zoom(settings, engine->getZoomController(), &previewZone),
          navigator(engine->getNavigatorController(), zoom, previewZone),
          luminance(ApplicationConfiguration::instance().luminanceParams()),
          provider(*engine, zoom, navigator, &luminance)
    {
        engine->initialize(createEngineConfiguration());
        // The seed database is copied into the temporary folder, so the run works on its own copy
        // and leaves the seed file alone.
        const std::filesystem::path install = folder / "install";
        std::filesystem::create_directories(install);
        std::filesystem::copy_file(VZ_SEED_DATABASE, install / "data.db",
                                   std::filesystem::copy_options::overwrite_existing);
        database = std::make_unique<common::db::Controller>(QString::fromStdString((folder / "db").string()),
                                                            QString::fromStdString(install.string()));
        categories = std::make_shared<ui::categories::Controller>(
            *database, static_cast<common::db::ApplicationType>(ApplicationConfiguration::instance().type()),
            settings, &notifications);
        // Loading finishes only while events are processed, hence the loop. After 20 seconds it
        // gives up without an error here; the check before the photograph is loaded catches that
        // case.
        QDeadlineTimer deadline(20000);
        while (!categories->isLoaded() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        history = std::make_shared<ui::history::HistoryCommandController>(
            engine, ApplicationConfiguration::instance().historyCategoriesConfig());
        const auto popup = std::make_shared<ui::window::ProgressBarPopupController>();
        const QJsonDocument model = ApplicationConfiguration::instance().correctionConfig();
        // The output-sharpening controller also takes the zoom controller, which the other two do
        // without. All three are held through the same base pointer, so the benchmarks need no
        // cases of their own.
        if (application == &kOutputSharpening)
            controller = std::make_shared<ui::out_sharp::CorrectionController>(model, engine, zoom, history, popup,
                                                                               nullptr, settings, categories);
        else if (application == &kPreSharpening)
            controller = std::make_shared<ui::sharp::CorrectionController>(model, engine, history, popup, nullptr,
                                                                           settings, categories);
        else
            controller = std::make_shared<VelCorrectionController>(model, engine, history, popup, nullptr, settings,
                                                                   categories);
        controller->initSubControllers();
        sliders = controller->findCorrectionModel(QString::fromLatin1(application->sliders));

        // The item stands in no window, so its size is set by hand. It must equal the size given
        // to the zoom controller below, or the visible rectangle and the zoom would be worked out
        // for different views.
        previewItem.setSize({kZoneWidth, kZoneHeight});
        navigator.setPreviewZoneItem(&previewItem);
        zoom.recalculate({kZoneWidth, kZoneHeight});
        const std::string file = writePhotograph(folder);
        // Leaving early keeps the loaded flag false, and each benchmark then skips with an error
        // instead of timing an empty document.
        if (file.empty() || !categories->isLoaded() || !sliders)
            return;
        loaded = engine->getImageContainer()->loadImage(file, application->typeName, nullptr, true, "", false).status.IsOk();
        // The size is known only after loading. Fitting 6000 x 4000 into 1920 x 1080 is bound by
        // the height: 1080 / 4000 = 0.27, so the picture would take 1620 x 1080.
        const Orv::Size size = engine->getFullOutputSize();
        zoom.setOriginalImageSize({size.width, size.height});
        zoom.reapplyZoom();
    }
    // The engine is stopped in the body, while the members whose addresses it was given still
    // exist; they are destroyed only afterwards, in reverse order of declaration.
    ~Document()
    {
        controller.reset();
        engine->stop();
    }

    QObject guiTarget;
    ui::UIContext context{&guiTarget};
    ColorProfileManager colorProfiles;
    ClippingColorsManager clipping;
    std::shared_ptr<TimedEngine> engine;
    QSettings store;
    ui::settings::Settings settings;
    ui::notification::Controller notifications;
    std::unique_ptr<common::db::Controller> database;
    std::shared_ptr<ui::categories::Controller> categories;
    std::shared_ptr<ui::history::HistoryCommandController> history;
    std::shared_ptr<VelCorrectionController> controller;
    // Found through the controller and not deleted here; null if the model has no such entry.
    VelCorrectionModel* sliders = nullptr;
    ui::image::ImagePreviewZoneController previewZone;
    ui::image::ZoomUIController zoom;
    ui::image::NavigatorUIController navigator;
    QQuickItem previewItem;
    ui::luminance::LuminanceController luminance;
    ui::image::PixmapImageProvider provider;
    // Set only by a successful load, after all the controllers are in place.
    bool loaded = false;
};

// Benchmark functions receive nothing but their state, so the document reaches them this way. It
// points at a local of main and is null outside the benchmark run.
Document* document = nullptr;

// processEvents returns as soon as nothing is pending, so it is called again until the time is up;
// the remaining time caps each call.
void runEventsFor(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(deadline.remainingTime()));
}

void BM_EngineRequestToComposedPreview(benchmark::State& state)
{
    spdlog::set_level(spdlog::level::warn);
    if (!document || !document->loaded) {
        state.SkipWithError("the photograph did not open");
        return;
    }
    TimedEngine& engine = *document->engine;
    QElapsedTimer& clock = engine.clock;
    // Started once for the whole run. All the times below are offsets from this one start, which
    // is why they can be subtracted from each other.
    clock.start();
    std::optional<qint64> fullRenderAt;
    std::optional<qint64> firstShownAt;
    qint64 lastShownAt = 0;
    bool fullScaleArrived = false;
    // Only an output with pixels and no low-scale addition counts as the full render; coarser
    // previews pass by unnoted. The full-scale output is tracked separately because it ends the
    // wait but is not timed.
    auto results = engine.resultReady.connect([&](const ProcessingResults& result) {
        if (result.type == ImageType::Output && result.pixelData && result.lowScaleAddition == 0)
            fullRenderAt = clock.nsecsElapsed();
        if (result.type == ImageType::FullScaleOutput)
            fullScaleArrived = true;
    });
    // Declared after the variables the lambda captures, so it is destroyed before them and takes
    // the connection with it.
    QObject listener;
    QObject::connect(&document->provider, &ui::image::PixmapImageProvider::outputChanged, &listener, [&] {
        lastShownAt = clock.nsecsElapsed();
        if (!firstShownAt)
            firstShownAt = lastShownAt;
    });

    int change = 0;
    double firstTotal = 0;
    double engineTotal = 0;
    double composeTotal = 0;
    for (auto _ : state) {
        // Cleared before the slider moves, so that nothing left from the previous iteration can
        // satisfy the wait.
        engine.requestedAt.reset();
        fullRenderAt.reset();
        firstShownAt.reset();
        fullScaleArrived = false;
        lastShownAt = 0;
        // With a middle of 50 the first values are 30, 31, 32 and so on. Each iteration therefore
        // sets a value different from the one before, and there is a real change to render.
        document->sliders->setFloatData(0, application->middle + static_cast<double>(change++ % 40 - 20));
        document->controller->updateEngineParameters(nullptr);
        QDeadlineTimer limit(30000);
        // A preview must be shown after the full render, not merely at some time. Waiting for the
        // full-scale output as well keeps its work from running into the next iteration.
        while (!(fullRenderAt && fullScaleArrived && lastShownAt > *fullRenderAt) && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!engine.requestedAt || !fullRenderAt || lastShownAt <= *fullRenderAt) {
            state.SkipWithError("no preview of the full render was shown");
            break;
        }
        // A composition started before the full render may still be applied
        // first; the full render's own is the last one.
        runEventsFor(kQuietMs);
        // If the request came at 100 ms, the first preview at 130, the full render at 180 and the
        // last preview at 195, the iteration takes 95 ms, with 30 for the first preview, 80 for
        // the engine and 15 for composing. The last two add up to the total.
        const qint64 start = *engine.requestedAt;
        // The library expects seconds here, while the sums below are kept in milliseconds.
        state.SetIterationTime(static_cast<double>(lastShownAt - start) * 1e-9);
        firstTotal += static_cast<double>(*firstShownAt - start) * 1e-6;
        engineTotal += static_cast<double>(*fullRenderAt - start) * 1e-6;
        composeTotal += static_cast<double>(lastShownAt - *fullRenderAt) * 1e-6;
    }
    // The slot captures locals by reference and the engine outlives this function, so the
    // connection must end here.
    results.disconnect();
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["first_preview_ms"] = benchmark::Counter(firstTotal / iterations);
    state.counters["engine_ms"] = benchmark::Counter(engineTotal / iterations);
    state.counters["compose_ms"] = benchmark::Counter(composeTotal / iterations);
    state.counters["scale_level"] =
        benchmark::Counter(static_cast<double>(engine.getZoomController()->getScaleLevel()));
}
// Manual time leaves the quiet wait and the controller's pacing out of the result. The count is
// fixed at 20, which takes the slider from 20 below its middle to 1 below it.
BENCHMARK(BM_EngineRequestToComposedPreview)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The composition alone, on one pool thread: the fitted preview of the last
// full render, as the provider composes it for the view.
void BM_ComposeFittedPreview(benchmark::State& state)
{
    if (!document || !document->loaded) {
        state.SkipWithError("the photograph did not open");
        return;
    }
    // Filled by the slot below and kept for the whole benchmark, since composing needs the render
    // after the connection is gone.
    ProcessingResults full;
    auto keep = document->engine->resultReady.connect([&](const ProcessingResults& result) {
        if (result.type == ImageType::Output && result.pixelData && result.lowScaleAddition == 0)
            full = result;
    });
    // Requests a render of its own, so this benchmark also works when a filter leaves the other
    // one out.
    document->controller->updateEngineParameters(std::make_shared<Orv::Progress>());
    QDeadlineTimer limit(30000);
    while (!full.pixelData && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Lets a later full render replace the first, so that the last one is composed and no leftover
    // work disturbs the timing.
    runEventsFor(kQuietMs);
    keep.disconnect();
    if (!full.pixelData) {
        state.SkipWithError("no full render");
        return;
    }
    ui::image::ComposeRequest request;
    request.previewResults = full;
    // With the navigator disabled there is nothing to pan, so the whole image is in view.
    request.wholeImageVisible = !document->navigator.enabled();
    request.imageSize = document->zoom.originalImageSize();
    request.visibleRect = document->navigator.currentImageRect();
    request.scaleLevel = static_cast<int>(document->engine->getZoomController()->getScaleLevel());
    request.viewScale = document->zoom.zoomFactorScaled(false) * static_cast<float>(document->zoom.devicePixelRatio());
    QSize size;
    // The request stays the same for all iterations, so only the composition is timed.
    for (auto _ : state) {
        const QImage composed = ui::image::composePreview(request);
        size = composed.size();
        // Keeps the optimizer from dropping the picture; constBits reads the pixels without making
        // a copy of them.
        benchmark::DoNotOptimize(composed.constBits());
    }
    state.counters["width"] = size.width();
    state.counters["height"] = size.height();
}
BENCHMARK(BM_ComposeFittedPreview)->Unit(benchmark::kMillisecond);

} // namespace

// The order matters: the folders and the screen are set before the application object, which reads
// them as it starts, and the application is chosen before the configuration and the document are
// made from it.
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
    // The option is taken out of the arguments because the benchmark library would reject it as
    // unrecognized. The arguments after it move down by one, and only the first such option is
    // handled.
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--application=veradoreza")
            application = &kPreSharpening;
        else if (option == "--application=sharpenout")
            application = &kOutputSharpening;
        else
            continue;
        std::copy(argv + i + 1, argv + argc, argv + i);
        --argc;
        break;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    spdlog::set_level(spdlog::level::warn);
    ApplicationConfiguration::instance().init(std::make_shared<benchsupport::BenchApplication>(
        application->type, QString::fromLatin1(application->executable), QStringLiteral("Preview Bench"),
        QString::fromLatin1(application->model), QString::fromLatin1(application->history)));
    {
        // The inner block destroys the document before the engine library is finalized below, and
        // before the temporary folder holding its files is removed.
        Document open(home.path().toStdString());
        document = &open;
        benchmark::RunSpecifiedBenchmarks();
        document = nullptr;
    }
    Orv::Engine::Finalize();
    benchmark::Shutdown();
    return 0;
}
