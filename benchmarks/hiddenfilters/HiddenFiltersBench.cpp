// Each hidden filter's whole run (prepare, start, every tile, finish) in the
// test host on a noisy 24-megapixel 8-bit photograph, with one row worker and
// with one per core. The figure is megapixels per second.
#include <testhost/FilterHost.h>
#include <samplegen/Render.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
const char* const kFilters[] = {"Vel7SkyFilter",     "Vel7StrongNoiseFilter", "Vel7ShadowsFilter",
                                "Vel7SkinFilter",    "Vel7BackgroundFilter",  "Vel7HotPixelsFilter",
                                "Vel7FineStructuresFilter"};

const testhost::Document& photograph()
{
    static const testhost::Document document = [] {
        samplegen::RenderOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.sampleType = samplegen::SampleType::UInt8;
        options.noise.enabled = true;
        options.noise.iso = 1600;
        return testhost::generatedDocument(options, "photograph");
    }();
    return document;
}

// The filters log: a home of their own.
void useOwnHome()
{
    static const bool done = [] {
        const fs::path home = fs::temp_directory_path() / ("vz-hiddenfilters-bench-" + std::to_string(::getpid()));
        fs::create_directories(home);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        return true;
    }();
    (void)done;
}

void HiddenFilter24Megapixels8Bit(benchmark::State& state)
{
    useOwnHome();
    const char* name = kFilters[state.range(0)];
    const bool allCores = state.range(1) != 0;
    ::setenv("VZ_HIDDEN_FILTER_WORKERS", allCores ? "0" : "1", 1);
    testhost::FilterHost host;
    host.loadPlugin(fs::path(VZ_HOST_PLUGIN_DIR) / (std::string(name) + VZ_FILTER_PLUGIN_SUFFIX));
    testhost::Document& doc = host.documents().add(photograph());
    for (auto _ : state) {
        state.PauseTiming();
        doc.pixels = photograph().pixels;
        state.ResumeTiming();
        if (host.runFilter(std::string(name) + "...").lastResult() != 0) {
            state.SkipWithError("the run failed");
            break;
        }
    }
    state.SetLabel(name);
    state.counters["workers"] = allCores ? double(std::thread::hardware_concurrency()) : 1;
    state.counters["MP/s"] = benchmark::Counter(double(kWidth) * kHeight * 1e-6 * double(state.iterations()),
                                                benchmark::Counter::kIsRate);
}

BENCHMARK(HiddenFilter24Megapixels8Bit)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})
    ->ArgNames({"filter", "all_cores"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
