// The built colorlumo executable in a window on an X server of the test's
// own, driven from outside by a Python script through the UI automation
// server as a person uses it: started on a photograph whose edits go into a
// non-destructive TIFF that opens again, and started by the host launcher as
// a host would, where "Apply" hands the host the result.
#include "ProcessTools.h"

#include <testsupport/AutomationPort.h>
#include <testsupport/NoXServer.h>
#include <testsupport/QmlLogFaults.h>
#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>
#include <testsupport/XServer.h>

#include <QString>
#include <QStringList>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace startuptest;

namespace colorlumo_test {
namespace {

const std::string kToken = "colorlumo-0123456789abcdef";

class AutomationRun : public testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::XServer::installed())
            VZ_NO_X_SERVER("no Xvfb to run an X server");
        server = std::make_unique<testsupport::XServer>(std::vector<std::string>{"-screen", "0", "1280x800x24"});
        ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";
        fs::create_directories(shots);
        root.setEnv("DISPLAY", server->display());
        // Qt Quick's software renderer: no GLX driver to leave allocations behind.
        root.setEnv("QT_XCB_GL_INTEGRATION", "none");
        root.setEnv("VZ_AUTOMATION_TOKEN", kToken);
        root.setEnv("VZ_AUTOMATION_DIR", shots.string());
    }

    std::string log() const
    {
        std::string text;
        for (const fs::path& file : findFiles(root.path(), ".log"))
            text += testsupport::readBytes(file);
        return text;
    }

    // The port the application's automation server listens on, once its log says so.
    unsigned awaitServer() const
    {
        unsigned port = 0;
        waitUntil(
            [&] {
                port = testsupport::automationPortIn(log());
                return port != 0;
            },
            120s);
        return port;
    }

    testsupport::RunResult drive(unsigned port, std::vector<std::string> extra = {}) const
    {
        std::vector<std::string> args{DRIVE_SCRIPT, "--url",
                                      "http://127.0.0.1:" + std::to_string(port) + "/" + kToken, "--folder",
                                      shots.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return testsupport::runProgram(PYTHON3, args, root.path());
    }

    testsupport::TestRoot root;
    std::unique_ptr<testsupport::XServer> server;
    const fs::path shots = root.path() / "shots";
};

TEST_F(AutomationRun, APythonScriptConfinesAFilterWithAPointAndOpensTheSavedFileAgain)
{
    const auto samples = testsupport::runProgram(
        VZSAMPLES_PATH, {"--out", root.path().string(), "--size", "1200x800", "--format", "tiff", "--depth", "8"},
        root.path());
    ASSERT_EQ(samples.exitCode, 0) << samples.err;
    const fs::path photo = root.path() / "sample-1200x800-8bit.tif";
    // Where the file dialog saves.
    const fs::path pictures = root.home() / "Pictures";
    fs::create_directories(pictures);

    ChildProcess app(QStringLiteral(COLORLUMO_PATH),
                     {"-platform", "xcb", "--test", "--testPort=0", QString::fromStdString(photo.string())}, fs::path(),
                     root.path() / "colorlumo.err");
    const unsigned port = awaitServer();
    ASSERT_NE(port, 0u) << log();
    const auto script = drive(port, {"--output", pictures.string()});
    ASSERT_EQ(script.exitCode, 0) << script.out << script.err;
    EXPECT_NE(script.out.find("driven"), std::string::npos) << script.out;
    ASSERT_TRUE(app.waitForEnd()) << "quit did not end the application";
    EXPECT_EQ(app.process().exitCode(), 0) << testsupport::readBytes(root.path() / "colorlumo.err");

    // The views of this application load without a QML fault.
    const std::string text = log();
    EXPECT_NE(text.find("Load QML url = qrc:/multi_app/res/qml/main.qml"), std::string::npos);
    for (const char* fault : {"is not a type", "ReferenceError", "TypeError", "did not load"})
        EXPECT_EQ(text.find(fault), std::string::npos) << fault;
    // The way logged no warning of the views.
    EXPECT_EQ(testsupport::joinedLines(testsupport::qmlFaultsIn(text)), "");
}

TEST_F(AutomationRun, AHostRunWithTheWindowHandsTheHostTheFilteredImageOnApply)
{
    const fs::path output = root.path() / "host.raw";
    ChildProcess launcher(QStringLiteral(HOST_LAUNCHER),
                          {"--showUI", "1", "--width", "640", "--height", "480", "--depth", "8", "--output",
                           QString::fromStdString(output.string()), QStringLiteral(COLORLUMO_PATH), "--hostType=1",
                           "-platform", "xcb", "--test", "--testPort=0"},
                          root.path() / "launcher.out", root.path() / "launcher.err");
    const unsigned port = awaitServer();
    ASSERT_NE(port, 0u) << log();
    const auto script = drive(port, {"--host"});
    ASSERT_EQ(script.exitCode, 0) << script.out << script.err;
    EXPECT_NE(script.out.find("applied"), std::string::npos) << script.out;
    ASSERT_TRUE(launcher.waitForEnd(120s)) << "Apply did not end the host run";
    const std::string out = testsupport::readBytes(root.path() / "launcher.out");
    EXPECT_EQ(launcher.process().exitCode(), 0) << out << testsupport::readBytes(root.path() / "launcher.err");
    EXPECT_EQ(fs::file_size(output), 640u * 480u * 3u);
    const auto changed = out.find("result: ");
    ASSERT_NE(changed, std::string::npos) << out;
    EXPECT_NE(out.substr(changed, 10), "result: 0 ") << out.substr(changed, 40);
}

} // namespace
} // namespace colorlumo_test
