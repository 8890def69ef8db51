/*
 * Tests ParentProcessWatch on forked children that sleep until killed, separating a process that
 * has ended from one that has also been reaped.
 */
#include "ProcessTools.h"

#include <startup/ParentProcessWatch.h>

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace startuptest;

// Returns -1 when fork fails, hence the callers' check for a positive pid before they signal it.
pid_t startPausedChild()
{
    const pid_t child = fork();
    if (child == 0) {
        pause();
        // Leaves without the exit handlers and buffered output inherited from the test program.
        _exit(0);
    }
    return child;
}

TEST(ParentProcessWatchTest, SeesTheEndOfAWatchedProcessBeforeItIsReaped)
{
    const pid_t child = startPausedChild();
    ASSERT_GT(child, 0);
    const auto watch = ui::startup::ParentProcessWatch::open(child);
    ASSERT_NE(watch, nullptr);
    EXPECT_FALSE(watch->hasEnded());

    // Until waitpid below, the dead child stays a zombie that still holds its pid; the watch must
    // report the end already then.
    kill(child, SIGKILL);
    EXPECT_TRUE(waitUntil([&] { return watch->hasEnded(); }));
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(watch->hasEnded());
}

TEST(ParentProcessWatchTest, RefusesWhatCannotBeWatched)
{
    const pid_t child = startPausedChild();
    ASSERT_GT(child, 0);
    kill(child, SIGKILL);
    // Once reaped, the pid names no process any more.
    waitpid(child, nullptr, 0);
    for (const pid_t pid : {pid_t(0), pid_t(-1), child})
        EXPECT_EQ(ui::startup::ParentProcessWatch::open(pid), nullptr) << pid;
}

} // namespace
