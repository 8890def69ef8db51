// Two ctest runs of the sandbox probe at once in this build tree, beside the
// run this test is in: each has a sandbox of its own, made at its start and
// removed at its end; neither removes what the other, or this run, still
// uses; and the sandbox of a run that ended without its cleanup goes.
#include "SandboxProbe.h"

#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>

#include <cstdlib>
#include <future>
#include <sstream>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

fs::path scratchFolder()
{
    std::string pattern = (fs::temp_directory_path() / "test-runs-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

TEST(TestRuns, TwoRunsAtOnceInOneTreeKeepToTheirOwnSandboxes)
{
    const fs::path own = harness::runSandbox(getppid());
    ASSERT_TRUE(fs::is_directory(own / "tmp")) << own;
    const fs::path scratch = scratchFolder();
    ASSERT_FALSE(scratch.empty());
    const fs::path meeting = scratch / "meeting";
    fs::create_directories(meeting);
    // No process has this id: the sandbox of a run that ended without its
    // cleanup, with a folder that a test left without write permission.
    const fs::path stale = fs::path(VZ_TEST_SANDBOX_ROOT) / "99999999-1";
    testsupport::writeBytes(stale / "home/left/behind", "x");
    fs::permissions(stale / "home/left", fs::perms::owner_read | fs::perms::owner_exec);

    const auto start = [&](const std::string& role) {
        fs::create_directories(scratch / role);
        return std::async(std::launch::async, [=] {
            return testsupport::runProgram(
                "/usr/bin/env",
                {std::string(harness::kMeetingVariable) + "=" + meeting.string(),
                 std::string(harness::kRoleVariable) + "=" + role, CTEST_COMMAND, "--test-dir", TEST_TREE, "-L",
                 "^sandbox$", "--no-tests=error", "--output-on-failure"},
                scratch / role);
        });
    };
    auto first = start("first");
    auto second = start("second");
    const testsupport::RunResult firstRun = first.get();
    testsupport::writeBytes(meeting / harness::kFirstEnded, "");
    const testsupport::RunResult secondRun = second.get();

    EXPECT_EQ(firstRun.exitCode, 0) << firstRun.out << firstRun.err;
    EXPECT_EQ(secondRun.exitCode, 0) << secondRun.out << secondRun.err;
    const std::string firstSandbox = testsupport::readBytes(meeting / "first.sandbox");
    const std::string secondSandbox = testsupport::readBytes(meeting / "second.sandbox");
    ASSERT_FALSE(firstSandbox.empty()) << firstRun.out;
    ASSERT_FALSE(secondSandbox.empty()) << secondRun.out;
    EXPECT_NE(firstSandbox, secondSandbox);
    EXPECT_EQ(fs::path(firstSandbox).parent_path(), fs::path(VZ_TEST_SANDBOX_ROOT));
    EXPECT_FALSE(fs::exists(firstSandbox)) << "the first run's sandbox outlived it";
    EXPECT_FALSE(fs::exists(secondSandbox)) << "the second run's sandbox outlived it";
    EXPECT_TRUE(fs::is_directory(own / "tmp")) << "a run removed the sandbox of this one";
    EXPECT_FALSE(fs::exists(stale)) << "the ended run's sandbox stayed";

    std::error_code ec;
    if (fs::exists(stale, ec))
        fs::permissions(stale / "home/left", fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(stale, ec);
    fs::remove_all(scratch, ec);
}

// ctest keeps each test's timing by its name, and a rerun of the failed ones
// finds them by name: a case named by its value's raw bytes (pointers
// included) gets a new name in every build.
TEST(TestRuns, EveryTestsNameStaysTheSameFromBuildToBuild)
{
    const fs::path scratch = scratchFolder();
    ASSERT_FALSE(scratch.empty());
    const testsupport::RunResult listing =
        testsupport::runProgram(CTEST_COMMAND, {"--test-dir", TEST_TREE, "-N"}, scratch);
    ASSERT_EQ(listing.exitCode, 0) << listing.err;
    std::istringstream lines(listing.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.find("-byte object <"), std::string::npos) << line;
    EXPECT_NE(listing.out.find("Total Tests:"), std::string::npos) << listing.out;
    std::error_code ec;
    fs::remove_all(scratch, ec);
}

} // namespace
