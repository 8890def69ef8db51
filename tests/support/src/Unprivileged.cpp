/*
 * Runs a check as an ordinary user: a root process forks a child that gives up its rights first,
 * and any other process runs the check in place. Failures gtest records in the child stay in the
 * child's memory, so the parent learns of them from the exit code and adds one failure of its own.
 */
#include "testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

int failedParts()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test)
        return 0;
    int failed = 0;
    for (int i = 0; i < test->result()->total_part_count(); ++i)
        failed += test->result()->GetTestPartResult(i).failed() ? 1 : 0;
    return failed;
}

[[noreturn]] void runInChild(const std::function<void()>& check)
{
    // Groups and gid go first: once setuid has given up root, the process may no longer change
    // them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0) {
        std::perror("dropping privileges");
        std::fflush(nullptr);
        ::_exit(2);
    }
    const char* temp = std::getenv("TMPDIR");
    if (!temp || ::access(temp, W_OK | X_OK) != 0)
        ::setenv("TMPDIR", "/tmp", 1);
    // The child inherits failures recorded before the fork, so only an increase counts: 2 before
    // and 2 after exits 0.
    const int before = failedParts();
    check();
    const bool failed = failedParts() > before;
    std::fflush(nullptr);
    ::_exit(failed ? 1 : 0);
}

} // namespace

void runUnprivileged(const std::function<void()>& check)
{
    if (::geteuid() != 0) {
        check();
        return;
    }
    // Text still buffered here would be copied into the child and written twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot fork to drop privileges";
        return;
    }
    if (child == 0)
        runInChild(check);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the check failed as user " << kUnprivilegedId << " (wait status " << status << ")";
}

} // namespace testsupport
