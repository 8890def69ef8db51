#include "os/Processes.h"
#include "testsupport/ChildProcess.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(Processes, ListsThisProcessUnderItsFullExecutableName)
{
    const auto processes = os::listProcesses();
    ASSERT_TRUE(processes);
    const auto self = std::find_if(processes->begin(), processes->end(),
                                   [](const os::ProcessEntry& p) { return p.pid == ::getpid(); });
    ASSERT_NE(self, processes->end());
    // Longer than the 15 characters the kernel keeps as the command name.
    EXPECT_EQ(self->exeName, "platform_os_tests");
    EXPECT_TRUE(std::is_sorted(processes->begin(), processes->end(),
                               [](const auto& a, const auto& b) { return a.pid < b.pid; }));
}

TEST(Processes, KnowsTheCurrentExecutableAndTheParent)
{
    const auto exe = os::currentExecutable();
    ASSERT_TRUE(exe);
    EXPECT_EQ(exe->filename(), "platform_os_tests");
    EXPECT_EQ(os::parentProcessId(::getpid()), ::getppid());
    EXPECT_EQ(os::parentProcessId(-5), 0);
}

// Only a process that this one started counts as its own: not one of the
// same name that another process started, nor one that another user runs.
TEST(Processes, OwnProcessesAreTheOnesThisProcessStarted)
{
    const struct {
        const char* name;
        testsupport::StartAs how;
        bool own;
    } cases[] = {
        {"vz-own-child", testsupport::StartAs::Child, true},
        {"vz-own-orphan", testsupport::StartAs::Orphan, false},
        {"vz-own-other-user", testsupport::StartAs::OtherUser, false},
    };
    testsupport::UnprivilegedFolder shared;
    for (const auto& c : cases) {
        EXPECT_EQ(os::isOwnProcessRunning(c.name), false) << c.name;
        const testsupport::RunningProgram program(shared.path() / c.name, c.how);
        if (c.how == testsupport::StartAs::OtherUser && ::geteuid() != 0)
            continue; // another user's process can be had as root only
        ASSERT_NE(program.pid(), 0) << c.name;
        EXPECT_EQ(os::isOwnProcessRunning(c.name), c.own) << c.name;
    }
    // Nor is this process its own descendant.
    EXPECT_EQ(os::isOwnProcessRunning("platform_os_tests"), false);
}
