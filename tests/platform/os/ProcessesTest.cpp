#include "os/Processes.h"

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
