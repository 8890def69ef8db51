// The sharpenout executable in runs of its own: the paste command, and host
// runs whose print size follows the host's resolution.
#include "ProcessTools.h"

#include <testsupport/ChildProcess.h>
#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace startuptest;

namespace sharpenout_test {
namespace {

const std::string kLog = "Zaduzuvov Iravur.";

// Runs the real programs as child processes and judges them by exit code, output files and log.
// Google Test makes a new fixture object for each test, so no test finds another's files under its
// root.
class SharpenoutRun : public testing::Test {
protected:
    // Reads the file anew on each call and gives an empty string while there is none, so a test
    // can poll it from the moment a program starts.
    std::string log() const
    {
        const auto file = findLogFile(root.path(), kLog);
        return file ? testsupport::readBytes(*file) : std::string();
    }
    // A generated JPEG recording 300 ppi.
    fs::path photo()
    {
        const fs::path folder = root.path() / "photos";
        const auto run = testsupport::runProgram(
            VZSAMPLES_PATH, {"--out", folder.string(), "--size", "600x400", "--format", "jpeg", "--depth", "8", "--ppi", "300"},
            root.path());
        // An ASSERT cannot stand in a function that returns a value, so a failed generator is
        // reported here and the test goes on.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The generator's file name carries size and depth, so it has to change with the options
        // above.
        return folder / "sample-600x400-8bit.jpg";
    }
    // Called between runs: a line left by the last run could otherwise satisfy a search meant for
    // the next.
    void clearLogs()
    {
        for (const auto& file : findFiles(root.path(), ".log"))
            fs::remove(file);
    }

    testsupport::TestRoot root;
};

TEST_F(SharpenoutRun, PasteEndsWithItsOutcome)
{
    struct Case {
        const char* name;
        std::string params;
        bool inputExists;
        bool outputWritable;
        int exitCode;
    };
    const std::string stronger = R"({"OutputRazodivazActive": true, "OutputSharpeningStrength": 180})";
    const fs::path input = photo();
    // Each failing row breaks one condition alone, so its exit code can be put down to that cause.
    for (const Case& c : {Case{"sharpened", stronger, true, true, 0}, Case{"no corrections", "{}", true, true, 255},
                          Case{"missing input", stronger, false, true, 254},
                          Case{"output not writable", stronger, true, false, 253}}) {
        SCOPED_TRACE(c.name);
        const fs::path params = root.path() / "params.json";
        testsupport::writeBytes(params, c.params);
        // Every case writes to a path of its own, so an earlier result cannot pass for this one's.
        // The unwritable path lies in a folder that is never made.
        const fs::path output = c.outputWritable ? root.path() / (std::string(c.name) + ".jpg")
                                                 : root.path() / "no such folder" / "out.jpg";
        const auto run = testsupport::runProgram(
            SHARPENOUT, {"--paste", "--input", (c.inputExists ? input : root.path() / "missing.jpg").string(), "--params",
                         params.string(), "--output", output.string()},
            root.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // A failed paste must leave no output file behind.
        EXPECT_EQ(fs::exists(output), c.exitCode == 0);
        clearLogs();
    }
}

TEST_F(SharpenoutRun, AStandaloneImageIsSizedAtItsOwnResolutionAHostsAtTheHosts)
{
    // 600 x 400 px at the file's 300 ppi.
    ChildProcess standalone(QStringLiteral(SHARPENOUT), {QString::fromStdString(photo().string())}, root.path() / "app.txt");
    // The window stays open, so the log is polled for the line: 600 / 300 * 25.4 = 50.80 and 400 /
    // 300 * 25.4 = 33.87.
    EXPECT_TRUE(waitUntil([&] { return log().find("Print size 50.80 x 33.87 mm at 300 ppi") != std::string::npos; }))
        << log();
    standalone.terminate();
    // The end is awaited before the logs go, as a program still running could write to them again.
    ASSERT_TRUE(standalone.waitForEnd());
    clearLogs();

    // The launcher's 640 x 480 px document at the host's 240 ppi, with the user interface.
    ChildProcess hosted(QStringLiteral(HOST_LAUNCHER),
                        {"--showUI", "1", "--dpi", "240", SHARPENOUT, "--hostType=1", "--hostName=Photoshop"},
                        root.path() / "launcher.txt");
    // 640 / 240 * 25.4 = 67.73 and 480 / 240 * 25.4 = 50.80.
    EXPECT_TRUE(waitUntil([&] { return log().find("Print size 67.73 x 50.80 mm at 240 ppi") != std::string::npos; }))
        << log();
    // Closed as its user would: the launcher then ends with it.
    hosted.terminateChildren();
    ASSERT_TRUE(hosted.waitForEnd());
    clearLogs();

    // A host that reports no resolution: 72 ppi, and no endless size.
    const auto run = testsupport::runProgram(
        HOST_LAUNCHER, {"--showUI", "0", "--dpi", "0", SHARPENOUT, "--hostType=1", "--hostName=Photoshop"}, root.path());
    EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
    // Spelled as the launcher prints it.
    EXPECT_NE(run.out.find("successfull=1"), std::string::npos) << run.out;
    // This run has already ended, so one look at the log is enough: 640 / 72 * 25.4 = 225.78.
    EXPECT_NE(log().find("Print size 225.78 x 169.33 mm at 72 ppi"), std::string::npos) << log();
}

} // namespace
} // namespace sharpenout_test
