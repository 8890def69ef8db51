// The install command's host plug-in links and start-menu links.

#include "Installer.h"
#include "InstallerConfig.h"
#include "NativeSettings.h"
#include "StaticTables.h"

#include "testsupport/LogCapture.h"
#include "testsupport/TestRoot.h"

#include <vuz/ConfigUtils.h>
#include <vuz/SystemUtils.h>

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using testsupport::writeBytes;

class FullInstall : public ::testing::Test {
protected:
    void stage(const fs::path& installRoot)
    {
        writeBytes(installRoot / "bin/plugins/VelZuradezudi.8bf", "filter");
        writeBytes(installRoot / "bin/plugins/automation/Vel7HDRMerge.8li", "automation");
        writeBytes(installRoot / "bin/plugins/hdrlumo.config", "hdr config");
        for (const char* program : {"hdrlumo", "quellapp", "helper"}) {
            writeBytes(installRoot / "bin" / program, "#!/bin/sh\n");
            fs::permissions(installRoot / "bin" / program, fs::perms::owner_all);
        }
    }
    QJsonObject params(const fs::path& installRoot, int language = 1) const
    {
        const QString ps = QString::fromStdString(photoshop.string());
        return QJsonObject{{"rootDir", QString::fromStdString(installRoot.string())},
                           {"language", language},
                           {"hosts", QJsonArray{QJsonObject{{"appName", "Photoshop CS6"}, {"pluginPath", ps}, {"type", 0}},
                                                QJsonObject{{"appName", "again"}, {"pluginPath", ps}, {"type", 5}},
                                                QJsonObject{{"appName", "odd"}, {"pluginPath", "/nowhere"}, {"type", 5}},
                                                QJsonObject{{"appName", "none"}, {"pluginPath", "/none"}, {"type", 3}}}}};
    }
    fs::path linkTarget(const std::string& product, const std::string& file) const
    {
        return fs::read_symlink(collection / product / file);
    }

    testsupport::TestRoot root;
    fs::path first = root.path() / "first";
    fs::path photoshop = root.path() / "ps/Plug-ins";
    fs::path collection = photoshop / "Orv3/Vel Zuradezudi 7";
    setup::InstallerConfig config;
    setup::Installer installer{config, [](std::chrono::milliseconds) {}};
};

TEST_F(FullInstall, LinksEveryProductsPluginsIntoTheHostAndTheProgramsIntoTheStartMenu)
{
    stage(first);
    installer.fullInstall(params(first), setup::productList());
    for (const QString& name : setup::productList()) {
        const std::string product = name.toStdString();
        SCOPED_TRACE(product);
        EXPECT_EQ(linkTarget(product, "VelZuradezudi.8bf.lnk"), first / "bin/plugins/VelZuradezudi.8bf");
        EXPECT_EQ(fs::exists(collection / product / "Vel7HDRMerge.8li.lnk"), product == "hdrlumo");
        EXPECT_EQ(fs::exists(collection / product / (product + ".config")), product == "hdrlumo");
    }
    EXPECT_EQ(testsupport::readBytes(collection / "hdrlumo/hdrlumo.config"), "hdr config");
    EXPECT_EQ(linkTarget("Vel Zuradezudi 7 Palette", "Vel7HDRMerge.8li.lnk"), first / "bin/plugins/automation/Vel7HDRMerge.8li");
    EXPECT_FALSE(fs::exists(collection / "Vel 7 Perspective"));
    EXPECT_FALSE(fs::exists("/nowhere/Orv3"));

    const fs::path startMenu = root.machineRoot() / "Start Menu/Programs/Orv Vel Zuradezudi 7";
    EXPECT_EQ(fs::read_symlink(startMenu / "hdrlumo.lnk"), first / "bin/hdrlumo");
    EXPECT_EQ(fs::read_symlink(startMenu / "quellapp.lnk"), first / "bin/quellapp");
    EXPECT_FALSE(fs::exists(startMenu / "helper.lnk"));

    // Installed again from another root, the links follow it.
    const fs::path second = root.path() / "second";
    stage(second);
    installer.fullInstall(params(second), setup::productList());
    EXPECT_EQ(linkTarget("sharpenout", "VelZuradezudi.8bf.lnk"), second / "bin/plugins/VelZuradezudi.8bf");
    EXPECT_EQ(linkTarget("hdrlumo", "Vel7HDRMerge.8li.lnk"), second / "bin/plugins/automation/Vel7HDRMerge.8li");
    EXPECT_EQ(fs::read_symlink(startMenu / "hdrlumo.lnk"), second / "bin/hdrlumo");
}

TEST_F(FullInstall, ABadLanguageTouchesNothingAndOnlyTheTextTrueIsAnUpdate)
{
    const QString uninstall = setup::kUserUninstallKey;
    const auto seedEntries = [&] {
        setup::NativeSettings(uninstall + "old").setValue("DisplayName", "Vel Zuradezudi 7");
        setup::NativeSettings(uninstall + "other").setValue("DisplayName", "Something else");
    };
    stage(first);
    struct Case {
        const char* name;
        QJsonValue isUpdate;
        int language;
        QStringList entriesAfter;
        bool installed;
    };
    const std::vector<Case> cases = {
        {"language out of range", "true", 17, {"old", "other"}, false},
        {"no language", "true", -1, {"old", "other"}, false},
        {"boolean true is no update", true, 1, {"old", "other"}, true},
        {"text true is an update", "true", 1, {"other"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(photoshop);
        seedEntries();
        QJsonObject object = params(first, c.language);
        object["isUpdate"] = c.isUpdate;
        if (c.language < 0)
            object.remove("language");
        installer.fullInstall(object, setup::productList());
        EXPECT_EQ(setup::NativeSettings(uninstall).childGroups(), c.entriesAfter);
        EXPECT_EQ(fs::exists(collection), c.installed);
    }
}

TEST_F(FullInstall, WritesTheSettingsFilesTheApplicationsRead)
{
    stage(first);
    const std::string shipped =
        "<configuration>\r\n<group name=\"Language\">\r\n<key name=\"Language\" type=\"string\" value=\"en\"/>\r\n"
        "</group>\r\n</configuration>\r\n";
    writeBytes(first / "hdrlumo/Vel7HDRLumoPro.cfg", shipped);
    const fs::path packageData = root.path() / "package-user/.local/share";
    QJsonObject object = params(first, 5);
    object["mixpanelEnabled"] = true;
    object["displayVersion"] = "7.0.4";
    object["version"] = "ignored";
    object["localAppDataDir"] = QString::fromStdString(packageData.string());
    installer.fullInstall(object, setup::productList());

    const std::wstring machine = vuz::getVelZuradezudiConfigPath();
    const auto machineValue = [&](const char* group, const char* key) {
        return vuz::getVelConfigParameterValue(machine, group, key);
    };
    EXPECT_EQ(machineValue("Instrumentation", "AllowSending"), "1");
    EXPECT_EQ(machineValue("Instrumentation", "ShowInstrumentationScreen"), "0");
    EXPECT_EQ(machineValue("Update", "Version"), "7.0.4");
    EXPECT_EQ(machineValue("Installer", "Version"), "7.0.4");
    EXPECT_EQ(machineValue("Language", "Language"), "fr");
    EXPECT_EQ(fs::status(root.machineRoot() / "Orv/Vel Zuradezudi 7/VelZuradezudi.cfg").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write
                  | fs::perms::others_read | fs::perms::others_write);
    EXPECT_EQ(testsupport::readBytes(root.machineRoot() / "Orv/Vel Zuradezudi 7/VelZuradezudi.cfg").find('\r'),
              std::string::npos);

    std::string french = shipped;
    french.replace(french.find("value=\"en\""), 10, "value=\"fr\"");
    for (const fs::path& data : {root.dataHome(), packageData}) {
        SCOPED_TRACE(data);
        const fs::path collection = data / "Orv/Vel Zuradezudi 7";
        EXPECT_EQ(vuz::getVelConfigParameterValue((collection / "Vel Zuradezudi 7/VelZuradezudi.cfg").wstring(),
                                                  "Language", "Language"),
                  "fr");
        // The shipped bytes with the language changed and nothing else.
        EXPECT_EQ(testsupport::readBytes(collection / "hdrlumo/Vel7HDRLumoPro.cfg"), french);
    }

    // Installed again in German without consent: the collection files
    // follow, each user's product settings keep the first language.
    object["language"] = 0;
    object.remove("mixpanelEnabled");
    installer.fullInstall(object, setup::productList());
    EXPECT_EQ(machineValue("Instrumentation", "AllowSending"), "0");
    EXPECT_EQ(machineValue("Language", "Language"), "de");
    EXPECT_EQ(vuz::getVelConfigParameterValue(
                  (root.dataHome() / "Orv/Vel Zuradezudi 7/Vel Zuradezudi 7/VelZuradezudi.cfg").wstring(), "Language",
                  "Language"),
              "de");
    EXPECT_EQ(testsupport::readBytes(root.dataHome() / "Orv/Vel Zuradezudi 7/hdrlumo/Vel7HDRLumoPro.cfg"), french);
}

TEST_F(FullInstall, GivesEveryCatalogueHostItsModulesPresetsAndLuaFiles)
{
    // A root whose path would end a Lua string literal if pasted as it is.
    const fs::path lua = root.path() / "a \"quoted\" \\ root";
    stage(lua);
    writeBytes(lua / "bin/lrplugins/Vel7PluginParam.lrplugin/Info.lua", "module");
    writeBytes(lua / "bin/lrplugins/Vel7PluginParam.lrplugin/Vel Zuradezudi 7/Export.lrtemplate", "export preset");
    writeBytes(lua / "bin/lrplugins/Vel7HDR.lrplugin/Info.lua", "hdr module");
    writeBytes(lua / "bin/paramsextractor", "");
    const fs::path lr1 = root.path() / "lr1/Lightroom";
    const fs::path lr2 = root.path() / "lr2/Lightroom";
    writeBytes(lr1 / "External Editor Presets/quellapp.lrtemplate",
               "s = {\n    id = \"kept-id\",\n    internalName = \"old\",\n    title = \"old\",\n"
               "    value = {\n        externalEditorFullPath = \"C:/old/quell.exe\",\n    },\n}");
    writeBytes(lr1 / "External Editor Presets/Vel 7 Perspective.lrtemplate", "left the suite");
    QJsonObject object = params(lua);
    object["hosts"] = QJsonArray{QJsonObject{{"pluginPath", QString::fromStdString(lr1.string())}, {"type", 2}},
                                 QJsonObject{{"pluginPath", QString::fromStdString(lr2.string())}, {"type", 2}}};
    installer.fullInstall(object, setup::productList());

    const std::string escapedRoot = setup::luaEscaped(QString::fromStdString(lua.string())).toStdString();
    EXPECT_NE(escapedRoot.find("a \\\"quoted\\\" \\\\ root"), std::string::npos) << escapedRoot;
    for (const fs::path& lr : {lr1, lr2}) {
        SCOPED_TRACE(lr);
        const fs::path params = lr / "Modules/Vel7PluginParam.lrplugin";
        EXPECT_EQ(testsupport::readBytes(params / "Info.lua"), "module");
        EXPECT_EQ(testsupport::readBytes(lr / "Export Presets/Vel Zuradezudi 7/Export.lrtemplate"), "export preset");
        EXPECT_EQ(testsupport::readBytes(params / "Paramsextractor1config.lua"),
                  "Paramsextractor1AppPath = \"" + escapedRoot + "/bin/paramsextractor\"");
        EXPECT_EQ(testsupport::readBytes(params / "Vel7Quellconfig.lua"),
                  "Vel7QuellAppPath = \"" + escapedRoot + "/bin/quellapp\"");
        EXPECT_TRUE(fs::exists(params / "Vel7HDRToneMappingConfig.lua"));
        EXPECT_FALSE(fs::exists(params / "Vel7Tamberconfig.lua")); // not installed
        EXPECT_EQ(testsupport::readBytes(lr / "Modules/Vel7HDR.lrplugin/Vel7HDRconfig.lua"),
                  "Vel7HDRExternalAppPath = \"" + escapedRoot + "/bin/hdrlumo\"");
        EXPECT_FALSE(fs::exists(lr / "External Editor Presets/hdrlumo.lrtemplate")); // no identifier
        EXPECT_FALSE(fs::exists(lr / "External Editor Presets/Vel 7 Perspective.lrtemplate"));
    }
    const std::string fresh = testsupport::readBytes(lr2 / "External Editor Presets/quellapp.lrtemplate");
    EXPECT_EQ(fresh.substr(0, 9), "\ns = {\n  ");
    EXPECT_NE(fresh.find("    id = \"" + config.pluginInfo("quellapp").id.toStdString() + "\",\n"), std::string::npos);
    EXPECT_NE(fresh.find("        externalEditorFullPath = \"" + escapedRoot + "/bin/quellapp\",\n"), std::string::npos);
    EXPECT_EQ(fresh.back(), '}');
    // An existing preset keeps its identifier and gets the new path and name.
    const std::string updated = testsupport::readBytes(lr1 / "External Editor Presets/quellapp.lrtemplate");
    EXPECT_NE(updated.find("id = \"kept-id\","), std::string::npos);
    EXPECT_NE(updated.find("title = \"quellapp\","), std::string::npos);
    EXPECT_NE(updated.find("externalEditorFullPath = \"" + escapedRoot + "/bin/quellapp\","), std::string::npos);
    EXPECT_FALSE(fs::exists(lua / "bin/lrplugins"));
}

// A root without the catalogue host's modules (the build's has none): the
// host gets its external-editor presets, but no module folder and no folder
// for the modules' presets, and the run says what it could not copy.
TEST_F(FullInstall, WithoutItsModulesACatalogueHostGetsNoFolderForThem)
{
    stage(first);
    const fs::path lr = root.path() / "lr/Lightroom";
    fs::create_directories(lr / "Preferences");
    QJsonObject object = params(first);
    object["hosts"] = QJsonArray{QJsonObject{{"pluginPath", QString::fromStdString(lr.string())}, {"type", 2}}};
    testsupport::LogCapture log;
    installer.fullInstall(object, setup::productList());

    EXPECT_EQ(testsupport::namesIn(lr), (std::set<std::string>{"External Editor Presets", "Preferences"}));
    EXPECT_TRUE(fs::exists(lr / "External Editor Presets/quellapp.lrtemplate"));
    for (const char* module : {"Vel7PluginParam.lrplugin", "Vel7HDR.lrplugin"})
        EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to install, because of following issue: filesystem error: "
                                                     "cannot copy: No such file or directory [" +
                                                         (first / "bin/lrplugins" / module).string() + "]"))
            << module;
}

} // namespace
