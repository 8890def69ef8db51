// The real HDR executable and a test application over the same start-up,
// each in its own process and home.
#include "ProcessTools.h"

#include <common/ApplicationConfiguration.h>
#include <os/Processes.h>
#include <os/Registry.h>
#include <testsupport/ChildProcess.h>
#include <testsupport/TestRoot.h>
#include <vuz/PluginUtils.h>
#include <vuz/Utf8.h>

#include <QSettings>
#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using namespace startuptest;

namespace {

const std::string kLogPrefix = "HDR Lumo.";
const std::string kLanguageFallbackLine = "Language for current user (probably non-admin) was empty, that's why value "
                                          "from globalSettingsStorage was used as fall-back";

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class StartupTest : public testing::Test {
protected:
    std::string log() const
    {
        const auto file = findLogFile(root.path(), kLogPrefix);
        return file ? testsupport::readBytes(*file) : std::string();
    }
    bool logContains(const std::string& text) const { return log().find(text) != std::string::npos; }
    fs::path errorFile() const { return root.path() / "stderr.txt"; }

    // Starts the test application, which ends by itself with 3.
    void runExitingApp()
    {
        root.setEnv("VZ_STARTUP_TEST_VIEW", "ExitingView");
        ChildProcess app(QStringLiteral(TEST_APP), {}, {}, errorFile());
        ASSERT_TRUE(app.waitForEnd());
        ASSERT_EQ(app.process().exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(app.process().exitCode(), 3);
    }

    testsupport::TestRoot root;
};

// The child started with "--splashScreen", its arguments and its executable
// (read while the parent is stopped: it kills the child as soon as its user
// interface is up).
pid_t findSplashChild(pid_t parent, std::vector<std::string>& arguments, fs::path& executable)
{
    for (const pid_t child : childrenOf(parent)) {
        auto childArguments = commandLineOf(child);
        if (childArguments.size() > 1 && childArguments[1] == "--splashScreen") {
            executable = os::processExecutable(child).value_or(fs::path());
            arguments = std::move(childArguments);
            return child;
        }
    }
    return 0;
}

TEST_F(StartupTest, StartsWithSplashChildAndEndsInOrderOnTermination)
{
    ChildProcess app(QStringLiteral(HDRLUMO), {}, {}, errorFile());
    const pid_t pid = app.pid();
    ASSERT_GT(pid, 0);

    pid_t splash = 0;
    std::vector<std::string> splashArguments;
    fs::path splashExecutable;
    ASSERT_TRUE(waitUntil([&] {
        whileStopped(pid, [&] { splash = findSplashChild(pid, splashArguments, splashExecutable); });
        return splash != 0 || !processExists(pid);
    }));
    ASSERT_NE(splash, 0) << "no splash child seen";
    const std::string executable = fs::canonical(HDRLUMO).string();
    EXPECT_EQ(splashArguments,
              (std::vector<std::string>{executable, "--splashScreen", "--host=" + std::to_string(pid)}));
    EXPECT_EQ(splashExecutable, executable);

    ASSERT_TRUE(waitUntil([&] { return logContains("UiController started"); }));
    // Closed once the user interface is up, and reaped.
    EXPECT_TRUE(waitUntil([&] { return !processExists(splash); }));

    app.terminate();
    ASSERT_TRUE(app.waitForEnd());
    EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process().exitCode(), 0);
    const std::string text = log();
    EXPECT_TRUE(appearInOrder(text, {"CrashReporter found at path: " + fs::path(executable).parent_path().string(),
                                     "Starting VEL application for branch ", "Product version: 7.0.4.1",
                                     "show UI: true", "Load QML url = qrc:/multi_app/res/qml/main.qml",
                                     "UiController started", "Termination requested by signal 15",
                                     "app returned value: 0", "About to be destoryed"}))
        << text;
}

// A FIFO among the presets a first start takes over holds nothing up: the
// start-up passes it over, and the application ends in order on SIGTERM.
TEST_F(StartupTest, AFifoAmongThePresetsToTakeOverHoldsUpNothing)
{
    const fs::path folder = vuz::toUtf8(vuz::getUserPresetsFolder("Vel 6 HDR Lumo", vuz::PluginVersion::V3));
    fs::create_directories(folder);
    testsupport::NamedPipe pipe(folder / "a.json");
    ChildProcess app(QStringLiteral(HDRLUMO), {}, {}, errorFile());
    ASSERT_TRUE(waitUntil([&] { return logContains("UiController started"); })) << log();
    app.terminate();
    ASSERT_TRUE(app.waitForEnd());
    EXPECT_EQ(app.process().exitCode(), 0);
}

TEST_F(StartupTest, LoopExitCodeIsLoggedAndReturnedAfterAnOrderedTeardown)
{
    runExitingApp();
    const std::string text = log();
    // The database goes first, then the user interface, then the application object, the logging last.
    EXPECT_TRUE(appearInOrder(text, {"UiController started", "app returned value: 3",
                                     "test controller destroyed, application alive", "About to be destoryed"}))
        << text;
}

// The correction engine fails after the framework was ready, when nobody
// waits for it any more: the application cannot render and ends in order,
// with the error shown.
TEST_F(StartupTest, ALateEngineFailureEndsTheApplicationInOrderWithTheErrorShown)
{
    root.setEnv("VZ_STARTUP_TEST_VIEW", "WaitingView");
    root.setEnv("VZ_STARTUP_TEST_ENGINE", "failsLate");
    ChildProcess app(QStringLiteral(TEST_APP), {}, {}, errorFile());
    ASSERT_TRUE(app.waitForEnd(30s)) << "the application went on running";
    EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process().exitCode(), 1);
    const std::string text = log();
    EXPECT_TRUE(appearInOrder(text, {"UiController started", "Failed to initialize Orv Engine",
                                     "app returned value: 1", "test controller destroyed, application alive",
                                     "About to be destoryed"}))
        << text;
    // Without a window system the message box is a line on standard error.
    EXPECT_NE(testsupport::readBytes(errorFile()).find("Failed to initialize Orv Engine"), std::string::npos);
}

struct RootViewCase {
    const char* name;
    QStringList arguments;
    std::vector<std::string> lines;
    // 0: the view stays until it is ended; else the run ends by itself.
    int exitCode = 0;
};

void PrintTo(const RootViewCase& param, std::ostream* out)
{
    *out << param.name;
}

class RootViewTest : public StartupTest, public testing::WithParamInterface<RootViewCase> {};

TEST_P(RootViewTest, LoadsTheViewTheCommandLineAsksFor)
{
    ChildProcess app(QStringLiteral(HDRLUMO), GetParam().arguments, {}, errorFile());
    ASSERT_TRUE(waitUntil([&] { return logContains("UiController started"); }));
    if (GetParam().exitCode == 0)
        app.terminate();
    ASSERT_TRUE(app.waitForEnd());
    // A view that could not be created would have ended the loop with -1.
    EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process().exitCode(), GetParam().exitCode);
    const std::string text = log();
    EXPECT_TRUE(appearInOrder(text, GetParam().lines)) << text;
    EXPECT_EQ(text.find("QML Object creation error"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RootViewTest,
    testing::Values(RootViewCase{"AboutMode",
                                 {"--aboutMode"},
                                 {"In aboutMode GUI mode will be turned off", "show UI: false",
                                  "Load QML url = qrc:/app/res/qml/aboutMain.qml",
                                  "All command arguments except --aboutMode and --host will be ignored",
                                  "UiController started"}},
                    // Without a host nobody could end a run without a window.
                    RootViewCase{"NoUserInterface",
                                 {"--showUI=0"},
                                 {"show UI: false", "Load QML url = qrc:/app/res/qml/noUImain.qml",
                                  "A run with --showUI=0 needs its host", "UiController started"},
                                 255}),
    [](const auto& info) { return std::string(info.param.name); });

// A FIFO in place of a settings file that every start reads: the start
// goes on with the defaults, a warning names the file, the FIFO stays.
class SettingsFifoTest : public StartupTest, public testing::WithParamInterface<const char*> {
protected:
    fs::path settingsFile() const
    {
        const std::string which = GetParam();
        if (which == "UserRegistry")
            return os::registry::locateKey(os::registry::Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7")->file;
        if (which == "UserOrganisation")
            return os::registry::locateKey(os::registry::Hive::CurrentUser, "Software\\Orv")->file;
        return os::registry::locateKey(os::registry::Hive::LocalMachine, "Software\\Orv\\Vel Zuradezudi 7")->file;
    }
};

TEST_P(SettingsFifoTest, StartsWithTheDefaultsAndLeavesTheFifo)
{
    const fs::path file = settingsFile();
    fs::create_directories(file.parent_path());
    testsupport::NamedPipe pipe(file);
    ChildProcess app(QStringLiteral(HDRLUMO), {}, {}, errorFile());
    ASSERT_TRUE(waitUntil([&] { return logContains("UiController started"); })) << testsupport::readBytes(errorFile());
    app.terminate();
    ASSERT_TRUE(app.waitForEnd());
    EXPECT_EQ(app.process().exitCode(), 0);
    const std::string warning = "Settings file " + file.string() + " is not read: a FIFO, not a regular file";
    EXPECT_TRUE(logContains(warning) || testsupport::readBytes(errorFile()).find(warning) != std::string::npos)
        << testsupport::readBytes(errorFile());
    EXPECT_TRUE(fs::is_fifo(file));
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFifoTest, testing::Values("UserRegistry", "UserOrganisation", "Machine"));

// The user's settings file of the collection, too large to be settings or
// with a stored list that asks for 2^31 entries (64 GiB, an abort of the
// sanitized build, when it was read): the start goes on with the
// defaults, a warning names the file and where it is kept, and it is kept
// there whole.
TEST_F(StartupTest, ASettingsFileBeyondWhatSettingsHoldIsKeptAsideAndTheStartGoesOn)
{
    const fs::path file =
        os::registry::locateKey(os::registry::Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7")->file;
    const struct {
        const char* name;
        std::function<void()> write;
        std::string reason;
    } cases[] = {
        {"1 GiB",
         [&] {
             testsupport::writeBytes(file, "[General]\nshowInstantHelp=false\n");
             fs::resize_file(file, std::uintmax_t{1} << 30); // sparse
         },
         "it is 1073741824 bytes, more than the 4194304 a settings file may hold"},
        {"a stored list asking for 2^31 entries",
         [&] { testsupport::writeBytes(file, "[General]\nshowInstantHelp=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xf0)\n"); },
         "it holds a stored value of a kind the settings do not hold"},
    };
    // The first bytes only: the large file is never read whole.
    const auto head = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes(64, '\0');
        in.read(bytes.data(), std::streamsize(bytes.size()));
        bytes.resize(std::size_t(in.gcount()));
        return bytes;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root.configHome());
        fs::create_directories(file.parent_path());
        c.write();
        const std::uintmax_t size = fs::file_size(file);
        const std::string before = head(file);
        {
            ChildProcess app(QStringLiteral(HDRLUMO), {}, {}, errorFile());
            ASSERT_TRUE(waitUntil([&] { return logContains("UiController started"); }))
                << testsupport::readBytes(errorFile());
            app.terminate();
            ASSERT_TRUE(app.waitForEnd());
            EXPECT_EQ(app.process().exitCode(), 0);
        }
        const fs::path kept = file.string() + ".refused";
        const std::string warning = "Settings file " + file.string() + " is not read: " + c.reason + " - it is kept as " +
                                    kept.string() + " and the defaults are used";
        EXPECT_TRUE(logContains(warning) || testsupport::readBytes(errorFile()).find(warning) != std::string::npos)
            << testsupport::readBytes(errorFile());
        ASSERT_TRUE(fs::is_regular_file(kept));
        EXPECT_EQ(fs::file_size(kept), size);
        EXPECT_EQ(head(kept), before);
        EXPECT_LT(fs::exists(file) ? fs::file_size(file) : 0, std::uintmax_t{4096});
        for (const auto& logFile : findFiles(root.path(), ".log"))
            fs::remove(logFile);
    }
}

// The installation's machine-wide record with a stored value of a kind the
// settings do not hold: the start goes on with the defaults and leaves the
// file, which every user's palette, merge and uninstaller read, as it is.
TEST_F(StartupTest, ADamagedMachineWideSettingsFileStaysInPlace)
{
    const fs::path file = os::registry::locateKey(ui::common::kInstallationSettingsPath.toStdString())->file;
    const std::string text = "[General]\nInstallPath=/opt/Orv/bin\n[Installation]\nHDRLumoPath=/opt/Orv/bin/hdrlumo\n"
                             "windowArea=@Variant(\\0\\0\\0\\x13\\0\\0\\0\\x1\\0\\0\\0\\x2\\0\\0\\0\\x3\\0\\0\\0\\x4)\n"
                             "[Locations]\n0_Path=/opt/Host/Plug-ins\n";
    testsupport::writeBytes(file, text);
    runExitingApp();
    EXPECT_EQ(testsupport::readBytes(file), text);
    EXPECT_FALSE(fs::exists(file.string() + ".refused"));
    const std::string warning = "Settings file " + file.string() +
                                " is not read: it holds a stored value of a kind the settings do not hold - the "
                                "defaults are used and the file is left as it is";
    EXPECT_NE((testsupport::readBytes(errorFile()) + log()).find(warning), std::string::npos)
        << testsupport::readBytes(errorFile());
}

struct LanguageCase {
    const char* name;
    std::optional<int> user;
    std::optional<int> machine;
    std::optional<int> expected;
    int fallbackLines;
};

void PrintTo(const LanguageCase& param, std::ostream* out)
{
    *out << param.name;
}

class LanguageFallbackTest : public StartupTest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageFallbackTest, InstalledLanguageServesOnlyAUserWithoutOne)
{
    const LanguageCase& param = GetParam();
    const fs::path userFile =
        os::registry::locateKey(os::registry::Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7")->file;
    const fs::path machineFile =
        os::registry::locateKey(ui::common::kInstallationSettingsPath.toStdString())->file;
    fs::create_directories(userFile.parent_path());
    fs::create_directories(machineFile.parent_path());
    {
        QSettings user(QString::fromStdString(userFile.string()), QSettings::IniFormat);
        user.setValue("showInstantHelp", false);
        if (param.user)
            user.setValue("currentLanguage", *param.user);
        QSettings machine(QString::fromStdString(machineFile.string()), QSettings::IniFormat);
        if (param.machine)
            machine.setValue("currentLanguage", *param.machine);
    }

    runExitingApp();

    QSettings user(QString::fromStdString(userFile.string()), QSettings::IniFormat);
    const QVariant language = user.value("currentLanguage");
    if (param.expected)
        EXPECT_EQ(language.toInt(), *param.expected);
    else
        EXPECT_FALSE(language.isValid());
    const std::string errors = testsupport::readBytes(errorFile()) + log();
    EXPECT_EQ(occurrences(errors, kLanguageFallbackLine), param.fallbackLines);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageFallbackTest,
                         testing::Values(LanguageCase{"UserHasNone", std::nullopt, 5, 5, 1},
                                         LanguageCase{"UserHasOne", 2, 5, 2, 0},
                                         LanguageCase{"NeitherHasOne", std::nullopt, std::nullopt, std::nullopt, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class CrashReportTest : public StartupTest {
protected:
    fs::path reports() const { return root.dataHome() / "Orv" / "Vel Zuradezudi 7" / "HDR Lumo" / "crash_reports"; }

    // Crashes the test application, starts hdrlumo once more and returns the
    // report that the second start packed.
    nlohmann::json crashAndRestart()
    {
        // A report service address selects the reporter that attaches the
        // log; nothing is sent without the user's consent.
        EXPECT_TRUE(os::registry::writeValue(os::registry::Hive::CurrentUser,
                                             "Software\\Orv\\Vel Zuradezudi 7\\CrashReports", "ServiceAddress",
                                             "http://127.0.0.1:9/", os::registry::WriteMode::CreateKey));
        root.setEnv("VZ_STARTUP_TEST_VIEW", "CrashingView");
        {
            ChildProcess crashing(QStringLiteral(TEST_APP), {}, {}, errorFile());
            EXPECT_TRUE(crashing.waitForEnd());
            EXPECT_EQ(crashing.process().exitStatus(), QProcess::CrashExit);
        }
        crashLog = log();
        EXPECT_TRUE(findFiles(reports(), ".zip").empty());

        // The terminal keeps to warnings: the second start's own log says when it is up. A start within
        // the same second as the crash appends to the crashed run's log file, so starts are counted.
        const auto startsLogged = [&] {
            int starts = 0;
            for (const fs::path& file : findFiles(root.path(), ".log")) {
                starts += occurrences(testsupport::readBytes(file), "UiController started");
            }
            return starts;
        };
        const int earlierStarts = startsLogged();
        const fs::path nextErrors = root.path() / "stderr-next.txt";
        ChildProcess next(QStringLiteral(HDRLUMO), {}, {}, nextErrors);
        EXPECT_TRUE(waitUntil([&] { return startsLogged() > earlierStarts; })) << testsupport::readBytes(nextErrors);
        next.terminate();
        EXPECT_TRUE(next.waitForEnd());
        EXPECT_EQ(next.process().exitCode(), 0);

        archives = findFiles(reports(), ".zip");
        if (archives.size() != 1)
            return {};
        return nlohmann::json::parse(testsupport::readBytes(archives.front().parent_path() / "report.json"), nullptr,
                                     false);
    }

    std::string crashLog;
    std::vector<fs::path> archives;
};

TEST_F(CrashReportTest, CrashOfTheApplicationIsPackedWithItsLogAtTheNextStart)
{
    const nlohmann::json report = crashAndRestart();
    EXPECT_TRUE(appearInOrder(crashLog, {"CrashReporter found at path: ", "UiController started",
                                         "Forced crash report generation"}))
        << crashLog;
    ASSERT_EQ(archives.size(), 1u);
    const std::string name = archives.front().filename().string();
    EXPECT_EQ(name.rfind(kLogPrefix, 0), 0u) << name;
    EXPECT_NE(name.find(".log."), std::string::npos) << name;
    EXPECT_GT(fs::file_size(archives.front()), 0u);

    // The report names the application and the standalone host it ran under.
    ASSERT_TRUE(report.is_object());
    EXPECT_NE(report.value("reason", "").find("Forced crash report generation"), std::string::npos);
    const auto& tags = report["tags"];
    EXPECT_EQ(tags.value("Plugin Name", ""), "HDR Lumo");
    EXPECT_EQ(tags.value("Plugin Version", ""), "7.0.4.1");
    EXPECT_EQ(tags.value("Host Name", "-"), "Standalone");
    EXPECT_EQ(tags.value("Host Version", "-"), "");
}

TEST_F(CrashReportTest, OnlyAHostOfAnotherTypeReplacesTheReportedHost)
{
    // Standalone (0) to another standalone: kept; to a Photoshop-type host (1): replaced; to another of that
    // type: kept.
    root.setEnv("VZ_STARTUP_TEST_HOSTS", "Other Standalone:0;Editor:1;Another Editor:1");
    const nlohmann::json report = crashAndRestart();
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["tags"].value("Host Name", "-"), "Editor");
    EXPECT_EQ(report["tags"].value("Host Version", "-"), "");
}

} // namespace
