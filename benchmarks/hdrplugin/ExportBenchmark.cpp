// One conversion request of the merge application for three 24-megapixel
// 16-bit documents of the test host, as the application sees it: from its
// call over the protocol on loopback to the reply, with the plug-in's
// export on the host's thread in between (select, duplicate, flatten, the
// checks, the TIFF save and the close of each). The reference is the image
// framework's own TIFF save of the same three images into a new folder
// beside the run's folder. Each iteration times both, one after the other.
// The test host's own document work inside the request (the copies of the
// documents, their closes) is reported apart, and the request's time
// without it beside the whole.
#include <os/KnownFolders.h>
#include <os/Registry.h>
#include <orv/Image.h>
#include <testhost/FilterHost.h>
#include <vuz/PluginUtils.h>

#include <benchsupport/BenchHome.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// The run's own settings for the scripted side, its log in the home.
void scriptRun(const fs::path& home)
{
    // Every offered document in one request; no result to import.
    ::setenv("VZ_SCRIPTED_MERGE", "ask=0,1,2 status=success", 1);
    ::setenv("VZ_SCRIPTED_MERGE_LOG", (home / "merge.log").c_str(), 1);
    ::unsetenv("VZ_SCRIPTED_MERGE_KEEP");
}

// The last request's round trip and how many of its entries were converted.
struct Request {
    double seconds = 0;
    int converted = 0;
};

Request lastRequest(const fs::path& log)
{
    std::ifstream in(log);
    Request request;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("request: ")) {
            request.seconds = std::stod(line.substr(9)) * 1e-9;
        } else if (line.starts_with("reply:")) {
            request.converted = 0;
            std::istringstream words(line.substr(6));
            for (std::string word; words >> word;)
                request.converted += word.starts_with("0|") ? 1 : 0;
        }
    }
    return request;
}

// The framework's save of one document's pixels as an uncompressed TIFF,
// as the host saves a document.
bool frameworkSave(const testhost::Document& document, const fs::path& file)
{
    const Orv::PixelData pixels = Orv::PixelData::CreateNoOwnership(
        1, const_cast<std::uint8_t*>(document.pixels.data()), Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB,
        document.width, document.height, static_cast<std::int32_t>(document.rowBytes()));
    Orv::Image* image = Orv::CreateImageFromPixelData(pixels);
    if (!image)
        return false;
    Orv::Image::TIFFSaveOptions options;
    options.compression = Orv::Image::kTIFFCompressionNone;
    Orv::ImageStatus status{};
    const bool saved = image->SaveAsTIFF(file.string(), nullptr, options, status, nullptr);
    image->Release();
    return saved;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void ConvertToTIFFThree24Megapixel16Bit(benchmark::State& state)
{
    const benchsupport::BenchHome bench;
    const fs::path home = bench.root();
    scriptRun(home);
    os::registry::writeValue(os::registry::Hive::LocalMachine, "Software\\WOW6432Node\\Orv\\Vel Zuradezudi 7",
                             vuz::kPluginPathValueNames.at("hdrlumo"), SCRIPTED_MERGE,
                             os::registry::WriteMode::CreateKey);
    testhost::FilterHost host;
    host.loadPlugin(MERGE_PLUGIN_FILE);
    for (int i = 1; i <= 3; ++i)
        host.documents().add(testhost::generatedDocument(kWidth, kHeight, 16, "Bracket-" + std::to_string(i)));
    const std::vector<testhost::Document> brackets = host.documents().documents();
    const fs::path referenceFolder = os::privateTempFolder() / "HDRReference_Tmp";

    std::vector<double> requests, hostWork, references;
    for (auto _ : state) {
        host.resetCounts();
        if (host.runAutomation("Merge to hdrlumo...", std::nullopt) != 0) {
            state.SkipWithError("the merge run failed");
            break;
        }
        const Request request = lastRequest(home / "merge.log");
        if (request.converted != 3) {
            state.SkipWithError("the request did not convert all three documents");
            break;
        }

        bool saved = true;
        const auto start = std::chrono::steady_clock::now();
        fs::create_directories(referenceFolder);
        for (const testhost::Document& bracket : brackets)
            saved = frameworkSave(bracket, referenceFolder / (bracket.title + ".tif")) && saved;
        const std::chrono::duration<double> reference = std::chrono::steady_clock::now() - start;
        fs::remove_all(referenceFolder);
        if (!saved) {
            state.SkipWithError("the framework's save failed");
            break;
        }

        requests.push_back(request.seconds);
        hostWork.push_back(std::chrono::duration<double>(host.counts().documentWorkTime).count());
        references.push_back(reference.count());
        state.SetIterationTime(request.seconds);
    }
    // Medians over the iterations: the request, the host's document work in
    // it, the framework's saves, and the request's time in those saves'
    // times, whole and without the host's document work.
    std::vector<double> withoutHost;
    for (std::size_t i = 0; i < requests.size(); ++i)
        withoutHost.push_back(requests[i] - hostWork[i]);
    const double save = median(references);
    state.counters["request_s"] = median(requests);
    state.counters["host_document_work_s"] = median(hostWork);
    state.counters["framework_save_s"] = save;
    state.counters["ratio"] = save > 0 ? median(requests) / save : 0;
    state.counters["ratio_without_host_work"] = save > 0 ? median(withoutHost) / save : 0;
}

} // namespace

BENCHMARK(ConvertToTIFFThree24Megapixel16Bit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
