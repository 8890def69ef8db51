// A test of the ctest run it is in: every folder of its environment lies in
// the sandbox of that run, and what it writes there stays its own for the
// run's length, whatever another run in the same build tree does meanwhile.
#include "SandboxProbe.h"

#include <testsupport/TestRoot.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

struct SandboxFolder {
    const char* variable;
    const char* inSandbox;
    bool madeBySetup;
};
const SandboxFolder kFolders[] = {
    {"HOME", "home", true},
    {"XDG_CONFIG_HOME", "home/.config", true},
    {"XDG_DATA_HOME", "home/.local/share", true},
    {"XDG_STATE_HOME", "home/.local/state", true},
    {"XDG_CACHE_HOME", "home/.cache", false},
    {"XDG_RUNTIME_DIR", "run", true},
    {"VZ_MACHINE_ROOT", "machine", true},
    {"TMPDIR", "tmp", true},
};
// The folders that tests write into, where a run leaves its mark.
const char* const kMarked[] = {"HOME", "XDG_RUNTIME_DIR", "VZ_MACHINE_ROOT", "TMPDIR"};

class SandboxProbe : public testing::Test {
protected:
    ~SandboxProbe() override
    {
        std::error_code ec;
        for (const fs::path& marker : markers)
            fs::remove(marker, ec);
    }

    void leaveMarks()
    {
        for (const char* folder : kMarked) {
            markers.push_back(fs::path(variable(folder)) / ("probe-" + run));
            testsupport::writeBytes(markers.back(), run);
        }
    }
    // The marks of other runs in the folders this one writes into.
    std::vector<std::string> marksOfOthers() const
    {
        std::vector<std::string> found;
        for (const char* folder : kMarked) {
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(variable(folder), ec)) {
                const std::string name = entry.path().filename().string();
                if (name.rfind("probe-", 0) == 0 && name != "probe-" + run)
                    found.push_back(entry.path().string());
            }
        }
        return found;
    }

    const std::string run = harness::runId(getppid());
    const fs::path sandbox = harness::runSandbox(getppid());
    std::vector<fs::path> markers;
};

TEST_F(SandboxProbe, EachFolderOfTheEnvironmentLiesInTheRunsOwnSandbox)
{
    ASSERT_FALSE(run.empty()) << "the probe runs as a test of ctest";
    for (const SandboxFolder& folder : kFolders) {
        EXPECT_EQ(variable(folder.variable), (sandbox / folder.inSandbox).string()) << folder.variable;
        if (folder.madeBySetup)
            EXPECT_TRUE(fs::is_directory(sandbox / folder.inSandbox)) << folder.variable;
    }
    std::error_code ec;
    EXPECT_EQ(fs::temp_directory_path(ec), sandbox / "tmp") << ec.message();
    struct stat runtime {};
    ASSERT_EQ(::stat((sandbox / "run").c_str(), &runtime), 0);
    EXPECT_EQ(runtime.st_mode & 0777, 0700u) << "the runtime folder is the user's alone";
}

TEST_F(SandboxProbe, WhatARunWritesStaysItsOwnWhileAnotherRunComesAndGoes)
{
    ASSERT_FALSE(run.empty()) << "the probe runs as a test of ctest";
    leaveMarks();
    EXPECT_EQ(marksOfOthers(), std::vector<std::string>());
    const std::string meeting = variable(harness::kMeetingVariable);
    if (meeting.empty())
        return; // a run of its own: no other run to meet
    const std::string role = variable(harness::kRoleVariable);
    ASSERT_TRUE(role == "first" || role == "second") << role;
    const fs::path other = fs::path(meeting) / (role == "first" ? "second.sandbox" : "first.sandbox");
    testsupport::writeBytes(fs::path(meeting) / (role + ".sandbox.part"), sandbox.string());
    fs::rename(fs::path(meeting) / (role + ".sandbox.part"), fs::path(meeting) / (role + ".sandbox"));

    // Both runs are going now, each with its marks in its own sandbox.
    ASSERT_TRUE(harness::waitUntil([&] { return fs::exists(other); }, 300s)) << "the other run did not come";
    EXPECT_NE(testsupport::readBytes(other), sandbox.string());
    EXPECT_EQ(marksOfOthers(), std::vector<std::string>());
    if (role == "first")
        return;

    // The first run has ended and removed its sandbox: this one's is as it was.
    ASSERT_TRUE(harness::waitUntil([&] { return fs::exists(fs::path(meeting) / harness::kFirstEnded); }, 600s));
    for (const fs::path& marker : markers)
        EXPECT_EQ(testsupport::readBytes(marker), run) << marker;
    std::error_code ec;
    const fs::path temporary = fs::temp_directory_path(ec);
    ASSERT_FALSE(ec) << ec.message();
    std::string pattern = (temporary / "after-XXXXXX").string();
    const int file = ::mkstemp(pattern.data());
    EXPECT_GE(file, 0) << "no temporary file after the other run ended";
    if (file >= 0) {
        ::close(file);
        fs::remove(pattern, ec);
    }
}

} // namespace
