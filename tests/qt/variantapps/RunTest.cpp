// Whole runs of the three executables, each in a home of its own: the paste
// command with its exit codes and the pixels it writes, and host runs
// without user interface, with the host's stored corrections and as a
// palette run of one preset, whose returned pixels carry the edit.
#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>

#include <QImage>
#include <QString>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace variantapps_test {
namespace {

namespace fs = std::filesystem;

// 8-bit RGB rows, from a file the paste wrote or as the host got them back.
struct Pixels {
    int width = 0;
    int height = 0;
    std::string rgb;

    int at(int x, int y, int channel) const
    {
        return static_cast<unsigned char>(rgb[(std::size_t(y) * width + x) * 3 + channel]);
    }
};

Pixels fromFile(const fs::path& file)
{
    const QImage image = QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB888);
    EXPECT_FALSE(image.isNull()) << file;
    Pixels p{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y)
        p.rgb.append(reinterpret_cast<const char*>(image.constScanLine(y)), std::size_t(image.width()) * 3);
    return p;
}

// The mean luma of the pixels within `border` (a fraction of each side) of
// the edges; 0.5 takes the whole image.
double meanLuma(const Pixels& p, double border = 0.5)
{
    const int bx = int(p.width * border), by = int(p.height * border);
    double sum = 0;
    long count = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (x < bx || x >= p.width - bx || y < by || y >= p.height - by) {
                sum += 0.299 * p.at(x, y, 0) + 0.587 * p.at(x, y, 1) + 0.114 * p.at(x, y, 2);
                ++count;
            }
    return count ? sum / count : 0;
}

// The largest difference between the channels of one pixel.
int maxChroma(const Pixels& p)
{
    int most = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            most = std::max({most, std::abs(p.at(x, y, 0) - p.at(x, y, 1)), std::abs(p.at(x, y, 1) - p.at(x, y, 2))});
    return most;
}

struct Application {
    const char* name;
    const char* path;
    // Two edits of one slider, the brighter one first in what `brighter` measures.
    const char* brighter;
    const char* darker;
    double border;
    bool grey;
    const char* preset;
    const char* presetKey;
};

const Application kApplications[] = {
    {"silverlumo", SILVERLUMO_PATH, R"({"DuvuroLumoParams": {"GlobalAdjustments": {"globalBrightness": 80}}})",
     R"({"DuvuroLumoParams": {"GlobalAdjustments": {"globalBrightness": -80}}})", 0.5, true, "Soft Light",
     "\"softContrast\""},
    // The lens vignette lightens or darkens outside its outline.
    {"analoglumo", ANALOGLUMO_PATH,
     R"({"ZozuraLumoParams": [{"FerrikLensVignette": {"vigStrength": 100, "vigSize": 100}}]})",
     R"({"ZozuraLumoParams": [{"FerrikLensVignette": {"vigStrength": -100, "vigSize": 100}}]})", 0.08, false,
     "Toy Camera", "\"FerrikLensVignette\""},
    {"tamberapp", TAMBERAPP_PATH, R"({"TamberParams": {"TamberBrightness": 80}})",
     R"({"TamberParams": {"TamberBrightness": -80}})", 0.5, false, "Warm Tones", "\"TamberWarmth\""},
};

void PrintTo(const Application& application, std::ostream* out)
{
    *out << application.name;
}

class Run : public testing::TestWithParam<Application> {
protected:
    Run()
    {
        root.setEnv("QT_QPA_PLATFORM", "offscreen");
        // The software scene graph's texture cache, kept until exit, is
        // known to the leak checker only by its whole stack.
        if (const char* sanitizer = std::getenv("ASAN_OPTIONS"))
            root.setEnv("ASAN_OPTIONS", std::string(sanitizer) + ":fast_unwind_on_malloc=0");
    }

    fs::path photo()
    {
        const auto run = testsupport::runProgram(
            VZSAMPLES_PATH, {"--out", root.path().string(), "--size", "480x320", "--format", "jpeg", "--depth", "8"},
            root.path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return root.path() / "sample-480x320-8bit.jpg";
    }

    testsupport::TestRoot root;
};

TEST_P(Run, ThePasteEndsWithItsOutcomeAndWritesTheEditedPixels)
{
    const Application& app = GetParam();
    const fs::path photograph = photo();
    struct Case {
        const char* name;
        std::string params;
        bool inputExists;
        bool outputFolderExists;
        int exitCode;
    };
    const Case cases[] = {
        {"brighter", app.brighter, true, true, 0},
        {"darker", app.darker, true, true, 0},
        {"no usable corrections", "{}", true, true, 255},
        {"unknown corrections", R"({"NoSuchParams": {"amount": 20}})", true, true, 255},
        {"missing input", app.brighter, false, true, 254},
        {"output not writable", app.brighter, true, false, 253},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path params = root.path() / "params.json";
        testsupport::writeBytes(params, c.params);
        const fs::path output =
            (c.outputFolderExists ? root.path() : root.path() / "no such folder") / (std::string(c.name) + ".jpg");
        const fs::path input = c.inputExists ? photograph : root.path() / "missing.jpg";
        const auto run = testsupport::runProgram(
            app.path, {"--paste", "--input", input.string(), "--params", params.string(), "--output", output.string()},
            root.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(fs::exists(output), c.exitCode == 0) << "nothing is written unless the paste succeeds";
    }
    const Pixels brighter = fromFile(root.path() / "brighter.jpg"), darker = fromFile(root.path() / "darker.jpg");
    EXPECT_GT(meanLuma(brighter, app.border), meanLuma(darker, app.border) + 10);
    if (app.grey) {
        // A JPEG's colour subsampling leaves a few levels at the edges.
        EXPECT_LE(maxChroma(brighter), 3);
        EXPECT_GT(maxChroma(fromFile(photograph)), 40);
    }
}

// A value outside its range is refused as the command-line processor refuses
// it, naming the parameter, and nothing is written.
TEST_P(Run, APastedValueOutsideItsRangeIsRefusedWithItsName)
{
    const Application& app = GetParam();
    if (std::string(app.name) != "tamberapp")
        GTEST_SKIP() << "one application's parameter suffices";
    const fs::path photograph = photo();
    const struct {
        const char* params;
        const char* reason;
    } cases[] = {
        {R"({"TamberParams": {"TamberContrast": 4294967336}})",
         "TamberParams/TamberContrast = 4294967336 is outside [-100, 100]"},
        {R"({"TamberParams": {"TamberContrast": 150}})", "TamberParams/TamberContrast = 150 is outside [-100, 100]"},
    };
    for (const auto& c : cases) {
        const fs::path params = root.path() / "params.json";
        testsupport::writeBytes(params, c.params);
        const fs::path output = root.path() / "refused.jpg";
        const auto run = testsupport::runProgram(
            app.path, {"--paste", "--input", photograph.string(), "--params", params.string(), "--output", output.string()},
            root.path());
        EXPECT_EQ(run.exitCode, 255) << run.err;
        EXPECT_NE(run.err.find("Cannot write " + output.string() + ": the corrections are refused: " + c.reason),
                  std::string::npos)
            << run.err;
        EXPECT_FALSE(fs::exists(output));
    }
}

TEST_P(Run, AHostRunReturnsThePixelsOfTheStoredCorrectionsOrOfThePalettesPreset)
{
    const Application& app = GetParam();
    auto hostRun = [&](const std::vector<std::string>& options, const std::string& name) {
        const fs::path output = root.path() / (name + ".raw");
        std::vector<std::string> args{"--showUI", "0", "--width", "320", "--height", "240", "--depth", "8",
                                      "--output", output.string()};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {app.path, "--hostType=1", "--hostName=Photoshop"});
        const auto run = testsupport::runProgram(HOST_LAUNCHER, args, root.path());
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("successfull=1"), std::string::npos) << run.out;
        Pixels p{320, 240, testsupport::readBytes(output)};
        EXPECT_EQ(p.rgb.size(), 320u * 240u * 3u) << name;
        p.rgb.resize(320u * 240u * 3u);
        return std::pair{p, run.out};
    };
    const auto [brighter, brighterOut] = hostRun({"--params", app.brighter}, "brighter");
    const auto [darker, darkerOut] = hostRun({"--params", app.darker}, "darker");
    EXPECT_GT(meanLuma(brighter, app.border), meanLuma(darker, app.border) + 10);
    if (app.grey) {
        EXPECT_LE(maxChroma(brighter), 1);
    }

    // The palette names a preset: it is applied before the first render.
    const auto [preset, out] = hostRun({"--preset", app.preset}, "preset");
    const auto parameters = out.find("filter parameters: ");
    ASSERT_NE(parameters, std::string::npos) << out;
    EXPECT_NE(out.find(app.presetKey, parameters), std::string::npos) << out.substr(parameters, 400);
    EXPECT_NE(preset.rgb, darker.rgb);
}

INSTANTIATE_TEST_SUITE_P(Executables, Run, testing::ValuesIn(kApplications),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace variantapps_test
