// The built executables as a person runs them: each in a window on an X
// server of the test's own on a generated photograph, driven from outside by
// a Python script through the UI automation server, which reads the preview
// back from screenshots.
#include "ProcessTools.h"

#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>
#include <testsupport/XServer.h>

#include <QRegularExpression>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace startuptest;

namespace variantapps_window_test {
namespace {

struct Application {
    const char* name;
    const char* path;
    const char* logPrefix;
};

const Application kApplications[] = {
    {"silverlumo", SILVERLUMO_PATH, "Duvuro Lumo."},
    {"analoglumo", ANALOGLUMO_PATH, "Zozura Lumo."},
    {"tamberapp", TAMBERAPP_PATH, "Tamber."},
};

void PrintTo(const Application& application, std::ostream* out)
{
    *out << application.name;
}

// One executable in a window on an X server of its own, driven by the script.
class RunningApplication : public testing::Test {
protected:
    std::string log(const Application& app) const
    {
        std::string text;
        for (const fs::path& file : findFiles(root.path(), ".log"))
            if (file.filename().string().rfind(app.logPrefix, 0) == 0)
                text += testsupport::readBytes(file);
        return text;
    }

    // Starts the executable, on the photograph when there is one, lets the
    // script drive it with the extra options and sees it end well.
    void drive(const Application& app, const std::optional<fs::path>& photo, const std::vector<std::string>& options)
    {
        testsupport::XServer server({"-screen", "0", "1280x800x24"});
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
        const fs::path shots = root.path() / "shots";
        fs::create_directories(shots);
        const std::string token = std::string(app.name) + "-0123456789abcdef";
        root.setEnv("DISPLAY", server.display());
        root.setEnv("QT_XCB_GL_INTEGRATION", "none");
        root.setEnv("VZ_AUTOMATION_TOKEN", token);
        root.setEnv("VZ_AUTOMATION_DIR", shots.string());
        if (const char* sanitizer = std::getenv("ASAN_OPTIONS"))
            root.setEnv("ASAN_OPTIONS", std::string(sanitizer) + ":fast_unwind_on_malloc=0");

        QStringList arguments{"-platform", "xcb", "--test", "--testPort=0"};
        if (photo)
            arguments << QString::fromStdString(photo->string());
        ChildProcess child(QString::fromLatin1(app.path), arguments, fs::path(), root.path() / "app.err");
        static const QRegularExpression listening(
            QStringLiteral("UI automation server listening on 127\\.0\\.0\\.1:(\\d+)"));
        unsigned port = 0;
        waitUntil(
            [&] {
                port = listening.match(QString::fromStdString(log(app))).captured(1).toUInt();
                return port != 0;
            },
            120s);
        ASSERT_NE(port, 0u) << log(app);

        std::vector<std::string> script{DRIVE_SCRIPT, "--app", app.name, "--url",
                                        "http://127.0.0.1:" + std::to_string(port) + "/" + token, "--folder",
                                        shots.string()};
        script.insert(script.end(), options.begin(), options.end());
        const auto run = testsupport::runProgram(PYTHON3, script, root.path());
        // The screenshots stay for a person to look at.
        if (const char* keep = std::getenv("VZ_KEEP_SHOTS"))
            fs::copy(shots, fs::path(keep) / (app.name + std::string(photo ? "" : "-no-image")),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("driven"), std::string::npos) << run.out;
        ASSERT_TRUE(child.waitForEnd(60s)) << "quit did not end the application";
        EXPECT_EQ(child.process().exitCode(), 0) << testsupport::readBytes(root.path() / "app.err");
        for (const char* warning : {"non-existent property", "is not a type", "ReferenceError", "TypeError"})
            EXPECT_EQ(log(app).find(warning), std::string::npos) << warning;
    }

    testsupport::TestRoot root;
};

class Window : public RunningApplication, public testing::WithParamInterface<Application> {};

TEST_P(Window, APythonScriptSeesTheMainWindowOnThePhotograph)
{
    if (!testsupport::XServer::installed())
        GTEST_SKIP() << "no Xvfb to run an X server";
    const fs::path folder = root.path() / "photos";
    fs::create_directories(folder);
    const auto sample = testsupport::runProgram(
        VZSAMPLES_PATH, {"--out", folder.string(), "--size", "1200x800", "--format", "jpeg", "--depth", "8"},
        root.path());
    ASSERT_EQ(sample.exitCode, 0) << sample.err;
    drive(GetParam(), folder / "sample-1200x800-8bit.jpg", {});
}

// Decoration handles belong to a photograph: on none, none is drawn.
TEST_F(RunningApplication, TheAnalogEffectsApplicationDrawsNoHandleOnNoPhotograph)
{
    if (!testsupport::XServer::installed())
        GTEST_SKIP() << "no Xvfb to run an X server";
    const Application& analoglumo = kApplications[1];
    drive(analoglumo, std::nullopt, {"--no-image"});
}

INSTANTIATE_TEST_SUITE_P(Executables, Window, testing::ValuesIn(kApplications),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace variantapps_window_test
