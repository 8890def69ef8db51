// The splash launcher in a probe process, and the splash process itself.
#include "ProcessTools.h"

#include <testsupport/TestRoot.h>

#include <csignal>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;
using namespace startuptest;

namespace {

// A probe process writes what it saw of the splash launch as "key: value" lines into a file, and
// the tests compare the parsed report with the probe's own path and pid. The launch tests vary the
// command line and the way the probe is started. The last two tests run the real executable with
// --splashScreen and check that its life is tied to the pid given in --host.
struct ProbeReport {
    std::string splash;
    std::vector<std::string> arguments;
    std::string executable;
    std::string output;
    std::string errors;
    std::string closed;
};

// Splits each line at its first ": ", so a value may itself contain that pair. Lines without it
// and unknown keys are skipped. Repeated "arg" lines add up in order, while for the other keys the
// last line wins: "arg: --host=12" appends "--host=12".
ProbeReport parseReport(const std::string& text)
{
    ProbeReport report;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(": ");
        if (colon == std::string::npos)
            continue;
        const std::string key = line.substr(0, colon);
        const std::string value = line.substr(colon + 2);
        if (key == "splash")
            report.splash = value;
        else if (key == "arg")
            report.arguments.push_back(value);
        else if (key == "exe")
            report.executable = value;
        else if (key == "output")
            report.output = value;
        else if (key == "errors")
            report.errors = value;
        else if (key == "closed")
            report.closed = value;
    }
    return report;
}

class SplashScreenTest : public testing::Test {
protected:
    // Runs the probe to its end and reads its report; the probe's pid comes back too.
    ProbeReport runProbe(const QString& program, const QStringList& arguments, pid_t* probePid = nullptr)
    {
        const fs::path output = root.path() / "probe.txt";
        ChildProcess probe(program, arguments, output, root.path() / "probe-errors.txt");
        if (probePid)
            *probePid = probe.pid();
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
        // After a failure the caller still gets whatever was written.
        EXPECT_TRUE(probe.waitForEnd());
        EXPECT_EQ(probe.process().exitCode(), 0);
        return parseReport(testsupport::readBytes(output));
    }

    testsupport::TestRoot root;
};

struct LaunchCase {
    const char* name;
    QStringList arguments;
    bool started;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages.
void PrintTo(const LaunchCase& param, std::ostream* out)
{
    *out << param.name;
}

class SplashLaunchTest : public SplashScreenTest, public testing::WithParamInterface<LaunchCase> {};

TEST_P(SplashLaunchTest, StartsTheSplashOnlyForAShownUserInterface)
{
    pid_t probePid = 0;
    const ProbeReport report = runProbe(QStringLiteral(LAUNCHER_PROBE), GetParam().arguments, &probePid);
    // Without a splash there is nothing else to compare, so the case ends here.
    if (!GetParam().started) {
        EXPECT_EQ(report.splash, "none");
        return;
    }
    const std::string probe = fs::canonical(LAUNCHER_PROBE).string();
    EXPECT_NE(report.splash, "none");
    // The whole list is compared, so an option of the probe such as --showUI=1 turning up in the
    // splash's command line fails the test.
    EXPECT_EQ(report.arguments,
              (std::vector<std::string>{probe, "--splashScreen", "--host=" + std::to_string(probePid)}));
    EXPECT_EQ(report.executable, probe);
    // Nobody reads the splash's output, so it goes nowhere rather than into a pipe.
    EXPECT_EQ(report.output, "/dev/null");
    EXPECT_EQ(report.errors, "/dev/null");
    EXPECT_EQ(report.closed, "gone");
}

// Text that is not a number counts like 0, and --aboutMode wins even over --showUI=1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplashLaunchTest,
    testing::Values(LaunchCase{"NoOptions", {}, true}, LaunchCase{"ShowUIOne", {"--showUI=1"}, true},
                    LaunchCase{"ShowUIZero", {"--showUI=0"}, false},
                    LaunchCase{"ShowUINotANumber", {"--showUI=yes"}, false},
                    LaunchCase{"AboutMode", {"--aboutMode"}, false},
                    LaunchCase{"AboutModeWithShowUI", {"--aboutMode", "--showUI=1"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplashScreenTest, SplashIsStartedFromTheRealExecutableWhateverNameStartedItsParent)
{
    const fs::path probe = fs::canonical(LAUNCHER_PROBE);
    // exec replaces the shell while keeping its pid, so probePid is the probe's own and can be
    // matched with --host. The probe starts as "./name", yet the splash's first argument must be
    // the full resolved path.
    const QString script = QStringLiteral("cd '%1' && exec ./%2")
                               .arg(QString::fromStdString(probe.parent_path().string()),
                                    QString::fromStdString(probe.filename().string()));
    pid_t probePid = 0;
    const ProbeReport report = runProbe(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, &probePid);
    // Fatal, because front() and back() on an empty vector are undefined.
    ASSERT_FALSE(report.arguments.empty());
    EXPECT_EQ(report.arguments.front(), probe.string());
    EXPECT_EQ(report.arguments.back(), "--host=" + std::to_string(probePid));
}

TEST_F(SplashScreenTest, SplashProcessEndsWithItsParent)
{
    // The splash is started by the test, not by this process, so only --host links the two.
    ChildProcess parent(QStringLiteral("/bin/sleep"), {QStringLiteral("600")});
    ChildProcess splash(QStringLiteral(HDRLUMO),
                        {QStringLiteral("--splashScreen"), QStringLiteral("--host=%1").arg(parent.pid())}, {},
                        root.path() / "splash-errors.txt");
    // It stays while the parent lives.
    EXPECT_FALSE(splash.waitForEnd(2s));

    ::kill(parent.pid(), SIGKILL);
    ASSERT_TRUE(splash.waitForEnd());
    EXPECT_EQ(splash.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(splash.process().exitCode(), 0);
}

TEST_F(SplashScreenTest, SplashProcessWithoutAParentToWatchEndsAtOnce)
{
    ChildProcess ended(QStringLiteral("/bin/true"), {});
    const QString endedPid = QString::number(ended.pid());
    ASSERT_TRUE(ended.waitForEnd());
    // The three hosts are none at all, one that is not a number, and the pid of a process that has
    // already ended.
    for (const QString& host : {QString(), QStringLiteral("--host=abc"), QStringLiteral("--host=") + endedPid}) {
        QStringList arguments{QStringLiteral("--splashScreen")};
        if (!host.isEmpty())
            arguments << host;
        ChildProcess splash(QStringLiteral(HDRLUMO), arguments, {}, root.path() / "splash-errors.txt");
        ASSERT_TRUE(splash.waitForEnd()) << host.toStdString();
        EXPECT_EQ(splash.process().exitStatus(), QProcess::NormalExit) << host.toStdString();
        // Code 1 tells this apart from the 0 of a splash whose parent ended while being watched.
        EXPECT_EQ(splash.process().exitCode(), 1) << host.toStdString();
    }
}

} // namespace
