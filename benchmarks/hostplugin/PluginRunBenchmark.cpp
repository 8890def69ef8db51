// The start call of the filter plug-in on a 24-megapixel 16-bit document,
// with an application that answers at once: what remains is the plug-in's
// own time (checks, the picture file and its two copies, the server, the
// child's spawn, the descriptor). Taken out are the host's delivery of the
// image inside the call and the application's life: its main as it logs it,
// and its process start and exit (exec, loading, static set-up and
// teardown), timed from here as a start of the same executable that ends
// at the top of its main.
#include <os/Registry.h>
#include <testhost/FilterHost.h>
#include <vuz/PluginUtils.h>

#include <benchsupport/BenchHome.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The run's own settings for the scripted side, its log in the home.
void scriptRun(const fs::path& home)
{
    ::setenv("VZ_SCRIPTED_APP", "status=success", 1);
    ::setenv("VZ_SCRIPTED_APP_LOG", (home / "application.log").c_str(), 1);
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

// Seconds from the start of the application to its end as a parent sees
// them, for a run whose main returns at once (its about mode without a
// server to talk to): the process's own start and exit.
double applicationProcessSeconds()
{
    const char* arguments[] = {SCRIPTED_APP, "-h", "0", "--aboutMode", nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (::posix_spawn(&pid, SCRIPTED_APP, nullptr, nullptr, const_cast<char**>(arguments), environ) != 0)
        return 0;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const std::chrono::duration<double> life = std::chrono::steady_clock::now() - start;
    return life.count();
}

// The call of that selector in a run, with the host's share in it.
struct SelectorCall {
    double seconds = 0;
    double deliverySeconds = 0;
};

SelectorCall callOf(const testhost::FilterRunResult& run, std::int16_t selector)
{
    for (std::size_t i = 0; i < run.selectors.size(); ++i)
        if (run.selectors[i] == selector)
            return {std::chrono::duration<double>(run.callTimes[i]).count(),
                    std::chrono::duration<double>(run.deliveryTimes[i]).count()};
    return {};
}

void PluginStartCall24Megapixels16Bit(benchmark::State& state)
{
    const benchsupport::BenchHome bench;
    const fs::path home = bench.root();
    scriptRun(home);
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
    double filterRun = 0, startCall = 0, delivery = 0, applicationMain = 0, applicationProcess = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto run = host.runFilter("hdrlumo");
        const std::chrono::duration<double> total = std::chrono::steady_clock::now() - start;
        if (run.lastResult() != 0) {
            state.SkipWithError("the run failed");
            break;
        }
        const SelectorCall call = callOf(run, filterSelectorStart);
        filterRun = total.count();
        startCall = call.seconds;
        delivery = call.deliverySeconds;
        applicationMain = lastApplicationSeconds(home / "application.log");
        applicationProcess = applicationProcessSeconds();
        state.SetIterationTime(std::max(0.0, startCall - delivery - applicationMain - applicationProcess));
    }
    // The last run's parts: the whole filter run by the host, the start
    // call, the host's delivery of the image in it, the application's main
    // and its process start and exit.
    state.counters["filter_run_s"] = filterRun;
    state.counters["start_call_s"] = startCall;
    state.counters["delivery_s"] = delivery;
    state.counters["application_s"] = applicationMain;
    state.counters["application_process_s"] = applicationProcess;
}

} // namespace

BENCHMARK(PluginStartCall24Megapixels16Bit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
