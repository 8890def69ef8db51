/*
 * Checks the helpers of vuz that ask the system: product folders, file and product versions,
 * running processes and the warning box. Folder and product version tests work in a TestRoot, so
 * they see only the files they write. The file version and process tests use the running test
 * program itself as their known subject.
 */
#include "testsupport/LogCapture.h"
#include "testsupport/TestRoot.h"
#include "vuz/SystemUtils.h"
#include "vuz/Utf8.h"

#include <gtest/gtest.h>
#include <os/Desktop.h>
#include <os/Processes.h>
#include <os/SystemInfo.h>

namespace fs = std::filesystem;

// Gives this test program the versions that FileVersionsOfOurBinariesAndOfOtherFiles reads back:
// the first four numbers are the file version 1.2.3.4. The major version comes from the second
// group, which is why it is 7 and not 1.
VZ_EMBED_VERSION(1, 2, 3, 4, 7, 0, 4, 0);

namespace {
std::wstring w(const fs::path& p)
{
    return vuz::fromUtf8(p.string());
}
} // namespace

TEST(SystemUtils, FoldersOfTheProductAndTheSharedConfigFile)
{
    testsupport::TestRoot root;
    EXPECT_EQ(vuz::getLocalAppDataFolder(), w(root.dataHome() / "Orv/Vel Zuradezudi 7"));
    EXPECT_EQ(vuz::getRoamingMakerFolder("hdrlumo"), w(root.configHome() / "Orv/hdrlumo"));
    EXPECT_EQ(vuz::getVelZuradezudiConfigPath(), w(root.machineRoot() / "Orv/Vel Zuradezudi 7/VelZuradezudi.cfg"));
    EXPECT_FALSE(fs::exists(root.machineRoot() / "Orv")) << "looking the file up creates nothing";

    // Non-ASCII folder names survive whatever the process locale is.
    root.setEnv("XDG_DATA_HOME", (root.path() / "Daten für Bilder").string());
    // The data folder was already asked for at the top of this test, so the new location also
    // shows that the variable is read again and not kept from the first call.
    EXPECT_EQ(vuz::getVelPluginDataLocation("Prüfung", vuz::PluginVersion::V4),
              w(root.path() / "Daten für Bilder/Orv/Vel Zuradezudi 7/Prüfung"));
}

TEST(SystemUtils, PluginDataLocationOfEachGeneration)
{
    testsupport::TestRoot root;
    // Versions 0 and 1 have no product folder, 2 and 3 share that of product 6, and 4 uses that of
    // product 7.
    const struct {
        int version;
        fs::path expected;
    } cases[] = {
        {0, root.dataHome() / "Orv/Presets"},
        {1, root.dataHome() / "Orv/Presets"},
        {2, root.dataHome() / "Orv/Vel Zuradezudi 6/Presets"},
        {3, root.dataHome() / "Orv/Vel Zuradezudi 6/Presets"},
        {4, root.dataHome() / "Orv/Vel Zuradezudi 7/Presets"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vuz::getVelPluginDataLocation("Presets", static_cast<vuz::PluginVersion>(c.version)), w(c.expected))
            << c.version;

    testsupport::LogCapture log;
    // Here the whole location is empty, folder name included. Helpers that append to it therefore
    // end up with a relative path.
    EXPECT_EQ(vuz::getVelPluginDataLocation("Presets", static_cast<vuz::PluginVersion>(7)), L"");
    EXPECT_TRUE(log.contains(spdlog::level::err, "Invalid plugin version enum 7"));
}

TEST(SystemUtils, FileVersionsOfOurBinariesAndOfOtherFiles)
{
    const std::wstring self = w(*os::currentExecutable());
    EXPECT_EQ(vuz::getFileVersionString(self), "1.2.3.4");
    EXPECT_EQ(vuz::getFileMajorVersion(self), 7u);
    // A file without an embedded version gives zeros, and a missing file gives 0 as well, so
    // neither case needs handling by the caller.
    EXPECT_EQ(vuz::getFileVersionString(L"/bin/sh"), "0.0.0.0");
    EXPECT_EQ(vuz::getFileMajorVersion(L"/does/not/exist"), 0u);
}

TEST(SystemUtils, OsVersionNamesOnlyBuildsFrom22000)
{
    // 19045 lies below the first build that gets a name, so the text is empty; 22000 itself is
    // already included.
    EXPECT_EQ(vuz::getOsVersionForBuild(19045), "");
    EXPECT_EQ(vuz::getOsVersionForBuild(22000), "Windows 11 (22000)");
    EXPECT_EQ(vuz::getOsVersionForBuild(22631), "Windows 11 (22631)");
    EXPECT_EQ(vuz::getOsVersion(), "");
}

TEST(SystemUtils, CollectionVersionFallsBackToTheDisplayVersion)
{
    testsupport::TestRoot root;
    const fs::path file = root.machineRoot() / "Orv/Vel Zuradezudi.conf";
    EXPECT_EQ(vuz::getVelZuradezudiVersion(), "");
    testsupport::writeBytes(file, "[General]\nDisplayVersion=7.0.4\n");
    EXPECT_EQ(vuz::getVelZuradezudiVersion(), "7.0.4");
    // With both entries present, version wins over DisplayVersion. The file is rewritten between
    // calls, so each call has to read it afresh.
    testsupport::writeBytes(file, "[General]\nDisplayVersion=7.0.4\nversion=7.0.4.123\n");
    EXPECT_EQ(vuz::getVelZuradezudiVersion(), "7.0.4.123");
}

TEST(SystemUtils, ProcessNamesMatchBySubstringAndCase)
{
    EXPECT_TRUE(vuz::isProcessRunning("vuz_tests"));
    EXPECT_TRUE(vuz::isProcessRunning("_tests"));
    EXPECT_FALSE(vuz::isProcessRunning("VUZ_TESTS"));
    // Empty text is part of every name, so it matches whatever is running.
    EXPECT_TRUE(vuz::isProcessRunning(""));
    EXPECT_FALSE(vuz::isProcessRunning("no-such-process-name-here"));
}

TEST(SystemUtils, WarningBoxGoesThroughTheHook)
{
    std::string seen;
    os::setMessageBoxHook([&](std::string_view caption, std::string_view text) {
        seen = std::string(caption) + "|" + std::string(text);
    });
    vuz::showWarningMessageBox("Caption", "Grüße");
    // The hook holds a reference to seen, so it is removed before that variable goes out of scope.
    os::setMessageBoxHook(nullptr);
    EXPECT_EQ(seen, "Caption|Grüße");
    EXPECT_GE(vuz::getNumberOfProcessors(), 1u);
}
