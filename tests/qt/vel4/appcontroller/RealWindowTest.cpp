// The HDR executable in a real window on an X server of the test's own: the
// screen shows the preview of the photograph it was started on; and the
// README's run command; the paste command of docs/apps/hdrlumo.md applies, saves
// and exits there.
#include "ProcessTools.h"

#include <testsupport/NoXServer.h>
#include <testsupport/RunProgram.h>
#include <testsupport/ScreenGrab.h>
#include <testsupport/TestRoot.h>
#include <testsupport/WindowContent.h>
#include <testsupport/XServer.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace fs = std::filesystem;
using namespace startuptest;

namespace appcontroller_test {
namespace {

const std::string kHdrLog = "HDR Lumo.";
// The preview's background around the photograph, the user's dark grey.
const QColor kBackground(0x41, 0x41, 0x41);
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;
// The left and the right panel beside the preview, as each lays itself out:
// its 255 px column and its 15 px strip.
constexpr int kPanelWidth = 270;

// The largest difference of a channel between the mean colours of the
// images' cells, on a grid of columns x rows; the images have one size.
int largestCellDifference(const QImage& a, const QImage& b, int columns, int rows)
{
    return testsupport::largestCellDifference(a, b, a.rect(), columns, rows);
}

class RealWindowRun : public testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::XServer::installed())
            VZ_NO_X_SERVER("no Xvfb to run an X server");
        server = std::make_unique<testsupport::XServer>(std::vector<std::string>{
            "-screen", "0", std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24"});
        ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";
        root.setEnv("DISPLAY", server->display());
        // The hint popup of a first JPEG would lie over the preview: as if
        // the user had asked not to see it again.
        testsupport::writeBytes(root.configHome() / "Orv" / "Vel Zuradezudi 7.conf", "[General]\nshowJpegOrTiff=false\n");
    }
    // A generated JPEG photograph of that size ("WxH").
    fs::path photo(const std::string& size)
    {
        const fs::path folder = root.path() / "photos";
        fs::create_directories(folder);
        const auto run = testsupport::runProgram(
            VZSAMPLES_PATH, {"--out", folder.string(), "--size", size, "--format", "jpeg", "--depth", "8"}, folder);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return folder / ("sample-" + size + "-8bit.jpg");
    }
    // The paste command on the X server: the corrections onto the
    // photograph, saved as the output. It shows no window, so it runs
    // without GL: Mesa's GLX driver, unloaded at exit, leaves allocations
    // that the leak check cannot attribute and reports as leaks.
    testsupport::RunResult paste(const fs::path& input, const std::string& corrections, const fs::path& output)
    {
        const fs::path params = output.parent_path() / (output.stem().string() + ".json");
        testsupport::writeBytes(params, corrections);
        return testsupport::runProgram("/usr/bin/env",
                                       {"QT_XCB_GL_INTEGRATION=none", HDRLUMO, "-platform", "xcb", "--paste", "--input",
                                        input.string(), "--params", params.string(), "--output", output.string()},
                                       root.path());
    }

    // The application's own starting values, as a corrections file: an empty
    // one holds nothing to paste.
    static constexpr const char* kNeutral = R"({"HDRLumoToneMappingParams": {"strength": 0}})";

    testsupport::TestRoot root;
    std::unique_ptr<testsupport::XServer> server;
};

QImage readImage(const fs::path& file)
{
    return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB888);
}

TEST_F(RealWindowRun, WindowShowsTheRenderedPhotograph)
{
    const fs::path source = photo("1200x800");
    // What the application renders of the photograph with its neutral
    // settings, unattended.
    const fs::path rendered = root.path() / "rendered.jpg";
    const auto run = paste(source, kNeutral, rendered);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage expected = readImage(rendered);
    const QImage original = readImage(source);

    // The paste command's run has logged in the same folder, the line waited
    // for below included: only what this run logs counts.
    const LogsSince appLog(root.path(), kHdrLog);
    // The Qt platform is chosen on the command line: the tests' child
    // processes are told the offscreen one by the environment.
    ChildProcess app(QStringLiteral(HDRLUMO), {QStringLiteral("-platform"), QStringLiteral("xcb"),
                                               QString::fromStdString(source.string())},
                     {}, root.path() / "hdrlumo.err");
    ASSERT_TRUE(waitUntil([&] { return appLog.text().find("First preview frame shown") != std::string::npos; }, 120s))
        << testsupport::readBytes(root.path() / "hdrlumo.err");
    // The first frame may show a coarse preview; the finer ones follow.
    QImage shot;
    QRect shown;
    int difference = 255;
    const bool matched = waitUntil(
        [&] {
            // The preview's column, between the two panels.
            shot = testsupport::grabScreen(server->display()).copy(kPanelWidth, 0, kScreenWidth - 2 * kPanelWidth,
                                                                  kScreenHeight);
            shown = testsupport::contentRect(shot, kBackground, testsupport::menuBarBottom(shot, kBackground),
                                             kScreenHeight - testsupport::kBottomPanelHeight);
            if (shown.isEmpty())
                return false;
            difference = largestCellDifference(
                shot.copy(shown), expected.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 12, 8);
            // A layout still settling may show it matched but off its place.
            return difference <= 6 && std::abs(shown.center().x() - shot.width() / 2) <= 2
                   && shown.width() > shot.width() * 9 / 10;
        },
        120s);
    app.terminate();
    ASSERT_TRUE(app.waitForEnd());
    ASSERT_FALSE(shot.isNull());
    // Kept in the test's working folder, to look at when a check fails.
    shot.save(QStringLiteral("hdrlumo-window.png"));

    // The photograph fitted into the window, centred, in its proportions,
    // its regions in the colours of the render.
    ASSERT_FALSE(shown.isEmpty()) << "the window shows nothing";
    EXPECT_TRUE(matched) << "the preview at " << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                         << shown.height() << " differs from the render by " << difference
                         << " or lies off its place";
    EXPECT_NEAR(shown.center().x(), shot.width() / 2, 2);
    // Centred in the preview between the menu bar with the toolbar (40) and the bottom panel.
    const int menuBottom = testsupport::menuBarBottom(shot, kBackground);
    const int previewBottom = kScreenHeight - testsupport::kBottomPanelHeight;
    EXPECT_GT(menuBottom, 10 + 40);
    EXPECT_LT(menuBottom, 60 + 40);
    EXPECT_NEAR(shown.center().y(), (menuBottom + previewBottom) / 2, 2);
    EXPECT_GT(shown.width(), shot.width() * 9 / 10) << "the photograph fills the preview's width";
    EXPECT_NEAR(static_cast<double>(shown.width()) / shown.height(), 1.5, 0.01);
    EXPECT_LE(difference, 6);
    // Not simply the photograph: the neutral settings tone it.
    EXPECT_GT(largestCellDifference(shot.copy(shown),
                                    original.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 12,
                                    8),
              6);
}

// The HDR step of scripts/run.sh: the paste command with its corrections on
// a generated JPEG photograph, in a real window; the result differs from
// the neutral render.
TEST_F(RealWindowRun, RunCommandAppliesSavesAndExits)
{
    const fs::path source = photo("600x400");
    const fs::path edited = root.path() / "hdr-edited.jpg";
    const auto run = paste(source, testsupport::readBytes(fs::path(PROJECT_SOURCE_DIR) / "scripts/hdr-corrections.json"), edited);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const fs::path neutral = root.path() / "neutral.jpg";
    ASSERT_EQ(paste(source, kNeutral, neutral).exitCode, 0);
    const QImage result = readImage(edited);
    ASSERT_EQ(result.size(), QSize(600, 400));
    EXPECT_GT(largestCellDifference(result, readImage(neutral), 6, 4), 10);
}

} // namespace
} // namespace appcontroller_test
