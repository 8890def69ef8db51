// Whole runs over the common start-up, each in its own process and home:
// the HDR executable's root views, and the paste command and host runs of
// an application with the default controller and factory.
#include "AppControllerFixture.h"
#include "PluginCoreFixtures.h"
#include "ProcessTools.h"

#include "controlPoint/LocalAdjustment.h"

#include "SmartCopyPasteDataHandler.h"
#include "StoredBlockReading.h"
#include "ValueToJson.h"
#include "common/KeptCorrections.h"

#include <orvengine/LegacyConverters.h>
#include <testsupport/ChildProcess.h>
#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace startuptest;

namespace appcontroller_test {
namespace {

class ApplicationRun : public testing::Test {
protected:
    std::string log(const std::string& prefix) const
    {
        const auto file = findLogFile(root.path(), prefix);
        return file ? testsupport::readBytes(*file) : std::string();
    }
    bool waitForLog(const std::string& prefix, const std::string& text, std::chrono::milliseconds limit = 60s) const
    {
        return waitUntil([&] { return log(prefix).find(text) != std::string::npos; }, limit);
    }
    // A generated photograph in the run's home.
    fs::path photo() { return generatedPhoto(root.path() / "photos"); }
    void useApplication(int type) { root.setEnv("VZ_APPCONTROLLER_TYPE", std::to_string(type)); }

    testsupport::TestRoot root;
};

const std::string kHdrLog = "HDR Lumo.";
const std::string kTestLog = "Test.";

struct RootViewCase {
    QStringList arguments;
    std::string url;
    std::vector<std::string> lines;
};

TEST_F(ApplicationRun, RootViewFollowsAboutAndUserInterfaceOptions)
{
    const std::vector<RootViewCase> cases = {
        {{}, "qrc:/multi_app/res/qml/main.qml", {"show UI: true"}},
        {{"--showUI=2"}, "qrc:/multi_app/res/qml/main.qml", {"show UI: true"}},
        {{"--showUI=0"}, "qrc:/app/res/qml/noUImain.qml", {"show UI: false"}},
        {{"--showUI=abc"}, "qrc:/app/res/qml/noUImain.qml", {"show UI: false"}},
        {{"--aboutMode"},
         "qrc:/app/res/qml/aboutMain.qml",
         {"In aboutMode GUI mode will be turned off", "show UI: false",
          "All command arguments except --aboutMode and --host will be ignored"}},
    };
    for (const RootViewCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        testsupport::TestRoot run;
        ChildProcess app(QStringLiteral(HDRLUMO), c.arguments);
        ASSERT_TRUE(waitUntil([&] {
            const auto file = findLogFile(run.path(), kHdrLog);
            return file && testsupport::readBytes(*file).find("UiController started") != std::string::npos;
        }));
        app.terminate();
        ASSERT_TRUE(app.waitForEnd());
        const std::string text = testsupport::readBytes(*findLogFile(run.path(), kHdrLog));
        EXPECT_NE(text.find("Load QML url = " + c.url), std::string::npos);
        for (const std::string& line : c.lines)
            EXPECT_NE(text.find(line), std::string::npos) << line;
        EXPECT_EQ(text.find("QML Object creation error"), std::string::npos);
    }
}

struct PasteCase {
    const char* name;
    int application;
    std::string params; // file content; empty: the legacy fixture
    bool inputExists;
    int exitCode;
    const char* line;
};

TEST_F(ApplicationRun, PasteCommandEndsWithItsOutcome)
{
    // An earlier generation's serialized parameters, converted on the way.
    const std::string legacy = "VELSERIAL 1\nInfo.pluginName=s:Tamber2\nEngine.TamberParams.TamberContrast=d:40\n";
    // The film application's earlier layout converts to blocks it no longer reads.
    const std::string unreadable =
        testsupport::readBytes(fs::path(PROJECT_SOURCE_DIR) / "tests/qt/vel4/logic/correctiondata/fixtures/zozura_legacy.velser");
    const std::string brighter = R"({"TamberParams": {"TamberBrightness": 20}})";
    const std::vector<PasteCase> cases = {
        {"json corrections", 0, brighter, true, 0, "pasted to "},
        {"older corrections", 0, legacy, true, 0, "pasted to "},
        {"older corrections the application no longer reads", 3, unreadable, true, 255, "No usable corrections"},
        {"garbage", 0, "not corrections at all", true, 255, "Bad params file content!"},
        {"json that is not a dictionary", 0, "[1, 2]", true, 255, "Bad params file content!"},
        {"missing input", 0, brighter, false, 254, "Input image not loaded!"},
        {"output not writable", 0, brighter, true, 253, "Output image not saved!"},
        // Nothing the application reads: never the plain image as if edited.
        {"no corrections", 0, "{}", true, 255, "No usable corrections in the params file!"},
        {"a group that is a text", 0, R"({"TamberParams": "strong"})", true, 255, "No usable corrections"},
        {"a group that is a list", 0, R"({"TamberParams": [1, 2]})", true, 255, "No usable corrections"},
        {"another application's corrections", 0, R"({"HDRLumoToneMappingParams": {"strength": 40}})", true, 255,
         ": HDRLumoToneMappingParams; the groups and keys this application reads: "},
        // What is not taken is named, with the groups that would be.
        {"a value without its group", 0, R"({"TamberContrast": 4294967336})", true, 255,
         ": TamberContrast; the groups and keys this application reads: LocalParameters, LocalParametersV2, "
         "TamberLACPoints_Blue, TamberLACPoints_Green, TamberLACPoints_RGB, TamberLACPoints_Red, TamberParams, "
         "WhiteBalanceRGBActive, WhiteBalanceRGBTemperature\n"},
        {"values beside those taken", 0,
         R"({"TamberParams": {"TamberBrightness": 20, "TamberBrightnes": 5}, "TamberWarmth": 1})", true, 0,
         ": TamberParams/TamberBrightnes, TamberWarmth; the groups and keys this application reads: "},
        // Misspelled keys are named wherever they lie, also where nothing else is.
        {"misspelled keys of a group", 0, R"({"TamberParams": {"TamberContrastt": 50, "TamberBrightnes": 80}})", true,
         255,
         ": TamberParams/TamberBrightnes, TamberParams/TamberContrastt; the groups and keys this application reads: "},
        {"a misspelled key deep in a group", 1,
         R"({"DuvuroLumoParams": {"GlobalAdjustments": {"globalContrastX": 40}}})", true, 255,
         ": DuvuroLumoParams/GlobalAdjustments/globalContrastX; the groups and keys this application reads: "},
        {"an empty group", 0, R"({"TamberParams": {}})", true, 255, ": TamberParams; the groups"},
        // Refused as the command-line processor refuses them, naming what is out of range.
        {"values beyond their ranges", 0,
         R"({"TamberParams": {"TamberContrast": 4294967336}, "TamberLACPoints_RGB": {"highNodeX": 5, "gamma": 7}})",
         true, 255, "the corrections are refused: "},
    };
    const fs::path input = photo();
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        useApplication(c.application);
        const fs::path params = root.path() / "params.txt";
        testsupport::writeBytes(params, c.params);
        const fs::path output = c.exitCode == 253 ? root.path() / "no such folder" / "out.jpg"
                                                  : root.path() / (std::string(c.name) + ".jpg");
        const fs::path source = c.inputExists ? input : root.path() / "missing.tif";
        const auto run = testsupport::runProgram(
            TEST_APP,
            {"--paste", "--input", source.string(), "--params", params.string(), "--output", output.string()},
            root.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(fs::exists(output), c.exitCode == 0);
        EXPECT_NE(log(kTestLog).find(c.line), std::string::npos) << c.line;
        // The terminal keeps to warnings; the log file has every line.
        EXPECT_EQ(run.err.find("] [debug] "), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("] [info] "), std::string::npos) << run.err;
        EXPECT_NE(log(kTestLog).find("] [debug] "), std::string::npos);
        if (c.exitCode != 0)
            EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
        for (const auto& file : findFiles(root.path(), ".log"))
            fs::remove(file);
    }
}

// A params file that is no regular file, or longer than stored corrections
// may be, holds no usable corrections: the paste ends at once with 255.
TEST_F(ApplicationRun, PasteOfParamsThatAreNoCorrectionsFileEndsAt255)
{
    const fs::path input = photo();
    testsupport::NamedPipe pipe(root.path() / "pipe.json");
    fs::create_symlink("/dev/zero", root.path() / "zero.json");
    testsupport::writeBytes(root.path() / "long.json",
                            R"({"BrightnessParams":{"Brightness":20},"Note":")" +
                                std::string(Orv::kMaxStoredParametersSize, 'n') + "\"}");
    for (const fs::path& params : {pipe.path(), root.path() / "zero.json", root.path() / "long.json"}) {
        SCOPED_TRACE(params.string());
        const fs::path output = root.path() / (params.stem().string() + ".jpg");
        testsupport::RunResult run;
        ASSERT_TRUE(pipe.returnsWithin(120, [&] {
            run = testsupport::runProgram(
                TEST_APP, {"--paste", "--input", input.string(), "--params", params.string(), "--output", output.string()},
                root.path());
        })) << "blocked";
        EXPECT_EQ(run.exitCode, 255) << run.err;
        EXPECT_FALSE(fs::exists(output));
        EXPECT_NE(log(kTestLog).find("Cannot read the params file " + params.string()), std::string::npos);
        for (const auto& file : findFiles(root.path(), ".log"))
            fs::remove(file);
    }
}

// A paste whose input is not there says so, with its path, and never calls
// it unsupported.
TEST_F(ApplicationRun, PasteOfAMissingInputSaysItDoesNotExist)
{
    const fs::path params = root.path() / "params.json";
    testsupport::writeBytes(params, R"({"TamberParams": {"TamberBrightness": 20}})");
    const fs::path missing = root.path() / "absent.jpg";
    const fs::path output = root.path() / "out.jpg";
    const auto run = testsupport::runProgram(
        TEST_APP, {"--paste", "--input", missing.string(), "--params", params.string(), "--output", output.string()},
        root.path());
    EXPECT_EQ(run.exitCode, 254) << run.err;
    EXPECT_NE(run.err.find("The image file " + missing.string() + " does not exist."), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Input image not loaded!"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("IsImageSupported"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(output));
}

// An unattended paste starts no in-app message window, even for a person
// whose store asks for it every day, and where there is no display: no one
// follows the run, and the day's opening is left for a run someone follows.
TEST_F(ApplicationRun, AnUnattendedPasteStartsNoMessageWindowAndLeavesNoCrashReport)
{
    root.setEnv("DISPLAY", std::nullopt);
    // Not the machine-wide settings of the test runs, which keep the window shut.
    root.setEnv("XDG_CONFIG_DIRS", (root.path() / "no machine settings").string());
    const fs::path store = root.configHome() / "Orv" / "Vel Zuradezudi 7.conf";
    testsupport::writeBytes(store, "[inappview]\ndisplayMode=1\n");
    const fs::path params = root.path() / "params.json";
    testsupport::writeBytes(params, R"({"TamberParams": {"TamberBrightness": 20}})");
    const fs::path output = root.path() / "pasted.jpg";
    const auto run = testsupport::runProgram(
        TAMBERAPP, {"--paste", "--input", photo().string(), "--params", params.string(), "--output", output.string()},
        root.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(output));
    const auto logs = findLogFiles(root.path(), "Tamber.");
    ASSERT_EQ(logs.size(), 1u);
    const std::string text = testsupport::readBytes(logs.front());
    EXPECT_NE(text.find("pasted to "), std::string::npos) << text;
    EXPECT_EQ(text.find("IAV process"), std::string::npos) << text;
    EXPECT_TRUE(findLogFiles(root.path(), "inappview.").empty());
    EXPECT_TRUE(findFiles(root.dataHome() / "Orv" / "Vel Zuradezudi 7" / "Inappview", "").empty());
    EXPECT_EQ(testsupport::readBytes(store).find("lastAccessDate"), std::string::npos);
}

TEST_F(ApplicationRun, PasteWithoutAllThreeValuesDoesNothing)
{
    ChildProcess app(QStringLiteral(TEST_APP), {"--paste", "--input", QString::fromStdString(photo().string()), "--showUI=0"});
    ASSERT_TRUE(waitForLog(kTestLog, "UiController started"));
    EXPECT_NE(log(kTestLog).find("Wrong params received."), std::string::npos);
    // Nothing else of the command line is acted on: the application waits.
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(processExists(app.pid()));
    app.terminate();
    ASSERT_TRUE(app.waitForEnd());
}

// The launcher plays the host plug-in: it serves a generated image, starts
// the application with "-h <port>" and reports what came back. The
// application is told its host on the command line, as detection would
// find it from its parent.
TEST_F(ApplicationRun, HostRunWithoutUserInterfaceAppliesAtOnce)
{
    const auto run = testsupport::runProgram(HOST_LAUNCHER, {"--showUI", "0", TEST_APP, "--hostType=1", "--hostName=Photoshop"}, root.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("exit code: 0"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("successfull=1"), std::string::npos) << run.out;
    EXPECT_NE(log(kTestLog).find("thread finished"), std::string::npos);
}

// What each application hands its host after a run is what it stores with
// a result: its top-level keys are taken for it from a corrections file and
// by the headless tools, and a block of them reads whole.
TEST_F(ApplicationRun, EachApplicationsCorrectionsReadWholeUnderItsOwnKeys)
{
    for (const QString& program : QStringLiteral(VZ_APPLICATION_PROGRAMS).split(':')) {
        const std::string name = fs::path(program.toStdString()).filename().string();
        SCOPED_TRACE(name);
        const auto run = testsupport::runProgram(
            HOST_LAUNCHER, {"--showUI", "0", program.toStdString(), "--hostType=1", "--hostName=Photoshop"},
            root.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto from = run.out.find("filter parameters: ");
        ASSERT_NE(from, std::string::npos) << run.out;
        const auto begin = from + std::string("filter parameters: ").size();
        const vel::Json corrections =
            vel::Json::parse(run.out.substr(begin, run.out.find("\nfilter name:", begin) - begin));
        const std::set<std::string>* taken = vel::plugin::common::correctionKeysOf(name);
        ASSERT_NE(taken, nullptr);
        for (const auto& [key, value] : corrections.items())
            EXPECT_TRUE(taken->contains(key)) << key;
        const vel::plugin::logic::StoredBlockReading reading = vel::plugin::logic::readStoredBlock(
            vel::plugin::logic::makeNonDestructiveBlock(corrections, name, "7").dump());
        EXPECT_TRUE(reading.whole()) << reading.description();
    }
}

struct PaletteCase {
    const char* name;
    int application;
    std::vector<std::string> options; // of the launcher
    std::string applied;              // in the corrections sent back
};

// The palette names a whole-correction preset or a filter of the stack: the
// run applies it before the first render, without a popup.
TEST_F(ApplicationRun, PaletteRunAppliesTheChosenPresetOrFilter)
{
    const std::vector<PaletteCase> cases = {
        {"preset", 0, {"--preset", "Warm Tones"}, R"("TamberWarmth": 40)"},
        {"filter", 2, {"--filter", "BiColor"}, R"("BiColor")"},
        // A preset of filters replaces the stack.
        {"preset of filters", 2, {"--preset", "Golden Landscape"}, R"("GraduatedNeutralDensity")"},
    };
    for (const PaletteCase& c : cases) {
        SCOPED_TRACE(c.name);
        useApplication(c.application);
        std::vector<std::string> arguments{"--showUI", "0"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.insert(arguments.end(), {TEST_APP, "--hostType=1", "--hostName=Photoshop"});
        const auto run = testsupport::runProgram(HOST_LAUNCHER, arguments, root.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("exit code: 0"), std::string::npos) << run.out;
        const auto parameters = run.out.find("filter parameters: ");
        ASSERT_NE(parameters, std::string::npos) << run.out;
        const std::string sent = run.out.substr(parameters, run.out.find("\nfilter name:", parameters) - parameters);
        EXPECT_NE(sent.find(c.applied), std::string::npos) << sent;
    }
}

TEST_F(ApplicationRun, HostImageTooSmallIsRefused)
{
    const auto run =
        testsupport::runProgram(HOST_LAUNCHER, {"--showUI", "0", "--width", "71", "--height", "500", TEST_APP, "--hostType=1", "--hostName=Photoshop"}, root.path());
    // The launcher's own code says that the application failed.
    ASSERT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.out.find("exit code: 255"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("successfull=0"), std::string::npos) << run.out;
}

TEST_F(ApplicationRun, HostWithUserInterfaceWaitsForTheUser)
{
    ChildProcess launcher(QStringLiteral(HOST_LAUNCHER), {"--showUI", "1", TEST_APP, "--hostType=1", "--hostName=Photoshop"}, root.path() / "launcher.txt");
    ASSERT_TRUE(waitForLog(kTestLog, "thread finished"));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(log(kTestLog).find("pasted to"), std::string::npos);
    launcher.terminateChildren();
    ASSERT_TRUE(launcher.waitForEnd());
    const std::string out = testsupport::readBytes(root.path() / "launcher.txt");
    EXPECT_NE(out.find("successfull=0"), std::string::npos) << out;
    EXPECT_NE(out.find("filter parameters: \n"), std::string::npos) << out;
}

// The host's stored corrections with one classic control point, as an
// older edit of the document left them.
std::string classicCorrections()
{
    using namespace ui::controlPoint;
    const LocalAdjustment point(1, "Control Point 1", true, false, false,
                                Geometry(std::make_unique<PointGeometry>(QPointF(0.5, 0.5), 0.2, 0.2)), {}, false,
                                false, 0);
    Orv::ValueArray classic;
    classic.Append(Orv::Value(LocalAdjustment::toDictionary(point, false)));
    Orv::Dictionary corrections;
    corrections.SetValueForKey("LocalParameters", Orv::Value(classic));
    corrections.SetValueForKey("LocalParamsAPIVersion", Orv::Value("V1"));
    return vel::dictionaryToJsonString(corrections);
}

// With a window the user is asked whether to convert them.
TEST_F(ApplicationRun, HostCorrectionsWithClassicAdjustmentsAskAboutTheConversion)
{
    ChildProcess launcher(QStringLiteral(HOST_LAUNCHER),
                          {"--showUI", "1", "--params", QString::fromStdString(classicCorrections()), TEST_APP,
                           "--hostType=1", "--hostName=Photoshop"},
                          root.path() / "launcher.txt");
    EXPECT_TRUE(waitForLog(kTestLog, "Classic local adjustments: the conversion is offered"));
    launcher.terminateChildren();
    ASSERT_TRUE(launcher.waitForEnd());
}

// Without one nobody can answer: the result keeps the classic adjustments.
TEST_F(ApplicationRun, HostRunWithoutUserInterfaceKeepsClassicAdjustments)
{
    const auto run = testsupport::runProgram(
        HOST_LAUNCHER, {"--showUI", "0", "--params", classicCorrections(), TEST_APP, "--hostType=1", "--hostName=Photoshop"},
        root.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("successfull=1"), std::string::npos) << run.out;
    const auto parameters = run.out.find("filter parameters: ");
    ASSERT_NE(parameters, std::string::npos) << run.out;
    const std::string sent = run.out.substr(parameters, run.out.find("\nfilter name:", parameters) - parameters);
    EXPECT_NE(sent.find(R"("LocalParamsAPIVersion": "V1")"), std::string::npos) << sent;
    EXPECT_EQ(log(kTestLog).find("the conversion is offered"), std::string::npos);
}

// A port on which nothing answers: after five seconds of silence the
// application gives up with -1.
TEST_F(ApplicationRun, HostThatNeverAnswersEndsTheRun)
{
    const SilentPort silent;
    ASSERT_NE(silent.port(), 0);
    const int port = silent.port();
    const auto run = testsupport::runProgram(TEST_APP, {"--host=" + std::to_string(port), "--showUI=0"}, root.path());
    EXPECT_EQ(run.exitCode, 255) << run.err;
    EXPECT_NE(log(kTestLog).find("started [::1]:" + std::to_string(port)), std::string::npos);
}

struct ColorProfileCase {
    const char* name;
    bool override;         // an unreadable display profile named on the command line
    bool systemProfile;    // a usable system profile exists
    bool host;             // a host run is waiting for its host meanwhile
    std::optional<int> exitCode; // none: the application keeps running
};

// Without a user interface every popup takes its first button at once:
// "Continue" with a usable system profile, else "Close", which ends the run.
TEST_F(ApplicationRun, DisplayProfileCheck)
{
    const std::vector<ColorProfileCase> cases = {
        {"no display profile: taken as sRGB", false, false, false, std::nullopt},
        {"unreadable profile, system profile used", true, true, false, std::nullopt},
        {"unreadable profile, no system profile", true, false, false, 255},
        {"closing while the host run waits", true, false, true, 255},
    };
    for (const ColorProfileCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TestRoot run;
        const fs::path icc = run.dataHome() / "icc";
        fs::create_directories(icc);
        if (c.systemProfile)
            plugincoretest::writeProfile(plugincoretest::wideGamutProfile(), icc / "display.icc");
        const fs::path broken = run.path() / "broken.icc";
        testsupport::writeBytes(broken, "no profile");
        QStringList arguments{"--showUI=0"};
        if (c.override)
            arguments << QString::fromStdString("--override_color_profile=" + broken.string());
        if (c.host)
            // Nothing listens on port 9 of the loopback address.
            arguments << "--host=9";
        ChildProcess app(QStringLiteral(TEST_APP), arguments);
        ASSERT_TRUE(waitUntil([&] {
            const auto file = findLogFile(run.path(), kTestLog);
            return file && testsupport::readBytes(*file).find("UiController started") != std::string::npos;
        }));
        if (c.exitCode) {
            ASSERT_TRUE(app.waitForEnd(20s));
            EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(app.process().exitCode(), *c.exitCode);
        } else {
            std::this_thread::sleep_for(1500ms);
            EXPECT_TRUE(processExists(app.pid()));
            app.terminate();
            ASSERT_TRUE(app.waitForEnd());
        }
        if (c.systemProfile)
            EXPECT_NE(testsupport::readBytes(*findLogFile(run.path(), kTestLog)).find("user applied default valid color profile"),
                      std::string::npos);
    }
}

} // namespace
} // namespace appcontroller_test
