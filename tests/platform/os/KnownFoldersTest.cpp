/*
 * Checks where os places its configuration, data, cache, machine-wide and temporary folders. Each
 * test creates a TestRoot first, bends its environment variables or folder permissions, and only
 * then asks for a folder, so the answer must come from the state at the time of the call. Besides
 * the normal locations, the tests cover the fallbacks and the empty path for a folder that cannot
 * be made.
 */
#include "os/KnownFolders.h"
#include "testsupport/TestRoot.h"
#include "testsupport/ChildProcess.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(KnownFolders, FollowTheXdgVariablesAndCreateTheFolders)
{
    testsupport::TestRoot root;
    // Removed first, so that the directory check below proves that the lookup itself creates the
    // folder.
    fs::remove_all(root.configHome());
    EXPECT_EQ(os::roamingAppDataFolder(), root.configHome());
    EXPECT_TRUE(fs::is_directory(root.configHome()));
    EXPECT_EQ(os::localAppDataFolder(), root.dataHome());
    EXPECT_EQ(os::cacheFolder(), root.home() / ".cache");
    EXPECT_TRUE(fs::is_directory(root.home() / ".cache"));
    EXPECT_EQ(os::commonAppDataFolder(), root.machineRoot());
    EXPECT_EQ(os::programDataFolder(), root.machineRoot());
}

TEST(KnownFolders, FallBackToTheHomeFolderWhenVariablesAreUnsetOrRelative)
{
    testsupport::TestRoot root;
    root.setEnv("XDG_CONFIG_HOME", std::nullopt);
    // The XDG rules have relative paths ignored, so this value must act like an unset variable.
    root.setEnv("XDG_DATA_HOME", "relative/path");
    root.setEnv("XDG_CACHE_HOME", std::nullopt);
    EXPECT_EQ(os::roamingAppDataFolder(), root.home() / ".config");
    EXPECT_EQ(os::localAppDataFolder(), root.home() / ".local/share");
    EXPECT_EQ(os::cacheFolder(), root.home() / ".cache");
}

TEST(KnownFolders, AFolderThatCannotBeCreatedGivesAnEmptyPath)
{
    testsupport::TestRoot root;
    // A regular file in the middle of the path stops the creation for every user, root included,
    // which missing permissions would not do.
    const fs::path blocker = root.path() / "file";
    testsupport::writeBytes(blocker, "x");
    root.setEnv("XDG_CONFIG_HOME", (blocker / "config").string());
    EXPECT_TRUE(os::roamingAppDataFolder().empty());
}

TEST(KnownFolders, ProgramDataFallsBackToThePerUserStateFolderWhenUnusable)
{
    testsupport::TestRoot root;
    testsupport::writeBytes(root.path() / "file", "x");
    root.setEnv("VZ_MACHINE_ROOT", (root.path() / "file" / "machine").string());
    EXPECT_EQ(os::programDataFolder(), root.stateHome());
}

TEST(KnownFolders, ProgramDataFallsBackToThePerUserStateFolderWhenNotWritable)
{
    // Root may write anywhere.
    EXPECT_EQ(testsupport::runUnprivileged([] {
        testsupport::TestRoot root;
        // Without write permission the folder still exists and can be listed: commonAppDataFolder
        // goes on naming it, while programDataFolder needs a writable place and moves to the state
        // folder.
        fs::permissions(root.machineRoot(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(os::programDataFolder(), root.stateHome());
        EXPECT_EQ(os::commonAppDataFolder(), root.machineRoot());
              }),
              0);
}

TEST(KnownFolders, PrivateTempFolderIsClosedToOthers)
{
    testsupport::TestRoot root;
    EXPECT_EQ(os::privateTempFolder(), root.runtimeDir());

    // A runtime folder open to others is not used; a folder of our own is made instead.
    ::chmod(root.runtimeDir().c_str(), 0755);
    // The replacement folder is made below TMPDIR, so pointing it at the test root lets the parent
    // be checked.
    root.setEnv("TMPDIR", root.path().string());
    const fs::path folder = os::privateTempFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.parent_path(), root.path());
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}
