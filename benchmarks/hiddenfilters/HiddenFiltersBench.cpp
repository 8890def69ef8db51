// Each hidden filter's whole run (prepare, start, every tile, finish) in the
// test host on a noisy 24-megapixel 8-bit photograph, with one row worker and
// with one per core, with the user and system time it took, and a peer
// denoiser (`gmic denoise 10,10`, reading and writing a TIFF included) on the
// same photograph when it is installed, each run three times. The figure is megapixels per second; a summary after the
// runs takes each run's quickest time (this machine's speed changes from
// second to second with what else runs on it) and gives each
// filter's scaling from one worker to all, a checksum of each filter's image
// (the same with one worker and with all, or the summary says so), Strong
// Noise's time against the peer's and the peak memory of this process and of
// the peer. Beside the filters' scaling it gives the machine's own for a plain
// loop of the light filters' shape, to read theirs against: passes over a
// tile-sized block in bands of rows.
#include <testhost/FilterHost.h>
#include <samplegen/Render.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
constexpr int kRepetitions = 3;
// How the benchmark library names a run of one iteration, repeated, in real time.
const std::string kRunSuffix = "/iterations:1/repeats:" + std::to_string(kRepetitions) + "/real_time";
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

const fs::path& ownFolder()
{
    static const fs::path folder = fs::temp_directory_path() / ("vz-hiddenfilters-bench-" + std::to_string(::getpid()));
    return folder;
}

// A 64-bit FNV-1a hash of each run's image, by run name.
std::map<std::string, std::uint64_t>& imageHashes()
{
    static std::map<std::string, std::uint64_t> hashes;
    return hashes;
}

// The seconds each run spent inside the filter's own calls, the host's
// deliveries of tiles left out, by run name, the quickest of its repetitions:
// the host's copying of tiles runs on one thread whatever the filter's workers.
std::map<std::string, double>& filterSeconds()
{
    static std::map<std::string, double> seconds;
    return seconds;
}

// Seconds of 0 are no run yet.
void keepQuickest(double& kept, double seconds) { kept = kept > 0 ? std::min(kept, seconds) : seconds; }

// The user and system seconds this process has used so far.
std::pair<double, double> processorSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

// The statistic of a run's repetitions that the summary reads.
double quickest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

std::uint64_t fnv1a(const std::vector<std::uint8_t>& bytes)
{
    std::uint64_t h = 14695981039346656037ull;
    for (const std::uint8_t b : bytes)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

std::string runName(int filter, bool allCores)
{
    return "HiddenFilter24Megapixels8Bit/filter:" + std::to_string(filter) + "/all_cores:" + (allCores ? "1" : "0") +
           kRunSuffix;
}

// The filters log: a home of their own.
void useOwnHome()
{
    static const bool done = [] {
        const fs::path home = ownFolder();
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
    double user = 0, system = 0;
    for (auto _ : state) {
        state.PauseTiming();
        doc.pixels = photograph().pixels;
        state.ResumeTiming();
        const auto before = processorSeconds();
        const testhost::FilterRunResult run = host.runFilter(std::string(name) + "...");
        const auto after = processorSeconds();
        user += after.first - before.first;
        system += after.second - before.second;
        if (run.lastResult() != 0) {
            state.SkipWithError("the run failed");
            break;
        }
        std::chrono::nanoseconds own{0};
        for (std::size_t i = 0; i < run.callTimes.size(); ++i)
            own += run.callTimes[i] - run.deliveryTimes[i];
        keepQuickest(filterSeconds()[runName(int(state.range(0)), allCores)],
                     std::chrono::duration<double>(own).count());
    }
    imageHashes()[runName(int(state.range(0)), allCores)] = fnv1a(doc.pixels);
    state.SetLabel(name);
    state.counters["workers"] = allCores ? double(std::thread::hardware_concurrency()) : 1;
    // What the run cost the machine besides its time: waiting threads that
    // spin or yield show as system time (target: below a tenth of the user time).
    state.counters["user_s"] = benchmark::Counter(user, benchmark::Counter::kAvgIterations);
    state.counters["system_s"] = benchmark::Counter(system, benchmark::Counter::kAvgIterations);
    state.counters["system/user"] = user > 0 ? system / user : 0;
    state.counters["MP/s"] = benchmark::Counter(double(kWidth) * kHeight * 1e-6 * double(state.iterations()),
                                                benchmark::Counter::kIsRate);
}

BENCHMARK(HiddenFilter24Megapixels8Bit)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})
    ->ArgNames({"filter", "all_cores"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", quickest)
    ->UseRealTime();

void spinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// The same total work on one thread and on one per core, a plain loop of the
// light filters' shape and length: a block of 300 x 300 RGB floats (a tile
// with its overlap) in bands of rows; each loop a vertical three-tap pass into
// the other block and two horizontal ones along its own rows, the threads
// meeting after every loop as the row pool's do. The blocks stay in the caches.
void MachineScaling(benchmark::State& state)
{
    const int32_t threads = state.range(0) != 0 ? int32_t(std::thread::hardware_concurrency()) : 1;
    constexpr size_t kRowWidth = 300 * 3, kRows = 300;
    constexpr int32_t kLoops = 8000, kHorizontalPasses = 2;
    std::vector<float> a(kRowWidth * kRows, 1.0f), b(kRowWidth * kRows, 0.0f);
    for (auto _ : state) {
        std::atomic<int32_t> arrived{0}, finished{0};
        auto meet = [&](int32_t loop) {
            if (arrived.fetch_add(1) + 1 == threads * (loop + 1))
                finished.store(loop + 1);
            while (finished.load() <= loop)
                spinPause();
        };
        auto band = [&](int32_t t) {
            const size_t y0 = kRows * size_t(t) / size_t(threads), y1 = kRows * size_t(t + 1) / size_t(threads);
            std::vector<float> line(kRowWidth);
            for (int32_t loop = 0; loop < kLoops; ++loop) {
                const float* from = (loop & 1) ? b.data() : a.data();
                float* to = (loop & 1) ? a.data() : b.data();
                for (size_t y = y0; y < y1; ++y) {
                    const float* up = from + (y > 0 ? y - 1 : y) * kRowWidth;
                    const float* row = from + y * kRowWidth;
                    const float* down = from + std::min(y + 1, kRows - 1) * kRowWidth;
                    float* out = to + y * kRowWidth;
                    for (size_t x = 0; x < kRowWidth; ++x)
                        out[x] = (up[x] + 2 * row[x] + down[x]) * 0.25f;
                    for (int32_t pass = 0; pass < kHorizontalPasses; ++pass) {
                        std::copy(out, out + kRowWidth, line.begin());
                        for (size_t x = 3; x + 3 < kRowWidth; ++x)
                            out[x] = (line[x - 3] + 2 * line[x] + line[x + 3]) * 0.25f;
                    }
                }
                meet(loop);
            }
        };
        std::vector<std::thread> others;
        for (int32_t t = 1; t < threads; ++t)
            others.emplace_back(band, t);
        band(0);
        for (std::thread& t : others)
            t.join();
    }
    benchmark::DoNotOptimize(a.data());
    state.SetLabel("a tile's loops in bands of rows");
}

BENCHMARK(MachineScaling)
    ->ArgName("all_cores")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", quickest)
    ->UseRealTime();

// An uncompressed baseline TIFF of an 8-bit RGB document in one strip.
void writeTiff(const testhost::Document& doc, const fs::path& path)
{
    const uint32_t bytes = uint32_t(doc.pixels.size()), ifd = 8 + bytes;
    std::ofstream file(path, std::ios::binary);
    auto u16 = [&](uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    auto u32 = [&](uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    file.write("II", 2);
    u16(42);
    u32(ifd);
    file.write(reinterpret_cast<const char*>(doc.pixels.data()), std::streamsize(bytes));
    // Entries in tag order; BitsPerSample's three values follow the directory.
    const uint32_t bitsAt = ifd + 2 + 10 * 12 + 4;
    const struct {
        uint16_t tag, type;
        uint32_t count, value;
    } entries[] = {{256, 4, 1, uint32_t(doc.width)}, {257, 4, 1, uint32_t(doc.height)}, {258, 3, 3, bitsAt},
                   {259, 3, 1, 1}, {262, 3, 1, 2}, {273, 4, 1, 8}, {277, 3, 1, 3},
                   {278, 4, 1, uint32_t(doc.height)}, {279, 4, 1, bytes}, {284, 3, 1, 1}};
    u16(uint16_t(std::size(entries)));
    for (const auto& e : entries) {
        u16(e.tag), u16(e.type), u32(e.count);
        if (e.type == 3 && e.count == 1)
            u16(uint16_t(e.value)), u16(0);
        else
            u32(e.value);
    }
    u32(0);
    u16(8), u16(8), u16(8);
}

// The largest resident set so far of this process or of its waited-for children, in MiB.
double peakMiB(int who)
{
    rusage usage{};
    ::getrusage(who, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The peer on the photograph, from a TIFF in the benchmark's own folder.
void GmicDenoise24Megapixels8Bit(benchmark::State& state)
{
    if (std::system("command -v gmic >/dev/null 2>&1") != 0) {
        state.SkipWithError("gmic is not installed: no peer figure");
        return;
    }
    useOwnHome();
    const fs::path in = ownFolder() / "photograph.tif", out = ownFolder() / "denoised.tif";
    writeTiff(photograph(), in);
    const std::string command = "gmic -v - '" + in.string() + "' denoise 10,10 -o '" + out.string() + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("gmic failed");
            break;
        }
    fs::remove(in);
    fs::remove(out);
    state.SetLabel("gmic denoise 10,10");
    state.counters["MP/s"] = benchmark::Counter(double(kWidth) * kHeight * 1e-6 * double(state.iterations()),
                                                benchmark::Counter::kIsRate);
}

BENCHMARK(GmicDenoise24Megapixels8Bit)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", quickest)
    ->UseRealTime();

// The console's report, and each run's quickest repetition kept for the summary.
class cSummary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            // An aggregate's time is scaled to its count of repetitions.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min" && !run.error_occurred &&
                run.iterations > 0)
                seconds_[run.run_name.str()] = run.real_accumulated_time / double(run.iterations);
    }

    void Print() const
    {
        std::printf("\nscaling from 1 worker to %u (time with 1 / time with all):\n",
                    std::thread::hardware_concurrency());
        PrintScaling([this](int f, bool all) { return Seconds(f, all); });
        std::printf("the same inside the filter's calls, the test host's tile deliveries left out:\n");
        PrintScaling(OwnSeconds);
        const auto plainOne = seconds_.find("MachineScaling/all_cores:0" + kRunSuffix);
        const auto plainAll = seconds_.find("MachineScaling/all_cores:1" + kRunSuffix);
        if (plainOne != seconds_.end() && plainAll != seconds_.end())
            std::printf("this machine's own scaling for a plain loop of the light filters' shape: %.2fx\n",
                        plainOne->second / plainAll->second);
        std::printf("image checksums (FNV-1a of the 8-bit result):\n");
        for (int f = 0; f < int(std::size(kFilters)); ++f) {
            const auto one = imageHashes().find(runName(f, false)), all = imageHashes().find(runName(f, true));
            const auto& hashes = imageHashes();
            if (one != hashes.end() && all != hashes.end())
                std::printf("  %-26s %016llx %s\n", kFilters[f], static_cast<unsigned long long>(one->second),
                            one->second == all->second ? "(the same with all workers)"
                                                       : "DIFFERS WITH ALL WORKERS");
            else if (one != hashes.end() || all != hashes.end())
                std::printf("  %-26s %016llx\n", kFilters[f],
                            static_cast<unsigned long long>((one != hashes.end() ? one : all)->second));
        }
        const double strong = Seconds(1, true);
        const auto peer = seconds_.find("GmicDenoise24Megapixels8Bit" + kRunSuffix);
        if (strong > 0 && peer != seconds_.end())
            std::printf("Vel7StrongNoiseFilter, all workers, against gmic denoise 10,10: %.2f s / %.2f s = %.2f\n",
                        strong, peer->second, strong / peer->second);
        else
            std::printf("no ratio against gmic denoise 10,10 (gmic missing or not run)\n");
        std::printf("peak memory (max resident set): this process %.0f MiB, gmic %.0f MiB\n", peakMiB(RUSAGE_SELF),
                    peakMiB(RUSAGE_CHILDREN));
        std::printf("load average at the end: %s", loadAverage().c_str());
    }

private:
    double Seconds(int filter, bool allCores) const
    {
        const auto it = seconds_.find(runName(filter, allCores));
        return it == seconds_.end() ? 0 : it->second;
    }
    // Each filter's seconds with 1 worker and with all, and their ratio.
    template <class Lookup> static void PrintScaling(const Lookup& seconds)
    {
        for (int f = 0; f < int(std::size(kFilters)); ++f) {
            const double one = seconds(f, false), all = seconds(f, true);
            if (one > 0 && all > 0)
                std::printf("  %-26s %7.2f s  %7.2f s  %5.2fx\n", kFilters[f], one, all, one / all);
        }
    }
    static double OwnSeconds(int filter, bool allCores)
    {
        const auto it = filterSeconds().find(runName(filter, allCores));
        return it == filterSeconds().end() ? 0 : it->second;
    }
    static std::string loadAverage()
    {
        std::ifstream file("/proc/loadavg");
        std::string line;
        std::getline(file, line);
        return line + "\n";
    }

    std::map<std::string, double> seconds_;
};

} // namespace

int main(int argc, char** argv)
{
    // The test host keeps a pool of its buffers, as a host does; its handles
    // and blocks come from malloc. Without these settings, freeing a tile's
    // large blocks hands their pages back to the system and the next tile
    // faults them in again, a cost of the test host that the filters'
    // figures would carry.
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    cSummary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    summary.Print();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(ownFolder(), ignored);
    return 0;
}
