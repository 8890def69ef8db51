#include "os/Processes.h"
#include "os/SystemInfo.h"
#include "testsupport/TestRoot.h"

#include <gtest/gtest.h>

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
    testsupport::writeBytes(root.path() / "junk", std::string("\x7f" "ELF\x02garbage", 12));
    EXPECT_FALSE(os::readFileVersion(root.path() / "junk"));
}

TEST(SystemInfo, CountsProcessorsAndMemory)
{
    EXPECT_GE(os::logicalProcessorCount(), 1u);
    EXPECT_GT(os::residentMemoryBytes(), 0u);
    EXPECT_EQ(os::windowsBuildNumber(), 0u);
}
