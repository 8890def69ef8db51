// The real sharpenout started with the test option on a photograph of
// 300 ppi, in a window on an X server of the test's own, driven from outside
// by a Python script with the standard library only: the inkjet device, the
// output strength, the soft proof and its ruler, a saved image. The
// screenshot it takes shows the photograph in the preview beside the panel.
#include "ProcessTools.h"

#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>
#include <testsupport/XServer.h>

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>

namespace fs = std::filesystem;
using namespace startuptest;

namespace sharpenout_test {
namespace {

const std::string kLog = "Zaduzuvov Iravur.";
const std::string kToken = "sharpenout-0123456789";

class AutomationRun : public testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::XServer::installed())
            GTEST_SKIP() << "no Xvfb to run an X server";
        server = std::make_unique<testsupport::XServer>(std::vector<std::string>{"-screen", "0", "1280x800x24"});
        ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";
        root.setEnv("DISPLAY", server->display());
        root.setEnv("QT_XCB_GL_INTEGRATION", "none");
        root.setEnv("VZ_AUTOMATION_TOKEN", kToken);
        root.setEnv("VZ_AUTOMATION_DIR", shots.string());
        fs::create_directories(shots);
        // The notice of a first JPEG or TIFF would lie over the window.
        testsupport::writeBytes(root.configHome() / "Orv" / "Vel Zuradezudi 7.conf",
                                "[General]\nshowJpegOrTiff=false\n");
        const fs::path folder = root.path() / "photos";
        const auto run = testsupport::runProgram(VZSAMPLES_PATH,
                                                 {"--out", folder.string(), "--size", "1200x800", "--format", "jpeg",
                                                  "--depth", "8", "--ppi", "300"},
                                                 root.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        photo = folder / "sample-1200x800-8bit.jpg";
        ASSERT_TRUE(fs::exists(photo));
    }
    std::string log() const
    {
        const auto file = findLogFile(root.path(), kLog);
        return file ? testsupport::readBytes(*file) : std::string();
    }
    testsupport::TestRoot root;
    std::unique_ptr<testsupport::XServer> server;
    fs::path shots = root.path() / "shots";
    fs::path photo;
};

// How many of the rectangle's pixels (every second one) are far from the colour.
int pixelsAwayFrom(const QImage& image, const QRect& area, QColor colour, int distance)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) +
                    std::abs(p.blue() - colour.blue()) > distance)
                ++count;
        }
    return count;
}

TEST_F(AutomationRun, APersonsWayFromTheDeviceToASavedImage)
{
    ChildProcess app(QStringLiteral(SHARPENOUT),
                     {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--test"),
                      QStringLiteral("--testPort=0"), QString::fromStdString(photo.string())},
                     fs::path(), root.path() / "sharpenout.err");
    const unsigned short port = automationPort([&] { return log(); });
    ASSERT_NE(port, 0) << log() << testsupport::readBytes(root.path() / "sharpenout.err");
    const fs::path output = root.home() / "Pictures";
    fs::create_directories(output);
    const auto script = testsupport::runProgram(
        PYTHON3,
        {DRIVE_SCRIPT, "--url", "http://127.0.0.1:" + std::to_string(port) + "/" + kToken, "--folder", shots.string(),
         "--output", output.string()},
        root.path());
    EXPECT_EQ(script.exitCode, 0) << script.out << script.err;
    if (fs::exists(shots / "softproof.png"))
        fs::copy_file(shots / "softproof.png", fs::path(SHOTS_COPY) / "softproof.png",
                      fs::copy_options::overwrite_existing);
    EXPECT_NE(script.out.find("driven"), std::string::npos) << script.out;
    // 1200 x 800 px at 300 ppi.
    EXPECT_NE(script.out.find("10.16 x 6.77"), std::string::npos) << script.out;
    ASSERT_TRUE(app.waitForEnd(60s)) << "quit did not end the application";
    EXPECT_EQ(app.process().exitCode(), 0) << testsupport::readBytes(root.path() / "sharpenout.err");
    EXPECT_FALSE(findFiles(output, ".jpg").empty() && findFiles(output, ".tif").empty()) << "the image is saved";

    const QImage shot(QString::fromStdString((shots / "softproof.png").string()));
    ASSERT_FALSE(shot.isNull());
    // The preview between the 255-wide panels shows the photograph.
    const QRect preview(255 + 40, 120, shot.width() - 2 * 255 - 80, shot.height() - 300);
    EXPECT_GT(pixelsAwayFrom(shot, preview, QColor(0x41, 0x41, 0x41), 80), preview.width() * preview.height() / 20)
        << "the photograph fills the preview";
}

} // namespace
} // namespace sharpenout_test

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
