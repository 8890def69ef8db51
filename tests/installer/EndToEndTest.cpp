// setuptool as the installation package runs it, on a fake machine: the
// hosts it reports, install, config, the applications' data and a run of the
// real palette, then uninstall and reset, after which home, machine and host
// folders hold what they held before.

#include "StaticTables.h"
#include "TreeSnapshot.h"

#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "testsupport/XServer.h"

#include <testhost/PaletteHost.h>

#include <os/Registry.h>
#include <vuz/ConfigUtils.h>
#include <vuz/PluginUtils.h>
#include <vuz/SystemUtils.h>
#include <vuz/Utf8.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <chrono>
#include <map>

namespace {

namespace fs = std::filesystem;
using installer_test::difference;
using installer_test::snapshot;
using os::registry::Hive;
using testsupport::writeBytes;

std::string b64(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64().toStdString();
}

class Setuptool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two versions of the first host, one of the second, the catalogue host.
        const auto machine = [](const std::string& key, const char* name, const fs::path& value) {
            ASSERT_TRUE(os::registry::writeValue(Hive::LocalMachine, key, name, value.string(),
                                                 os::registry::WriteMode::CreateKey));
        };
        machine("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "CommonFilesDir", hosts / "common");
        machine("SOFTWARE\\Adobe\\Photoshop\\60.0", "PluginPath", hosts / "cs6/Plug-ins");
        machine("SOFTWARE\\Adobe\\Photoshop\\170.0", "ApplicationPath", hosts / "cc2023");
        machine("SOFTWARE\\Adobe\\Photoshop Elements\\2020\\PluginPath", ".", hosts / "pse/Plug-ins");
        writeBytes(root.configHome() / "Adobe/Lightroom/Preferences/Lightroom Classic Preferences.agprefs", "");
        writeBytes(hosts / "cs6/Plug-ins/own.8bf", "the host's own");
        // Folders of the system and the hosts that are there before any installation.
        for (const fs::path& folder :
             {root.machineRoot() / "Start Menu/Programs", root.machineRoot() / "Pictures",
              root.configHome() / "Adobe/Lightroom/Modules", root.configHome() / "Adobe/Lightroom/Export Presets",
              root.configHome() / "Adobe/Lightroom/External Editor Presets", hosts / "common/Adobe/Plug-Ins/CC",
              hosts / "pse/Plug-ins", root.home() / ".cache"})
            fs::create_directories(folder);

        // The installation root as the package leaves it.
        writeBytes(install / "bin/plugins/VelZuradezudi.8bf", "filter plug-in");
        writeBytes(install / "bin/plugins/Vel7HDRMerge.8li", "automation plug-in");
        for (const QString& product : setup::productList()) {
            const fs::path program = install / "bin" / product.toStdString();
            writeBytes(program, "#!/bin/sh\n");
            fs::permissions(program, fs::perms::owner_all);
        }
        writeBytes(install / "bin/paramsextractor", "");
        writeBytes(install / "bin/lrplugins/Vel7PluginParam.lrplugin/Info.lua", "module");
        writeBytes(install / "bin/lrplugins/Vel7HDR.lrplugin/Info.lua", "module");
        writeBytes(install / "hdrlumo/Vel7HDRLumoPro.cfg",
                   "<configuration>\n<group name=\"Language\">\n<key name=\"Language\" type=\"string\" value=\"en\"/>\n"
                   "</group>\n</configuration>\n");
        writeBytes(install / "pictures/1033/sample.jpg", "sample");
    }
    testsupport::RunResult run(const std::vector<std::string>& args) const
    {
        const testsupport::RunResult result = testsupport::runProgram(SETUPTOOL_PATH, args, root.path());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result;
    }

    testsupport::TestRoot root;
    fs::path hosts = root.path() / "hosts";
    fs::path install = root.path() / "install";
};

TEST_F(Setuptool, InstallsIntoTheHostsItFindsAndLeavesNoTraceAfterUninstallAndReset)
{
    if (!testsupport::XServer::installed())
        GTEST_SKIP() << "no Xvfb on this machine for the palette's run";
    const testsupport::RunResult info = run({});
    const QJsonArray found =
        QJsonDocument::fromJson(QByteArray::fromBase64(QByteArray::fromStdString(info.out))).object()["system"]
            .toObject()["hosts"]
            .toArray();
    ASSERT_EQ(found.size(), 4) << info.out;
    const std::vector<fs::path> roots = {root.home(), root.machineRoot(), hosts};
    const auto before = snapshot(roots);

    const QString rootDir = QString::fromStdString(install.string());
    run({"--install", b64({{"hosts", found}, {"rootDir", rootDir}, {"language", 1}, {"isUpdate", "false"}})});
    run({"--config", b64({{"hosts", found}, {"rootDir", rootDir}, {"language", 1}, {"version", "7.0.4"}})});

    // The records meet their readers.
    for (const QString& product : setup::productList())
        EXPECT_EQ(vuz::toUtf8(vuz::getPluginPath(product.toStdString())), (install / "bin" / product.toStdString()).string());
    EXPECT_EQ(vuz::getVelConfigParameterValue(vuz::getVelZuradezudiConfigPath(), "Update", "Version"), "7.0.4");
    for (const fs::path& folder : {hosts / "cs6/Plug-ins", hosts / "common/Adobe/Plug-Ins/CC", hosts / "pse/Plug-ins"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(fs::read_symlink(folder / "Orv3/Vel Zuradezudi 7/colorlumo/VelZuradezudi.8bf.lnk"),
                  install / "bin/plugins/VelZuradezudi.8bf");
        EXPECT_TRUE(fs::is_symlink(folder / "Orv3/Vel Zuradezudi 7/hdrlumo/Vel7HDRMerge.8li.lnk"));
    }
    EXPECT_TRUE(fs::exists(root.configHome() / "Adobe/Lightroom/Modules/Vel7PluginParam.lrplugin/Vel7Tamberconfig.lua"));
    EXPECT_TRUE(fs::exists(root.machineRoot() / "Pictures/Vel 7 Perspective Samples/sample.jpg"));
    EXPECT_FALSE(fs::exists(install / "bin/lrplugins"));
    EXPECT_FALSE(fs::exists(install / "pictures"));

    // The applications have run: their database, caches.
    fs::create_directories(root.dataHome() / "Orv/Vel Zuradezudi 7");
    fs::copy_file(VZ_SEED_DATABASE, root.dataHome() / "Orv/Vel Zuradezudi 7/data.db");
    writeBytes(root.dataHome() / "Orv/hdrlumo/cache/thumbnail", "");
    // The palette has run in this home, beside a host on an X server of its
    // own, and was closed by the host: what it leaves behind stays for the
    // uninstallation.
    {
        testsupport::XServer xserver{{"-screen", "0", "1280x800x24"}};
        ASSERT_FALSE(xserver.display().empty());
        testhost::PaletteHost host(xserver.display());
        ASSERT_NE(host.server().port(), 0);
        // The palette's message feed: refused at once on this machine, never the maker's server.
        writeBytes(root.configHome() / "Vel Zuradezudi 7" / "Vel Zuradezudi 7 Palette.conf",
                   "[General]\nmessageFeedUrl=https://127.0.0.1:1/feed.xml\n");
        host.launch(PALETTE_EXECUTABLE, {{"DISPLAY", xserver.display()},
                                         {"QT_QPA_PLATFORM", "xcb"},
                                         {"QT_XCB_GL_INTEGRATION", "none"},
                                         {"QT_QUICK_BACKEND", "software"}});
        ASSERT_TRUE(host.waitUntilReady(std::chrono::seconds(120)));
        ASSERT_EQ(host.close(std::chrono::seconds(120)), 0);
    }
    // The run left its mark in this home: the backup of the database it opened.
    EXPECT_FALSE(fs::is_empty(root.dataHome() / "Orv/Vel Zuradezudi 7/dbBackups"));

    run({"--uninstall", b64({})});
    run({"--resetConfig", "1"});
    const auto after = snapshot(roots);
    EXPECT_TRUE(after == before) << difference(after, before);
}

} // namespace
