// The uninstall command, then the configuration reset, on a machine that
// an installation and the applications have used.

#include "Installer.h"
#include "InstallerConfig.h"
#include "NativeSettings.h"
#include "SharedFolders.h"
#include "TreeSnapshot.h"
#include "Uninstaller.h"

#include "testsupport/TestRoot.h"

#include <QJsonObject>
#include <gtest/gtest.h>

#include <map>

namespace {

namespace fs = std::filesystem;
using installer_test::difference;
using installer_test::snapshot;
using testsupport::writeBytes;

class Uninstall : public ::testing::Test {
protected:
    void SetUp() override
    {
        // What the user had before: another maker's data, a host editor's own plug-ins.
        writeBytes(data / "Other/keep.txt", "mine");
        writeBytes(root.path() / "ps/Plug-ins/own.8bf", "host's own");
        writeBytes(lightroom / "External Editor Presets/Mine.lrtemplate", "user's preset");
        // Folders of the system and the hosts that are there before any
        // installation: the maker's folder of the machine among them, and the
        // shader cache another program of the toolkit made.
        for (const fs::path& folder : {root.machineRoot() / "Start Menu/Programs", root.machineRoot() / "Pictures",
                                       lightroom / "Modules", lightroom / "Export Presets", root.home() / ".cache",
                                       root.machineRoot() / "Orv"})
            fs::create_directories(folder);
        writeBytes(root.home() / ".cache/qtshadercache-arm64-little_endian-lp64/other", "another program's");
        before = snapshot(roots);
    }

    // What an installation, a configuration and the applications leave.
    void install()
    {
        setup::SharedFolders::recordBeforeInstallation();
        const QString rootDir = QString::fromStdString((root.path() / "install").string());
        for (const char* product : {"hdrlumo", "quellapp"})
            writeBytes(root.path() / "install/bin" / product, "#!/bin/sh\n");
        const QJsonArray hosts{QJsonObject{{"appName", "Photoshop CS6"}, {"pluginPath", QString::fromStdString((root.path() / "ps/Plug-ins").string())}, {"type", 0}},
                               QJsonObject{{"appName", "Lightroom Classic"}, {"pluginPath", QString::fromStdString(lightroom.string())}, {"type", 2}}};
        installer.writeConfigs(QJsonObject{{"hosts", hosts}, {"rootDir", rootDir}, {"language", 1}}, {"hdrlumo", "quellapp"});
        writeBytes(root.path() / "ps/Plug-ins/Orv3/Vel Zuradezudi 7/hdrlumo/VelZuradezudi.8bf", "plug-in");
        writeBytes(lightroom / "Modules/Vel7PluginParam.lrplugin/Info.lua", "module");
        writeBytes(lightroom / "External Editor Presets/analoglumo.lrtemplate", "preset");
        writeBytes(lightroom / "Export Presets/Vel Zuradezudi 7/Export.lrtemplate", "export");
        writeBytes(root.machineRoot() / "Start Menu/Programs/Orv Vel Zuradezudi 7/hdrlumo.lnk", "");
        writeBytes(root.machineRoot() / "Pictures/Vel 7 Perspective Samples/a.jpg", "");
        writeBytes(root.machineRoot() / "Orv/Vel Zuradezudi 7/VelZuradezudi.cfg", "<configuration/>");
        writeBytes(root.machineRoot() / "Orv/bin/plugins/x", "");
        writeBytes(collection / "data.db", "database");
        writeBytes(collection / "dbBackups/data.db_20261229_101500.bak", "database");
        writeBytes(collection / "hdrlumo/hdrlumo.config", "settings");
        writeBytes(data / "Orv/hdrlumo/cache/thumb", "");
        writeBytes(palette / "com.orv.Vel7.kestrel.lastedit.prefs", "last edit");
        writeBytes(palette / "palette.prefs", "preferences");
        writeBytes(data / "Orv/Vel Zuradezudi 7 Palette/cache/c", "");
        writeBytes(collection / "Kestrel Palette/crash_reports/completed/r", "");
        writeBytes(root.home() / ".cache/Vel Zuradezudi 7 Palette/shaders/s", "");
        // What a run of the applications leaves: their crash report databases
        // under their short names, the message window's, the noise profiles'
        // default folder and the toolkit's shader cache.
        for (const char* reporter : {"HDR Lumo", "Quell", "Inappview"})
            for (const char* part : {"completed", "new", "pending"})
                fs::create_directories(collection / reporter / "crash_reports" / part);
        fs::create_directories(data / "quellapp/Profiles");
        writeBytes(root.home() / ".cache/qtshadercache-x86_64-little_endian-lp64/program", "binary");
    }

    testsupport::TestRoot root;
    fs::path data = root.dataHome();
    fs::path collection = root.dataHome() / "Orv/Vel Zuradezudi 7";
    fs::path palette = collection / "Vel Zuradezudi 7 Palette";
    fs::path lightroom = root.configHome() / "Adobe/Lightroom";
    std::vector<fs::path> roots{root.home(), root.machineRoot(), root.path() / "ps"};
    std::map<std::string, std::string> before;
    setup::InstallerConfig config;
    setup::Installer installer{config, [](std::chrono::milliseconds) {}};
};

TEST_F(Uninstall, ThenResetLeavesWhatWasThereBeforeUnlessPreferencesAreKept)
{
    struct Case {
        const char* name;
        QJsonObject params;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"kept as the text true", {{"keepPreferences", "true"}}, true},
        {"the boolean true keeps nothing", {{"keepPreferences", true}}, false},
        {"absent", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install();
        setup::Uninstaller(config).uninstall(c.params);
        setup::Uninstaller(config).uninstallSettings();
        auto after = snapshot(roots);
        if (c.kept) {
            EXPECT_EQ(after[(collection / "data.db").string()], "database");
            EXPECT_EQ(after[(collection / "dbBackups/data.db_20261229_101500.bak").string()], "database");
            EXPECT_FALSE(fs::exists(collection / "Kestrel Palette"));
            EXPECT_EQ(after[(palette / "palette.prefs").string()], "preferences");
            EXPECT_FALSE(fs::exists(palette / "com.orv.Vel7.kestrel.lastedit.prefs"));
            EXPECT_FALSE(fs::exists(collection / "hdrlumo"));
            fs::remove_all(data / "Orv");
            after = snapshot(roots);
        }
        EXPECT_TRUE(after == before) << difference(after, before);
    }
}

} // namespace
