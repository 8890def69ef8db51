// Silent replays of recorded steps with the real applications: each entry
// starts its application on a generated photograph with the step's stored
// corrections, and the document comes back as the application's own paste
// command renders that photograph with those corrections. Neither this
// program's name nor its folder is a host editor's.
#include "ApplicationCorrections.h"
#include "PluginFixture.h"

#include <testsupport/RunProgram.h>

#include <cmath>

namespace fs = std::filesystem;

namespace hostplugin_test {
namespace {

// Runs each application's filter in a test host and compares the resulting document with what the
// same executable renders through --paste. applications() joins the corrections table with the
// executables and feeds the parameterised suite, whose photograph() has a separate program
// generate the input. Within a pass the paste output is made first, then the host opens the same
// input and replays the step. The last test instead runs one filter on a 32-bit document, without
// passing a step.
struct Application {
    const char* product;
    const char* executable;
    const char* corrections;
};

// The executables in the order of kApplicationCorrections.
const char* const kExecutables[] = {ANALOGLUMO, COLORLUMO, QUELLAPP, HDRLUMO, SHARPENOUT, VERADOREZA, SILVERLUMO,
                                    TAMBERAPP};

std::vector<Application> applications()
{
    std::vector<Application> list;
    // The two arrays are paired by index and the corrections table sets the count, so a new
    // application needs an entry at the same position in both.
    for (std::size_t i = 0; i < std::size(kApplicationCorrections); ++i)
        list.push_back({kApplicationCorrections[i].product, kExecutables[i], kApplicationCorrections[i].corrections});
    return list;
}

// GoogleTest finds this overload by argument-dependent lookup and shows the product name as the
// parameter's value.
void PrintTo(const Application& application, std::ostream* out)
{
    *out << application.product;
}

class ApplicationRun : public PluginFixture, public testing::WithParamInterface<Application> {
protected:
    ApplicationRun() { root.setEnv("QT_QPA_PLATFORM", "offscreen"); }

    fs::path photograph(int depth)
    {
        const auto run = testsupport::runProgram(VZSAMPLES, {"--out", root.path().string(), "--size", "240x160",
                                                             "--format", "tiff", "--depth", std::to_string(depth)},
                                                 root.path());
        // An ASSERT macro can't be used here, because it returns void and this method returns a
        // path.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The name repeats the size and depth passed above, for example sample-240x160-8bit.tif,
        // so a new size must be changed in both places.
        return root.path() / ("sample-240x160-" + std::to_string(depth) + "bit.tif");
    }
};

TEST_P(ApplicationRun, ASilentReplayReturnsWhatThePasteCommandRenders)
{
    const Application& app = GetParam();
    registerApplication(app.product, app.executable);
    host.setAutomationSupported(false);
    std::vector<int> depths{8, 16};
    for (const int depth : depths) {
        SCOPED_TRACE(depth);
        const fs::path input = photograph(depth);
        const fs::path params = root.path() / "params.json", pasted = root.path() / "pasted.tif";
        testsupport::writeBytes(params, app.corrections);
        // Empty corrections, as for hdrlumo, skip the paste and later the pixel comparison; only
        // the run and its descriptor are checked.
        if (*app.corrections) {
            const auto paste = testsupport::runProgram(
                app.executable,
                {"--paste", "--input", input.string(), "--params", params.string(), "--output", pasted.string()},
                root.path());
            ASSERT_EQ(paste.exitCode, 0) << paste.err;
        }

        ASSERT_NE(host.documents().open(input), nullptr);
        // Copied by value before the filter runs, to keep the unfiltered pixels for the last
        // comparison.
        const auto original = *host.documents().current();
        testhost::FilterRunOptions options;
        testhost::Descriptor step;
        // The same text as in params.json, so both routes start from identical corrections.
        step.putText(key("conf"), app.corrections);
        options.descriptor = step;
        const auto run = host.runFilter(app.product, options);
        ASSERT_EQ(run.lastResult(), 0) << pluginLog();
        ASSERT_TRUE(run.descriptor);
        EXPECT_EQ(run.descriptor->integer(key("dRes")), 5106);
        EXPECT_EQ(run.descriptor->integer(key("KEcm")), -1);
        EXPECT_TRUE(run.descriptor->text(key("conf")));
        EXPECT_TRUE(run.descriptor->text(key("name")));
        EXPECT_TRUE(leftFiles().empty());
        const testhost::Document result = *host.documents().current();
        if (*app.corrections) {
            testhost::DocumentStore store;
            const testhost::Document* expected = store.open(pasted);
            ASSERT_NE(expected, nullptr);
            ASSERT_EQ(expected->width, result.width);
            // A largest difference of exactly 1.0 still matches the paste, but against the
            // original it counts as unchanged. A filter that returned its input untouched would
            // fail the second check.
            EXPECT_LE(largestDifference(result, *expected), 1.0) << applicationLogs();
            EXPECT_GT(largestDifference(result, original), 1.0) << "the corrections reach the pixels";
        }
        // Keeps the 8-bit rendering from being compared in the 16-bit pass. Where no paste was
        // made, remove just returns false.
        fs::remove(pasted);
    }
}

// The product becomes the test name's suffix, so it must be unique and use only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Entries, ApplicationRun, testing::ValuesIn(applications()),
                         [](const auto& info) { return std::string(info.param.product); });

// The HDR application takes 32-bit documents too.
TEST_F(PluginFixture, TheHdrEntryReturnsA32BitDocument)
{
    registerApplication("hdrlumo", HDRLUMO);
    host.setAutomationSupported(false);
    const auto run = testsupport::runProgram(
        VZSAMPLES, {"--out", root.path().string(), "--size", "240x160", "--format", "tiff", "--depth", "16"}, root.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_NE(host.documents().open(root.path() / "sample-240x160-16bit.tif"), nullptr);
    // The sample is generated at 16 bits and converted by the host before the filter runs.
    ASSERT_TRUE(host.documents().changeDepth(32));
    const auto result = host.runFilter("hdrlumo");
    ASSERT_EQ(result.lastResult(), 0) << pluginLog();
    EXPECT_EQ(result.descriptor->integer(key("dRes")), 5106);
    EXPECT_EQ(host.documents().current()->depth, 32);
}

} // namespace
} // namespace hostplugin_test
