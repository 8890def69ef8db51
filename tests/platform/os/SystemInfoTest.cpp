/*
 * Checks the os queries against facts the test sets up or reads itself: a version embedded in this
 * binary, files that carry none, and a CPU affinity mask that is narrowed and then restored.
 */
#include "os/Processes.h"
#include "os/SystemInfo.h"
#include "testsupport/TestRoot.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <vector>

// The first four numbers are read back below as the file version and the last four as the product
// version, so both places must change together.
VZ_EMBED_VERSION(1, 2, 3, 4, 7, 0, 4, 0);

TEST(SystemInfo, ReadsTheVersionEmbeddedInOurBinaries)
{
    const auto version = os::readFileVersion(*os::currentExecutable());
    ASSERT_TRUE(version);
    EXPECT_EQ(version->file, (os::VersionQuad{1, 2, 3, 4}));
    EXPECT_EQ(version->product, (os::VersionQuad{7, 0, 4, 0}));
}

TEST(SystemInfo, OtherFilesCarryNoVersion)
{
    testsupport::TestRoot root;
    EXPECT_FALSE(os::readFileVersion("/bin/sh"));
    EXPECT_FALSE(os::readFileVersion(root.path() / "missing"));
    // ELF magic with junk behind it. The literal is split because the E would otherwise be read as
    // a further hex digit of the escape.
    testsupport::writeBytes(root.path() / "junk", std::string("\x7f" "ELF\x02garbage", 12));
    EXPECT_FALSE(os::readFileVersion(root.path() / "junk"));
}

TEST(SystemInfo, CountsProcessorsAndMemory)
{
    EXPECT_GE(os::logicalProcessorCount(), 1u);
    EXPECT_GT(os::residentMemoryBytes(), 0u);
    EXPECT_EQ(os::windowsBuildNumber(), 0u);
}

TEST(SystemInfo, UsableProcessorsFollowTheAffinity)
{
    cpu_set_t original;
    ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &original))
            allowed.push_back(cpu);
    for (std::size_t count : {std::size_t{1}, std::size_t{2}}) {
        // With a single permitted CPU the two-CPU round is skipped.
        if (count > allowed.size())
            continue;
        cpu_set_t narrowed;
        CPU_ZERO(&narrowed);
        for (std::size_t i = 0; i < count; ++i)
            CPU_SET(allowed[i], &narrowed);
        ASSERT_EQ(sched_setaffinity(0, sizeof narrowed, &narrowed), 0);
        EXPECT_EQ(int(os::usableProcessorCount()), int(count));
    }
    // The mask outlives the test body, so it is put back for whatever runs next.
    ASSERT_EQ(sched_setaffinity(0, sizeof original, &original), 0);
    EXPECT_EQ(int(os::usableProcessorCount()), int(allowed.size()));
}
