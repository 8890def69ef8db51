// The built quellapp executable run as a person and a host script run it:
// in a window on an X server of the test's own, driven from outside by a
// Python script through the UI automation server; and the paste command with
// the pixels it writes.
#include "AutomatedRun.h"
#include "../vel4/quell/NoiseProfileFile.h"

#include <testsupport/NoXServer.h>
#include <testsupport/QmlLogFaults.h>
#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>
#include <testsupport/XServer.h>

#include <QImage>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace startuptest;

namespace quellapp_app_test {
namespace {

const std::string kLogPrefix = "Quell.";
const std::string kToken = "quellapp-0123456789abcdef";

// Each test gets a root folder and a freshly made noisy photograph of its own, so what one test
// writes can't reach another.
class QuellExecutable : public testing::Test {
protected:
    QuellExecutable()
    {
        const fs::path folder = root.path() / "photos";
        fs::create_directories(folder);
        const auto run = testsupport::runProgram(VZSAMPLES_PATH,
                                                 {"--out", folder.string(), "--size", "1200x800", "--format", "jpeg",
                                                  "--depth", "8", "--iso", "3200"},
                                                 root.path());
        // An ASSERT can't be used in a constructor, because it returns from the function. A
        // failure is therefore recorded here and the test body still runs.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The sample program picks this name itself, so it has to follow the size, depth and
        // format passed above.
        photo = folder / "sample-1200x800-8bit.jpg";
    }
    std::string log() const { return logsOf(root.path(), kLogPrefix); }

    testsupport::TestRoot root;
    fs::path photo;
};

// The differences between neighbouring pixels: the grain of an image.
double grain(const fs::path& file)
{
    // One byte per pixel lets the rows be indexed by x. A row of 10, 14, 11 adds 4 + 3 = 7. The
    // sum isn't divided by the number of pixels, so only images of the same size can be compared.
    // A file that doesn't load has no rows and gives 0.
    const QImage image = QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Rows are fetched one by one because QImage pads them to a multiple of four bytes.
        const uchar* line = image.constScanLine(y);
        for (int x = 1; x < image.width(); ++x)
            sum += std::abs(int(line[x]) - int(line[x - 1]));
    }
    return sum;
}

TEST_F(QuellExecutable, PasteLoadsTheProfileAndWritesDenoisedPixels)
{
    struct Case {
        const char* name;
        const char* params;
    };
    // The two runs differ only in the strengths, so a difference between their outputs comes from
    // the noise reduction.
    const std::vector<Case> cases{
        {"none", R"({"QuellActive": true, "QuellContrastNoise": 0, "QuellColorNoise": 0})"},
        {"most", R"({"QuellActive": true, "QuellContrastNoise": 200, "QuellColorNoise": 200})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path params = root.path() / "params.json";
        // Both rounds use the same parameter file, rewritten before each run; only the outputs
        // have names of their own.
        testsupport::writeBytes(params, c.params);
        const fs::path output = root.path() / (std::string(c.name) + ".jpg");
        const auto run = testsupport::runProgram(
            QUELLAPP, {"--paste", "--input", photo.string(), "--params", params.string(), "--output", output.string()},
            root.path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        ASSERT_TRUE(fs::exists(output));
    }
    // Asks for at least a tenth less grain than the run with zero strengths. That run also went
    // through loading and saving as JPEG, so their effect on the grain isn't mistaken for noise
    // reduction.
    EXPECT_LT(grain(root.path() / "most.jpg"), 0.9 * grain(root.path() / "none.jpg"))
        << "the pasted noise reduction reaches the pixels";
    EXPECT_LT(grain(root.path() / "most.jpg"), grain(photo));
}

// The differences between neighbouring pixels of the raw 8-bit RGB rows a host gets back.
double rawGrain(const std::string& bytes, int width)
{
    double sum = 0;
    // Starts at the second pixel and compares the middle byte, green, of each pixel with that of
    // the one before: at 3 these are bytes 4 and 1.
    for (std::size_t at = 3; at + 2 < bytes.size(); at += 3)
        if ((at / 3) % width != 0)
            sum += std::abs(int(static_cast<unsigned char>(bytes[at + 1])) -
                            int(static_cast<unsigned char>(bytes[at - 2])));
    return sum;
}

TEST_F(QuellExecutable, AHostRunWithoutUserInterfaceReturnsDenoisedPixels)
{
    // Lets Qt run without a display, so this test needs no X server.
    root.setEnv("QT_QPA_PLATFORM", "offscreen");
    double grains[2] = {0, 0};
    for (const int strength : {0, 200}) {
        SCOPED_TRACE(strength);
        const fs::path output = root.path() / ("host-" + std::to_string(strength) + ".raw");
        // Both strengths get the same number, so that the two runs are the extremes of 0 and 200.
        const std::string params = R"({"QuellActive": true, "QuellContrastNoise": )" + std::to_string(strength) +
                                   R"(, "QuellColorNoise": )" + std::to_string(strength) + "}";
        const auto run = testsupport::runProgram(HOST_LAUNCHER,
                                                 {"--showUI", "0", "--width", "640", "--height", "480", "--depth", "8",
                                                  "--params", params, "--output", output.string(), QUELLAPP,
                                                  "--hostType=1", "--hostName=Photoshop"},
                                                 root.path());
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("successfull=1"), std::string::npos) << run.out;
        const std::string pixels = testsupport::readBytes(output);
        // 921600 bytes: three per pixel, with no header and no padding. rawGrain relies on this
        // layout to find the rows.
        ASSERT_EQ(pixels.size(), 640u * 480u * 3u);
        // The comparison gives index 0 for strength 0 and index 1 for 200.
        grains[strength != 0] = rawGrain(pixels, 640);
    }
    EXPECT_LT(grains[1], grains[0]) << "the noise reduction reaches the host's pixels";
}

TEST_F(QuellExecutable, APythonScriptDrivesTheWindowAsAPhotographerWould)
{
    // Checked before the automated run is made, as that run starts an X server.
    if (!testsupport::XServer::installed())
        VZ_NO_X_SERVER("no Xvfb to run an X server");
    AutomatedRun run(root, kToken, kLogPrefix);
    ASSERT_TRUE(run.ready()) << "Xvfb did not start";
    ASSERT_TRUE(run.start(QStringLiteral(QUELLAPP), {QString::fromStdString(photo.string())})) << log();

    const fs::path output = root.home() / "Pictures";
    fs::create_directories(output);
    // A profile of a studio camera to add, in a folder where the saved profile goes too.
    const fs::path profiles = root.path() / "profiles";
    fs::create_directories(profiles);
    ASSERT_TRUE(quell_test::writeNoiseProfile((profiles / "studio.quell").string(), 0.05f));
    const fs::path second = root.path() / "photos" / "second.jpg";
    // The copy lies among the photographs and not in the output folder, where it would be counted
    // as a saved picture below.
    fs::copy_file(photo, second);
    const auto script = run.drive(PYTHON3, DRIVE_SCRIPT,
                                  {"--output", output.string(), "--profiles", profiles.string(), "--second",
                                   second.string()});
    ASSERT_EQ(script.exitCode, 0) << script.out << script.err;
    EXPECT_NE(script.out.find("driven"), std::string::npos) << script.out;
    // The script itself asks the application to quit. The exit code is read only after this wait,
    // since it means nothing while the process runs.
    ASSERT_TRUE(run.application().waitForEnd()) << "quit did not end the application";
    EXPECT_EQ(run.application().process().exitCode(), 0) << run.errors();

    // The saved profile is a whole one.
    const std::string said = "saved profile: ";
    const std::size_t at = script.out.find(said);
    ASSERT_NE(at, std::string::npos) << script.out;
    // Takes the text from the marker to the end of its line. For "saved profile: /a/b.quell" at
    // the start of the output, the line ends at 25, and 25 - 0 - 15 leaves the 10 characters of
    // the path. Without a line end the length becomes huge and substr stops at the end of the
    // text.
    const std::string mine = script.out.substr(at + said.size(), script.out.find('\n', at) - at - said.size());
    Orv::QuellProfile read;
    EXPECT_EQ(Orv::ReadQuellProfile(mine, read), Orv::kQuellProfileOk) << mine;

    // The saved photograph carries the strongest noise reduction the script chose.
    std::vector<fs::path> saved = findFiles(output, ".jpg");
    // Collects both formats, so that the count below holds whichever of the two the photograph was
    // saved in.
    for (const fs::path& tiff : findFiles(output, ".tif"))
        saved.push_back(tiff);
    // Ends the test on any other count, as front() needs an element and a second file would leave
    // open which one is meant.
    ASSERT_EQ(saved.size(), 1u) << "the photograph is not saved";
    EXPECT_LT(grain(saved.front()), grain(photo));

    // The application's own views load without a QML warning.
    const std::string text = log();
    // Shows first that the main view's loading is in the log. In an empty log the searches for
    // warnings below would find nothing and pass.
    EXPECT_NE(text.find("Load QML url = qrc:/multi_app/res/qml/main.qml"), std::string::npos);
    for (const char* warning : {"non-existent property", "is not a type", "ReferenceError", "TypeError",
                                "did not load", "Unable to assign"})
        EXPECT_EQ(text.find(warning), std::string::npos) << warning;
    // The way logged no warning of the views.
    EXPECT_EQ(testsupport::joinedLines(testsupport::qmlFaultsIn(text)), "");
}

} // namespace
} // namespace quellapp_app_test
