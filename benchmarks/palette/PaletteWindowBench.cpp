// The palette window as a person sees it, on an X server of the run's own
// (1280 x 800, drawn through Mesa), over the shipped descriptor files: the
// time from starting the palette process until its window has drawn its
// bottom bar on the screen (the host asks it to show as soon as it reports
// ready); and, in this process over the real list model and controller,
// every section expanded and the list scrolled from its top to its end and
// back, each step until its frame is on screen.
#include "RootViewFixture.h"

#include "filters/FilterListModel.h"
#include "filters/FiltersConfigReader.h"
#include "rpc/Kestrel2PhotoshopClient.h"
#include "settings/KestrelSettings.h"
#include "statistics/StatisticsSender.h"
#include "wrappers/KestrelController.h"
#include "wrappers/wxStandardPaths.h"

#include <benchsupport/BenchHome.h>
#include <os/Registry.h>
#include <testhost/PaletteHost.h>
#include <testsupport/XServer.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <thread>
#include <xcb/xcb.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The name of the run's own X server. main sets it before any benchmark runs; it stays empty until
// then.
std::string display;

// The shipped descriptor files where an installation puts them.
void installDescriptors(const fs::path& root)
{
    const fs::path install = root / "install";
    const fs::path product = install / "Orv3" / "Vel Zuradezudi 7";
    fs::create_directories(product / "Kestrel Tool");
    os::registry::writeValue(os::registry::Hive::LocalMachine,
                             "SOFTWARE\\WOW6432Node\\Orv\\Vel Zuradezudi 7\\Locations", "0_Path",
                             install.string() + "/", os::registry::WriteMode::CreateKey);
    for (const auto& entry : fs::directory_iterator(SHIPPED_DESCRIPTORS)) {
        if (entry.path().extension() != ".config")
            continue;
        // Each descriptor gets a folder named after it: "A.config" ends up as A/A.config below the
        // product folder.
        fs::create_directories(product / entry.path().stem());
        fs::copy_file(entry.path(), product / entry.path().stem() / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    }
}

// The colour of one pixel of the screen, 0xRRGGBB; -1 when it cannot be read.
long screenPixel(xcb_connection_t* connection, int x, int y)
{
    // Reading from the root window gives what is really on the screen at that point, whichever
    // window drew it.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // xcb hands out replies from malloc, hence std::free. With no place given for an error, a
    // failed request, such as a point off the screen, shows only as a null reply.
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, std::int16_t(x),
                                          std::int16_t(y), 1, 1, ~0u),
                            nullptr),
        &std::free);
    if (!reply || xcb_get_image_data_length(reply.get()) < 4)
        return -1;
    // The bytes come as blue, green, red and a filler, so 56 34 12 00 becomes 0x123456.
    const std::uint8_t* bgrx = xcb_get_image_data(reply.get());
    return (long(bgrx[2]) << 16) | (long(bgrx[1]) << 8) | long(bgrx[0]);
}

// Used for the launched palette and, through main, for this process as well, so both benchmarks
// draw through the same software GL path.
const std::map<std::string, std::string> kProcessEnvironment{
    {"QT_QPA_PLATFORM", "xcb"}, {"QT_XCB_GL_INTEGRATION", "xcb_glx"}, {"LIBGL_ALWAYS_SOFTWARE", "1"}};

void BM_PaletteStartToShownWindow(benchmark::State& state)
{
    benchsupport::BenchHome home;
    installDescriptors(home.root());
    // A connection of the benchmark's own for reading pixels, opened once before the clock starts
    // and shared by all iterations. Failures inside the loop break rather than return, so it is
    // closed at the end in those cases too.
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    for (auto _ : state) {
        testhost::PaletteHost host(display);
        const auto start = std::chrono::steady_clock::now();
        host.launch(PALETTE_EXECUTABLE, kProcessEnvironment);
        // The window is asked to show only after the palette has reported ready; if that wait
        // fails, the call is not made.
        if (!host.waitUntilReady(60s) || !host.palette().call("setVisible", "true").ok) {
            state.SkipWithError("the palette did not report ready");
            break;
        }
        // The bottom bar's middle, once the window stands where it shows.
        bool drawn = false;
        // The 60 seconds count from the process start, so the time until ready uses up part of
        // them.
        while (!drawn && std::chrono::steady_clock::now() - start < 60s) {
            const std::uint32_t window = host.display().findWindow("Kestrel Tool");
            const auto place = host.display().geometry(window);
            // Window and position are looked up afresh on every pass, since the window may not be
            // there yet or may still move. The conditions go from left to right, so no pixel is
            // read before the window is viewable and has a width. A window at (100, 50) of 300 x
            // 600 is probed at (250, 646). An unreadable pixel gives -1, which never matches the
            // colour.
            drawn = host.display().isViewable(window) && place.width > 0 &&
                    screenPixel(connection, place.x + place.width / 2, place.y + place.height - 4) == 0x323232;
            // A short sleep leaves the processor to the palette's software drawing, at the price
            // of about a millisecond of resolution.
            if (!drawn)
                std::this_thread::sleep_for(1ms);
        }
        if (!drawn) {
            state.SkipWithError("the palette window did not show");
            break;
        }
        // Taken before the close, so ending the process is not part of the result.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (host.close(60s) != 0) {
            state.SkipWithError("the palette did not end cleanly");
            break;
        }
    }
    xcb_disconnect(connection);
}
BENCHMARK(BM_PaletteStartToShownWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ExpandedSectionsScrolledEndToEnd(benchmark::State& state)
{
    benchsupport::BenchHome home;
    installDescriptors(home.root());
    testhost::PaletteHostServer host;
    FilterSections sections;
    {
        // The client is needed only while the descriptors are read; the sections it helps to fill
        // live on outside this block.
        orv::vel3::rpc::Kestrel2PhotoshopClient client("[::1]:" + std::to_string(host.port()), sections,
                                                       orv::vel3::rpc::HostClientOptions{host.hostSecret()});
        FiltersConfigReader(client, sections).read(wrappers::wxStandardPathsBase::Get().GetApplicationBaseDir(),
                                                   "en_us");
    }
    auto settings = std::make_shared<KestrelSettings>(QString::fromStdString((home.root() / "p.conf").string()),
                                                      QSettings::IniFormat);
    {
        // The engine is declared after the model and the controller, so the QML objects that use
        // them are destroyed first.
        FilterListModel model(sections, settings);
        wrappers::KestrelController controller(sections, std::make_shared<StatisticsSender>());
        QQmlApplicationEngine engine;
        auto* window = qobject_cast<QQuickWindow*>(palettetest::loadRootView(engine, *settings, controller, model));
        if (!window) {
            state.SkipWithError("the palette window did not load");
            deleteSections(sections);
            return;
        }
        for (int row = 0; row < model.rowCount(); ++row)
            model.setExpanded(true, row);
        int frames = 0;
        // Connected before the window is shown, so that its first frame is counted as well.
        QObject::connect(window, &QQuickWindow::frameSwapped, [&] { ++frames; });
        window->show();
        // Runs the event loop by hand until one more frame has been swapped and returns the wait
        // in milliseconds. Callers request a redraw first, as an unchanged window might not draw
        // again. After 5 seconds it gives up and returns that time as if it were a frame's.
        const auto nextFrame = [&] {
            const int before = frames;
            QElapsedTimer clock;
            clock.start();
            while (frames == before && clock.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            return double(clock.nsecsElapsed()) / 1e6;
        };
        QQuickItem* list = window->findChild<QQuickItem*>(QStringLiteral("vel-kt-flick"));
        // The steps up follow the nesting of the QML. Another item between the list and its
        // flickable would make this land on the wrong one, whose contentHeight and contentY would
        // not be those of the scrolled area.
        auto* area = list ? list->parentItem()->parentItem()->parentItem() : nullptr; // column, content, flickable
        if (!area) {
            state.SkipWithError("the palette window has no section list");
            deleteSections(sections);
            return;
        }
        // Until the sections have opened: the list's height holds for 30 frames.
        double height = -1;
        // Any change of height starts the count again: readings of 500, 800, 800 leave it at 0, 0,
        // 1. The initial -1 keeps the first reading from matching.
        for (int still = 0; still < 30;) {
            window->update();
            nextFrame();
            const double now = area->property("contentHeight").toDouble();
            still = now == height ? still + 1 : 0;
            height = now;
        }
        // The furthest scroll position, or 0 when everything fits, which still gives one step each
        // way. With a content of 2000 and a view of 700 it is 1300: 163 steps down from 0 to 1296,
        // then 163 up from 1300 to 4.
        const double end = std::max(0.0, height - area->height());
        std::vector<double> times;
        for (auto _ : state) {
            // Cleared for each iteration, so the frame counters set after the loop describe the
            // last round trip only.
            times.clear();
            for (const double direction : {1.0, -1.0}) {
                for (double y = 0; y <= end; y += 8) {
                    area->setProperty("contentY", direction > 0 ? y : end - y);
                    window->update(); // a frame also where the list did not move
                    times.push_back(nextFrame());
                }
            }
            double total = 0;
            for (double t : times)
                total += t;
            // The sum of the frame waits, turned from milliseconds into the seconds the library
            // expects.
            state.SetIterationTime(total / 1000);
        }
        state.counters["scroll_px"] = end;
        state.counters["frames"] = double(times.size());
        if (!times.empty()) {
            // Sorting lets the percentile and the maximum be read by position. For 326 frames the
            // 95th percentile is index 308, from 325 x 0.95 = 308.75 cut down.
            std::sort(times.begin(), times.end());
            double total = 0;
            for (double t : times)
                total += t;
            state.counters["mean_frame_ms"] = total / double(times.size());
            state.counters["p95_frame_ms"] = times[std::size_t(double(times.size() - 1) * 0.95)];
            state.counters["max_frame_ms"] = times.back();
        }
    }
    deleteSections(sections);
}
BENCHMARK(BM_ExpandedSectionsScrolledEndToEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Declared before the application, so the server outlives Qt's connection to it.
    testsupport::XServer server({"-screen", "0", "1280x800x24"});
    if (server.display().empty()) {
        std::fprintf(stderr, "no X server (Xvfb) could be started\n");
        return 1;
    }
    display = server.display();
    ::setenv("DISPLAY", display.c_str(), 1);
    // Qt picks its platform and display when the application is constructed, so the environment
    // has to be complete before that.
    for (const auto& [name, value] : kProcessEnvironment)
        ::setenv(name.c_str(), value.c_str(), 1);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
