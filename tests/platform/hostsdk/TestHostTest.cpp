// The test host's plug-in face, driven with the probe plug-in.
#include "HostFixture.h"

#include "ColorFormulas.h"

#include <testhost/FilterRuns.h>

#include <hostsdk/PluginSdk.h>

#include "hostServer.pb.h"

#include <gmock/gmock.h>

#include <array>
#include <cstring>

namespace hostplugin {
namespace {

using testing::ElementsAre;
using testhost::Descriptor;
using testhost::DocumentKind;
using testhost::FilterHost;

constexpr HostKey kTiles = HOST_FOURCC('t', 'i', 'l', 'e');
constexpr HostKey kBadPadding = HOST_FOURCC('b', 'a', 'd', 'P');
constexpr HostKey kRuns = HOST_FOURCC('r', 'u', 'n', 's');

// Every sample of b is the inverse of a's (8 or 16 bits), within tolerance code values.
bool inverted(const testhost::Document& a, const testhost::Document& b, long tolerance = 0)
{
    const int max = a.depth == 16 ? 65535 : 255;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int p = 0; p < 3; ++p)
                if (std::labs(std::lround(a.sample(x, y, p) * max) + std::lround(b.sample(x, y, p) * max) - max) > tolerance)
                    return false;
    return true;
}

class TestHost : public testing::Test {
protected:
    PluginFolder folder{true};
    FilterHost host;
};

TEST_F(TestHost, ListsTheFiltersOfAnInstalledFolderWithoutHiddenEntries)
{
    const auto loaded = host.loadPluginFolder(folder.installed());
    ASSERT_EQ(loaded.size(), 1u); // the link, followed; the library beside it is no plug-in
    EXPECT_EQ(loaded[0]->file(), fs::canonical(folder.plugin()));
    std::vector<std::string> listed;
    for (const auto& entry : loaded[0]->listedEntries())
        listed.push_back(entry.category + "/" + entry.name);
    EXPECT_THAT(listed, ElementsAre("Test Filters/Invert Tiles", "Test Filters/Utility Probe", "Test/Automation Probe"));
    ASSERT_EQ(loaded[0]->entries().size(), 4u);
    EXPECT_TRUE(loaded[0]->entries()[2].hidden());

    const auto* invert = loaded[0]->entryNamed("Invert Tiles");
    const auto* probe = loaded[0]->entryNamed("Utility Probe");
    EXPECT_FALSE(invert->enabledFor32Bit());
    EXPECT_TRUE(probe->enabledFor32Bit());
    EXPECT_EQ(invert->enabledFor, (std::set<DocumentKind>{{hostModeRGBColor, 8}, {hostModeRGB48, 16}}));
    EXPECT_TRUE(invert->supportsMode(hostModeRGBColor));
    EXPECT_FALSE(invert->supportsMode(hostModeGrayScale));
    EXPECT_EQ(invert->scope(), "test.invert");
    const auto terminology = loaded[0]->terminology(200);
    ASSERT_TRUE(terminology);
    EXPECT_EQ(terminology->suites.at(0).events.at(0).name, "Invert Tiles");
}

TEST_F(TestHost, EnablingExpressions)
{
    const struct {
        std::string expression;
        std::set<DocumentKind> kinds;
    } cases[] = {
        {"in (PSHOP_ImageMode, RGBMode, RGB48Mode, RGB96Mode)", {{hostModeRGBColor, 8}, {hostModeRGB48, 16}, {hostModeRGB96, 32}}},
        {"in (PSHOP_ImageMode, GrayScaleMode)", {{hostModeGrayScale, 8}}},
        {"in (PSHOP_ImageMode, NoSuchMode)", {}},
        {"RGBMode", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(testhost::enabledKinds(c.expression), c.kinds) << c.expression;
}

TEST_F(TestHost, RunsTheSelectorLoopOverTilesWithPadding)
{
    host.loadPlugin(folder.plugin());
    for (const int depth : {8, 16}) {
        const testhost::Document original = host.documents().add(generatedDocument(150, 70, depth));
        const testhost::ServiceCounts before = host.counts();
        const auto run = host.runFilter("Invert Tiles");
        ASSERT_EQ(run.lastResult(), 0);
        // Each tile's working memory: a freed buffer's memory serves the next
        // one, as in a host that keeps a pool of its buffers.
        EXPECT_EQ(host.counts().bufferAllocate - before.bufferAllocate, 6);
        EXPECT_EQ(host.counts().bufferFresh - before.bufferFresh, depth == 8 ? 1 : 0);
        // prepare, start, a continue per tile (3 x 2 tiles of 64), finish
        EXPECT_EQ(run.continueCalls, 6);
        EXPECT_EQ(run.selectors.front(), filterSelectorPrepare);
        EXPECT_EQ(run.selectors.back(), filterSelectorFinish);
        ASSERT_EQ(run.deliveredRects.size(), 6u);
        EXPECT_EQ(run.deliveredRects[0].left, -2);
        EXPECT_EQ(run.deliveredRects[5].right, 152);
        ASSERT_TRUE(run.descriptor);
        EXPECT_EQ(run.descriptor->integer(kTiles), 6);
        EXPECT_EQ(run.descriptor->integer(kBadPadding), 0) << depth << ": samples outside the image carry the padding";
        // 16-bit tiles travel on the host's scale 0..32768: a code value or two of rounding.
        EXPECT_TRUE(inverted(original, *host.documents().current(), depth == 16 ? 2 : 0)) << depth;
        EXPECT_EQ(host.liveHandles(), 0u);
        EXPECT_EQ(host.liveBuffers(), 0u);
    }
}

TEST_F(TestHost, KeepsEachStepAsAReplayableAction)
{
    host.loadPlugin(folder.plugin());
    const testhost::Document original = host.documents().add(generatedDocument(80, 80, 8));
    ASSERT_EQ(host.runFilter("Invert Tiles").lastResult(), 0);
    ASSERT_EQ(host.actions().size(), 1u);
    EXPECT_EQ(host.actions()[0].scope, "test.invert");
    // The replay hands the recorded descriptor back: the plug-in reads its run count.
    const auto replayed = host.replay(host.actions()[0]);
    ASSERT_TRUE(replayed.descriptor);
    EXPECT_EQ(replayed.descriptor->integer(kRuns), 2);
    EXPECT_EQ(host.documents().current()->pixels, original.pixels); // inverted twice
    EXPECT_EQ(host.actions().size(), 2u);
}

TEST_F(TestHost, FailedAllocationsEndTheRunWithTheirResult)
{
    host.loadPlugin(folder.plugin());
    host.documents().add(generatedDocument(100, 100, 8));
    const struct {
        const char* what;
        void (FilterHost::*inject)(int);
        int n;
        std::int16_t selector;
    } cases[] = {
        {"first handle", &FilterHost::failHandleAllocation, 1, filterSelectorPrepare},
        {"second buffer", &FilterHost::failBufferAllocation, 2, filterSelectorContinue},
        // The host's own delivery of the tiles asked for: the run ends there, without finish.
        {"first delivery", &FilterHost::failAdvanceState, 1, filterSelectorStart},
        {"third delivery", &FilterHost::failAdvanceState, 3, filterSelectorContinue},
    };
    for (const auto& c : cases) {
        (host.*c.inject)(c.n);
        const std::size_t steps = host.actions().size();
        const auto run = host.runFilter("Invert Tiles");
        EXPECT_EQ(run.lastResult(), hostErrMemory) << c.what;
        EXPECT_EQ(run.selectors.back(), c.selector) << c.what;
        EXPECT_EQ(host.actions().size(), steps) << c.what << ": a failed step records nothing";
        // What the plug-in kept of the run that ended without finish goes with the next one.
        ASSERT_EQ(host.runFilter("Invert Tiles").lastResult(), 0) << c.what;
    }
}

TEST_F(TestHost, PluginGoesThroughTheLibraryOfItsOwnFolder)
{
    host.loadPlugin(folder.plugin());
    for (const int depth : {8, 16}) {
        const testhost::Document original = host.documents().add(generatedDocument(96, 72, depth, "Photo"));
        const auto run = host.runFilter("Utility Probe");
        ASSERT_EQ(run.lastResult(), 0) << depth;
        EXPECT_TRUE(inverted(original, *host.documents().current())) << depth;
        ASSERT_TRUE(run.descriptor);
        EXPECT_EQ(run.descriptor->integer(kRuns), 1);
        EXPECT_EQ(run.descriptor->text(HOST_FOURCC('n', 'a', 'm', 'e')), "Photo");
        const auto picture = run.descriptor->text(HOST_FOURCC('p', 'R', 'A', 'W'));
        ASSERT_TRUE(picture);
        EXPECT_FALSE(fs::exists(*picture)) << "the picture file goes with the run";
    }
}

TEST_F(TestHost, RecordsThePluginsWarningBoxes)
{
    host.loadPlugin(folder.plugin());
    host.documents().add(generatedDocument(80, 80, 8));
    Descriptor warn;
    warn.putText(HOST_FOURCC('w', 'a', 'r', 'n'), "first line\nsecond line");
    testhost::FilterRunOptions options;
    options.descriptor = warn;
    EXPECT_EQ(host.runFilter("Utility Probe", options).lastResult(), hostErrUserCanceled);
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_EQ(host.messageBoxes()[0].title, "Probe Warning");
    EXPECT_EQ(host.messageBoxes()[0].text, "first line\nsecond line");
}

TEST(TestHostLibrary, PluginWithoutItsLibraryCancelsWithoutCrashing)
{
    PluginFolder bare(false);
    FilterHost host;
    host.loadPlugin(bare.plugin());
    const testhost::Document original = host.documents().add(generatedDocument(80, 80, 8));
    EXPECT_EQ(host.runFilter("Utility Probe").lastResult(), hostErrUserCanceled);
    EXPECT_EQ(host.documents().current()->pixels, original.pixels);
    EXPECT_EQ(host.runAutomation("Automation Probe", std::nullopt), hostErrParm);
}

TEST_F(TestHost, AutomationEntryPlaysAFilterThroughTheActionSuite)
{
    host.loadPlugin(folder.plugin());
    host.documents().add(generatedDocument(80, 80, 8));
    std::optional<Descriptor> recorded;
    EXPECT_EQ(host.runAutomation("Automation Probe", Descriptor{}, &recorded), 0);
    ASSERT_EQ(host.playedEvents().size(), 1u);
    const auto& played = host.playedEvents()[0];
    EXPECT_EQ(played.event, "test.utility");
    EXPECT_EQ(played.dialogOption, hostDialogSilent);
    ASSERT_TRUE(played.descriptor);
    EXPECT_EQ(played.descriptor->text(HOST_FOURCC('c', 'o', 'n', 'f')), "corrections");
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->integer(HOST_FOURCC('p', 'l', 'a', 'y')), 0);
    EXPECT_THROW(host.play("test.action"), std::runtime_error) << "an automation entry is no filter";
    // Another caller or selector is not served.
    EXPECT_EQ(host.runAutomation("Automation Probe", std::nullopt, nullptr, "Other Host"), 0);
    EXPECT_EQ(host.playedEvents().size(), 1u);
}

// A recorded step of an entry without an event scope names the entry by its
// event code; an entry with a scope is known by its scope only.
TEST_F(TestHost, PlaysAnEntryWithoutScopeByItsEventCode)
{
    host.loadPlugin(folder.plugin());
    const testhost::Document original = host.documents().add(generatedDocument(80, 80, 8));
    const void* table = nullptr;
    ASSERT_EQ(host.basicSuite()->AcquireSuite(kHostActionControlSuite, kHostActionControlSuiteVersion, &table), 0);
    const auto* actions = static_cast<const HostActionControlSuite*>(table);

    const struct {
        HostTypeID event;
        HostErr result;
    } cases[] = {{HOST_FOURCC('t', 's', 't', '3'), hostNoErr},
                 {HOST_FOURCC('t', 's', 't', '1'), hostErrKeyMissing},
                 {HOST_FOURCC('n', 'o', 'n', 'e'), hostErrKeyMissing}};
    for (const auto& c : cases)
        EXPECT_EQ(actions->Play(nullptr, c.event, nullptr, hostDialogSilent), c.result) << testhost::fourCharText(c.event);
    ASSERT_EQ(host.playedEvents().size(), 3u);
    EXPECT_EQ(host.playedEvents()[0].event, "tst3");
    EXPECT_TRUE(inverted(original, *host.documents().current())) << "the hidden entry ran once";
}

TEST(TestHostDocuments, SavedDocumentsOpenAgainUnchanged)
{
    for (const int depth : {8, 16, 32}) {
        testhost::DocumentStore store;
        const testhost::Document& made = store.add(generatedDocument(64, 48, depth));
        const fs::path file = fs::temp_directory_path() / ("vz-doc-" + std::to_string(::getpid()) + "-" + std::to_string(depth) + ".tif");
        std::string error;
        ASSERT_TRUE(testhost::DocumentStore::saveTiff(made, file, &error)) << error;
        const std::vector<std::uint8_t> pixels = made.pixels;
        const testhost::Document* opened = store.open(file, &error);
        ASSERT_TRUE(opened) << error;
        EXPECT_EQ(opened->depth, depth);
        EXPECT_EQ(opened->width, 64);
        EXPECT_EQ(opened->pixels, pixels) << depth;
        EXPECT_EQ(store.documents().size(), 2u);
        fs::remove(file);
    }
}

TEST(TestHostDocuments, SelectionHistoryAndClosing)
{
    testhost::DocumentStore store;
    const int a = store.add(generatedDocument(32, 32, 8, "A")).id;
    const int b = store.add(generatedDocument(32, 32, 8, "B")).id;
    EXPECT_EQ(store.current()->id, b);
    ASSERT_TRUE(store.select(a));
    ASSERT_TRUE(store.selectFormer());
    EXPECT_EQ(store.current()->id, b);
    ASSERT_TRUE(store.closeCurrent());
    EXPECT_EQ(store.current()->id, a);
    ASSERT_TRUE(store.changeDepth(16));
    EXPECT_EQ(store.current()->depth, 16);
    EXPECT_EQ(store.current()->pixels.size(), 32u * 32 * 3 * 2);
    EXPECT_FALSE(store.select(b));
}

} // namespace
} // namespace hostplugin

namespace hostplugin {
namespace {

TEST(TestHostServices, ColourServicesFormulas)
{
    const struct {
        int from, to;
        std::array<std::int16_t, 4> in, out;
    } cases[] = {
        {hostSpaceRGB, hostSpaceGray, {255, 0, 0, 0}, {76, 0, 0, 0}},
        {hostSpaceRGB, hostSpaceCMYK, {255, 128, 0, 0}, {0, 127, 255, 0}},
        {hostSpaceCMYK, hostSpaceRGB, {0, 127, 255, 0}, {255, 128, 0, 0}},
        {hostSpaceRGB, hostSpaceHSB, {255, 0, 0, 0}, {0, 255, 255, 0}},
        {hostSpaceHSB, hostSpaceRGB, {0, 255, 255, 0}, {255, 0, 0, 0}},
        {hostSpaceRGB, hostSpaceLab, {90, 60, 30, 0}, {60, 143, 143, 0}},
        {hostSpaceLab, hostSpaceRGB, {60, 143, 143, 0}, {90, 60, 30, 0}},
        {hostSpaceGray, hostSpaceRGB, {77, 0, 0, 0}, {77, 77, 77, 0}},
    };
    for (const auto& c : cases) {
        std::array<std::int16_t, 4> v = c.in;
        ASSERT_TRUE(testhost::convertColor(c.from, c.to, v.data())) << c.from << "->" << c.to;
        EXPECT_EQ(v, c.out) << c.from << "->" << c.to;
    }
    std::int16_t v[4] = {};
    EXPECT_FALSE(testhost::convertColor(9, hostSpaceRGB, v));
}

TEST(TestHostServices, PaletteCallsCarryTheMarker)
{
    const struct {
        bool lastEdit;
        std::string parameterDescriptor;
        int mode;
        std::optional<std::string> preset, filter;
    } cases[] = {
        {true, "", 1, std::nullopt, std::nullopt},
        {false, "Presets@Warm", 2, "Warm", std::nullopt},
        {false, "Engine@Glow", 2, std::nullopt, "Glow"},
        {false, "", 3, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        orv::vel3::rpc::CallFilterRequest request;
        request.mutable_launch_options()->set_last_edit(c.lastEdit);
        request.mutable_filter_info()->set_parameter_descriptor(c.parameterDescriptor);
        const Descriptor d = testhost::paletteCallDescriptor(request);
        EXPECT_EQ(d.integer(HOST_FOURCC('K', 'E', 'c', 'm')), c.mode) << c.parameterDescriptor;
        EXPECT_EQ(d.text(HOST_FOURCC('K', 'E', 'p', 'r')), c.preset) << c.parameterDescriptor;
        EXPECT_EQ(d.text(HOST_FOURCC('K', 'E', 'f', 'n')), c.filter) << c.parameterDescriptor;
    }
}

} // namespace
} // namespace hostplugin
