// Whole runs of the colorlumo executable, each in a home of its own: the
// paste command and host runs without user interface, on the whole stack
// and on one filter the host names, return the photograph with the filters
// applied.
#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>

#include <QImage>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>

namespace colorlumo_test {
namespace {

namespace fs = std::filesystem;

// The same text serves as a parameter file for the paste command and as a command-line value for
// the host run.
const char* const kWarmerStack =
    R"({"ColorLumoActive": true, "ColorLumoParams": [{"BrillianceWarmth": {"warmth": 100, "baseFill": 1.0}}]})";

// Mean of red minus blue over all pixels: a pixel with red 200 and blue 150 adds 50, a neutral
// grey adds 0. An unreadable file records a failure and gives 0, because the check does not stop
// the function and the division would be by zero.
double meanWarmth(const fs::path& file)
{
    const QImage image = QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB888);
    EXPECT_FALSE(image.isNull()) << file;
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            sum += c.red() - c.blue();
        }
    return image.isNull() ? 0 : sum / (double(image.width()) * image.height());
}

class RunTest : public ::testing::Test {
protected:
    // The file name follows from the size and depth asked for, so change them together. The exit
    // code check cannot be a fatal one, since the function returns a value.
    fs::path photo()
    {
        const auto run = testsupport::runProgram(
            VZSAMPLES_PATH, {"--out", root.path().string(), "--size", "480x320", "--format", "jpeg", "--depth", "8"},
            root.path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return root.path() / "sample-480x320-8bit.jpg";
    }

    testsupport::TestRoot root;
};

TEST_F(RunTest, ThePasteCommandSavesTheFilteredPhotograph)
{
    const fs::path input = photo(), params = root.path() / "params.json", output = root.path() / "pasted.jpg";
    testsupport::writeBytes(params, kWarmerStack);
    const auto run = testsupport::runProgram(
        COLORLUMO_PATH, {"--paste", "--input", input.string(), "--params", params.string(), "--output", output.string()},
        root.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The margin is in 8-bit levels: an input mean of 12 needs an output above 15, so a tiny shift
    // from saving again does not pass.
    EXPECT_GT(meanWarmth(output), meanWarmth(input) + 3);
}

TEST_F(RunTest, AHostRunWithoutUserInterfaceAppliesTheStackOrTheNamedFilter)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"the stack of the host's parameters", {"--params", kWarmerStack}},
        {"the filter the host names", {"--filter", "BrillianceWarmth"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"--showUI", "0"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // What precedes the executable's path is for the launcher; what follows it is for the
        // executable.
        args.insert(args.end(), {COLORLUMO_PATH, "--hostType=1"});
        const auto run = testsupport::runProgram(HOST_LAUNCHER, args, root.path());
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("filter name: Brilliance / Warmth (colorlumo)"), std::string::npos) << run.out;
        const auto changed = run.out.find("result: ");
        // A missing marker must end the test here, because substr throws on npos.
        ASSERT_NE(changed, std::string::npos) << run.out;
        // Ten characters take in the space after the zero, so "result: 0 " fails while "result:
        // 0.4" counts as a change.
        EXPECT_NE(run.out.substr(changed, 10), "result: 0 ") << run.out.substr(changed, 40);
    }
}

} // namespace
} // namespace colorlumo_test
