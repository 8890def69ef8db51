// What the "config" and "resetConfig" commands record and remove, the
// installer's defaults, and the bundle's display version.

#include "CommandObject.h"
#include "Installer.h"
#include "InstallerConfig.h"
#include "NativeSettings.h"
#include "StaticTables.h"
#include "TreeSnapshot.h"
#include "Uninstaller.h"

#include "testsupport/LogCapture.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"

#include <os/Registry.h>
#include <vuz/PluginUtils.h>
#include <vuz/Utf8.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <map>

namespace {

namespace fs = std::filesystem;
using os::registry::Hive;

const QString kMachineKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Orv\\Vel Zuradezudi 7";
const QString kUninstallEntry =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vel Zuradezudi 7";
// Unlike the machine keys, the user key has no WOW6432Node part.
const QString kUserKey = "HKEY_CURRENT_USER\\Software\\Orv\\Vel Zuradezudi 7";

TEST(InstallerConfig, DescribesEveryProductWithItsLinuxExecutable)
{
    const setup::InstallerConfig config;
    // The configuration describes one product more than the product list holds, and this is the
    // one left over.
    EXPECT_EQ(config.productsNotIn(setup::productList()), QStringList{"Vel 7 Perspective"});
    EXPECT_EQ(config.execPath("hdrlumo"), "bin/hdrlumo");
    // Names are matched with their case, and an unknown name gives an empty path instead of a
    // failure.
    EXPECT_EQ(config.execPath("HDRLUMO"), "");
    EXPECT_EQ(config.vel4PathKey("veradoreza"), "ZRTRPSPath");
    for (const QString& product : setup::productList()) {
        EXPECT_EQ(config.imageSampleFolder(product), "") << product.toStdString();
        EXPECT_EQ(config.execPath(product), "bin/" + product);
    }
    EXPECT_EQ(config.imageSampleFolder("Vel 7 Perspective"), "Vel 7 Perspective Samples");
    // The same folder is expected eight times, so repeated names must not be collapsed into one.
    EXPECT_EQ(config.folderNames().count("bin/plugins"), 8);
    // Identifiers are name-based: the same name gives the same one.
    EXPECT_EQ(config.pluginInfo("hdrlumo").id, "");
    EXPECT_EQ(config.pluginInfo("analoglumo").id, "9e767d39-9a67-5ca8-8a37-fef9805ea922");
    // The LRUID "x" does not become the identifier. It has to be non-empty for one to be made, and
    // the LRName then decides which.
    EXPECT_EQ(setup::readPluginInfo(QJsonObject{{"LRUID", "x"}, {"LRName", "analoglumo"}}).id,
              config.pluginInfo("analoglumo").id);
    // Without a name an identifier is still made, and it is a fixed one; an empty LRUID gives none
    // even when a name is present.
    EXPECT_EQ(setup::readPluginInfo(QJsonObject{{"LRUID", "x"}}).id, "36ac62c8-57ca-5121-a2f8-7baaf7b259cf");
    EXPECT_EQ(setup::readPluginInfo(QJsonObject{{"LRUID", ""}, {"LRName", "a"}}).id, "");
    EXPECT_EQ(setup::readPluginInfo(QJsonObject{{"LRName", 5}}).lrName, "");
    const auto exports = config.exportPluginInfos();
    EXPECT_EQ(exports.keys(), (QStringList{"PluginParam", "Vel7HDR.lrplugin"}));
    EXPECT_EQ(exports["PluginParam"].lightroomNameWin, "paramsextractor");
}

// Fixture for the writeConfigs tests: a root of its own for each test, an installer that does not
// sleep, and an installation in which two of the products have an executable. Cases that loop
// inside one test share these records, so what an earlier case wrote is still there when the next
// one starts.
class ConfigRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        rootDir = QString::fromStdString((root.path() / "Vel Zuradezudi 7").string());
        // Only some applications are installed.
        for (const char* product : {"hdrlumo", "quellapp"})
            testsupport::writeBytes(root.path() / "Vel Zuradezudi 7/bin" / product, "#!/bin/sh\n");
    }
    // Passing an undefined QJsonValue leaves the language key out. A default-constructed
    // QJsonValue is null, not undefined, so it is stored as an explicit null.
    QJsonObject params(const QJsonArray& hosts, const QJsonValue& language = 5) const
    {
        QJsonObject object{{"hosts", hosts}, {"rootDir", rootDir}, {"version", "7.0.4"}};
        if (!language.isUndefined())
            object["language"] = language;
        return object;
    }
    static QJsonObject host(const char* name, const char* path, int type)
    {
        return QJsonObject{{"appName", name}, {"pluginPath", path}, {"type", type}};
    }
    static QString value(const QString& key, const QString& name)
    {
        // The fallback text keeps a value that was never written apart from one recorded as an
        // empty string.
        return setup::NativeSettings(key).value(name, "<missing>");
    }

    // Members are built in this order and destroyed in reverse, so root must stay first to outlive
    // the others, and config must precede the installer that is constructed from it.
    testsupport::TestRoot root;
    setup::InstallerConfig config;
    // The second argument is the installer's way to wait; an empty function keeps the tests from
    // sleeping.
    setup::Installer installer{config, [](std::chrono::milliseconds) {}};
    QString rootDir;
};

TEST_F(ConfigRecords, RecordsTheApplicationsWhereTheirReadersLook)
{
    installer.writeConfigs(params({}), setup::productList());
    // Paths are recorded for the whole product list, although SetUp created just two executables.
    // Being installed shows only in InstalledApplications, checked below.
    for (const QString& product : setup::productList())
        EXPECT_EQ(vuz::toUtf8(vuz::getPluginPath(product.toStdString())),
                  (rootDir + "/bin/" + product).toStdString());
    // The suite's own key and its uninstall entry carry the same set of values, so both are put
    // through the same checks.
    for (const QString& key : {kMachineKey, kUninstallEntry}) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(value(key, "DisplayVersion"), "7.0.4");
        // The recorded string is the bin folder itself, not a command line.
        EXPECT_EQ(value(key, "UninstallString"), rootDir + "/bin");
        EXPECT_EQ(setup::NativeSettings(key + "\\InstalledApplications").childKeys(), (QStringList{"hdrlumo", "quellapp"}));
        EXPECT_EQ(value(key, "Applications/quellapp"), rootDir + "/bin/quellapp");
    }
    EXPECT_EQ(value(kMachineKey, "InstallPath"), rootDir + "/bin");
    // The language arrives as the JSON number 5 and is read back as text, from the machine's key
    // and from the user's.
    EXPECT_EQ(value(kMachineKey, "currentLanguage"), "5");
    EXPECT_EQ(value(kUserKey, "currentLanguage"), "5");
}

TEST_F(ConfigRecords, NumbersHostLocationsWithThePhotoshopOneFirst)
{
    struct Case {
        const char* name;
        QJsonArray hosts;
        std::map<QString, QString> locations; // number -> name
    };
    // Only the first Photoshop host moves to number 0; the others keep their order. From
    // Lightroom, Elements, Photoshop CC, Elements gets 0, Lightroom 1 and Photoshop CC stays last
    // with 2, although it is a Photoshop too. Without one, the numbers follow the input.
    const std::vector<Case> cases = {
        {"elements counts as photoshop",
         {host("Lightroom", "/lr", 2), host("Photoshop Elements 2020 (64-Bit)", "/pse", 1), host("Photoshop CC", "/ps", 0)},
         {{"0", "Photoshop Elements 2020 (64-Bit)"}, {"1", "Lightroom"}, {"2", "Photoshop CC"}}},
        {"photoshop second", {host("Lightroom", "/lr", 2), host("Photoshop CC", "/ps", 0)},
         {{"0", "Photoshop CC"}, {"1", "Lightroom"}}},
        {"no photoshop", {host("Lightroom", "/lr", 2), host("Affinity", "/af", 4)}, {{"0", "Lightroom"}, {"1", "Affinity"}}},
        {"no host", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        installer.writeConfigs(params(c.hosts), setup::productList());
        const setup::NativeSettings locations(kMachineKey + "\\Locations");
        // Each host takes two values, a name and a path, so three hosts give six. The cases run on
        // the same records with fewer or equal hosts each time, so writing must also clear old
        // numbers: the last case has to go from four values to none.
        EXPECT_EQ(locations.childKeys().size(), 2 * static_cast<qsizetype>(c.locations.size()));
        for (const auto& [number, name] : c.locations)
            EXPECT_EQ(locations.value(number + "_Name", "<missing>"), name);
    }
}

// The palette and the uninstallation take a recorded folder as it stands: a
// relative one a package sends is recorded as none, and the run says so.
TEST_F(ConfigRecords, AHostFolderThatIsNotAbsoluteIsRecordedAsNone)
{
    // The capture has to exist before writeConfigs runs, or the warning checked at the end would
    // be missed.
    testsupport::LogCapture log;
    installer.writeConfigs(params({host("Photoshop CS6", "/ps", 0), host("Relative", "x", 0), host("Empty", "", 1)}),
                           setup::productList());
    // A host with an unusable folder keeps its number and its name; just its path becomes empty.
    // The relative "x" and the empty string therefore end up with the same record.
    const setup::NativeSettings locations(kMachineKey + "\\Locations");
    const std::map<QString, QString> expected = {{"0_Name", "Photoshop CS6"}, {"0_Path", "/ps"},
                                                 {"1_Name", "Relative"},      {"1_Path", ""},
                                                 {"2_Name", "Empty"},         {"2_Path", ""}};
    // Comparing the complete map, not single values, also catches entries that should not be
    // there.
    std::map<QString, QString> recorded;
    for (const QString& name : locations.childKeys())
        recorded[name] = locations.value(name, "<missing>");
    EXPECT_EQ(recorded, expected);
    EXPECT_TRUE(log.contains(spdlog::level::warn, "The host Relative names no absolute plug-in folder ('x')"));
}

TEST_F(ConfigRecords, TheLanguageIsAWholeNumberOrOne)
{
    // Null, the fraction 2.5 and the string "3" all fall back to 1. Zero is a valid language and
    // must stay 0, so it cannot serve as the mark of a missing value.
    for (const auto& [language, recorded] : std::vector<std::pair<QJsonValue, const char*>>{
             {QJsonValue(), "1"}, {2.5, "1"}, {"3", "1"}, {0, "0"}, {16, "16"}}) {
        installer.writeConfigs(params({}, language), setup::productList());
        EXPECT_EQ(value(kMachineKey, "currentLanguage"), recorded);
        EXPECT_EQ(value(kUserKey, "currentLanguage"), recorded);
    }
}

TEST_F(ConfigRecords, AdmitsUnknownPluginsInTheType4HostOnce)
{
    const fs::path prefs = root.home() / ".affinity/Photo/2.0/Settings/PhotoshopPluginsPreferences.xml";
    testsupport::writeBytes(prefs, "<Settings><AllowUnknownPlugins>false</AllowUnknownPlugins><Other>1</Other></Settings>");
    installer.writeConfigs(params({host("Affinity Photo 2", "/af", 4), host("Affinity again", "/af2", 4)}),
                           setup::productList());
    // The old element is removed and a new one is appended, which is why it now follows Other. Two
    // hosts of type 4 still give a single element. The comparison is by bytes, so the one-space
    // indent and the CRLF line ends count as well.
    EXPECT_EQ(testsupport::readBytes(prefs),
              "<Settings>\r\n <Other>1</Other>\r\n <AllowUnknownPlugins>true</AllowUnknownPlugins>\r\n</Settings>\r\n");
    // A broken file is left as it is.
    testsupport::writeBytes(prefs, "<Settings>");
    installer.writeConfigs(params({host("Affinity Photo 2", "/af", 4)}), setup::productList());
    EXPECT_EQ(testsupport::readBytes(prefs), "<Settings>");
}

TEST_F(ConfigRecords, ThePreviousGenerationsPaletteIsSwitchedOffAndBackOn)
{
    const QString legacyKey = "HKEY_CURRENT_USER\\Software\\Orv\\Kestrel Tool";
    struct Case {
        const char* version;
        bool paletteKey;
        const char* afterConfig;
    } cases[] = {{"2.1", true, "0"}, {"6", true, "0"}, {"", true, "keep"}, {"3.0", false, "<missing>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // All cases run in one fixture, so the version and the setting of the previous case have
        // to go first. Otherwise the case without a version would still find "6".
        setup::NativeSettings("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Orv").remove("Vel Zuradezudi");
        setup::NativeSettings(legacyKey).remove("");
        if (*c.version)
            setup::NativeSettings("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Orv\\Vel Zuradezudi").setValue("version", c.version);
        if (c.paletteKey)
            setup::NativeSettings(legacyKey).setValue("PSLaunch", "keep");
        // The setting starts as "keep", a value the configuration would not write itself, so an
        // untouched setting is told apart from a rewritten one.
        installer.writeConfigs(params({}), setup::productList());
        EXPECT_EQ(value(legacyKey, "PSLaunch"), c.afterConfig);
    }
}

TEST(DisplayVersion, IsWrittenAndTheNodeRenamedAndBackWithoutWaitingInTests)
{
    testsupport::TestRoot root;
    const setup::InstallerConfig config;
    std::vector<long> sleeps;
    // Records the requested time in milliseconds instead of waiting. The lambda refers to sleeps,
    // which is therefore declared before the installer.
    const setup::Installer installer(config, [&](std::chrono::milliseconds d) { sleeps.push_back(d.count()); });
    const QString list = "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

    installer.setDisplayVersion("{B1A2-77}", "7.0.4");
    EXPECT_EQ(setup::NativeSettings(list + "\\{B1A2-77}").value("DisplayVersion", ""), "7.0.4");
    // After the rename and the rename back, only the original name may be left. A node that kept
    // the temporary name, the key with an underscore added, would show up here.
    EXPECT_EQ(setup::NativeSettings(list).childGroups(), QStringList{"{B1A2-77}"});
    EXPECT_EQ(sleeps, std::vector<long>{6000});

    // A node of the temporary name already there: no rename, the version all the same.
    sleeps.clear();
    setup::NativeSettings(list + "\\{C3}_").setValue("x", "1");
    installer.setDisplayVersion("{C3}", "7.0.4");
    EXPECT_EQ(setup::NativeSettings(list + "\\{C3}").value("DisplayVersion", ""), "7.0.4");
    // The node that already had the temporary name belongs to someone else and must keep its
    // content.
    EXPECT_EQ(setup::NativeSettings(list + "\\{C3}_").value("x", ""), "1");
    EXPECT_EQ(sleeps, std::vector<long>{6000});

    // Keys that would address other nodes are refused whole.
    sleeps.clear();
    // The refused keys contain a slash, a backslash or a tab, or are the parent reference itself.
    for (const char* bad : {"..\\..\\Orv", "a/b", "a\\b", "..", "tab\there"}) {
        installer.setDisplayVersion(bad, "7.0.4");
        // The list must equal the state left by the two calls above, so a refused key neither adds
        // a node nor removes one.
        EXPECT_EQ(setup::NativeSettings(list).childGroups(), (QStringList{"{B1A2-77}", "{C3}", "{C3}_"})) << bad;
    }
    // No wait was requested, so the refusal comes before that step as well.
    EXPECT_TRUE(sleeps.empty());
    EXPECT_FALSE(os::registry::keyExists(Hive::LocalMachine, "SOFTWARE\\Orv"));
}

} // namespace

namespace {

using installer_test::b64;

using installer_test::snapshot;

// Runs the built setuptool as a separate process and compares complete snapshots of home and
// machine, so anything left over by reset fails the test, whatever its name.
TEST(ResetConfig, AfterConfigLeavesHomeAndMachineAsTheyWere)
{
    testsupport::TestRoot root;
    // What was there before stays: another maker's settings, a host editor.
    testsupport::writeBytes(root.configHome() / "Other/App.conf", "[General]\nkeep=1\n");
    ASSERT_TRUE(os::registry::writeValue(Hive::LocalMachine, "SOFTWARE\\Adobe\\Photoshop\\60.0", "PluginPath", "/ps",
                                         os::registry::WriteMode::CreateKey));
    const fs::path install = root.path() / "install";
    testsupport::writeBytes(install / "bin/hdrlumo", "#!/bin/sh\n");
    const auto run = [&](const std::vector<std::string>& args) {
        const testsupport::RunResult result = testsupport::runProgram(SETUPTOOL_PATH, args, root.path());
        EXPECT_EQ(result.exitCode, 0) << result.err;
    };
    run({}); // the log folder, which the comparison leaves out
    // The install folder lies outside both compared roots, so files placed there do not count as a
    // difference.
    const std::vector<fs::path> roots = {root.home(), root.machineRoot()};
    const std::vector<fs::path> logs = {installer_test::logFolder(root)};
    const auto before = snapshot(roots, logs);

    const QJsonObject params{{"hosts", QJsonArray{QJsonObject{{"appName", "Photoshop CS6 (64-Bit)"}, {"pluginPath", "/ps"}, {"type", 0}}}},
                             {"rootDir", QString::fromStdString(install.string())},
                             {"language", 0},
                             {"version", "7.0.4"}};
    run({"--config", b64(params)});
    // Written by the child process and read back in this one, so the record has to be in the
    // shared store on disk.
    EXPECT_EQ(vuz::toUtf8(vuz::getPluginPath("hdrlumo")), (install / "bin/hdrlumo").string());
    // Without this check the final comparison would also pass if the configuration had written
    // nothing.
    EXPECT_NE(snapshot(roots, logs), before);
    // The palette leaves its settings behind when it runs.
    testsupport::writeBytes(root.configHome() / "Vel Zuradezudi 7/Vel Zuradezudi 7 Palette.conf", "[General]\nPSLaunch=1\n");
    // The palette's settings exist twice here, as a file and as a registry key, and the reset has
    // to remove both.
    ASSERT_TRUE(os::registry::writeValue(Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7 Palette", "PSLaunch", "1",
                                         os::registry::WriteMode::CreateKey));

    // The option needs a value, or the command line is rejected with exit code 1; what the value
    // says is ignored.
    run({"--resetConfig", "anything"});
    const auto after = snapshot(roots, logs);
    // Compared inside EXPECT_TRUE so that a failure prints only the differing entries, not two
    // whole snapshots.
    EXPECT_TRUE(after == before) << installer_test::difference(after, before);
}

// Our own palette's setting decides what the previous palette gets back: unset or "1" switches it
// on again, "0" leaves it off.
TEST(ResetConfig, GivesThePreviousPaletteItsLaunchBackUnlessOursWasOff)
{
    struct Case {
        const char* ourLaunch; // nullptr: never set
        const char* legacyAfter;
    } cases[] = {{nullptr, "1"}, {"1", "1"}, {"0", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ourLaunch ? c.ourLaunch : "unset");
        // A new root for each case, so that no setting carries over from the one before.
        testsupport::TestRoot root;
        setup::NativeSettings("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Orv\\Vel Zuradezudi").setValue("DisplayVersion", "2.0");
        // Starting from "0" means that an expected "1" proves a write, and an expected "0" proves
        // that none switched it on.
        setup::NativeSettings("HKEY_CURRENT_USER\\Software\\Orv\\Kestrel Tool").setValue("PSLaunch", "0");
        if (c.ourLaunch)
            setup::NativeSettings("HKEY_CURRENT_USER\\Software\\Orv\\Vel Zuradezudi 7 Palette").setValue("PSLaunch", c.ourLaunch);
        const setup::InstallerConfig config;
        setup::Uninstaller(config).uninstallSettings();
        EXPECT_EQ(setup::NativeSettings("HKEY_CURRENT_USER\\Software\\Orv\\Kestrel Tool").value("PSLaunch", ""), c.legacyAfter);
        // The key goes in all three cases, including those where its value decided the outcome, so
        // that value must be read before the key is removed.
        EXPECT_FALSE(os::registry::keyExists(Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7 Palette"));
    }
}

} // namespace
