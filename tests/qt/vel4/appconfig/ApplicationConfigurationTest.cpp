/*
 * Checks the ApplicationConfiguration singleton: the JSON documents init() demands for each
 * application type, the names, versions, folders and engine configuration it gives, and the
 * signals it sends when the host changes. The fixture starts each test with a fresh folder and
 * cleared stores, and puts the singleton back to the stub afterwards, because the instance
 * outlives the test. A test usually sets the fields of a TestConfig, writes files and settings,
 * calls init() and then reads the results. The case that depends on command-line arguments starts
 * this same executable again as a child process.
 */
#include "TestEnvironment.h"

#include <HdrConfig.h>
#include <common/ApplicationConfiguration.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <orvengine/LegacyConverters.h>
#include <testsupport/ChildProcess.h>
#include <testsupport/QtMessageCapture.h>
#include <thread>

namespace {

using ui::common::ApplicationConfiguration;
using Type = ApplicationConfiguration::ApplicationType;
using hostDetector::HostInfo;

// A configuration whose documents and folders a test chooses.
class TestConfig : public ApplicationConfiguration::IConfig {
public:
    // The getters return these fields as they are at the time of the call, so a test can keep one
    // object and change it between two calls of init().
    Type appType = ApplicationConfiguration::HDRLumo;
    // Null until set: the fixture fills the three document paths, while the two folder names stay
    // empty unless a test sets them.
    QString correctionModel, historyCategories, hdrMerge, textures, shaders;

    Type type() const override { return appType; }
    QString appId() const override { return "Test"; }
    QString appDisplayName() const override { return "testapp"; }
    QString appShortName() const override { return "Test App"; }
    QVersionNumber productVersion() const override { return QVersionNumber(1); }
    QString correctionModelPath() const override { return correctionModel; }
    QString logoIcon() const override { return {}; }
    QString splashBackground() const override { return {}; }
    QString rightPanelURI() const override { return {}; }
    QString leftPanelURI() const override { return {}; }
    QString historyCategoriesPath() const override { return historyCategories; }
    const std::map<int, QString>& legacyProductNames() const override
    {
        // The getter returns a reference, so the map has to outlive the call; one empty static map
        // serves every TestConfig.
        static const std::map<int, QString> names;
        return names;
    }
    QString textureFolderName() const override { return textures; }
    QString shadersFolderName() const override { return shaders; }
    QString hdrMergeConfigPath() const override { return hdrMerge; }
};

// Holds what a test needs around the singleton: a folder on disk, one valid document and a
// configuration that already points to it. A test that never calls init() sees the stub.
class ApplicationConfigurationTest : public testing::Test {
protected:
    ApplicationConfigurationTest() : folder(appconfig_test::root().path() / "appconfig")
    {
        appconfig_test::clearStores();
        // Files of an earlier test would change results here, for example an install/data/textures
        // folder where a test expects none. Removing a folder that does not exist is no error.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // One object stands in for all three documents. Its two members are those DocumentMembers
        // reads back, "Filters" and 7.
        good = write("good.json", R"({"dynamicFilterKey": "Filters", "maxLastEditFilesCount": 7})");
        config->correctionModel = good;
        config->historyCategories = good;
        config->hdrMerge = good;
    }
    // Without this the next test would begin with this test's configuration, and those that read
    // the singleton before init() would depend on the order of the tests.
    ~ApplicationConfigurationTest() override { appconfig().init(nullptr); }

    static ApplicationConfiguration& appconfig() { return ApplicationConfiguration::instance(); }

    // Returns the path, so a call can stand directly where a path is wanted, as in the table of
    // RequiredDocumentsDependOnTheType. Callers create subfolders with makeDir first.
    QString write(const std::string& name, const std::string& text)
    {
        testsupport::writeBytes(folder / name, text);
        return QString::fromStdString((folder / name).string());
    }
    // Creates missing parents too and accepts a folder that already exists, so "install" followed
    // by "install/data/textures" works.
    QString makeDir(const std::string& name)
    {
        std::filesystem::create_directories(folder / name);
        return QString::fromStdString((folder / name).string());
    }

    std::filesystem::path folder;
    QString good;
    // Made by its initializer before the constructor's body runs, which is why the body can
    // already set the document paths.
    std::shared_ptr<TestConfig> config = std::make_shared<TestConfig>();
};

TEST_F(ApplicationConfigurationTest, HdrConfigurationReadsItsResources)
{
    const auto hdr = hdr::makeConfig();
    EXPECT_EQ(hdr->type(), ApplicationConfiguration::HDRLumo);
    EXPECT_EQ(hdr->appId(), "HDRLumo");
    EXPECT_EQ(hdr->displayName(), "hdrlumo");
    EXPECT_EQ(hdr->displayShortName(), "HDR Lumo");
    EXPECT_FALSE(hdr->isBeta());
    EXPECT_EQ(hdr->productVersion(), QVersionNumber(3));
    EXPECT_TRUE(hdr->rightPanelURI().isEmpty());
    EXPECT_TRUE(hdr->luminanceParamsPath().isEmpty());
    EXPECT_TRUE(hdr->textureFolderName().isEmpty());
    // The names of the older generations, in one map for the life of the
    // process, whichever configuration object asks.
    const std::map<int, QString> legacyNames{
        {0, "HDR Lumo Pro 2"}, {1, "HDR Lumo Pro 3"}, {2, "HDR Lumo Pro 3"}, {3, "Vel 6 HDR Lumo"}, {4, "hdrlumo"}};
    EXPECT_EQ(hdr->legacyProductNames(), legacyNames);
    EXPECT_EQ(&hdr::makeConfig()->legacyProductNames(), &hdr->legacyProductNames());

    // An assertion that ends the test, since the checks below make sense only with the documents
    // loaded.
    ASSERT_NO_THROW(appconfig().init(hdr));
    EXPECT_EQ(appconfig().type(), ApplicationConfiguration::HDRLumo);
    EXPECT_EQ(appconfig().appFullName(), "hdrlumo");
    EXPECT_EQ(appconfig().shortName(), "HDR Lumo");
    EXPECT_TRUE(appconfig().correctionConfig().isObject());
    EXPECT_TRUE(appconfig().historyCategoriesConfig().isArray());
    EXPECT_TRUE(appconfig().hdrMergeConfig().isObject());
    EXPECT_EQ(appconfig().previousProductName(0), "HDR Lumo Pro 2");
    EXPECT_EQ(appconfig().previousProductName(1), "HDR Lumo Pro 3");
    EXPECT_EQ(appconfig().previousProductName(2), "HDR Lumo Pro 3");
    EXPECT_EQ(appconfig().previousProductName(3), "Vel 6 HDR Lumo");
    EXPECT_EQ(appconfig().previousProductName(4), "hdrlumo");
    // The map ends at 4, so 5 is the first number without a name; the answer is an empty string,
    // not an exception.
    EXPECT_EQ(appconfig().previousProductName(5), "");
}

// A full configuration is loaded first, so the empty answers show that init(nullptr) clears what
// was there and not merely that nothing was ever loaded.
TEST_F(ApplicationConfigurationTest, InitWithoutConfigurationIsTheStub)
{
    appconfig().init(hdr::makeConfig());
    appconfig().init(nullptr);
    EXPECT_EQ(appconfig().type(), ApplicationConfiguration::Invalid);
    EXPECT_TRUE(appconfig().correctionConfig().isEmpty());
    EXPECT_TRUE(appconfig().historyCategoriesConfig().isEmpty());
    EXPECT_TRUE(appconfig().hdrMergeConfig().isEmpty());
    EXPECT_TRUE(appconfig().appId().isEmpty());
    EXPECT_TRUE(appconfig().productVersion().isNull());
    // The host is the one part that is not empty in the stub: it has a type and a name of its own.
    EXPECT_EQ(appconfig().host().type(), HostInfo::Standalone);
    EXPECT_EQ(appconfig().host().name(), "Standalone");
}

// Tamber needs only the correction model, ColorLumo the history categories as well, and HDRLumo
// the merge document on top of both. A required document that is absent, empty or malformed makes
// init() throw an error naming it.
TEST_F(ApplicationConfigurationTest, RequiredDocumentsDependOnTheType)
{
    const QString missing = QString::fromStdString((folder / "missing.json").string());
    struct Case {
        Type type;
        QString correction, history, merge;
        const char* error; // nullptr: no exception
    };
    // The rows with an error show which document is reported. In the HDRLumo row with empty.json
    // all three are unusable and the message is about the correction model, so that one takes
    // precedence.
    const std::vector<Case> cases{
        {ApplicationConfiguration::Tamber, good, missing, missing, nullptr},
        {ApplicationConfiguration::ColorLumo, good, good, missing, nullptr},
        {ApplicationConfiguration::ColorLumo, good, missing, good, "Failed to determine available history categories"},
        {ApplicationConfiguration::HDRLumo, good, good, missing, "Failed to determine HDR merge correction configuration"},
        {ApplicationConfiguration::HDRLumo, write("empty.json", ""), missing, missing,
         "Failed to determine correction controller configuration"},
        {ApplicationConfiguration::Tamber, write("bad.json", "{\"a\": "), good, good,
         "Failed to determine correction controller configuration"},
    };
    // All rows share one configuration object, so each has to set all four fields, or a path of
    // the row before would leak into it.
    for (const Case& c : cases) {
        config->appType = c.type;
        config->correctionModel = c.correction;
        config->historyCategories = c.history;
        config->hdrMerge = c.merge;
        if (!c.error) {
            EXPECT_NO_THROW(appconfig().init(config));
            EXPECT_EQ(appconfig().historyCategoriesConfig().isEmpty(), c.type == ApplicationConfiguration::Tamber);
            EXPECT_EQ(appconfig().hdrMergeConfig().isEmpty(), c.type != ApplicationConfiguration::HDRLumo);
            continue;
        }
        try {
            appconfig().init(config);
            // Reached only when init() returned normally; without it a row that should throw would
            // pass silently.
            ADD_FAILURE() << "no exception for " << c.error;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
}

// The array is never closed, so parsing fails. The reader itself answers with a warning that names
// the path and an empty document.
TEST_F(ApplicationConfigurationTest, ReadJsonDocumentWarnsAndAnswersEmpty)
{
    testsupport::QtMessageCapture messages;
    const QString bad = write("broken.json", "[1, 2");
    EXPECT_TRUE(ApplicationConfiguration::readJsonDocument(bad).isEmpty());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Parsing of the json file " + bad + " failed with error: "));
    EXPECT_TRUE(ApplicationConfiguration::readJsonDocument(good).isObject());
}

// Only a regular file of a corrections file's size is read as a document;
// a FIFO or a device is not waited on, and a resource is read as well.
TEST_F(ApplicationConfigurationTest, ReadJsonDocumentReadsOnlyRegularFilesOfItsSize)
{
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that does not
    // look at the file's kind first would hang here.
    testsupport::NamedPipe pipe(folder / "pipe.json");
    // The link has an ordinary .json name but leads to a device whose data never ends, so the name
    // alone cannot tell that it must be refused.
    std::filesystem::create_symlink("/dev/zero", folder / "zero.json");
    // The two brackets put the file two bytes over the constant. Its text is still valid JSON, an
    // array of nothing but spaces, so it is the size that gets it refused and not a parse error.
    const QString longer = write("long.json", "[" + std::string(Orv::kMaxStoredParametersSize, ' ') + "]");
    for (const QString& path : {QString::fromStdString(pipe.path().string()),
                                QString::fromStdString((folder / "zero.json").string()), longer}) {
        SCOPED_TRACE(path.toStdString());
        testsupport::QtMessageCapture messages;
        // Starts as an empty object, which isEmpty() does not count as empty, so the check below
        // passes only if the call really replaced it.
        QJsonDocument document = QJsonDocument::fromJson("{}");
        ASSERT_TRUE(pipe.returnsWithin(60, [&] { document = ApplicationConfiguration::readJsonDocument(path); }))
            << "blocked";
        EXPECT_TRUE(document.isEmpty());
        EXPECT_TRUE(messages.contains(QtWarningMsg, "Cannot read the json file " + path + ": "));
    }
    EXPECT_TRUE(ApplicationConfiguration::readJsonDocument(hdr::makeConfig()->correctionModelPath()).isObject());
}

TEST_F(ApplicationConfigurationTest, DocumentMembers)
{
    appconfig().init(config);
    EXPECT_EQ(ApplicationConfiguration::dynamicFilterKey(appconfig().correctionConfig()), "Filters");
    EXPECT_EQ(ApplicationConfiguration::dynamicFilterKey(QJsonDocument()), "");
    EXPECT_EQ(appconfig().maxLastEditFilesCount(), 7);
    // TestConfig names no luminance document, and init() accepts that.
    EXPECT_TRUE(appconfig().luminanceParams().isEmpty());

    QSignalSpy changed(&appconfig(), &ApplicationConfiguration::correctionConfigChanged);
    // Setting a document equal to the current one is no change and sends no signal.
    appconfig().setCorrectionConfig(appconfig().correctionConfig());
    EXPECT_EQ(changed.count(), 0);
    appconfig().setCorrectionConfig(QJsonDocument(QJsonObject{{"x", 1}}));
    EXPECT_EQ(changed.count(), 1);
    // The count comes from the current document: it was 7 with good.json and falls to 0 because
    // the new document has no such member.
    EXPECT_EQ(appconfig().maxLastEditFilesCount(), 0);
}

TEST_F(ApplicationConfigurationTest, VersionsAndNames)
{
    // Read before any init(), so these values belong to the program and not to a configuration;
    // TestConfig's own product version is 1. The four parts 7, 0, 4, 1 split into the version
    // "7.0.4" and the build number "1".
    EXPECT_EQ(appconfig().versionNumber(), QVersionNumber({7, 0, 4, 1}));
    EXPECT_EQ(appconfig().getVersion(), "7.0.4");
    EXPECT_EQ(appconfig().getBuildNumber(), "1");
    EXPECT_EQ(appconfig().getCopyright().size(), 20);
    EXPECT_EQ(appconfig().productName(), "Vel Zuradezudi 7");
    EXPECT_EQ(ui::common::kInstallationSettingsPath, "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Orv\\Vel Zuradezudi 7\\");

    // The folder of the last edits lies in one named after the application, so it needs a
    // configuration first.
    appconfig().init(hdr::makeConfig());
    const std::filesystem::path lastEdits(appconfig().lastEditsFolder());
    EXPECT_EQ(lastEdits.filename(), "LastEdits");
    EXPECT_EQ(lastEdits.parent_path().filename(), "hdrlumo");
    EXPECT_EQ(appconfig().appShortName(), "HDR Lumo");
    EXPECT_EQ(appconfig().property("appDisplayName").toString(), "hdrlumo");
    // A property read hands out the enum's number, so moving HDRLumo to another place in the enum
    // breaks this check.
    EXPECT_EQ(appconfig().property("type").toInt(), 4);
}

TEST_F(ApplicationConfigurationTest, InstallPathGivesAcknowledgmentsAndResources)
{
    // With no InstallPath stored the answer is empty, not "/acknowledgments.html" at the root of
    // the file system. This relies on the stores cleared by the fixture.
    EXPECT_EQ(appconfig().acknowledgmentsPath(), "");
    const QString install = makeDir("install");
    ui::common::machineSettings().setValue("InstallPath", install);
    EXPECT_EQ(appconfig().acknowledgmentsPath(), install + "/acknowledgments.html");

    // The type matters: EngineFoldersOnlyForTextureApplications shows that HDRLumo gets no texture
    // folder from the same layout.
    config->appType = ApplicationConfiguration::ColorLumo;
    config->textures = "textures";
    config->shaders = "shaders";
    appconfig().init(config);
    // Only the textures folder is created below install/data; the shaders folder is named in the
    // configuration but left out on purpose for the check below.
    const QString textures = makeDir("install/data/textures");
    write("install/data/vqe.gpa", "gpa");
    const auto engine = appconfig().engineConfiguration();
    EXPECT_EQ(QString::fromStdString(engine->textureFolder), textures);
    EXPECT_EQ(engine->shadersFolder, ""); // not installed: nothing, not the working folder
    EXPECT_EQ(QString::fromStdString(engine->gpaFile), install + "/data/vqe.gpa");
    EXPECT_EQ(appconfig().textureFolderPath(), textures);
}

// No InstallPath is set, and the working folder holds exactly the layout an installation would
// have. A path built from the empty setting and left relative would therefore find data/textures
// and vqe.gpa here.
TEST_F(ApplicationConfigurationTest, ResourcesAreNeverTakenFromTheWorkingFolder)
{
    const QString work = makeDir("work");
    makeDir("work/data/textures");
    write("work/data/vqe.gpa", "gpa");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work));

    config->appType = ApplicationConfiguration::ZozuraLumo;
    config->textures = "textures";
    appconfig().init(config);
    testsupport::QtMessageCapture messages;
    const auto engine = appconfig().engineConfiguration();
    // The working folder belongs to the whole process, so it is put back as soon as the engine
    // configuration has been read, ahead of the checks.
    QDir::setCurrent(previous);

    EXPECT_EQ(engine->textureFolder, "");
    EXPECT_EQ(engine->gpaFile, "");
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Supposed folders doesn't exist"));
}

// The folder exists and the configuration names it, so only the application type can explain the
// empty answer.
TEST_F(ApplicationConfigurationTest, EngineFoldersOnlyForTextureApplications)
{
    const QString install = makeDir("install");
    makeDir("install/data/textures");
    ui::common::machineSettings().setValue("InstallPath", install);
    config->appType = ApplicationConfiguration::HDRLumo;
    config->textures = "textures";
    appconfig().init(config);
    EXPECT_EQ(appconfig().engineConfiguration()->textureFolder, "");
}

TEST_F(ApplicationConfigurationTest, EngineConfigurationIsRenewedByInitAndSwitchesGpu)
{
    appconfig().init(config);
    // Kept for the whole test: the later comparisons are about the identity of the object, and
    // while this pointer holds the first one, a new one cannot reuse its address.
    const auto first = appconfig().engineConfiguration();
    EXPECT_TRUE(first->gpuOff); // "enableGPU" absent
    EXPECT_EQ(first->version, 3);
    for (const char* option : {"PixelPrimitives", "EnableStackableCorrection", "ApplyHSLLocally",
                               "DoubleExposureLinearDNG", "NewColorPipeline", "RequireVelEngine"})
        EXPECT_EQ(first->options.GetValueForKey(option), Orv::Value(true)) << option;

    ui::common::globalSettings().setValue("enableGPU", true);
    // The same object comes back with gpuOff changed in place, so whoever holds the earlier
    // pointer sees the switch too. Only the check after this call may expect the new value.
    EXPECT_EQ(appconfig().engineConfiguration(), first);
    EXPECT_FALSE(first->gpuOff);

    appconfig().init(config);
    EXPECT_NE(appconfig().engineConfiguration(), first);
}

TEST_F(ApplicationConfigurationTest, HostChanges)
{
    appconfig().init(config);
    // Collects the signals in the order they arrive, because resetHost() has to send hostChanged
    // before hostInfoChanged.
    QStringList order;
    QObject::connect(&appconfig(), &ApplicationConfiguration::hostChanged, [&] { order << "hostChanged"; });
    QObject::connect(&appconfig(), &ApplicationConfiguration::hostInfoChanged, [&] { order << "hostInfoChanged"; });

    appconfig().resetHost(HostInfo("Affinity Photo 2", "Affinity", HostInfo::Photoshop, false));
    EXPECT_EQ(order, (QStringList{"hostChanged", "hostInfoChanged"}));
    // The host is recognised as Affinity although its type is Photoshop, so the type alone does
    // not decide.
    EXPECT_TRUE(appconfig().isHostAffinity());
    EXPECT_FALSE(appconfig().isHostPSE());

    // A host of the Photoshop type names its file itself.
    order.clear();
    appconfig().setCurrentFile("", "/img/a.tif", true);
    EXPECT_EQ(order, QStringList{"hostInfoChanged"});
    EXPECT_EQ(appconfig().host().currentFileName(), "");
    EXPECT_TRUE(appconfig().host().smartLayer());

    appconfig().resetHost(HostInfo("Lightroom", "Lightroom", HostInfo::Lightroom, false));
    order.clear();
    appconfig().setCurrentFile("", "/img/b.tif", true);
    EXPECT_EQ(order, QStringList{"hostInfoChanged"});
    // A Lightroom host takes the file, and with an empty first argument its name is the last part
    // of the path: "/img/b.tif" gives "b.tif".
    EXPECT_EQ(appconfig().host().currentFileName(), "b.tif");
    EXPECT_EQ(appconfig().host().currentFilePath(), "/img/b.tif");

    order.clear();
    // The same path with only the smart layer flag turned off: the flag is stored, but no signal
    // is sent.
    appconfig().setCurrentFile("", "/img/b.tif", false);
    EXPECT_TRUE(order.isEmpty());
    EXPECT_FALSE(appconfig().host().smartLayer());
    EXPECT_EQ(HostInfo("Lightroom", "Lightroom", HostInfo::Lightroom, false).toString(),
              "[HostInfo: type: 2 name: Lightroom]");
}

// The apply and switch workers read the host while the GUI thread names the
// current file: every copy they get is one whole state, never a torn one.
TEST_F(ApplicationConfigurationTest, HostReadOnAnotherThreadWhileItChanges)
{
    appconfig().init(config);
    appconfig().resetHost(HostInfo("Lightroom", "Lightroom", HostInfo::Lightroom, false));
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done.load()) {
            // One copy is taken and both the path and the name are read from it. Two separate
            // calls of host() could fall on either side of a change and differ without any copy
            // being torn.
            const HostInfo host = appconfig().host();
            const QString path = host.currentFilePath();
            // The path is empty until the loop below names the first file. A copy with the path
            // "/img/file-7.tif" and the name "file-8.tif" would be counted as torn.
            if (!path.isEmpty() && !path.endsWith(host.currentFileName()))
                ++torn;
        }
    });
    for (int i = 0; i < 20000; ++i)
        appconfig().setCurrentFile("", QString("/img/file-%1.tif").arg(i), i % 2 == 0);
    // The flag ends the reader's loop and join() waits for it, so the count is final when it is
    // checked and the locals it refers to are still alive.
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}

// The resource root comes from the application's own arguments, so the case
// runs in a child test process started with them.
TEST_F(ApplicationConfigurationTest, CustomResourceRootSwitchesGpuOffAndComesFirst)
{
    const QString custom = makeDir("custom");
    makeDir("custom/textures");
    const QString missing = QString::fromStdString((folder / "no-such-root").string());
    // The child runs twice: with a root that has a textures folder, and with one that does not
    // exist, where it has to fall back to the installation.
    for (const QString& root : {custom, missing}) {
        QProcess child;
        // The filter picks the one test meant for the child, and the last argument shows that an
        // unknown option does no harm.
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=ResourceRootChild.*", "--resourceRootDir=" + root, "--unknown"});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // The exit code is not enough: a skipped test also ends with 0, but is not counted as
        // passed. This line proves that the child saw its argument and ran the checks.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    }
}

// Uses no fixture and sets up its own settings, folders and configuration. In an ordinary run the
// argument is absent and the test skips itself.
TEST(ResourceRootChild, ResolvesFromTheGivenRoot)
{
    QString given;
    for (const QString& argument : QCoreApplication::arguments()) {
        if (argument.startsWith("--resourceRootDir="))
            given = argument.mid(QStringLiteral("--resourceRootDir=").size());
    }
    if (given.isEmpty())
        GTEST_SKIP() << "runs only as the child of CustomResourceRootSwitchesGpuOffAndComesFirst";

    // The installed textures folder is created in both runs, so the folder found in the end tells
    // which place won.
    const auto install = appconfig_test::root().path() / "install";
    std::filesystem::create_directories(install / "data/textures");
    ui::common::machineSettings().setValue("InstallPath", QString::fromStdString(install.string()));
    ui::common::globalSettings().setValue("enableGPU", true);
    auto config = std::make_shared<TestConfig>();
    config->appType = ApplicationConfiguration::DuvuroLumo;
    config->textures = "textures";
    // Both required documents may be the same built-in resource, since only their being readable
    // matters here. The merge path stays empty, which this type accepts.
    config->correctionModel = config->historyCategories = ":/app/res/correctionModels/HDRLumoGlobal.json";
    auto& appconfig = ApplicationConfiguration::instance();
    appconfig.init(config);

    const auto engine = appconfig.engineConfiguration();
    EXPECT_TRUE(engine->gpuOff); // even with "enableGPU" set
    // A given root that exists is used directly, as root/textures with no data folder in between.
    // Otherwise the answer is install/data/textures, while the GPU stays off in both cases.
    const QString expected = QFileInfo(given).isDir() ? given + "/textures"
                                                      : QString::fromStdString((install / "data/textures").string());
    EXPECT_EQ(QString::fromStdString(engine->textureFolder), expected);
}

TEST(ApplicationConfigurationFirstRun, InstalledLanguageIsUsedBeforeAnythingReadsIt)
{
    EXPECT_EQ(appconfig_test::firstRunLanguage(), "de");
}

TEST(ApplicationConfigurationFirstRun, UserLanguageIsKept)
{
    const auto dir = appconfig_test::root().path() / "language";
    // Two files of the test's own take the place of the user's and the installation's settings, so
    // both can be filled without touching the shared stores.
    QSettings user(QString::fromStdString((dir / "user.ini").string()), QSettings::IniFormat);
    QSettings installation(QString::fromStdString((dir / "machine.ini").string()), QSettings::IniFormat);
    installation.setValue("currentLanguage", 5);
    user.setValue("currentLanguage", 2);
    // False means nothing was applied: the user already has 2, and the installation's 5 must not
    // replace it.
    EXPECT_FALSE(ui::common::applyInstalledLanguage(user, installation));
    EXPECT_EQ(user.value("currentLanguage").toInt(), 2);
    // With the key gone the user counts as having no language, so the installation's 5 is copied
    // into the user's settings and the answer is true.
    user.remove("currentLanguage");
    EXPECT_TRUE(ui::common::applyInstalledLanguage(user, installation));
    EXPECT_EQ(user.value("currentLanguage").toInt(), 5);
}

TEST_F(ApplicationConfigurationTest, ExposedToQml)
{
    QQmlEngine engine;
    appconfig().exposeToQml(engine);
    // QML gets the singleton itself under this name, not a copy. A context property does not take
    // ownership, so the instance outlives the local engine.
    EXPECT_EQ(engine.rootContext()->contextProperty("AppConfig").value<QObject*>(), &appconfig());
}

} // namespace
