// The real sharpenout started with the test option on a photograph of
// 300 ppi, in a window on an X server of the test's own, driven from outside
// by a Python script with the standard library only: the inkjet device, the
// output strength, the soft proof and its ruler, a saved image. The
// screenshot it takes shows the photograph in the preview beside the panel.
#include "AutomatedRun.h"

#include <testsupport/NoXServer.h>
#include <testsupport/QmlLogFaults.h>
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
            VZ_NO_X_SERVER("no Xvfb to run an X server");
        run = std::make_unique<AutomatedRun>(root, kToken, kLog);
        ASSERT_TRUE(run->ready()) << "Xvfb did not start";
        // The notice of a first JPEG or TIFF would lie over the window.
        testsupport::writeBytes(root.configHome() / "Orv" / "Vel Zuradezudi 7.conf",
                                "[General]\nshowJpegOrTiff=false\n");
        const fs::path folder = root.path() / "photos";
        const auto made = testsupport::runProgram(VZSAMPLES_PATH,
                                                  {"--out", folder.string(), "--size", "1200x800", "--format", "jpeg",
                                                   "--depth", "8", "--ppi", "300"},
                                                  root.path());
        ASSERT_EQ(made.exitCode, 0) << made.err;
        photo = folder / "sample-1200x800-8bit.jpg";
        ASSERT_TRUE(fs::exists(photo));
    }
    testsupport::TestRoot root;
    std::unique_ptr<AutomatedRun> run;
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
    ASSERT_TRUE(run->start(QStringLiteral(SHARPENOUT), {QString::fromStdString(photo.string())}))
        << run->log() << run->errors();
    const fs::path output = root.home() / "Pictures";
    fs::create_directories(output);
    const auto script = run->drive(PYTHON3, DRIVE_SCRIPT, {"--output", output.string()});
    EXPECT_EQ(script.exitCode, 0) << script.out << script.err;
    for (const char* name : {"softproof.png", "control-point.png"})
        if (fs::exists(run->shots() / name))
            fs::copy_file(run->shots() / name, fs::path(SHOTS_COPY) / name, fs::copy_options::overwrite_existing);
    EXPECT_NE(script.out.find("driven"), std::string::npos) << script.out;
    // 1200 x 800 px at 300 ppi.
    EXPECT_NE(script.out.find("10.16 x 6.77"), std::string::npos) << script.out;
    ASSERT_TRUE(run->application().waitForEnd()) << "quit did not end the application";
    EXPECT_EQ(run->application().process().exitCode(), 0) << run->errors();
    EXPECT_FALSE(findFiles(output, ".jpg").empty() && findFiles(output, ".tif").empty()) << "the image is saved";
    // The way logged no warning of the views.
    EXPECT_EQ(testsupport::joinedLines(testsupport::qmlFaultsIn(run->log())), "");
    // The start-up's debug and info lines go to the log file, not to the terminal.
    for (const char* line : {"fetchCorrectionConfig", "We are detected to be a ", "Parent process full path: "}) {
        EXPECT_EQ(run->errors().find(line), std::string::npos) << line << " on the terminal:\n" << run->errors();
        EXPECT_NE(run->log().find(line), std::string::npos) << line << " not in the log";
    }
    // Choosing a device logs no wrong model name either (the grain is switched on where there is one).
    EXPECT_EQ(run->log().find("Wrong modelName"), std::string::npos) << run->log();

    const QImage shot(QString::fromStdString((run->shots() / "softproof.png").string()));
    ASSERT_FALSE(shot.isNull());
    // The preview between the 270-wide panels (a column and its strip each) shows the photograph.
    const QRect preview(270 + 40, 120, shot.width() - 2 * 270 - 80, shot.height() - 300);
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
