// The real hdrlumo started with the test option on three brackets, in a
// window on an X server of the test's own, driven from outside by a Python
// script with the standard library only: the user's way from "Create HDR"
// to a saved TIFF, a bracket that is not there named by its path first. The
// screenshots it takes show the brackets at the thumbnails, the
// photograph's chart in the tone-mapping preview and the panels around it,
// and the preview's tool bar drawn at its size at the default and the
// smallest window. And JPEG brackets merged with the notices on.
#include "AutomatedRun.h"

#include <testsupport/NoXServer.h>
#include <testsupport/QmlLogFaults.h>
#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>
#include <testsupport/XServer.h>

#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace startuptest;

namespace hdrviews_test {
namespace {

const std::string kHdrLog = "HDR Lumo.";
const std::string kToken = "hdr-views-0123456789";
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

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

class AutomationRun : public testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::XServer::installed())
            VZ_NO_X_SERVER("no Xvfb to run an X server");
        run = std::make_unique<AutomatedRun>(root, kToken, kHdrLog,
                                             std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight));
        ASSERT_TRUE(run->ready()) << "Xvfb did not start";
        // The notice of a first JPEG or TIFF would lie over the window.
        testsupport::writeBytes(root.configHome() / "Orv" / "Vel Zuradezudi 7.conf",
                                "[General]\nshowJpegOrTiff=false\n");
        const fs::path folder = root.path() / "brackets";
        fs::create_directories(folder);
        const auto made = testsupport::runProgram(VZSAMPLES_PATH,
                                                  {"--out", folder.string(), "--size", "900x600", "--format", "tiff",
                                                   "--depth", "16", "--bracket", "-2,0,2", "--shift", "3"},
                                                  folder);
        ASSERT_EQ(made.exitCode, 0) << made.err;
        for (const fs::path& file : findFiles(folder, ".tif"))
            files << QString::fromStdString(file.string());
        ASSERT_EQ(files.size(), 3);
    }

    testsupport::TestRoot root;
    std::unique_ptr<AutomatedRun> run;
    QStringList files;
};

TEST_F(AutomationRun, APersonsWayFromTheBracketsToASavedTiff)
{
    // A bracket named that is not there: the person is told where it was looked for.
    const fs::path missing = root.path() / "brackets" / "gone.tif";
    ASSERT_TRUE(run->start(QStringLiteral(HDRLUMO), QStringList(files) << QString::fromStdString(missing.string())))
        << run->log() << run->errors();
    // The save dialog opens in the user's pictures folder.
    const fs::path output = root.home() / "Pictures";
    fs::create_directories(output);
    const auto script = run->drive(PYTHON3, DRIVE_SCRIPT,
                                   {"--output", output.string(), "--missing", missing.string(), "--pid",
                                    std::to_string(run->application().pid())});
    EXPECT_EQ(script.exitCode, 0) << script.out << script.err;
    // Kept beside the test for a look at them.
    for (const char* shot : {"merge.png", "toning.png", "toolbar-default-strip.png", "toolbar-smallest-strip.png",
                             "toolbar-smallest-window.png"})
        if (fs::exists(run->shots() / shot))
            fs::copy_file(run->shots() / shot, fs::path(SHOTS_COPY) / shot, fs::copy_options::overwrite_existing);
    EXPECT_NE(script.out.find("driven"), std::string::npos) << script.out;
    ASSERT_TRUE(run->application().waitForEnd()) << "quit did not end the application";
    EXPECT_EQ(run->application().process().exitCode(), 0) << run->errors();
    EXPECT_FALSE(findFiles(output, ".tif").empty()) << "the TIFF is saved";
    // The way logged no warning of the views.
    EXPECT_EQ(testsupport::joinedLines(testsupport::qmlFaultsIn(run->log())), "");

    const QImage merge(QString::fromStdString((run->shots() / "merge.png").string()));
    const QImage toning(QString::fromStdString((run->shots() / "toning.png").string()));
    ASSERT_FALSE(merge.isNull());
    ASSERT_FALSE(toning.isNull());
    const QColor panels(0x23, 0x23, 0x23);
    // The filmstrip over the bottom line at the foot of the merge page,
    // left of the 270-wide panel (its column and its strip): its thumbnails
    // show the brackets' pictures.
    const int right = merge.width() - 270;
    const QRect strip(0, merge.height() - 34 - 99 + 8, right, 60);
    EXPECT_GT(pixelsAwayFrom(merge, strip, panels, 60), 300) << "thumbnails drawn in the filmstrip";
    // The panel's dark background from below the options down to its button:
    // nothing of the tone-mapping page (its loupe, its histogram) shows there.
    const QRect panel(merge.width() - 240, merge.height() - 255, 220, 195);
    EXPECT_LT(pixelsAwayFrom(merge, panel, panels, 30), 20) << "the panel's own background";
    // The tone-mapping preview between the 270-wide panels shows the photograph.
    const QRect preview(270 + 40, 120, toning.width() - 2 * 270 - 80, toning.height() - 300);
    EXPECT_GT(pixelsAwayFrom(toning, preview, QColor(0x41, 0x41, 0x41), 80), preview.width() * preview.height() / 20)
        << "the photograph fills the preview";
}

// The log's lines at the error level and above, but the merge engine's
// report of a preview render that a newer one cancelled ("Canceled: true"),
// which a person's pace makes or not.
std::string errorLines(const std::string& log)
{
    std::string lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const bool error =
            line.find("] [error] ") != std::string::npos || line.find("] [critical] ") != std::string::npos;
        if (error && line.find("Canceled: true") == std::string::npos)
            lines += line + "\n";
    }
    return lines;
}

// JPEG brackets merged with the notices on, as on a first start. The
// notice after "Create HDR" is about the JPEG files imported, although the
// result is named as a TIFF, and nothing of the merge is an error of the
// log (the result's stored settings are not read before it is written, and
// the loupe asks for no pixel beyond the image, whatever its size). Two
// brackets of one exposure have the EV spacing offered, whole beside its box.
struct JpegBrackets {
    const char* name;
    const char* size;
    const char* exposures;
    bool oneExposureTwice;
};

class MergeOfJpegs : public testing::TestWithParam<JpegBrackets> {};

TEST_P(MergeOfJpegs, TellsOfTheJpegFilesAndLogsNoError)
{
    if (!testsupport::XServer::installed())
        VZ_NO_X_SERVER("no Xvfb to run an X server");
    const JpegBrackets& brackets = GetParam();
    testsupport::TestRoot root;
    AutomatedRun run(root, kToken, kHdrLog, std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight));
    ASSERT_TRUE(run.ready()) << "Xvfb did not start";
    const fs::path folder = root.path() / "brackets";
    fs::create_directories(folder);
    const auto made = testsupport::runProgram(VZSAMPLES_PATH,
                                              {"--out", folder.string(), "--size", brackets.size, "--format", "jpeg",
                                               "--depth", "8", "--bracket", brackets.exposures},
                                              folder);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    QStringList files;
    for (const fs::path& file : findFiles(folder, ".jpg"))
        files << QString::fromStdString(file.string());
    ASSERT_EQ(files.size(), QString::fromLatin1(brackets.exposures).count(u',') + 1);
    ASSERT_TRUE(run.start(QStringLiteral(HDRLUMO), files)) << run.log() << run.errors();
    std::vector<std::string> options;
    if (brackets.oneExposureTwice)
        options.push_back("--one-exposure-twice");
    const auto script = run.drive(PYTHON3, MERGE_NOTICE_SCRIPT, options);
    EXPECT_EQ(script.exitCode, 0) << script.out << script.err;
    EXPECT_NE(script.out.find("driven"), std::string::npos) << script.out;
    for (const char* shot : {"merge-page.png", "merge-notice.png", "merged.png"})
        if (fs::exists(run.shots() / shot))
            fs::copy_file(run.shots() / shot, fs::path(SHOTS_COPY) / (std::string(brackets.name) + "-" + shot),
                          fs::copy_options::overwrite_existing);
    ASSERT_TRUE(run.application().waitForEnd()) << "quit did not end the application";
    EXPECT_EQ(errorLines(run.log()), "");
    EXPECT_EQ(testsupport::joinedLines(testsupport::qmlFaultsIn(run.log())), "");
}

INSTANTIATE_TEST_SUITE_P(Brackets, MergeOfJpegs,
                         testing::Values(JpegBrackets{"generated", "600x400", "-2,0,0,2", true},
                                         // Odd sides, as a photograph's may be: darker, as is, brighter.
                                         JpegBrackets{"odd", "451x300", "-2,0,2", false}),
                         [](const testing::TestParamInfo<JpegBrackets>& info) { return std::string(info.param.name); });

} // namespace
} // namespace hdrviews_test

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
