// The README's run command on the programs of this build: without a display
// it takes the headless road to a pasted photograph, with one it opens
// hdrlumo's main window on a sample photograph; a normal run of either logs
// no error.
#include "SandboxProbe.h"

#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>
#include <testsupport/XServer.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

#include <gtest/gtest.h>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// What a normal run writes at warning level by design: the logger's last
// line, and on a machine without OpenGL (as the tests' X servers are) the
// platform's notice and the software rendering that takes its place. The
// window run is closed at its first preview frame, while the side panels may
// still be built in the background: the QML engine notes those unfinished
// builds when it goes.
const char* const kExpectedWarnings[] = {"About to be destoryed", "Cannot create platform OpenGL context",
                                         "fallback to software rendering",
                                         "items in the process of being created at engine destruction"};

// The lines of the output that report a fault: errors, critical lines, the
// sanitizers' reports and the warnings that a normal run does not write.
std::vector<std::string> faultLines(const std::string& output)
{
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const bool fault = line.find("] [error] ") != std::string::npos ||
                           line.find("] [critical] ") != std::string::npos ||
                           line.find("ERROR: ") != std::string::npos ||
                           line.find("runtime error:") != std::string::npos;
        bool unexpectedWarning = line.find("] [warning] ") != std::string::npos;
        for (const char* expected : kExpectedWarnings)
            unexpectedWarning = unexpectedWarning && line.find(expected) == std::string::npos;
        if (fault || unexpectedWarning)
            found.push_back(line);
    }
    return found;
}

class RunCommand : public testing::Test {
protected:
    // The application's log file, in the run's own home.
    std::string applicationLog() const
    {
        std::string text;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(root.configHome() / "Orv/Vel Zuradezudi 7/logs", ec))
            if (entry.path().filename().string().starts_with("HDR Lumo."))
                text += testsupport::readBytes(entry.path());
        return text;
    }

    // Runs the command without a display, on the programs of `build` or, when
    // that is empty, on the release build that the command builds, and checks
    // that it wrote every photograph of the headless road and no fault.
    void expectTheHeadlessRoad(const std::string& build)
    {
        std::vector<std::string> args{"-u", "DISPLAY",     "-u", "WAYLAND_DISPLAY",
                                      "-u", "VZ_RUN_XVFB", "-u", "VZ_RUN_BUILD"};
        if (!build.empty())
            args.push_back("VZ_RUN_BUILD=" + build);
        args.insert(args.end(), {RUN_SCRIPT, samples.string()});
        const testsupport::RunResult run = testsupport::runProgram("/usr/bin/env", args, root.path());
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        for (const char* written :
             {"edited.jpg", "edited.tif", "edited-nondestructive.tif", "edited-reopened.tif", "hdr-edited.jpg"})
            EXPECT_TRUE(fs::is_regular_file(samples / written) && fs::file_size(samples / written) > 0) << written;
        EXPECT_NE(run.out.find("hdrlumo wrote " + (samples / "hdr-edited.jpg").string()), std::string::npos) << run.out;
        EXPECT_EQ(faultLines(run.out + run.err), std::vector<std::string>()) << run.err;
    }

    testsupport::TestRoot root;
    const fs::path samples = root.path() / "samples";
};

TEST_F(RunCommand, WithoutADisplayTheHeadlessRoadPastesAPhotographAndLogsNoError)
{
    expectTheHeadlessRoad(TEST_TREE);
}

// The command as a person types it after a clone: it builds and runs the
// release build, whose files compile one by one (this build compiles most
// of them in batches). scripts/test.sh builds it before the tests, so that
// here the command's build step finds nothing left to do.
TEST_F(RunCommand, AsAPersonTypesItTheReleaseBuildTakesTheHeadlessRoad)
{
    ASSERT_TRUE(fs::is_regular_file(fs::path(RELEASE_TREE) / "build.ninja"))
        << "no release build in " RELEASE_TREE ": scripts/test.sh builds it (scripts/build.sh release)";
    expectTheHeadlessRoad("");
}

TEST_F(RunCommand, WithADisplayHdrlumoShowsASamplePhotographInItsMainWindowAndLogsNoError)
{
    // Xvfb is one of the packages the build installs.
    ASSERT_TRUE(testsupport::XServer::installed()) << "no Xvfb to run an X server";
    testsupport::XServer server({"-screen", "0", "1920x1080x24"});
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";

    // As a person starts it on a desktop: no platform chosen for it.
    std::vector<std::string> args{"/usr/bin/env",
                                  "-u",
                                  "QT_QPA_PLATFORM",
                                  "-u",
                                  "VZ_RUN_XVFB",
                                  "DISPLAY=" + server.display(),
                                  std::string("VZ_RUN_BUILD=") + TEST_TREE,
                                  RUN_SCRIPT,
                                  samples.string()};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const fs::path errors = root.path() / "run.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (root.path() / "run.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A group of its own, so that the whole run can be ended.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ASSERT_EQ(spawned, 0);

    const bool shown = harness::waitUntil(
        [&] { return applicationLog().find("First preview frame shown") != std::string::npos; }, 600s);
    // The person closes it: the application ends in order on SIGTERM.
    ::kill(-pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::string log = applicationLog();
    ASSERT_TRUE(shown) << testsupport::readBytes(errors) << log;
    EXPECT_NE(log.find((samples / "sample-3000x2000-8bit.jpg").string()), std::string::npos)
        << "the window shows the sample photograph";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << testsupport::readBytes(errors);
    EXPECT_EQ(faultLines(testsupport::readBytes(errors)), std::vector<std::string>());
}

} // namespace
