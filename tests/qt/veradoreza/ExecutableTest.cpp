// The built veradoreza executable run as a person and a host script run it:
// in a window on an X server of the test's own, driven from outside by a
// Python script through the UI automation server; and the paste command
// with its exit codes and the sharpened pixels it writes.
#include "AutomatedRun.h"

#include <testsupport/NoXServer.h>
#include <testsupport/QmlLogFaults.h>
#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>
#include <testsupport/XServer.h>

#include <QImage>
#include <QRectF>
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

// GoogleTest builds the fixture anew for each test, so each one has its own TestRoot and generates
// its own JPEG below it before the test body runs.
class Executable : public testing::Test {
protected:
    Executable()
    {
        const fs::path folder = root.path() / "photos";
        fs::create_directories(folder);
        const auto run = testsupport::runProgram(
            VZSAMPLES_PATH, {"--out", folder.string(), "--size", "1200x800", "--format", "jpeg", "--depth", "8"},
            root.path());
        // An ASSERT returns from its function, which a constructor does not allow. A failed sample
        // run is therefore only recorded, and the test body still runs.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        photo = folder / "sample-1200x800-8bit.jpg";
    }

    std::string log() const { return logsOf(root.path(), kLogPrefix); }
    void removeLogs() const
    {
        for (const fs::path& file : findFiles(root.path(), ".log"))
            fs::remove(file);
    }

    testsupport::TestRoot root;
    fs::path photo;
};

// The sum of the differences between neighbouring pixels inside the
// normalized rectangle (the whole image unless given): how crisp its edges are.
double edgeEnergy(const fs::path& file, const QRectF& area = QRectF(0, 0, 1, 1))
{
    // One grey byte per pixel is enough to measure edges. An image that does not load has no size,
    // so the loops do not run and the sum is 0. An area of (0.25, 0.5, 0.5, 0.25) on 1200x800
    // pixels starts at (300, 400) and is 600 wide and 200 high.
    const QImage image = QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_Grayscale8);
    const QRect pixels(int(area.left() * image.width()), int(area.top() * image.height()),
                       int(area.width() * image.width()), int(area.height() * image.height()));
    double sum = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const uchar* line = image.constScanLine(y);
        // QRect::right() is the last pixel inside, hence <=, and the first column is skipped
        // because its left neighbour lies outside the area. A row of 10, 10, 60, 20 adds 0 + 50 +
        // 40 = 90.
        for (int x = pixels.left() + 1; x <= pixels.right(); ++x)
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
    // A strength of 0 is still a usable correction and ends with 0, whereas an empty object or
    // only another application's keys end with 255. The unwritable output is one whose folder does
    // not exist.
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
        // Each output is named after its case, so strong.jpg and none.jpg are both there for the
        // comparison after the loop. The parameter file is overwritten by each case.
        const fs::path output =
            (c.outputFolderExists ? root.path() : root.path() / "no such folder") / (std::string(c.name) + ".jpg");
        const fs::path input = c.inputExists ? photo : root.path() / "missing.jpg";
        const auto run = testsupport::runProgram(
            VERADOREZA, {"--paste", "--input", input.string(), "--params", params.string(), "--output", output.string()},
            root.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(fs::exists(output), c.exitCode == 0) << "nothing is written unless the paste succeeds";
    }
    // Both files come from the same photo and differ only in strength, so their ratio shows the
    // sharpening alone. If none.jpg measures 1000, strong.jpg must exceed 1050.
    EXPECT_GT(edgeEnergy(root.path() / "strong.jpg"), 1.05 * edgeEnergy(root.path() / "none.jpg"))
        << "the pasted sharpening reaches the pixels";
}

// The host's image goes back as raw 8-bit RGB rows.
double rawEdgeEnergy(const std::string& bytes, int width)
{
    double sum = 0;
    // at is the first byte of a pixel, so at + 1 is its green value and at - 2 the green of the
    // pixel before. A pixel that begins a row has no left neighbour and is skipped: at width 640,
    // at = 1920 is pixel 640, the first of the second row. The casts matter where char is signed,
    // as 200 would read as -56.
    for (std::size_t at = 3; at < bytes.size(); at += 3)
        if ((at / 3) % width != 0)
            sum += std::abs(int(static_cast<unsigned char>(bytes[at + 1])) -
                            int(static_cast<unsigned char>(bytes[at - 2])));
    return sum;
}

TEST_F(Executable, AHostRunWithoutUserInterfaceReturnsSharpenedPixels)
{
    // Qt's offscreen platform needs no X server, so this test runs without the display check that
    // the window test makes.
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
        // 640 x 480 x 3 is 921600 bytes. The test stops on another size because rawEdgeEnergy()
        // reads whole three-byte pixels and does not check for a partial one at the end.
        ASSERT_EQ(pixels.size(), 640u * 480u * 3u);
        // The comparison is the index: false puts the run without sharpening in slot 0, true puts
        // the run at strength 100 in slot 1.
        energy[strength == 100] = rawEdgeEnergy(pixels, 640);
    }
    EXPECT_GT(energy[1], 1.05 * energy[0]) << "the stored sharpening reaches the host's pixels";
}

TEST_F(Executable, APythonScriptDrivesTheWindowAsAPhotographerWould)
{
    if (!testsupport::XServer::installed())
        VZ_NO_X_SERVER("no Xvfb to run an X server");
    // A TIFF, which can keep its edits.
    const fs::path folder = root.path() / "photos";
    // Written into the same folder as the fixture's JPEG. The TIFF is the photo opened at the
    // start, and a copy of the JPEG serves as the second one.
    const auto made = testsupport::runProgram(
        VZSAMPLES_PATH, {"--out", folder.string(), "--size", "1200x800", "--format", "tiff", "--depth", "8"},
        root.path());
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const fs::path tiff = folder / "sample-1200x800-8bit.tif";
    AutomatedRun run(root, kToken, kLogPrefix);
    ASSERT_TRUE(run.ready()) << "Xvfb did not start";
    ASSERT_TRUE(run.start(QStringLiteral(VERADOREZA), {QString::fromStdString(tiff.string())})) << log();

    const fs::path second = folder / "second.jpg";
    fs::copy_file(photo, second);
    // The save dialog opens in the user's pictures folder.
    const fs::path output = root.home() / "Pictures";
    fs::create_directories(output);
    const auto script = run.drive(PYTHON3, DRIVE_SCRIPT, {"--second", second.string(), "--output", output.string()});
    ASSERT_EQ(script.exitCode, 0) << script.out << script.err;
    EXPECT_NE(script.out.find("driven"), std::string::npos) << script.out;
    // The exit code is valid only once the process has ended, and the saved file and the log are
    // read after that too.
    ASSERT_TRUE(run.application().waitForEnd()) << "quit did not end the application";
    EXPECT_EQ(run.application().process().exitCode(), 0) << run.errors();

    // The saved file is sharpened at the point on the face, and not on the chart far from it.
    const std::vector<fs::path> saved = findFiles(output, ".tif");
    // Stops the test here, since front() on an empty vector is undefined.
    ASSERT_EQ(saved.size(), 1u) << "the TIFF is not saved";
    // Fractions of the image's width and height. Each area is compared with the same area of the
    // source, so the picture's own contrast cancels out: the face must gain more than 5 percent,
    // while the chart must stay below a gain of 2 percent.
    const QRectF face(0.56, 0.54, 0.06, 0.08), chart(0.05, 0.48, 0.38, 0.32);
    EXPECT_GT(edgeEnergy(saved.front(), face), 1.05 * edgeEnergy(tiff, face));
    EXPECT_LT(edgeEnergy(saved.front(), chart), 1.02 * edgeEnergy(tiff, chart));

    // The views of this application load without a QML warning, the absent left panel included.
    const std::string text = log();
    // Shows that the log was found and the main view was loaded. With an empty log, the checks
    // below for absent warnings would pass without testing anything.
    EXPECT_NE(text.find("Load QML url = qrc:/multi_app/res/qml/main.qml"), std::string::npos);
    std::istringstream lines(text);
    // Only a line that is both a warning and about multi_app fails, so warnings from elsewhere in
    // the program are let through here.
    for (std::string line; std::getline(lines, line);)
        EXPECT_FALSE(line.find("] [warning] ") != std::string::npos && line.find("multi_app") != std::string::npos)
            << line;
    for (const char* warning : {"non-existent property", "is not a type", "ReferenceError", "TypeError",
                                "did not load", "LeftPanel"})
        EXPECT_EQ(text.find(warning), std::string::npos) << warning;
    // The way logged no warning of the views.
    EXPECT_EQ(testsupport::joinedLines(testsupport::qmlFaultsIn(text)), "");
}

} // namespace
} // namespace veradoreza_app_test
