// The host launcher against a small application that speaks the protocol.
#include <testsupport/TestRoot.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct LaunchResult {
    int status = -1;
    std::string output;
};

LaunchResult launch(const std::string& arguments)
{
    LaunchResult run;
    const std::string command = std::string(HOST_LAUNCHER) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool has(const LaunchResult& run, const std::string& line)
{
    return run.output.find(line + "\n") != std::string::npos;
}

} // namespace

TEST(HostLauncher, ServesTheImageAndReportsTheApplicationsResult)
{
    testsupport::TestRoot root;
    const LaunchResult run = launch("--width 96 --height 64 --depth 16 --params stored " + std::string(FAKE_APP));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(has(run, "exit code: 0")) << run.output;
    EXPECT_TRUE(has(run, "return status: successfull=1 brush_mode=0")) << run.output;
    EXPECT_NE(run.output.find("filter parameters: inverted:stored:/"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(".icc\n"), std::string::npos) << run.output;
    EXPECT_TRUE(has(run, "filter name: Inverted")) << run.output;
    EXPECT_TRUE(has(run, "apply options: layer=1 smart_object=0 document='' width=0 height=0 next_plugin='next'"))
        << run.output;
    // Inverting changes every byte of the 96 x 64 RGB pixels at 2 bytes a sample.
    EXPECT_TRUE(has(run, "result: 36864 of 36864 bytes changed")) << run.output;
}

TEST(HostLauncher, CancelledRunReportsNoSuccess)
{
    testsupport::TestRoot root;
    const LaunchResult run = launch(std::string(FAKE_APP) + " cancel");
    // The application's failure is the launcher's too.
    ASSERT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(has(run, "exit code: 1")) << run.output;
    EXPECT_TRUE(has(run, "return status: successfull=0 brush_mode=0")) << run.output;
    EXPECT_TRUE(has(run, "result: 0 of 921600 bytes changed")) << run.output;
}

TEST(HostLauncher, AnOutputThatCannotBeWrittenFailsTheRun)
{
    testsupport::TestRoot root;
    const std::string folder = (root.path() / "missing").string();
    const LaunchResult run = launch("--output " + folder + "/result.raw " + std::string(FAKE_APP));
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_TRUE(has(run, "exit code: 0")) << run.output;
    EXPECT_TRUE(has(run, "vzhostlauncher: cannot write " + folder + "/result.raw")) << run.output;

    const LaunchResult written = launch("--output " + (root.path() / "result.raw").string() + " " + FAKE_APP);
    EXPECT_EQ(written.status, 0) << written.output;
    EXPECT_EQ(testsupport::readBytes(root.path() / "result.raw").size(), 921600u);
}

TEST(HostLauncher, RefusesBadArguments)
{
    testsupport::TestRoot root;
    for (const std::string arguments : {"", "--depth 12 app", "--width", "--width x app"})
        EXPECT_EQ(launch(arguments).status, 2) << arguments;
    EXPECT_EQ(launch("/no/such/application").status, 2);
}
