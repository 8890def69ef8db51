// The built veradoreza executable run as a person and a host script run it:
// in a window on an X server of the test's own, driven from outside by a
// Python script through the UI automation server; and the paste command
// with its exit codes and the sharpened pixels it writes.
#include "ProcessTools.h"

#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>
#include <testsupport/XServer.h>

#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace startuptest;

namespace veradoreza_app_test {
namespace {

const std::string kLogPrefix = "Voruduzorari.";
const std::string kToken = "veradoreza-0123456789abcdef";

class Executable : public testing::Test {
protected:
    Executable()
    {
        const fs::path folder = root.path() / "photos";
        fs::create_directories(folder);
        const auto run = testsupport::runProgram(
            VZSAMPLES_PATH, {"--out", folder.string(), "--size", "1200x800", "--format", "jpeg", "--depth", "8"},
            root.path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        photo = folder / "sample-1200x800-8bit.jpg";
    }

    std::string log() const
    {
        std::string text;
        for (const fs::path& file : findFiles(root.path(), ".log"))
            if (file.filename().string().rfind(kLogPrefix, 0) == 0)
                text += testsupport::readBytes(file);
        return text;
    }
    void removeLogs() const
    {
        for (const fs::path& file : findFiles(root.path(), ".log"))
            fs::remove(file);
    }

    testsupport::TestRoot root;
    fs::path photo;
};

// The sum of the differences between neighbouring pixels: how crisp the edges are.
double edgeEnergy(const fs::path& file)
{
    const QImage image = QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 1; x < image.width(); ++x)
            sum += std::abs(int(line[x]) - int(line[x - 1]));
    }
    return sum;
}

TEST_F(Executable, PasteEndsWithItsOutcomeAndWritesSharpenedPixels)
{
    struct Case {
        const char* name;
        std::string params;
        bool inputExists;
        bool outputFolderExists;
        int exitCode;
    };
    const std::vector<Case> cases{
        {"strong", R"({"VorUduzorariStrength": 100})", true, true, 0},
        {"none", R"({"VorUduzorariStrength": 0})", true, true, 0},
        {"no usable corrections", "{}", true, true, 255},
        {"another application's corrections", R"({"TamberParams": {"TamberBrightness": 20}})", true, true, 255},
        {"missing input", R"({"VorUduzorariStrength": 100})", false, true, 254},
        {"output not writable", R"({"VorUduzorariStrength": 100})", true, false, 253},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path params = root.path() / "params.json";
        testsupport::writeBytes(params, c.params);
        const fs::path output =
            (c.outputFolderExists ? root.path() : root.path() / "no such folder") / (std::string(c.name) + ".jpg");
        const fs::path input = c.inputExists ? photo : root.path() / "missing.jpg";
        const auto run = testsupport::runProgram(
            VERADOREZA, {"--paste", "--input", input.string(), "--params", params.string(), "--output", output.string()},
            root.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(fs::exists(output), c.exitCode == 0) << "nothing is written unless the paste succeeds";
    }
    EXPECT_GT(edgeEnergy(root.path() / "strong.jpg"), 1.05 * edgeEnergy(root.path() / "none.jpg"))
        << "the pasted sharpening reaches the pixels";
}

// The host's image goes back as raw 8-bit RGB rows.
double rawEdgeEnergy(const std::string& bytes, int width)
{
    double sum = 0;
    for (std::size_t at = 3; at < bytes.size(); at += 3)
        if ((at / 3) % width != 0)
            sum += std::abs(int(static_cast<unsigned char>(bytes[at + 1])) -
                            int(static_cast<unsigned char>(bytes[at - 2])));
    return sum;
}

TEST_F(Executable, AHostRunWithoutUserInterfaceReturnsSharpenedPixels)
{
    root.setEnv("QT_QPA_PLATFORM", "offscreen");
    double energy[2] = {0, 0};
    for (const int strength : {0, 100}) {
        SCOPED_TRACE(strength);
        const fs::path output = root.path() / ("host-" + std::to_string(strength) + ".raw");
        const auto run = testsupport::runProgram(
            HOST_LAUNCHER,
            {"--showUI", "0", "--width", "640", "--height", "480", "--depth", "8", "--params",
             R"({"VorUduzorariStrength": )" + std::to_string(strength) + "}", "--output", output.string(), VERADOREZA,
             "--hostType=1", "--hostName=Photoshop"},
            root.path());
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("successfull=1"), std::string::npos) << run.out;
        const std::string pixels = testsupport::readBytes(output);
        ASSERT_EQ(pixels.size(), 640u * 480u * 3u);
        energy[strength == 100] = rawEdgeEnergy(pixels, 640);
    }
    EXPECT_GT(energy[1], 1.05 * energy[0]) << "the stored sharpening reaches the host's pixels";
}

TEST_F(Executable, APythonScriptDrivesTheWindowAsAPhotographerWould)
{
    if (!testsupport::XServer::installed())
        GTEST_SKIP() << "no Xvfb to run an X server";
    testsupport::XServer server({"-screen", "0", "1280x800x24"});
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    const fs::path shots = root.path() / "shots";
    fs::create_directories(shots);
    root.setEnv("DISPLAY", server.display());
    // Qt Quick's software renderer: no GLX driver to leave allocations behind.
    root.setEnv("QT_XCB_GL_INTEGRATION", "none");
    root.setEnv("VZ_AUTOMATION_TOKEN", kToken);
    root.setEnv("VZ_AUTOMATION_DIR", shots.string());

    ChildProcess app(QStringLiteral(VERADOREZA),
                     {"-platform", "xcb", "--test", "--testPort=0", QString::fromStdString(photo.string())}, fs::path(),
                     root.path() / "veradoreza.err");
    static const QRegularExpression listening(QStringLiteral("UI automation server listening on 127\\.0\\.0\\.1:(\\d+)"));
    unsigned port = 0;
    waitUntil(
        [&] {
            port = listening.match(QString::fromStdString(log())).captured(1).toUInt();
            return port != 0;
        },
        120s);
    ASSERT_NE(port, 0u) << log();

    const fs::path second = root.path() / "photos" / "second.jpg";
    fs::copy_file(photo, second);
    const auto script = testsupport::runProgram(
        PYTHON3,
        {DRIVE_SCRIPT, "--url", "http://127.0.0.1:" + std::to_string(port) + "/" + kToken, "--folder", shots.string(),
         "--second", second.string()},
        root.path());
    EXPECT_EQ(script.exitCode, 0) << script.out << script.err;
    EXPECT_NE(script.out.find("driven"), std::string::npos) << script.out;
    ASSERT_TRUE(app.waitForEnd(60s)) << "quit did not end the application";
    EXPECT_EQ(app.process().exitCode(), 0) << testsupport::readBytes(root.path() / "veradoreza.err");

    // The views of this application load without a QML warning, the absent left panel included.
    const std::string text = log();
    EXPECT_NE(text.find("Load QML url = qrc:/multi_app/res/qml/main.qml"), std::string::npos);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        EXPECT_FALSE(line.find("] [warning] ") != std::string::npos && line.find("multi_app") != std::string::npos)
            << line;
    for (const char* warning : {"non-existent property", "is not a type", "ReferenceError", "TypeError",
                                "did not load", "LeftPanel"})
        EXPECT_EQ(text.find(warning), std::string::npos) << warning;
}

} // namespace
} // namespace veradoreza_app_test
