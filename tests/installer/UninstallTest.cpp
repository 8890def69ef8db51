// The uninstall command, then the configuration reset, on a machine that
// an installation and the applications have used.

#include "Installer.h"
#include "InstallerConfig.h"
#include "NativeSettings.h"
#include "SharedFolders.h"
#include "TreeSnapshot.h"
#include "Uninstaller.h"

#include "testsupport/TestRoot.h"

#include <common/FileSystemUtils.h>
#include <sharedFolders/Locations.h>
#include <vuz/MadeFolders.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using installer_test::difference;
using installer_test::snapshot;
using testsupport::writeBytes;

class Uninstall : public ::testing::Test {
protected:
    void SetUp() override
    {
        // What the user had before: another maker's data, a host editor's own
        // plug-ins, the catalogue host's preferences.
        writeBytes(data / "Other/keep.txt", "mine");
        writeBytes(root.path() / "ps/Plug-ins/own.8bf", "host's own");
        writeBytes(lightroom / "Preferences/Lightroom Classic Preferences.agprefs", "");
    }

    // Folders of the system and of other programs that the suite shares,
    // there before any installation and holding what is not the suite's:
    // the maker's folders with an earlier product's files, the shader cache
    // another program of the toolkit made, a program's settings without an
    // organisation.
    void useTheSystemsFolders()
    {
        writeBytes(lightroom / "External Editor Presets/Mine.lrtemplate", "user's preset");
        fs::create_directories(lightroom / "Modules");
        fs::create_directories(lightroom / "Export Presets");
        // The maker's folder in the host's, which an earlier product made.
        fs::create_directories(root.path() / "ps/Plug-ins/Orv3");
        writeBytes(root.home() / "Pictures/holiday.jpg", "photo");
        writeBytes(root.machineRoot() / "Start Menu/Programs/Other Maker/tool.lnk", "");
        writeBytes(root.machineRoot() / "Pictures/holiday.jpg", "photo");
        writeBytes(root.machineRoot() / "Orv/Kestrel Palette/older.txt", "an earlier palette's");
        writeBytes(data / "Orv/Older Product/settings", "an earlier product's");
        writeBytes(root.home() / ".cache/qtshadercache-arm64-little_endian-lp64/other", "another program's");
        writeBytes(root.configHome() / "Unknown Organization/Other Program.conf", "another program's");
    }

    // What an installation, a configuration and the applications leave.
    void install()
    {
        installTheSuite();
        runTheSuitesPrograms();
    }
    // What an installation and a configuration leave.
    void installTheSuite()
    {
        setup::SharedFolders::recordBeforeInstallation();
        const QString rootDir = QString::fromStdString((root.path() / "install").string());
        for (const char* product : {"hdrlumo", "quellapp"})
            writeBytes(root.path() / "install/bin" / product, "#!/bin/sh\n");
        const QJsonArray hosts{QJsonObject{{"appName", "Photoshop CS6"}, {"pluginPath", QString::fromStdString((root.path() / "ps/Plug-ins").string())}, {"type", 0}},
                               QJsonObject{{"appName", "Lightroom Classic"}, {"pluginPath", QString::fromStdString(lightroom.string())}, {"type", 2}}};
        installer.writeConfigs(QJsonObject{{"hosts", hosts}, {"rootDir", rootDir}, {"language", 1}}, {"hdrlumo", "quellapp"});
        writeBytes(root.path() / "install/appData/Kestrel Palette/resource/acknowledgments.html", "thanks");
        writeBytes(root.path() / "install/appData/Kestrel Palette/resource/logo.svg", "logo");
        installer.moveAppData(rootDir);
        // In the hosts' folders, noting what it makes there first.
        const std::map<fs::path, std::string> hostFiles = {
            {root.path() / "ps/Plug-ins/Orv3/Vel Zuradezudi 7/hdrlumo/VelZuradezudi.8bf", "plug-in"},
            {lightroom / "Modules/Vel7PluginParam.lrplugin/Info.lua", "module"},
            {lightroom / "External Editor Presets/analoglumo.lrtemplate", "preset"},
            {lightroom / "Export Presets/Vel Zuradezudi 7/Export.lrtemplate", "export"}};
        for (const auto& [file, bytes] : hostFiles) {
            setup::SharedFolders::recordMadeForHost(QString::fromStdString(file.parent_path().string()));
            writeBytes(file, bytes);
        }
        writeBytes(root.machineRoot() / "Start Menu/Programs/Orv Vel Zuradezudi 7/hdrlumo.lnk", "");
        writeBytes(root.machineRoot() / "Pictures/Vel 7 Perspective Samples/a.jpg", "");
        writeBytes(root.machineRoot() / "Orv/Vel Zuradezudi 7/VelZuradezudi.cfg", "<configuration/>");
        writeBytes(root.machineRoot() / "Orv/bin/plugins/x", "");
    }
    // What the suite's programs leave as they run, noting what they make in
    // the folders shared with others as the programs do.
    void runTheSuitesPrograms()
    {
        auto run = sharedFolders::watchRun();
        writeBytes(collection / "data.db", "database");
        writeBytes(collection / "dbBackups/data.db_20261229_101500.bak", "database");
        writeBytes(collection / "hdrlumo/hdrlumo.config", "settings");
        writeBytes(data / "Orv/hdrlumo/cache/thumb", "");
        writeBytes(palette / "com.orv.Vel7.kestrel.lastedit.prefs", "last edit");
        writeBytes(palette / "palette.prefs", "preferences");
        writeBytes(data / "Orv/Vel Zuradezudi 7 Palette/cache/c", "");
        writeBytes(collection / "Kestrel Palette/crash_reports/completed/r", "");
        writeBytes(root.home() / ".cache/Vel Zuradezudi 7 Palette/shaders/s", "");
        // The palette's favourite toggles, which its toolkit keeps without an organisation.
        writeBytes(root.configHome() / "Unknown Organization/Vel Zuradezudi 7 Palette.conf", "[Quell]\nfavorite_filters=true\n");
        // What a run of the applications leaves: their crash report databases
        // under their short names, the message window's, the noise profiles'
        // default folder, the toolkit's shader caches (its own for each
        // application, the shared one) and the engine's pictures of its presets.
        for (const char* reporter : {"HDR Lumo", "Quell", "Inappview"})
            for (const char* part : {"completed", "new", "pending"})
                fs::create_directories(collection / reporter / "crash_reports" / part);
        fs::create_directories(data / "quellapp/Profiles");
        writeBytes(root.home() / ".cache/Orv/hdrlumo/_qt_QGfxShaderBuilder_6.4.2/shader", "binary");
        writeBytes(root.home() / ".cache/Orv/quellapp/qmlcache/x", "binary");
        writeBytes(root.home() / ".cache/Orv/OrvCorrectionEngine/thumbnails/preset.jpg", "picture");
        writeBytes(shaders / "program", "binary");
        // A host run's picture is shown in the user's pictures folder.
        common::FileSystemUtils::tryToGetOrCreateStandardDir(QStandardPaths::PicturesLocation);
    }
    void uninstallAndReset(const QJsonObject& params = {})
    {
        setup::Uninstaller(config).uninstall(params);
        setup::Uninstaller(config).uninstallSettings();
    }
    // Others make these (an empty text: a folder) before the uninstallation
    // and the reset, and find them afterwards as they left them.
    void expectTheirsStay(const std::map<fs::path, std::string>& theirs)
    {
        for (const auto& [path, bytes] : theirs)
            bytes.empty() ? (void)fs::create_directories(path) : writeBytes(path, bytes);
        uninstallAndReset();
        for (const auto& [path, bytes] : theirs) {
            EXPECT_TRUE(fs::exists(path)) << path;
            if (!bytes.empty())
                EXPECT_EQ(testsupport::readBytes(path), bytes) << path;
        }
    }

    testsupport::TestRoot root;
    fs::path data = root.dataHome();
    fs::path collection = root.dataHome() / "Orv/Vel Zuradezudi 7";
    fs::path palette = collection / "Vel Zuradezudi 7 Palette";
    fs::path lightroom = root.configHome() / "Adobe/Lightroom";
    std::vector<fs::path> roots{root.home(), root.machineRoot(), root.path() / "ps"};
    fs::path shaders = setup::SharedFolders::shaderCacheFolder().toStdString();
    setup::InstallerConfig config;
    setup::Installer installer{config, [](std::chrono::milliseconds) {}};
};

TEST_F(Uninstall, ThenResetLeavesWhatWasThereBeforeUnlessPreferencesAreKept)
{
    useTheSystemsFolders();
    const auto before = snapshot(roots);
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
        uninstallAndReset(c.params);
        auto after = snapshot(roots);
        if (c.kept) {
            EXPECT_EQ(after[(collection / "data.db").string()], "database");
            EXPECT_EQ(after[(collection / "dbBackups/data.db_20261229_101500.bak").string()], "database");
            EXPECT_FALSE(fs::exists(collection / "Kestrel Palette"));
            EXPECT_EQ(after[(palette / "palette.prefs").string()], "preferences");
            EXPECT_FALSE(fs::exists(palette / "com.orv.Vel7.kestrel.lastedit.prefs"));
            EXPECT_FALSE(fs::exists(collection / "hdrlumo"));
            fs::remove_all(collection);
            after = snapshot(roots);
        }
        EXPECT_TRUE(after == before) << difference(after, before);
    }
}

// On a machine where none of the shared folders were there, the system's
// and the toolkit's folders that only the suite made go with it.
TEST_F(Uninstall, TheSharedFoldersThatTheSuiteMadeGoWithIt)
{
    const auto before = snapshot(roots);
    install();
    uninstallAndReset();
    const auto after = snapshot(roots);
    EXPECT_TRUE(after == before) << difference(after, before);
    for (const fs::path& made :
         {root.machineRoot() / "Start Menu", root.machineRoot() / "Pictures", root.machineRoot() / "Orv",
          root.home() / ".cache", root.home() / "Pictures", root.configHome() / "Unknown Organization",
          root.path() / "ps/Plug-ins/Orv3", lightroom / "Modules", lightroom / "Export Presets",
          lightroom / "External Editor Presets"})
        EXPECT_FALSE(fs::exists(made)) << made;
}

// What other programs or the person make after the installation is theirs,
// and so is a shared folder that nothing of the suite made, even when it was
// missing before the installation: the toolkit's shader cache of this binary
// interface that another program makes, the pictures folder the person
// makes, the user's cache that holds the former.
TEST_F(Uninstall, AFolderMissingBeforeTheInstallationThatTheSuiteDidNotMakeStays)
{
    installTheSuite();
    expectTheirsStay({{shaders / "theirs", "another program's"}, {root.home() / "Pictures", ""}});
    EXPECT_TRUE(fs::is_empty(root.home() / "Pictures"));
    EXPECT_EQ(testsupport::namesIn(root.home() / ".cache"), std::set<std::string>{shaders.filename().string()});
}

// Where the suite's programs made a shared folder, it goes only with nothing
// but the suite's files in it: another program's shader in the shader cache,
// the person's photograph in the pictures folder keep them and the cache;
// the catalogue host's own presets stay in the folders the installation made.
TEST_F(Uninstall, WhatOtherProgramsOrThePersonPutIntoTheSuitesFoldersStays)
{
    install();
    expectTheirsStay({{shaders / "theirs", "another program's"},
                      {root.home() / "Pictures/holiday.jpg", "photo"},
                      {root.home() / ".cache/qtshadercache-arm64-little_endian-lp64/other", "another program's"},
                      {lightroom / "External Editor Presets/Mine.lrtemplate", "user's preset"},
                      {lightroom / "Modules/Other.lrplugin/Info.lua", "another maker's module"}});
    EXPECT_EQ(testsupport::namesIn(shaders), std::set<std::string>{"theirs"});
    EXPECT_FALSE(fs::exists(root.home() / ".cache/Orv"));
    EXPECT_FALSE(fs::exists(lightroom / "External Editor Presets/analoglumo.lrtemplate"));
    EXPECT_FALSE(fs::exists(lightroom / "Export Presets"));
}

// The programs' record is the user's file: on its word only files directly
// in the shader cache go, and none through a link in its place.
TEST_F(Uninstall, TheProgramsRecordRemovesNothingElse)
{
    installTheSuite();
    const fs::path elsewhere = root.path() / "elsewhere";
    writeBytes(elsewhere / "kept", "someone's");
    writeBytes(root.home() / ".cache/kept", "someone's");
    fs::create_directory_symlink(elsewhere, shaders);
    ASSERT_TRUE(vuz::made::note({{}, {shaders / "kept", elsewhere / "kept", root.home() / ".cache/kept"}}));
    uninstallAndReset();
    EXPECT_EQ(testsupport::readBytes(elsewhere / "kept"), "someone's");
    EXPECT_EQ(testsupport::readBytes(root.home() / ".cache/kept"), "someone's");
}

// An installation by the earlier version left no record of what the suite's
// programs made: of the shared folders, only those the installation makes
// itself go, once empty. The others stay, whatever they hold; only what is
// surely the suite's own goes from them.
TEST_F(Uninstall, WithoutTheProgramsRecordOnlyTheFoldersTheInstallationMakesGo)
{
    install();
    ASSERT_TRUE(fs::remove(vuz::made::recordFile()));
    uninstallAndReset();
    for (const fs::path& stays :
         {root.home() / "Pictures", root.home() / ".cache/Orv/OrvCorrectionEngine/thumbnails/preset.jpg",
          shaders / "program", root.configHome() / "Unknown Organization"})
        EXPECT_TRUE(fs::exists(stays)) << stays;
    for (const fs::path& gone :
         {root.home() / ".cache/Orv/hdrlumo", root.configHome() / "Unknown Organization/Vel Zuradezudi 7 Palette.conf",
          root.machineRoot() / "Start Menu", root.machineRoot() / "Pictures", root.machineRoot() / "Orv", data / "Orv",
          root.path() / "ps/Plug-ins/Orv3", lightroom / "Modules"})
        EXPECT_FALSE(fs::exists(gone)) << gone;
}

// Once the record of what was there before the installation is gone,
// nothing shows that the suite made a shared folder: none of them goes,
// neither with what the user keeps in them nor empty.
TEST_F(Uninstall, WithoutTheRecordOfTheFirstInstallationNoSharedFolderGoes)
{
    useTheSystemsFolders();
    // The correction engine's pictures, which the maker's earlier products
    // share, and the toolkit's shader cache, which another program made.
    writeBytes(root.home() / ".cache/Orv/OrvCorrectionEngine/thumbnails/old.jpg", "an earlier product's");
    writeBytes(root.home() / ".cache/qtshadercache-x86_64-little_endian-lp64/own", "another program's");
    install();
    ASSERT_TRUE(setup::NativeSettings("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Orv\\Vel Zuradezudi 7")
                    .remove("Installation"));
    uninstallAndReset();
    for (const char* own : {".cache/qtshadercache-x86_64-little_endian-lp64/own",
                            ".cache/qtshadercache-arm64-little_endian-lp64/other",
                            ".cache/Orv/OrvCorrectionEngine/thumbnails/old.jpg",
                            ".config/Unknown Organization/Other Program.conf"})
        EXPECT_TRUE(fs::exists(root.home() / own)) << own;
    EXPECT_TRUE(fs::exists(root.machineRoot() / "Orv/Kestrel Palette/older.txt"));
    EXPECT_TRUE(fs::exists(data / "Orv/Older Product/settings"));
    EXPECT_TRUE(fs::exists(root.machineRoot() / "Start Menu/Programs/Other Maker/tool.lnk"));
    // What only the suite keeps there still goes.
    EXPECT_FALSE(fs::exists(root.home() / ".cache/Orv/hdrlumo"));
    EXPECT_FALSE(fs::exists(root.configHome() / "Unknown Organization/Vel Zuradezudi 7 Palette.conf"));
    EXPECT_FALSE(fs::exists(root.machineRoot() / "Start Menu/Programs/Orv Vel Zuradezudi 7"));
}

} // namespace
