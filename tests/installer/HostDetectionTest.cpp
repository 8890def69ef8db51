// The information report of setuptool on a fake machine: the host editors
// it finds, the language and the welcome text.

#include "HostAppUtils.h"

#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"

#include <os/Registry.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <optional>

namespace {

namespace fs = std::filesystem;
using os::registry::Hive;

void machineValue(const std::string& key, const char* name, const std::string& value)
{
    ASSERT_TRUE(os::registry::writeValue(Hive::LocalMachine, key, name, value, os::registry::WriteMode::CreateKey));
}

QJsonObject informationReport(const testsupport::TestRoot& root)
{
    const testsupport::RunResult run = testsupport::runProgram(SETUPTOOL_PATH, {}, root.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const QByteArray json = QByteArray::fromBase64(QByteArray::fromStdString(run.out),
                                                   QByteArray::AbortOnBase64DecodingErrors);
    EXPECT_TRUE(json.startsWith('{')) << run.out;
    return QJsonDocument::fromJson(json).object();
}

TEST(HostDetection, FindsTheHostsOfAFakeMachine)
{
    testsupport::TestRoot root;
    root.setEnv("LANGUAGE", std::nullopt);
    root.setEnv("LC_ALL", "C");
    const std::string ps = "SOFTWARE\\Adobe\\Photoshop\\";
    machineValue("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "CommonFilesDir", "/opt/common");
    machineValue(ps + "60.0", "PluginPath", "/opt/cs6/Plug-ins/");
    machineValue(ps + "12.0", "PluginPath", "/opt/cs5/Plug-ins/");
    machineValue(ps + "170.0", "ApplicationPath", "/opt/cc2023/");
    machineValue(ps + "180.0", "ApplicationPath", "/opt/cc2024/");
    const std::string pse = "SOFTWARE\\Adobe\\Photoshop Elements\\";
    machineValue(pse + "14.0\\PluginPath", ".", "/opt/pse14/Plug-ins/");
    machineValue(pse + "18.0\\PluginPath", ".", "/opt/pse18/Plug-ins/");
    machineValue(pse + "2020\\Other", "x", "no plug-in folder");
    testsupport::writeBytes(root.configHome() / "Adobe/Lightroom/Preferences/Lightroom Classic CC 7 Preferences.agprefs", "");
    testsupport::writeBytes(root.configHome() / "Adobe/Lightroom/Preferences/Lightroom 6 Startup Preferences.agprefs", "");
    testsupport::writeBytes(root.configHome() / "Adobe/Lightroom/Preferences/Other.agprefs", "");

    const QJsonObject report = informationReport(root);
    const QString lightroom = QString::fromStdString(root.configHome().string()) + "/Adobe/Lightroom/";
    const QJsonArray expected = {
        QJsonObject{{"appName", "Photoshop CS5 (64-Bit)"}, {"pluginPath", "/opt/cs5/Plug-ins/"}, {"type", 0}},
        QJsonObject{{"appName", "Photoshop CC 2023 (64-Bit)"}, {"pluginPath", "/opt/common/Adobe/Plug-Ins/CC/"}, {"type", 0}},
        QJsonObject{{"appName", "Photoshop CC (v 180.0) (64-Bit)"}, {"pluginPath", "/opt/common/Adobe/Plug-Ins/CC/"}, {"type", 0}},
        QJsonObject{{"appName", "Photoshop CS6 (64-Bit)"}, {"pluginPath", "/opt/cs6/Plug-ins/"}, {"type", 0}},
        // The first file listed, by name.
        QJsonObject{{"appName", "Lightroom 6 Startup"}, {"pluginPath", lightroom}, {"type", 2}},
        QJsonObject{{"appName", "Photoshop Elements 14 (64-Bit)"}, {"pluginPath", "/opt/pse14/Plug-ins/"}, {"type", 1}},
        QJsonObject{{"appName", "Photoshop Elements 2020 (64-Bit)"}, {"pluginPath", "/opt/pse18/Plug-ins/"}, {"type", 1}},
    };
    const QJsonObject system = report["system"].toObject();
    EXPECT_EQ(system["hosts"].toArray(), expected) << QJsonDocument(system).toJson().toStdString();
    EXPECT_EQ(system["detectedHosts"].toInt(), static_cast<int>(expected.size()));
}

// Versions from 100 on share the plug-in folder below the folder of common
// files. A machine whose store names none, or a relative one, has its own
// under the machine root: the host's folder never depends on the folder the
// report is asked from.
TEST(HostDetection, ANewerVersionSharesAnAbsoluteFolderWhateverTheStoreNamesAsCommonFiles)
{
    struct Case {
        const char* name;
        std::optional<std::string> commonFiles;
        bool machinesOwn;
    } cases[] = {
        {"none named", std::nullopt, true},
        {"an empty one", "", true},
        {"a relative one", "Common Files", true},
        {"an absolute one", "/opt/common", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TestRoot root;
        machineValue("SOFTWARE\\Adobe\\Photoshop\\130.0", "PluginPath", "x");
        if (c.commonFiles)
            machineValue("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "CommonFilesDir", *c.commonFiles);
        const QJsonArray hosts = informationReport(root)["system"].toObject()["hosts"].toArray();
        ASSERT_EQ(hosts.size(), 1);
        const std::string common = c.machinesOwn ? (root.machineRoot() / "Common Files").string() : "/opt/common";
        EXPECT_EQ(hosts[0].toObject()["pluginPath"].toString().toStdString(), common + "/Adobe/Plug-Ins/CC/");
        EXPECT_EQ(hosts[0].toObject()["appName"].toString(), "Photoshop CC 2019 (64-Bit)");
    }
}

// A version before 100 has its own folder as the store names it: one that is
// not absolute would name a folder in whichever folder the report is asked
// from. The version is reported without a folder (and so gets nothing
// installed), an Elements version not at all, and the run says why.
TEST(HostDetection, AnOwnPluginFolderThatIsNotAbsoluteIsNeverReported)
{
    testsupport::TestRoot root;
    machineValue("SOFTWARE\\Adobe\\Photoshop\\60.0", "PluginPath", "x");
    machineValue("SOFTWARE\\Adobe\\Photoshop Elements\\2020\\PluginPath", ".", "Plug-ins/");
    const testsupport::RunResult run = testsupport::runProgram(SETUPTOOL_PATH, {}, root.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject system = QJsonDocument::fromJson(QByteArray::fromBase64(QByteArray::fromStdString(run.out)))
                                   .object()["system"]
                                   .toObject();
    EXPECT_EQ(system["hosts"].toArray(),
              (QJsonArray{QJsonObject{{"appName", "Photoshop CS6 (64-Bit)"}, {"pluginPath", ""}, {"type", 0}}}));
    for (const char* said :
         {"The host Photoshop CS6 (64-Bit) names no absolute plug-in folder ('x')",
          "The host Photoshop Elements 2020 (64-Bit) names no absolute plug-in folder ('Plug-ins/')"})
        EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
}

TEST(HostDetection, AnEmptyMachineHasNoHosts)
{
    testsupport::TestRoot root;
    const QJsonObject report = informationReport(root);
    EXPECT_EQ(report["system"].toObject(), (QJsonObject{{"detectedHosts", 0}, {"hosts", QJsonArray()}}));
}

TEST(HostDetection, PhotoshopElementsGroupsNameTheirYear)
{
    struct Case {
        const char* group;
        const char* name;
    } cases[] = {{"14", "Photoshop Elements 14 (64-Bit)"},   {"15.0", "Photoshop Elements 15 (64-Bit)"},
                 {"16", "Photoshop Elements 2018 (64-Bit)"}, {"18.0", "Photoshop Elements 2020 (64-Bit)"},
                 {"2020", "Photoshop Elements 2020 (64-Bit)"}, {"beta", "Photoshop Elements 0 (64-Bit)"}};
    for (const Case& c : cases)
        EXPECT_EQ(setup::photoshopElementsName(c.group).toStdString(), c.name) << c.group;
}

TEST(InformationReport, CarriesTheLanguageAndItsWelcomeText)
{
    struct Case {
        const char* language;
        int index;
        const char* firstText;
    } cases[] = {
        {"de_DE", 0, "Dieser Assistent führt Sie durch die Installation von Vel Zuradezudi."},
        {"pt_PT", 1, "This wizard will guide you through the installation of Vel Zuradezudi."},
        {"zh_TW", 16, "本精靈將引導您完成 Vel Zuradezudi 的安裝。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        testsupport::TestRoot root;
        root.setEnv("LANGUAGE", c.language);
        root.setEnv("LC_ALL", std::string(c.language) + ".UTF-8");
        const QJsonObject report = informationReport(root);
        EXPECT_EQ(report["currentLocale"].toInt(-1), c.index);
        const QString intro = report["translations"].toObject()["introString"].toString();
        EXPECT_TRUE(intro.startsWith(QString("<html>") + QString::fromUtf8(c.firstText) + "<br><br>"))
            << intro.toStdString();
        EXPECT_TRUE(intro.endsWith("<br><br></html>"));
        EXPECT_EQ(intro.count("<br><br>"), 3);
        EXPECT_FALSE(intro.contains("WELCOME_TEXT"));
    }
}

} // namespace
