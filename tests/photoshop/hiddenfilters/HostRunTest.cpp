#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <tuple>

#include <samplegen/Metrics.h>
#include <samplegen/Render.h>
#include <samplegen/Scene.h>
#include <testhost/FilterHost.h>
#include <testsupport/StandardErrorCapture.h>
#include <os/KnownFolders.h>

#include "Deliverables.h"

namespace fs = std::filesystem;

namespace {

constexpr HostKey kPar1 = HOST_FOURCC('p', 'a', 'r', '1');

const char* const kSkyDefaultText =
    "vel  Parameter0 0  Parameter1 0  Parameter2 0  Parameter3 0  Parameter4 0  Parameter5 0  Parameter6 "
    "0  Parameter7 0  Parameter8 100  Parameter9 50  Parameter10 50  Parameter11 0  Parameter12 50  Param"
    "eter13 50  Parameter14 0  Parameter15 20  Parameter16 100  Parameter17 100  Parameter18 100  Paramet"
    "er19 100  Parameter20 220  Parameter21 180  Parameter22 40  Parameter23 100  Parameter24 100  Parame"
    "ter25 220  Parameter26 180  Parameter27 40  Parameter28 0  Parameter29 50  Parameter30 50  Parameter"
    "31 50  Parameter32 50  Parameter33 0  Parameter34 55  Parameter35 70  Parameter36 1  Parameter37 8  "
    "Parameter38 2  Parameter39 5  Parameter40 50  Parameter41 15  Parameter42 70  Parameter43 0  Paramet"
    "er44 100  Parameter45 100  Parameter46 40  Parameter47 50  Parameter48 70  Parameter49 0  Parameter5"
    "0 102  Parameter51 4  Parameter52 5  Parameter53 75  Parameter54 100  Parameter55 4  Parameter56 0  "
    "Parameter57 102 ";

fs::path pluginFile(const char* name) { return fs::path(VZ_HOST_PLUGIN_DIR) / (std::string(name) + VZ_FILTER_PLUGIN_SUFFIX); }

std::string entryName(const sDeliverable& d) { return std::string(d.name) + "..."; }

testhost::Document photograph(int width, int height, int depth, bool noise = true, int iso = 400)
{
    samplegen::RenderOptions options;
    options.width = width;
    options.height = height;
    options.sampleType = depth == 8 ? samplegen::SampleType::UInt8 : samplegen::SampleType::UInt16;
    options.noise.enabled = noise;
    options.noise.iso = iso;
    options.threads = 1;
    return testhost::generatedDocument(options, "photograph");
}

// The recorded parameter text without the terminating zero it is stored with.
std::string recordedText(const testhost::FilterRunResult& run)
{
    if (!run.descriptor)
        return {};
    std::string text = run.descriptor->text(kPar1).value_or("");
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

testhost::FilterRunOptions withText(const std::string& text)
{
    testhost::FilterRunOptions options;
    testhost::Descriptor descriptor;
    descriptor.putText(kPar1, text);
    options.descriptor = descriptor;
    return options;
}

class HiddenFilters : public testing::Test {
protected:
    HiddenFilters()
    {
        for (const sDeliverable& d : kDeliverables)
            host.loadPlugin(pluginFile(d.name));
    }

    testhost::Document& open(testhost::Document document) { return host.documents().add(std::move(document)); }

    // Every filter at 8 and 16 bits, run once after each of the two set-ups
    // (`setUp(0)`, `setUp(1)`): it changes the image, and alike both times.
    template <typename SetUp>
    void expectTheSameImageAfterEither(SetUp setUp)
    {
        for (int depth : {8, 16}) {
            const testhost::Document source = photograph(300, 220, depth, true, 1600);
            for (const sDeliverable& d : kDeliverables) {
                SCOPED_TRACE(std::string(d.name) + " " + std::to_string(depth));
                std::vector<std::uint8_t> results[2];
                for (int run = 0; run < 2; ++run) {
                    setUp(run);
                    testhost::Document& doc = open(source);
                    ASSERT_EQ(host.runFilter(entryName(d)).lastResult(), 0);
                    results[run] = doc.pixels;
                }
                EXPECT_NE(results[0], source.pixels);
                EXPECT_EQ(results[0], results[1]);
            }
        }
    }

    testhost::FilterHost host;
};

TEST_F(HiddenFilters, ResourcesAndHiddenEntries)
{
    ASSERT_EQ(host.plugins().size(), std::size(kDeliverables));
    for (std::size_t i = 0; i < std::size(kDeliverables); ++i) {
        const sDeliverable& d = kDeliverables[i];
        SCOPED_TRACE(d.name);
        const testhost::PluginModule& module = *host.plugins()[i];
        EXPECT_TRUE(module.listedEntries().empty());
        ASSERT_EQ(module.entries().size(), 1u);
        const testhost::PluginEntryInfo& e = module.entries()[0];
        EXPECT_EQ(e.name, entryName(d));
        EXPECT_EQ(e.category, "**Hidden**");
        EXPECT_EQ(e.entryPoint, "ENTRYPOINT");
        EXPECT_EQ(e.resourceId, d.propertyListId);
        EXPECT_EQ(e.version, 0x00040000u);
        ASSERT_TRUE(e.terminology);
        EXPECT_EQ(e.terminology->classId, d.code);
        EXPECT_EQ(e.terminology->eventId, d.code);
        EXPECT_EQ(e.terminology->terminologyId, d.propertyListId + 9);
        EXPECT_EQ(e.enabledFor.size(), 2u);
        EXPECT_TRUE(e.filterLayers);
        ASSERT_EQ(e.filterCases.size(), 7u);
        EXPECT_EQ(e.filterCases[6].flags1, 0x06);
        const auto aete = module.terminology(int16_t(d.propertyListId + 9));
        ASSERT_TRUE(aete);
        ASSERT_EQ(aete->suites.size(), 1u);
        ASSERT_EQ(aete->suites[0].events.size(), 1u);
        const auto& event = aete->suites[0].events[0];
        EXPECT_EQ(event.name, d.name);
        EXPECT_EQ(event.directFlags, int16_t(0xB000));
        ASSERT_EQ(event.parameters.size(), 1u);
        EXPECT_EQ(event.parameters[0].name, "Parameter 1");
        EXPECT_EQ(event.parameters[0].key, kPar1);
        EXPECT_EQ(aete->suites[0].name == "Orv", std::string(d.name) == "Vel7BackgroundFilter");
    }
}

TEST_F(HiddenFilters, EveryFilterRunsOnBothDepthsAndRecordsItsText)
{
    for (int depth : {8, 16}) {
        testhost::Document& doc = open(photograph(160, 120, depth));
        for (const sDeliverable& d : kDeliverables) {
            SCOPED_TRACE(std::string(d.name) + " " + std::to_string(depth));
            const testhost::FilterRunResult run = host.runFilter(entryName(d));
            ASSERT_EQ(run.lastResult(), 0);
            EXPECT_EQ(run.continueCalls, 1);
            // The object went with finish: no handle of the host is left.
            EXPECT_EQ(host.liveHandles(), 0u);
            EXPECT_EQ(host.liveBuffers(), 0u);
            const std::string text = recordedText(run);
            EXPECT_EQ(text.rfind("vel  Parameter0 ", 0), 0u) << text;
        }
        (void)doc;
    }
}

TEST_F(HiddenFilters, SkyRecordsTheDefaultTextAndReplaysIt)
{
    testhost::Document& doc = open(photograph(120, 90, 8));
    const std::vector<std::uint8_t> before = doc.pixels;
    const testhost::FilterRunResult first = host.runFilter("Vel7SkyFilter...");
    ASSERT_EQ(first.lastResult(), 0);
    EXPECT_EQ(recordedText(first), kSkyDefaultText);
    const std::vector<std::uint8_t> once = doc.pixels;
    EXPECT_NE(once, before);

    doc.pixels = before;
    const testhost::FilterRunResult again = host.runFilter("Vel7SkyFilter...", withText(recordedText(first)));
    ASSERT_EQ(again.lastResult(), 0);
    EXPECT_EQ(doc.pixels, once);
    EXPECT_EQ(recordedText(again), kSkyDefaultText);

    // Another signature: the text is ignored, the defaults apply.
    doc.pixels = before;
    std::string foreign = std::string(kSkyDefaultText);
    foreign.replace(0, 4, "abc ");
    foreign.replace(foreign.find("Parameter57 102"), 15, "Parameter57 0  ");
    ASSERT_EQ(host.runFilter("Vel7SkyFilter...", withText(foreign)).lastResult(), 0);
    EXPECT_EQ(doc.pixels, once);
}

// The mean change of the two colour differences (red and green against
// blue) between two 8-bit RGB images.
double colourChange(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    double sum = 0;
    for (std::size_t i = 0; i + 2 < a.size(); i += 3)
        for (int c = 0; c < 2; ++c)
            sum += std::abs((a[i + c] - a[i + 2]) - (b[i + c] - b[i + 2]));
    return sum / double(a.size() / 3 * 2);
}

double meanRedOverBlue(const std::vector<std::uint8_t>& pixels)
{
    double sum = 0;
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
        sum += pixels[i] - pixels[i + 2];
    return sum / double(pixels.size() / 3);
}

TEST_F(HiddenFilters, RecordedKindsSwitchSteps)
{
    testhost::Document& doc = open(photograph(120, 90, 8));
    const std::vector<std::uint8_t> before = doc.pixels;
    ASSERT_EQ(host.runFilter("Vel7SkyFilter...").lastResult(), 0);
    const std::vector<std::uint8_t> defaults = doc.pixels;

    // Step 1 off: only step 2 works, on the luminance; the colours stay as
    // they came, but for the rounding of the two colour conversions.
    std::string off = kSkyDefaultText;
    off.replace(off.find("Parameter57 102"), 15, "Parameter57 0");
    doc.pixels = before;
    const testhost::FilterRunResult run = host.runFilter("Vel7SkyFilter...", withText(off));
    ASSERT_EQ(run.lastResult(), 0);
    EXPECT_LT(colourChange(doc.pixels, before), 1.0);
    EXPECT_GT(colourChange(defaults, before), 3 * colourChange(doc.pixels, before));
    EXPECT_NE(recordedText(run).find("Parameter57 0 "), std::string::npos);

    // Step 3 is off in every filter until a text gives it a kind: its kind 1
    // warms, red up and blue down.
    std::string warm = kSkyDefaultText;
    warm.replace(warm.find("Parameter33 0"), 13, "Parameter33 1");
    doc.pixels = before;
    const testhost::FilterRunResult warmed = host.runFilter("Vel7SkyFilter...", withText(warm));
    ASSERT_EQ(warmed.lastResult(), 0);
    EXPECT_GT(meanRedOverBlue(doc.pixels) - meanRedOverBlue(defaults), 1.5);
    EXPECT_NE(recordedText(warmed).find("Parameter33 1 "), std::string::npos);
}

TEST_F(HiddenFilters, TilesProgressAndPlanes)
{
    // One worker: the tiles one by one.
    ::setenv("VZ_HIDDEN_FILTER_WORKERS", "1", 1);
    open(photograph(251, 100, 8));
    host.resetCounts();
    const testhost::FilterRunResult run = host.runFilter("Vel7SkinFilter...");
    ::unsetenv("VZ_HIDDEN_FILTER_WORKERS");
    ASSERT_EQ(run.lastResult(), 0);
    ASSERT_EQ(run.deliveredRects.size(), 2u);
    EXPECT_EQ(run.deliveredRects[0].left, 0);
    EXPECT_EQ(run.deliveredRects[0].right, 250);
    EXPECT_EQ(run.deliveredRects[1].left, 150);
    EXPECT_EQ(run.deliveredRects[1].right, 251);
    const auto& progress = host.counts().progress;
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.front(), std::make_pair(1, 100));
    EXPECT_EQ(progress.back(), std::make_pair(251 * 100, 251 * 100));
}

// With four workers or more, after the first tile alone, the tiles come in
// whole rows and run side by side, with the image of one tile after the
// other, no more of them at once than hold the memory allowed together
// (whatever the number of workers, the heavy filters too); a step that
// dithers, drawing one sequence of random numbers tile after tile, keeps
// them one by one.
TEST_F(HiddenFilters, TilesSideBySideComeInWholeRowsWithTheImageOfOneByOne)
{
    const testhost::Document source = photograph(1300, 1100, 8);
    const auto edges = [](const HostRect32& r) { return std::tuple{r.left, r.right, r.top, r.bottom}; };
    for (const sDeliverable& d : kDeliverables) {
        SCOPED_TRACE(d.name);
        std::vector<std::uint8_t> results[3];
        std::vector<HostRect32> rects[3];
        std::int64_t peakBytes[3] = {};
        const char* const workers[3] = {"1", "4", "64"};
        for (int run = 0; run < 3; ++run) {
            ::setenv("VZ_HIDDEN_FILTER_WORKERS", workers[run], 1);
            testhost::Document& doc = open(source);
            host.resetCounts();
            const testhost::FilterRunResult r = host.runFilter(entryName(d));
            ASSERT_EQ(r.lastResult(), 0);
            results[run] = doc.pixels;
            rects[run] = r.deliveredRects;
            peakBytes[run] = host.counts().bufferPeakBytes;
        }
        EXPECT_EQ(rects[0].size(), 7u * 6u);
        for (int run = 1; run < 3; ++run) {
            SCOPED_TRACE(testing::Message() << workers[run] << " workers");
            EXPECT_EQ(results[0], results[run]);
            // The first tile, the rest of its row, then the five rows left (35
            // tiles: at least 8 for each of the 4 workers).
            ASSERT_EQ(rects[run].size(), 3u);
            EXPECT_EQ(edges(rects[run][0]), edges(rects[0][0]));
            EXPECT_EQ(edges(rects[run][1]), std::tuple(150, 1300, 0, 250));
            EXPECT_EQ(edges(rects[run][2]), std::tuple(0, 1300, 150, 1100));
            // A thread running tiles holds its tile's blocks and, until the
            // tile is done, what its last tile left for the next (at most as
            // much again); one tile at a time, what the host's thread holds besides.
            EXPECT_LE(peakBytes[run], 2 * cFilter::kSideBySideBytes + peakBytes[0]);
        }
    }
    std::string dithered = kSkyDefaultText;
    dithered.replace(dithered.find("Parameter14 0 "), 14, "Parameter14 4 ");
    open(source);
    const testhost::FilterRunResult run = host.runFilter("Vel7SkyFilter...", withText(dithered));
    ::unsetenv("VZ_HIDDEN_FILTER_WORKERS");
    ASSERT_EQ(run.lastResult(), 0);
    EXPECT_NE(recordedText(run).find("Parameter14 4 "), std::string::npos);
    EXPECT_EQ(run.deliveredRects.size(), 7u * 6u);
}

TEST_F(HiddenFilters, TilerFollowsTheImageOfEachRun)
{
    // A run ended without finish leaves the object; a run on another image
    // size still tiles that image.
    open(photograph(251, 100, 8));
    ASSERT_EQ(host.callSelector("Vel7SkinFilter...", filterSelectorPrepare), 0);
    EXPECT_EQ(host.liveHandles(), 1u);
    open(photograph(90, 240, 8));
    const testhost::FilterRunResult run = host.runFilter("Vel7SkinFilter...");
    ASSERT_EQ(run.lastResult(), 0);
    ASSERT_EQ(run.deliveredRects.size(), 1u);
    EXPECT_EQ(run.deliveredRects[0].right, 90);
    EXPECT_EQ(run.deliveredRects[0].bottom, 240);
    EXPECT_EQ(host.liveHandles(), 0u);
}

TEST_F(HiddenFilters, AboutAndCleanUpCallsLeaveTheObjectAlone)
{
    open(photograph(80, 80, 8));
    EXPECT_EQ(host.callSelector("Vel7SkyFilter...", filterSelectorAbout), 0);
    EXPECT_EQ(host.counts().handleNew, 0);
    ASSERT_EQ(host.callSelector("Vel7SkyFilter...", filterSelectorPrepare), 0);
    EXPECT_EQ(host.liveHandles(), 1u);
    testhost::FilterRunOptions cleanup;
    testhost::Descriptor request;
    request.putInteger(HOST_FOURCC('d', 'R', 'e', 's'), 4);
    cleanup.descriptor = request;
    EXPECT_EQ(host.callSelector("Vel7SkyFilter...", filterSelectorStart, cleanup), -128);
    EXPECT_EQ(host.liveHandles(), 1u);
    // The kept object finishes a later run.
    ASSERT_EQ(host.runFilter("Vel7SkyFilter...").lastResult(), 0);
    EXPECT_EQ(host.liveHandles(), 0u);
}

TEST_F(HiddenFilters, MemoryFailuresAnywhereEndTheRunCleanly)
{
    open(photograph(100, 80, 8));
    const struct {
        const char* what;
        void (testhost::FilterHost::*refuse)(int);
    } refusals[] = {{"handle", &testhost::FilterHost::failHandleAllocation},
                    {"buffer", &testhost::FilterHost::failBufferAllocation},
                    {"lock", &testhost::FilterHost::failBufferLock}};
    // A blur, the multi-scale denoisers with their temporary blocks, and the medians.
    for (const char* entry : {"Vel7SkinFilter...", "Vel7StrongNoiseFilter...", "Vel7HotPixelsFilter..."})
        for (const auto& r : refusals) {
            SCOPED_TRACE(std::string(entry) + " " + r.what);
            int refused = 0;
            for (int n = 1; n < 400; ++n) {
                host.resetCounts();
                (host.*r.refuse)(n);
                const std::int16_t result = host.runFilter(entry).lastResult();
                ASSERT_EQ(host.liveBuffers(), 0u) << "refused at " << n;
                ASSERT_EQ(host.liveHandles(), 0u) << "refused at " << n;
                if (result == 0)
                    break;
                EXPECT_EQ(result, -108);
                ++refused;
            }
            EXPECT_GT(refused, 0);
            (host.*r.refuse)(1000000);
            EXPECT_EQ(host.runFilter(entry).lastResult(), 0);
        }
}

TEST(HiddenFilterLibrary, MissingUtilityLibraryGivesCancelled)
{
    const fs::path folder = fs::temp_directory_path() / ("hiddenfilters-nolib-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path copy = folder / pluginFile("Vel7SkyFilter").filename();
    fs::copy_file(pluginFile("Vel7SkyFilter"), copy, fs::copy_options::overwrite_existing);
    {
        testhost::FilterHost host;
        host.loadPlugin(copy);
        host.documents().add(photograph(80, 80, 8));
        EXPECT_EQ(host.runFilter("Vel7SkyFilter...").lastResult(), -128);
        EXPECT_EQ(host.liveHandles(), 0u);
    }
    fs::remove_all(folder);
}

// The hidden filters' log so far; waits until it holds `count` lines with `until`.
std::string hiddenFilterLog(const std::string& until, std::size_t count = 1)
{
    const fs::path folder = os::roamingAppDataFolder() / "Orv" / "Vel Zuradezudi 7" / "logs";
    // The logger flushes once a second: wait for the lines.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string all;
    auto occurrences = [&] {
        std::size_t n = 0;
        for (std::size_t at = all.find(until); at != std::string::npos; at = all.find(until, at + 1))
            ++n;
        return n;
    };
    while (std::chrono::steady_clock::now() < deadline) {
        all.clear();
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().filename().string().rfind("hiddenFilter", 0) == 0) {
                std::ifstream in(entry.path());
                all += std::string(std::istreambuf_iterator<char>(in), {});
            }
        if (occurrences() >= count)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return all;
}

TEST_F(HiddenFilters, LogLinesGoToTheFileNotToTheHostsStandardError)
{
    open(photograph(80, 80, 8));
    testsupport::StandardErrorCapture errors(fs::path(::testing::TempDir()) / "hidden-stderr.txt");
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(host.runFilter("Vel7SkyFilter...").lastResult(), 0);
    const std::string shown = errors.text();
    const std::string all = hiddenFilterLog("RESULT SET", 2);
    for (const char* line : {"ENTRYPOINT selector:2 ", "ENTRYPOINT selector:3 ", "ENTRYPOINT selector:4 ",
                             "ENTRYPOINT selector:5 ", "RESULT SET", "Logger 'app' already registered"}) {
        EXPECT_NE(all.find(line), std::string::npos) << line;
        EXPECT_EQ(shown.find(line), std::string::npos) << line;
    }
}

TEST(HiddenFilterLibrary, UnloadedAndLoadedAgainItRunsAndLogs)
{
    // Each plug-in keeps its logger with its own code: unloading it takes the
    // logger along, and a second load makes a new one.
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        testhost::FilterHost host;
        host.loadPlugin(pluginFile("Vel7SkinFilter"));
        host.documents().add(photograph(80, 80, 8));
        ASSERT_EQ(host.runFilter("Vel7SkinFilter...").lastResult(), 0);
    }
    const std::string all = hiddenFilterLog("RESULT SET", 2);
    EXPECT_NE(all.find("RESULT SET"), all.rfind("RESULT SET"));
}

// A document's pixels at 8 bits (16-bit ones rounded down to their 8-bit level).
samplegen::RgbImage imageOf(const testhost::Document& d)
{
    samplegen::RgbImage image(d.width, d.height, samplegen::SampleType::UInt8);
    if (d.depth == 8) {
        std::memcpy(image.data(), d.pixels.data(), image.sizeBytes());
        return image;
    }
    const auto* wide = reinterpret_cast<const std::uint16_t*>(d.pixels.data());
    auto* narrow = reinterpret_cast<std::uint8_t*>(image.data());
    for (std::size_t i = 0; i < image.sizeBytes(); ++i)
        narrow[i] = std::uint8_t((wide[i] * 255 + 32767) / 65535);
    return image;
}

// Isolated full-scale pixels, one in every 12 x 10 cell. The filter's rank
// band also takes out pixel-scale texture and sharp edges (the scene's
// texture and star lose some 6 dB): the whole frame gains only where hot
// pixels cost more than that.
void setHotPixels(testhost::Document& d)
{
    const int bytes = d.depth / 8;
    for (int y = 5; y < d.height; y += 10)
        for (int x = 3 + (y / 10) % 7; x < d.width; x += 12)
            for (int c = 0; c < 3; ++c)
                std::memset(&d.pixels[(std::size_t(y) * d.width + x) * 3 * bytes + c * bytes], 0xFF, bytes);
}

TEST_F(HiddenFilters, NoiseIsReducedWhereEachFilterIsMadeFor)
{
    // The flat patch is measured inside the reach of the blurs (the step's
    // margin of 20): at its edges they bring in the darker surround.
    enum Region { Sky, Shadows, Skin, Flat, WholeWithHotPixels };
    const struct {
        const char* entry;
        Region region;
        int width, height;
    } cases[] = {
        {"Vel7SkyFilter...", Sky, 480, 320},          {"Vel7StrongNoiseFilter...", Sky, 480, 320},
        {"Vel7ShadowsFilter...", Shadows, 480, 320},  {"Vel7SkinFilter...", Skin, 480, 320},
        {"Vel7BackgroundFilter...", Flat, 1200, 800}, {"Vel7HotPixelsFilter...", WholeWithHotPixels, 480, 320},
        {"Vel7FineStructuresFilter...", Flat, 1200, 800},
    };
    for (int depth : {8, 16})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.entry) + " " + std::to_string(depth));
            const samplegen::SceneLayout layout = samplegen::sceneLayout(c.width, c.height);
            const samplegen::Rect flat{layout.flatPatch.x + 20, layout.flatPatch.y + 20, layout.flatPatch.width - 40,
                                       layout.flatPatch.height - 40};
            const samplegen::Rect area = c.region == Sky       ? layout.sky
                                         : c.region == Shadows ? layout.shadows
                                         : c.region == Skin    ? layout.skinCenter
                                         : c.region == Flat    ? flat
                                                               : samplegen::Rect{0, 0, c.width, c.height};
            const samplegen::RgbImage clean = imageOf(photograph(c.width, c.height, depth, false));
            testhost::Document noisy = photograph(c.width, c.height, depth, true, 1600);
            if (c.region == WholeWithHotPixels)
                setHotPixels(noisy);
            const double before = samplegen::psnr(clean, imageOf(noisy), area);
            testhost::Document& doc = open(std::move(noisy));
            ASSERT_EQ(host.runFilter(c.entry).lastResult(), 0);
            const double after = samplegen::psnr(clean, imageOf(doc), area);
            std::printf("%s %d-bit PSNR %.2f dB -> %.2f dB over %dx%d\n", c.entry, depth, before, after, area.width,
                        area.height);
            EXPECT_GT(after, before);
        }
}

TEST_F(HiddenFilters, FineStructuresKeepAGreyImage)
{
    // Only the colour differences are blurred: a grey image comes back but
    // for the rounding of the two colour conversions.
    for (int depth : {8, 16}) {
        SCOPED_TRACE(depth);
        testhost::Document grey = photograph(160, 120, depth);
        const int bytes = depth / 8;
        for (std::size_t p = 0; p < grey.pixels.size(); p += 3 * bytes)
            for (int c = 1; c < 3; ++c)
                std::memcpy(&grey.pixels[p + c * bytes], &grey.pixels[p], bytes);
        const std::vector<std::uint8_t> before = grey.pixels;
        testhost::Document& doc = open(std::move(grey));
        ASSERT_EQ(host.runFilter("Vel7FineStructuresFilter...").lastResult(), 0);
        const int tolerance = depth == 8 ? 2 : 2 * 257;
        int worst = 0;
        for (std::size_t i = 0; i < before.size(); i += bytes) {
            const int a = bytes == 1 ? before[i] : before[i] | before[i + 1] << 8;
            const int b = bytes == 1 ? doc.pixels[i] : doc.pixels[i] | doc.pixels[i + 1] << 8;
            worst = std::max(worst, std::abs(a - b));
        }
        EXPECT_LE(worst, tolerance);
    }
}

TEST_F(HiddenFilters, OneWorkerAndAllGiveTheSameImage)
{
    expectTheSameImageAfterEither([](int run) { ::setenv("VZ_HIDDEN_FILTER_WORKERS", run == 0 ? "1" : "0", 1); });
    ::unsetenv("VZ_HIDDEN_FILTER_WORKERS");
}

TEST_F(HiddenFilters, TheImageDoesNotDependOnWhatTheHostsBuffersHeld)
{
    // A host hands out buffers of undefined contents: a filter that read
    // memory it had not written would give another image for other bytes.
    expectTheSameImageAfterEither([this](int run) { host.setBufferFill(run == 0 ? 0x00 : 0xff); });
    host.setBufferFill(std::nullopt);
}

// A grey 8-bit chart with one feature of each kind: a dark line one pixel
// wide, a step edge, a bright patch and isolated hot pixels on the flat grey.
struct Chart {
    static constexpr int kWidth = 320, kHeight = 120;
    static constexpr int kGrey = 128, kLineX = 40, kLine = 48, kEdgeX = 120, kDark = 40, kLight = 216;
    static constexpr int kPatchX = 200, kPatchY = 36, kPatchSide = 48, kPatch = 224;

    static testhost::Document document()
    {
        testhost::Document d;
        d.title = "chart";
        d.depth = 8;
        d.width = kWidth;
        d.height = kHeight;
        d.pixels.assign(std::size_t(kWidth) * kHeight * 3, kGrey);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                int v = x >= kEdgeX && x < kEdgeX + 40 ? kLight : x >= kEdgeX - 40 && x < kEdgeX ? kDark : kGrey;
                if (x == kLineX)
                    v = kLine;
                if (x >= kPatchX && x < kPatchX + kPatchSide && y >= kPatchY && y < kPatchY + kPatchSide)
                    v = kPatch;
                for (const auto& [hx, hy] : hotPixels())
                    if (x == hx && y == hy)
                        v = 255;
                std::memset(&d.pixels[(std::size_t(y) * kWidth + x) * 3], v, 3);
            }
        return d;
    }
    static std::vector<std::pair<int, int>> hotPixels() { return {{280, 15}, {300, 100}, {305, 50}, {20, 100}}; }

    // The grey level (mean of the three samples) at a pixel.
    static double level(const testhost::Document& d, int x, int y)
    {
        const std::uint8_t* p = &d.pixels[(std::size_t(y) * d.width + x) * 3];
        return (p[0] + p[1] + p[2]) / 3.0;
    }
    // Means over the middle rows, away from the top and bottom edges.
    static double column(const testhost::Document& d, int x)
    {
        double sum = 0;
        for (int y = 30; y < 90; ++y)
            sum += level(d, x, y);
        return sum / 60;
    }
    static double lineDepth(const testhost::Document& d)
    {
        return (column(d, kLineX - 6) + column(d, kLineX + 6)) / 2 - column(d, kLineX);
    }
    // The edge's rise across its two middle pixels: its sharpness.
    static double edgeRise(const testhost::Document& d) { return column(d, kEdgeX) - column(d, kEdgeX - 1); }
    // The edge's height, away from it on both sides.
    static double edgeHeight(const testhost::Document& d) { return column(d, kEdgeX + 20) - column(d, kEdgeX - 21); }
    static double patchCentre(const testhost::Document& d)
    {
        double sum = 0;
        const int middle = kPatchSide / 2;
        for (int y = kPatchY + middle - 4; y < kPatchY + middle + 4; ++y)
            for (int x = kPatchX + middle - 4; x < kPatchX + middle + 4; ++x)
                sum += level(d, x, y);
        return sum / 64;
    }
};

TEST_F(HiddenFilters, EachFilterKeepsTheDetailItIsNotMadeFor)
{
    // What each filter keeps of a fine dark line and of a sharp edge: the
    // blurring filters mix the blurred luminance with the input's in their
    // own proportions (a half, a third or two thirds of the input), the
    // denoisers and the hot-pixel filter leave such detail alone, and the
    // fine-structures filter touches no luminance at all.
    const struct {
        const char* entry;
        double line, edge; // the least share of each kept
    } cases[] = {
        {"Vel7SkyFilter...", 0.8, 0.8},        {"Vel7StrongNoiseFilter...", 0.7, 0.7},
        {"Vel7ShadowsFilter...", 0.62, 0.62},  {"Vel7SkinFilter...", 0.45, 0.45},
        {"Vel7BackgroundFilter...", 0.3, 0.3}, {"Vel7HotPixelsFilter...", 0.95, 0.95},
        {"Vel7FineStructuresFilter...", 0.98, 0.98},
    };
    const testhost::Document chart = Chart::document();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        testhost::Document& doc = open(chart);
        ASSERT_EQ(host.runFilter(c.entry).lastResult(), 0);
        const double line = Chart::lineDepth(doc) / Chart::lineDepth(chart);
        const double edge = Chart::edgeRise(doc) / Chart::edgeRise(chart);
        std::printf("%s keeps %.2f of the line, %.2f of the edge's sharpness and %.2f of its height\n", c.entry,
                    line, edge, Chart::edgeHeight(doc) / Chart::edgeHeight(chart));
        EXPECT_GE(line, c.line);
        EXPECT_GE(edge, c.edge);
        // No filter changes the levels of what is larger than its reach: the
        // edge keeps its height, the bright patch's middle and the flat grey
        // stay as they were.
        EXPECT_NEAR(Chart::edgeHeight(doc), Chart::edgeHeight(chart), 3.0);
        EXPECT_NEAR(Chart::patchCentre(doc), Chart::kPatch, 3.0);
        EXPECT_NEAR(Chart::column(doc, 180), Chart::kGrey, 3.0);
    }
}

TEST_F(HiddenFilters, HotPixelsGoWhileDarkDetailAndLargeBrightShapesStay)
{
    const testhost::Document chart = Chart::document();
    testhost::Document& doc = open(chart);
    ASSERT_EQ(host.runFilter("Vel7HotPixelsFilter...").lastResult(), 0);
    for (const auto& [x, y] : Chart::hotPixels()) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_NEAR(Chart::level(doc, x, y), Chart::kGrey, 3.0);
    }
    // The rank band replaces a sample among the seven brightest of its 9 x 9
    // window by the window's median. A dark line and the inside of a bright
    // shape are no such samples; bright spots of fewer than half the window's
    // pixels are, as the filter's rule has it: a patch loses its corners.
    EXPECT_NEAR(Chart::lineDepth(doc), Chart::lineDepth(chart), 2.0);
    EXPECT_NEAR(Chart::patchCentre(doc), Chart::kPatch, 2.0);
    EXPECT_NEAR(Chart::level(doc, Chart::kPatchX, Chart::kPatchY), Chart::kGrey, 3.0);
}

TEST_F(HiddenFilters, AnImageLargerThanTheKernelHoldsIsRefusedBeforeAnyBlock)
{
    // A side of 32000 pixels is the most the kernel's 16-bit geometry takes
    // with the tiles' overlap and the steps' margins; one more is refused
    // with the host's error, the image untouched and nothing left behind.
    for (const auto& [width, height, result] :
         {std::tuple{32000, 8, 0}, std::tuple{32001, 8, int(hostErrBadParameters)},
          std::tuple{40000, 8, int(hostErrBadParameters)}, std::tuple{8, 32768, int(hostErrBadParameters)}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        testhost::Document wide;
        wide.title = "panorama";
        wide.depth = 8;
        wide.width = width;
        wide.height = height;
        wide.pixels.resize(std::size_t(width) * height * 3);
        for (std::size_t i = 0; i < wide.pixels.size(); ++i)
            wide.pixels[i] = std::uint8_t(i * 7 % 251);
        const std::vector<std::uint8_t> before = wide.pixels;
        testhost::Document& doc = open(std::move(wide));
        for (const sDeliverable& d : kDeliverables) {
            SCOPED_TRACE(d.name);
            const testhost::FilterRunResult run = host.runFilter(entryName(d));
            EXPECT_EQ(run.lastResult(), result);
            EXPECT_EQ(host.liveHandles(), 0u);
            EXPECT_EQ(host.liveBuffers(), 0u);
            if (result != 0)
                EXPECT_EQ(doc.pixels, before);
        }
    }
}

// The filters take the host's modes that their kernel converts: RGB and,
// through the host's colour services, grey and Lab. The others (indexed
// colour, HSL, HSB, multichannel, duotone, grey and RGB of 32 bits) are
// refused at prepare with the host's error for a wrong mode, the image
// untouched and nothing left behind, where they came back unchanged as done.
TEST_F(HiddenFilters, ModesTheKernelDoesNotConvertAreRefusedWithTheHostsWrongModeError)
{
    const struct {
        int mode;
        int depth;
        bool taken;
    } cases[] = {
        {hostModeIndexedColor, 8, false}, {hostModeHSLColor, 8, false}, {hostModeHSBColor, 8, false},
        {hostModeMultichannel, 8, false}, {hostModeDuotone, 8, false},  {hostModeGray32, 32, false},
        {hostModeRGB96, 32, false},       {hostModeGrayScale, 8, true}, {hostModeLabColor, 8, true},
        {hostModeGray16, 16, true},       {hostModeRGB48, 16, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        open(photograph(120, 90, c.depth == 8 ? 8 : 16, true, 1600));
        if (c.depth == 32)
            ASSERT_TRUE(host.documents().changeDepth(32));
        testhost::Document& current = *host.documents().current();
        current.colorMode = c.mode;
        const std::vector<std::uint8_t> before = current.pixels;
        for (const sDeliverable& d : kDeliverables) {
            SCOPED_TRACE(d.name);
            const testhost::FilterRunResult run = host.runFilter(entryName(d));
            EXPECT_EQ(run.lastResult(), c.taken ? 0 : int(hostErrBadMode));
            EXPECT_EQ(host.liveHandles(), 0u);
            EXPECT_EQ(host.liveBuffers(), 0u);
            if (!c.taken) {
                EXPECT_EQ(current.pixels, before);
                EXPECT_FALSE(run.descriptor) << "a refused run records nothing";
            }
            if (c.taken)
                break; // one filter shows the mode is taken
        }
        if (c.taken)
            EXPECT_NE(current.pixels, before);
    }
}

} // namespace
