// The palette process as the test host starts it, without a display: the
// time from starting the process until its ReportClientIsReady reaches the
// host (the palette shows nothing to the host before), and the round trip of
// one getKestrelMode call of the running palette. And the palette's
// controller in this process: from a click on a filter button until the
// host's service holds the CallFilter.
#include "rpc/Kestrel2PhotoshopClient.h"
#include "statistics/StatisticsSender.h"
#include "wrappers/KestrelController.h"

#include <benchsupport/BenchHome.h>
#include <testhost/PaletteHost.h>

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::map<std::string, std::string> kEnvironment{{"QT_QPA_PLATFORM", "offscreen"}};

void BM_PaletteStartToReady(benchmark::State& state)
{
    benchsupport::BenchHome home;
    for (auto _ : state) {
        testhost::PaletteHost host;
        const auto start = std::chrono::steady_clock::now();
        host.launch(PALETTE_EXECUTABLE, kEnvironment);
        if (!host.waitUntilReady(60s)) {
            state.SkipWithError("the palette did not report ready");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (host.close(60s) != 0) {
            state.SkipWithError("the palette did not end cleanly");
            break;
        }
    }
}
BENCHMARK(BM_PaletteStartToReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GetKestrelModeRoundTrip(benchmark::State& state)
{
    benchsupport::BenchHome home;
    testhost::PaletteHost host;
    host.launch(PALETTE_EXECUTABLE, kEnvironment);
    if (!host.waitUntilReady(60s)) {
        state.SkipWithError("the palette did not report ready");
        return;
    }
    auto& palette = host.palette();
    for (auto _ : state) {
        orv::vel3::rpc::KestrelStateMessage reply;
        if (!palette.stub().getKestrelMode(palette.context().get(), orv::vel3::rpc::Empty(), &reply).ok()) {
            state.SkipWithError("getKestrelMode failed");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
    host.close(60s);
}
BENCHMARK(BM_GetKestrelModeRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_ClickToCallFilter(benchmark::State& state)
{
    benchsupport::BenchHome home;
    testhost::PaletteHostServer host;
    std::atomic<std::chrono::steady_clock::time_point> arrived{};
    host.setFilterLauncher([&](const auto&, auto&) { arrived = std::chrono::steady_clock::now(); });

    auto* section = new FilterDescriptionList;
    section->caption = QStringLiteral("Color Lumo");
    section->filters = {new FilterDescription};
    section->filters[0]->filterEventID = 42;
    FilterSections sections{section};
    orv::vel3::rpc::Kestrel2PhotoshopClient client("[::1]:" + std::to_string(host.port()), sections,
                                                   orv::vel3::rpc::HostClientOptions{host.hostSecret()});
    {
        wrappers::KestrelController controller(sections, std::make_shared<StatisticsSender>());
        controller.setPhotoshopClient(&client);
        for (auto _ : state) {
            const auto click = std::chrono::steady_clock::now();
            controller.onFilterButton(0, 0, QStringLiteral("descriptor"));
            if (arrived.load() < click) {
                state.SkipWithError("the CallFilter did not arrive");
                break;
            }
            state.SetIterationTime(std::chrono::duration<double>(arrived.load() - click).count());
        }
    }
    deleteSections(sections);
}
BENCHMARK(BM_ClickToCallFilter)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The controller in this process needs the GUI application; nothing is shown.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("DISPLAY");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
