// The built executables as a person runs them: each in a window on an X
// server of the test's own on a generated photograph, driven from outside by
// a Python script through the UI automation server, which reads the preview
// back from screenshots, along each application's own path to a saved
// non-destructive TIFF; the saved pixels are read here.
#include "ProcessTools.h"

#include <testsupport/AutomationPort.h>
#include <testsupport/NoXServer.h>
#include <testsupport/QmlLogFaults.h>
#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>
#include <testsupport/XServer.h>

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace startuptest;

namespace variantapps_window_test {
namespace {

// The mean luma, the mean difference between horizontal neighbours and the
// largest difference between the channels of one pixel, inside a rectangle
// of fractions of the image.
struct Region {
    double luma = 0;
    double detail = 0;
    int chroma = 0;
};

Region measure(const QImage& image, const QRectF& area)
{
    const QRect pixels(int(area.left() * image.width()), int(area.top() * image.height()),
                       int(area.width() * image.width()), int(area.height() * image.height()));
    Region region;
    long count = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x, ++count) {
            const QRgb p = image.pixel(x, y);
            region.luma += 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
            if (x > pixels.left())
                region.detail += std::abs(qGreen(p) - qGreen(image.pixel(x - 1, y)));
            region.chroma = std::max({region.chroma, std::abs(qRed(p) - qGreen(p)), std::abs(qGreen(p) - qBlue(p))});
        }
    region.luma /= double(std::max(1L, count));
    region.detail /= double(std::max(1L, count));
    return region;
}

// Places of the generated photograph, as fractions of it.
const QRectF kSky(0.05, 0.04, 0.25, 0.21);
const QRectF kLeftSky(0.04, 0.06, 0.16, 0.14);
const QRectF kRightSky(0.80, 0.06, 0.16, 0.14);
const QRectF kFace(0.56, 0.50, 0.06, 0.055);
const QRectF kStar(0.75, 0.49, 0.20, 0.18);

struct Application {
    const char* name;
    const char* path;
    const char* logPrefix;
    // What the saved file of the application's path shows against the photograph.
    std::function<void(const QImage& saved, const QImage& photo)> expectSaved;
};

const Application kApplications[] = {
    {"silverlumo", SILVERLUMO_PATH, "Duvuro Lumo.",
     [](const QImage& saved, const QImage& photo) {
         // Black and white, with more structure on the star.
         EXPECT_LE(measure(saved, QRectF(0, 0, 1, 1)).chroma, 2);
         EXPECT_GT(measure(saved, kStar).detail, 1.05 * measure(photo, kStar).detail);
     }},
    {"analoglumo", ANALOGLUMO_PATH, "Zozura Lumo.",
     [](const QImage& saved, const QImage& photo) {
         // The vignette's centre lies to the left: the right of the sky is darkened far more.
         const double right = measure(photo, kRightSky).luma - measure(saved, kRightSky).luma;
         const double left = measure(photo, kLeftSky).luma - measure(saved, kLeftSky).luma;
         EXPECT_GT(right, left + 20) << "right " << right << ", left " << left;
     }},
    {"tamberapp", TAMBERAPP_PATH, "Tamber.",
     [](const QImage& saved, const QImage& photo) {
         // The point's brightness on the face, not on the sky.
         const double face = measure(saved, kFace).luma - measure(photo, kFace).luma;
         const double sky = measure(saved, kSky).luma - measure(photo, kSky).luma;
         EXPECT_GT(face, sky + 10) << "face " << face << ", sky " << sky;
     }},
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
        unsigned port = 0;
        waitUntil(
            [&] {
                port = testsupport::automationPortIn(log(app));
                return port != 0;
            },
            120s);
        ASSERT_NE(port, 0u) << log(app);

        std::vector<std::string> script{DRIVE_SCRIPT, "--app", app.name, "--url",
                                        "http://127.0.0.1:" + std::to_string(port) + "/" + token, "--folder",
                                        shots.string()};
        script.insert(script.end(), {"--pid", std::to_string(child.pid())});
        script.insert(script.end(), options.begin(), options.end());
        const auto run = testsupport::runProgram(PYTHON3, script, root.path());
        // The screenshots stay for a person to look at.
        if (const char* keep = std::getenv("VZ_KEEP_SHOTS"))
            fs::copy(shots, fs::path(keep) / (app.name + std::string(photo ? "" : "-no-image")),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("driven"), std::string::npos) << run.out;
        ASSERT_TRUE(child.waitForEnd()) << "quit did not end the application";
        EXPECT_EQ(child.process().exitCode(), 0) << testsupport::readBytes(root.path() / "app.err");
        // The way logged no warning of the views.
        EXPECT_EQ(testsupport::joinedLines(testsupport::qmlFaultsIn(log(app))), "");
    }

    testsupport::TestRoot root;
};

class Window : public RunningApplication, public testing::WithParamInterface<Application> {};

// The start-up checks, then the application's path: a preset, an edit
// dragged on the right panel (and the analog effects' decoration dragged on
// the preview), a non-destructive TIFF saved, another photograph and the
// saved file opened again with its corrections.
TEST_P(Window, APythonScriptDrivesThePathToASavedFileAndOpensItAgain)
{
    if (!testsupport::XServer::installed())
        VZ_NO_X_SERVER("no Xvfb to run an X server");
    const fs::path folder = root.path() / "photos";
    fs::create_directories(folder);
    for (const char* format : {"tiff", "jpeg"}) {
        const auto sample = testsupport::runProgram(
            VZSAMPLES_PATH, {"--out", folder.string(), "--size", "1200x800", "--format", format, "--depth", "8"},
            root.path());
        ASSERT_EQ(sample.exitCode, 0) << sample.err;
    }
    const fs::path photo = folder / "sample-1200x800-8bit.tif";
    // The save dialog opens in the user's pictures folder.
    const fs::path pictures = root.home() / "Pictures";
    fs::create_directories(pictures);
    drive(GetParam(), photo,
          {"--output", pictures.string(), "--second", (folder / "sample-1200x800-8bit.jpg").string()});

    const std::vector<fs::path> saved = findFiles(pictures, ".tif");
    ASSERT_EQ(saved.size(), 1u) << "the TIFF is not saved";
    const QImage image = QImage(QString::fromStdString(saved.front().string())).convertToFormat(QImage::Format_RGB32);
    const QImage original = QImage(QString::fromStdString(photo.string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), original.size());
    GetParam().expectSaved(image, original);
}

// A photograph whose lower part is black: the histogram scales to its other
// tones, which a spike at black would flatten to a line, and the analog
// effects' Vary button reads as a button that works; at the default and the
// smallest window size.
TEST_P(Window, TheHistogramKeepsThePhotographsTonesBesideALargeBlackArea)
{
    if (!testsupport::XServer::installed())
        VZ_NO_X_SERVER("no Xvfb to run an X server");
    const fs::path folder = root.path() / "photos";
    fs::create_directories(folder);
    const auto sample = testsupport::runProgram(
        VZSAMPLES_PATH, {"--out", folder.string(), "--size", "1200x800", "--format", "jpeg", "--depth", "8"},
        root.path());
    ASSERT_EQ(sample.exitCode, 0) << sample.err;
    QImage image(QString::fromStdString((folder / "sample-1200x800-8bit.jpg").string()));
    ASSERT_FALSE(image.isNull());
    QPainter(&image).fillRect(QRect(0, image.height() * 2 / 5, image.width(), image.height()), Qt::black);
    const fs::path photo = folder / "black-below.jpg";
    ASSERT_TRUE(image.save(QString::fromStdString(photo.string()), "JPEG", 95));
    drive(GetParam(), photo, {"--looks"});
}

// Decoration handles belong to a photograph: on none, none is drawn.
TEST_F(RunningApplication, TheAnalogEffectsApplicationDrawsNoHandleOnNoPhotograph)
{
    if (!testsupport::XServer::installed())
        VZ_NO_X_SERVER("no Xvfb to run an X server");
    const Application& analoglumo = kApplications[1];
    drive(analoglumo, std::nullopt, {"--no-image"});
}

INSTANTIATE_TEST_SUITE_P(Executables, Window, testing::ValuesIn(kApplications),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace variantapps_window_test
