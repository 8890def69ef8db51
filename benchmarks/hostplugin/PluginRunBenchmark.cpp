// The start call of the filter plug-in on a 24-megapixel 16-bit document,
// less the life of an application that answers at once: what remains is the
// plug-in's own time (checks, the picture file and its two copies, the
// server, the descriptor), with the host's delivery of the image and the
// child's start by the system included.
#include <os/Registry.h>
#include <testhost/FilterHost.h>
#include <vuz/PluginUtils.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A home of its own for the run: settings, temporary files, logs.
fs::path makeHome()
{
    const fs::path home = fs::temp_directory_path() / ("vz-hostplugin-bench-" + std::to_string(::getpid()));
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    ::setenv("VZ_MACHINE_ROOT", (home / "machine").c_str(), 1);
    ::setenv("VZ_SCRIPTED_APP", "status=success", 1);
    ::setenv("VZ_SCRIPTED_APP_LOG", (home / "application.log").c_str(), 1);
    return home;
}

// The nanoseconds the application's main ran in its last run.
double lastApplicationSeconds(const fs::path& log)
{
    std::ifstream in(log);
    double seconds = 0;
    for (std::string line; std::getline(in, line);) {
        long long start = 0, end = 0;
        if (std::istringstream(line.substr(0, 6) == "main: " ? line.substr(6) : "") >> start >> end)
            seconds = static_cast<double>(end - start) * 1e-9;
    }
    return seconds;
}

void PluginStartCall24Megapixels16Bit(benchmark::State& state)
{
    const fs::path home = makeHome();
    os::registry::writeValue(os::registry::Hive::LocalMachine, "Software\\WOW6432Node\\Orv\\Vel Zuradezudi 7",
                             vuz::kPluginPathValueNames.at("hdrlumo"), SCRIPTED_APP,
                             os::registry::WriteMode::CreateKey);
    testhost::FilterHost host;
    host.loadPlugin(PLUGIN_FILE);
    host.setAutomationSupported(false);
    testhost::Document document;
    document.title = "Large";
    document.depth = 16;
    document.width = 6000;
    document.height = 4000;
    document.pixels.assign(std::size_t(6000) * 4000 * 3 * 2, 0x5A);
    host.documents().add(document);
    double application = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto run = host.runFilter("hdrlumo");
        const std::chrono::duration<double> total = std::chrono::steady_clock::now() - start;
        if (run.lastResult() != 0) {
            state.SkipWithError("the run failed");
            break;
        }
        application = lastApplicationSeconds(home / "application.log");
        state.SetIterationTime(total.count() - application);
    }
    state.counters["application_s"] = application;
    fs::remove_all(home);
}

} // namespace

BENCHMARK(PluginStartCall24Megapixels16Bit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
