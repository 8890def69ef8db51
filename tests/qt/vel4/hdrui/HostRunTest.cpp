// Whole runs of the HDR executable on behalf of a host, each in its own home:
// the launcher plays the host's filter plug-in and reports the exit code and
// what came back; run-configuration files that cannot start a run.
#include "HostRunFixture.h"
#include "ProcessTools.h"

#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>

#include <thread>

namespace fs = std::filesystem;
using namespace startuptest;

namespace hdrhost_test {
namespace {

const std::string kHdrLog = "HDR Lumo.";

class HdrRun : public testing::Test {
protected:
    std::string log() const { return logIn(root); }
    static std::string logIn(const testsupport::TestRoot& home)
    {
        const auto file = findLogFile(home.path(), kHdrLog);
        return file ? testsupport::readBytes(*file) : std::string();
    }

    testsupport::TestRoot root;
};

struct LauncherCase {
    const char* name;
    std::vector<std::string> image; // launcher options of the host's image
    int exitCode;
    bool applied;
    const char* line = nullptr; // in the log
};

// Without a user interface the result goes back at once; an image below the
// minimum size is refused with -1.
TEST_F(HdrRun, HostImageWithoutUserInterface)
{
    const std::vector<LauncherCase> cases = {
        {"16 bits", {"--depth", "16"}, 0, true},
        {"32 bits", {"--depth", "32"}, 0, true},
        {"too small", {"--width", "71", "--height", "500"}, 255, false,
         "The image is 71x500 pixels; images under 72 pixels on a side are not supported."},
    };
    for (const LauncherCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TestRoot run;
        std::vector<std::string> arguments{"--showUI", "0"};
        arguments.insert(arguments.end(), c.image.begin(), c.image.end());
        arguments.insert(arguments.end(), {HDRLUMO, "--hostType=1", "--hostName=Photoshop"});
        const auto result = testsupport::runProgram(HOST_LAUNCHER, arguments, run.path());
        // The launcher fails with the application.
        ASSERT_EQ(result.exitCode, c.exitCode == 0 ? 0 : 1) << result.err;
        EXPECT_NE(result.out.find("exit code: " + std::to_string(c.exitCode)), std::string::npos) << result.out;
        EXPECT_NE(result.out.find(c.applied ? "successfull=1" : "successfull=0"), std::string::npos) << result.out;
        if (c.line)
            EXPECT_NE(logIn(run).find(c.line), std::string::npos) << logIn(run);
    }
}

TEST_F(HdrRun, HostWithUserInterfaceWaitsForTheUser)
{
    ChildProcess launcher(QStringLiteral(HOST_LAUNCHER),
                          {"--showUI", "1", "--depth", "16", HDRLUMO, "--hostType=1", "--hostName=Photoshop"},
                          root.path() / "launcher.txt");
    ASSERT_TRUE(waitUntil([&] { return log().find("thread finished") != std::string::npos; }));
    std::this_thread::sleep_for(500ms);
    launcher.terminateChildren();
    ASSERT_TRUE(launcher.waitForEnd());
    const std::string out = testsupport::readBytes(root.path() / "launcher.txt");
    EXPECT_NE(out.find("successfull=0"), std::string::npos) << out;
}

// Bound, never listening: the merge information cannot be asked for, so the
// run is the host run of one document, which gives up after its wait.
TEST_F(HdrRun, HostThatNeverAnswersEndsTheRun)
{
    const SilentPort silent;
    ASSERT_NE(silent.port(), 0);
    const auto run =
        testsupport::runProgram(HDRLUMO, {"--host=" + std::to_string(silent.port()), "--showUI=0"}, root.path());
    EXPECT_EQ(run.exitCode, 255) << run.err;
    EXPECT_NE(log().find("Load QML url = qrc:/app/res/qml/noUImain.qml"), std::string::npos);
}

TEST_F(HdrRun, RunFileThatCannotStartARunEndsWithMinusOne)
{
    testsupport::writeBytes(root.path() / "bad.xml", "<configuration>");
    const struct {
        fs::path file;
        const char* message;
    } cases[] = {
        {root.path() / "missing.xml", "The config file doesn't exist"},
        {root.path() / "bad.xml", "Invalid Lightroom config file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto run =
            testsupport::runProgram(HDRLUMO, {"--host-lightroom=" + c.file.string(), "--showUI=0"}, root.path());
        EXPECT_EQ(run.exitCode, 255) << run.err;
        EXPECT_NE(log().find(c.message), std::string::npos) << log();
        for (const auto& file : findFiles(root.path(), ".log"))
            fs::remove(file);
    }
}

} // namespace
} // namespace hdrhost_test
