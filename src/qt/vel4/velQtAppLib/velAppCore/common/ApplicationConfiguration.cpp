/*
 * Keeps the identity of the running application, its JSON documents, the host program and the
 * engine's resource paths, and serves them to C++ and QML. A stub answers until init installs the
 * real configuration, reads its documents and detects the host. The host record is shared between
 * threads under a mutex, and its change signals go out after the lock is released. The
 * machine-wide settings supply a first language for the per-user ones and name the installation
 * folder, where engineConfiguration looks for textures, shaders and the GPA file on each call.
 */
#include "common/ApplicationConfiguration.h"

#include "VelPlugin.h"

#include <common/FileSystemUtils.h>
#include <hostDetector/HostDetector.h>
#include <orvengine/LegacyConverters.h>
#include <os/Registry.h>
#include <common/Languages.h>
#include <vuz/SystemUtils.h>
#include <vuz/Utf8.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <filesystem>
#include <stdexcept>
#include <settings/SettingsFiles.h>

namespace ui::common {

namespace {

const QString kLanguageKey = QStringLiteral("currentLanguage");
const QString kEnableGpuKey = QStringLiteral("enableGPU");
const QString kResourceRootDirOption = QStringLiteral("resourceRootDir");
const QString kShortVersion = QStringLiteral("7.0.4");
// versionNumber splits this at the dots, so each part has to be a plain number; any other text
// would count as 0.
const QString kFullVersion = QStringLiteral("7.0.4.1");
const QString kBuildNumber = QStringLiteral("1");
const QString kResourceSubfolder = QStringLiteral("data");
const QString kGpaFileName = QStringLiteral("vqe.gpa");
const QString kLastEditsFolderName = QStringLiteral("LastEdits");
// The documents read whole: the applications' descriptions (tens of
// kilobytes) and pasted corrections, which may be as long as the corrections
// a file stores.
constexpr std::size_t kMaxJsonDocumentBytes = Orv::kMaxStoredParametersSize;

using IConfig = ApplicationConfiguration::IConfig;

// Answers until the executable's configuration arrives.
class StubConfig final : public IConfig {
public:
    // Invalid matches none of the type checks below, so under the stub no texture or shader folder
    // is searched for.
    ApplicationConfiguration::ApplicationType type() const override { return ApplicationConfiguration::Invalid; }
    QString appId() const override { return {}; }
    QString appDisplayName() const override { return {}; }
    QString appShortName() const override { return {}; }
    QString displayName() const override { return {}; }
    QString displayShortName() const override { return {}; }
    QVersionNumber productVersion() const override { return {}; }
    QString correctionModelPath() const override { return {}; }
    QString logoIcon() const override { return {}; }
    QString splashBackground() const override { return {}; }
    QString rightPanelURI() const override { return {}; }
    QString leftPanelURI() const override { return {}; }
    QString historyCategoriesPath() const override { return {}; }
    const std::map<int, QString>& legacyProductNames() const override
    {
        // The map is returned by reference and has to outlive the call, hence the static.
        static const std::map<int, QString> none;
        return none;
    }
};

QString machineSettingsFile()
{
    const auto location = os::registry::locateKey(kInstallationSettingsPath.toStdString());
    return location ? QString::fromStdString(location->file.string()) : QString();
}

} // namespace

bool applyInstalledLanguage(QSettings& userStore, const QSettings& installation)
{
    // A language the user already has wins. When the installation has none either, nothing is
    // written, so a later start can still copy one.
    if (userStore.contains(kLanguageKey) || !installation.contains(kLanguageKey))
        return false;
    userStore.setValue(kLanguageKey, installation.value(kLanguageKey));
    qInfo() << "Language for current user (probably non-admin) was empty, that's why value from "
               "globalSettingsStorage was used as fall-back";
    return true;
}

QSettings& globalSettings()
{
    static const std::unique_ptr<QSettings> store =
        ::settings::openUserSettings(QString::fromUtf8(vuz::kMakerFolder), kProductName);
    // This static exists for its side effect: the copy runs once per process, after the store is
    // open and before any caller gets to see it.
    static const bool languageApplied = applyInstalledLanguage(*store, machineSettings());
    (void)languageApplied;
    return *store;
}

QSettings& machineSettings()
{
    // The machine-wide key is an INI file on this system.
    static const std::unique_ptr<QSettings> store = ::settings::openSettingsFile(machineSettingsFile(), QSettings::IniFormat);
    return *store;
}

// --- construction

ApplicationConfiguration& ApplicationConfiguration::instance()
{
    static ApplicationConfiguration configuration;
    return configuration;
}

// The host counts as standalone until init detects the real one. Reading the language through
// globalSettings makes sure the installed language has been copied first; the value is then kept
// for the life of the object, so a language changed later in the settings does not show in
// currentLanguage.
ApplicationConfiguration::ApplicationConfiguration()
    : QObject(nullptr), config(std::make_shared<StubConfig>()),
      m_host(QStringLiteral("Standalone"), QStringLiteral("Standalone"), hostDetector::HostInfo::Standalone, false),
      m_engineConfiguration(vel::plugin::logic::createEngineConfiguration()), customResourceRoot(false),
      m_currentLanguage(::common::readCurrentLanguage(globalSettings()))
{
}

// Passing null goes back to the stub and empties the three documents; the host is detected in
// either case.
void ApplicationConfiguration::init(std::shared_ptr<IConfig> newConfig)
{
    // Recorded first, because the next line moves newConfig away and leaves it null.
    const bool given = static_cast<bool>(newConfig);
    config = given ? std::move(newConfig) : std::make_shared<StubConfig>();
    m_engineConfiguration = vel::plugin::logic::createEngineConfiguration();

    qDebug() << "fetchCorrectionConfig";
    if (given) {
        m_correctionConfig = readJsonDocument(config->correctionModelPath());
        // readJsonDocument turns a file it cannot read and one it cannot parse into the same empty
        // document, so this one test catches both.
        if (m_correctionConfig.isEmpty())
            throw std::runtime_error("Failed to determine correction controller configuration");
        // Tamber can do without history categories. HDRLumo passes both this test and the next, so
        // it needs all three documents.
        if (config->type() != Tamber) {
            m_historyCategoriesConfig = readJsonDocument(config->historyCategoriesPath());
            if (m_historyCategoriesConfig.isEmpty())
                throw std::runtime_error("Failed to determine available history categories");
        }
        if (config->type() == HDRLumo) {
            m_hdrMergeConfig = readJsonDocument(config->hdrMergeConfigPath());
            if (m_hdrMergeConfig.isEmpty())
                throw std::runtime_error("Failed to determine HDR merge correction configuration");
        }
    } else {
        m_correctionConfig = QJsonDocument();
        m_historyCategoriesConfig = QJsonDocument();
        m_hdrMergeConfig = QJsonDocument();
    }

    // Detection runs before the lock is taken, so readers of the host wait only for the
    // assignment. Unlike resetHost, this sends no host signal.
    const hostDetector::HostInfo detected = hostDetector::detectHost();
    {
        std::lock_guard lock(m_hostMutex);
        m_host = detected;
    }
    qInfo().noquote() << "We are detected to be a " + detected.toString();
    // The parent process is looked up for the log alone.
    const std::wstring parentPath = hostDetector::getProcessImagePath(hostDetector::getParentProcessId());
    qInfo().noquote() << "Parent process full path: " + QString::fromStdWString(parentPath) + "; It's Version:"
                             + QString::fromStdString(vuz::getFileVersionString(parentPath));
}

void ApplicationConfiguration::exposeToQml(QQmlEngine& engine)
{
    // The context does not take ownership of the object. type and appDisplayName are CONSTANT
    // properties without a change signal, so init has to run before QML reads them.
    engine.rootContext()->setContextProperty(QStringLiteral("AppConfig"), this);
}

// --- documents

QJsonDocument ApplicationConfiguration::readJsonDocument(const QString& path)
{
    QString reason;
    // The size limit bounds what is loaded into memory; a read that fails leaves its cause in
    // reason for the log.
    const std::optional<QByteArray> content = ::common::FileSystemUtils::readWholeFile(path, kMaxJsonDocumentBytes, reason);
    if (!content) {
        qWarning().noquote() << "Cannot read the json file " + path + ": " + reason;
        return {};
    }
    QJsonParseError error;
    // On a parse error fromJson gives a null document, which is returned after the warning, so
    // callers test for emptiness and not for an error.
    QJsonDocument document = QJsonDocument::fromJson(*content, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning().noquote() << "Parsing of the json file " + path + " failed with error: " + error.errorString();
    return document;
}

QString ApplicationConfiguration::dynamicFilterKey(const QJsonDocument& document)
{
    // A document that is not an object, a missing key and a value that is not a string all end as
    // an empty string.
    return document.object().value(QStringLiteral("dynamicFilterKey")).toString();
}

void ApplicationConfiguration::setCorrectionConfig(const QJsonDocument& document)
{
    // Writing back an equal document sends no signal, which also keeps a QML binding on this
    // property from going round in circles.
    if (document == m_correctionConfig)
        return;
    m_correctionConfig = document;
    Q_EMIT correctionConfigChanged(m_correctionConfig);
}

QJsonDocument ApplicationConfiguration::luminanceParams() const
{
    const QString path = config->luminanceParamsPath();
    // The file is read anew on each call; nothing is kept in a member.
    return path.isEmpty() ? QJsonDocument() : readJsonDocument(path);
}

int ApplicationConfiguration::maxLastEditFilesCount() const
{
    // A missing key or a value that is not a whole number gives 0.
    return m_correctionConfig.object().value(QStringLiteral("maxLastEditFilesCount")).toInt(0);
}

// --- identity

ApplicationConfiguration::ApplicationType ApplicationConfiguration::type() const
{
    return config->type();
}

QString ApplicationConfiguration::appId() const
{
    return config->appId();
}

// The names shift by one between this class and IConfig: appFullName reads appDisplayName and
// appDisplayName reads displayName, just as shortName reads appShortName and appShortName reads
// displayShortName. By default the display variants in IConfig return the plain ones, so each pair
// differs only where a configuration overrides them.
QString ApplicationConfiguration::appFullName() const
{
    return config->appDisplayName();
}

QString ApplicationConfiguration::shortName() const
{
    return config->appShortName();
}

QString ApplicationConfiguration::appDisplayName() const
{
    return config->displayName();
}

QVersionNumber ApplicationConfiguration::productVersion() const
{
    return config->productVersion();
}

QString ApplicationConfiguration::previousProductName(int generation) const
{
    const auto& names = config->legacyProductNames();
    const auto found = names.find(generation);
    // An unknown generation gives an empty name.
    return found == names.end() ? QString() : found->second;
}

QVersionNumber ApplicationConfiguration::versionNumber() const
{
    QList<int> segments;
    for (const QString& part : kFullVersion.split(QLatin1Char('.')))
        segments.append(part.toInt());
    return QVersionNumber(segments);
}

QString ApplicationConfiguration::productName() const
{
    return kProductName;
}

// The location depends on appFullName, which is empty under the stub, so init has to come first.
std::wstring ApplicationConfiguration::lastEditsFolder() const
{
    const std::filesystem::path folder =
        vuz::getVelPluginDataLocation(appFullName().toStdString(), vuz::PluginVersion::V4);
    return (folder / kLastEditsFolderName.toStdWString()).wstring();
}

QString ApplicationConfiguration::getVersion() const
{
    return kShortVersion;
}

QString ApplicationConfiguration::getBuildNumber() const
{
    return kBuildNumber;
}

QString ApplicationConfiguration::getCopyright() const
{
    return QStringLiteral("Copyright \u00a9 2025 Orv");
}

QString ApplicationConfiguration::leftPanelURI() const
{
    return config->leftPanelURI();
}

QString ApplicationConfiguration::rightPanelURI() const
{
    return config->rightPanelURI();
}

QString ApplicationConfiguration::logoIcon() const
{
    return config->logoIcon();
}

QString ApplicationConfiguration::appShortName() const
{
    return config->displayShortName();
}

QString ApplicationConfiguration::splashBackground() const
{
    return config->splashBackground();
}

QString ApplicationConfiguration::acknowledgmentsPath() const
{
    const QVariant installPath = machineSettings().value(kInstallPathKey);
    // Without an install path in the machine settings the result is empty; otherwise the path is
    // put together without a check that the file exists.
    if (installPath.isNull())
        return {};
    return installPath.toString() + QDir::separator() + kAcknowledgmentsFileName;
}

bool ApplicationConfiguration::isBeta() const
{
    return config->isBeta();
}

bool ApplicationConfiguration::isHostAffinity() const
{
    // Any host name with this word in it matches, but only in this exact case.
    return host().name().contains(QStringLiteral("Affinity"), Qt::CaseSensitive);
}

bool ApplicationConfiguration::isHostPSE() const
{
    return host().name().contains(QStringLiteral("Elements"), Qt::CaseSensitive);
}

// --- host

hostDetector::HostInfo ApplicationConfiguration::host() const
{
    std::lock_guard lock(m_hostMutex);
    return m_host;
}

void ApplicationConfiguration::resetHost(const hostDetector::HostInfo& host)
{
    {
        // The lock has its own block so that it is released before the signals. A directly
        // connected slot may call host(), which takes the same non-recursive mutex and would
        // otherwise deadlock.
        std::lock_guard lock(m_hostMutex);
        m_host = host;
    }
    qDebug().noquote() << "The host was changed to " + host.toString();
    // hostChanged tells of a replaced host and is sent only here; hostInfoChanged also follows a
    // change of the current file and is the one that refreshes the host property in QML.
    Q_EMIT hostChanged(host);
    Q_EMIT hostInfoChanged(host);
}

void ApplicationConfiguration::setCurrentFile(const QString& fileName, const QString& filePath, bool smartLayer)
{
    bool changed = false;
    hostDetector::HostInfo updated;
    {
        std::lock_guard lock(m_hostMutex);
        // An empty name means no news and keeps the old one, whereas an empty path below is taken
        // over as a change.
        if (!fileName.isEmpty() && fileName != m_host.currentFileName()) {
            m_host.setCurrentFileName(fileName);
            changed = true;
        }
        if (filePath != m_host.currentFilePath()) {
            m_host.setCurrentFilePath(filePath);
            // Outside Photoshop a new path decides the name, replacing one set just above:
            // "/a/b.tif" gives "b.tif".
            if (m_host.type() != hostDetector::HostInfo::Photoshop)
                m_host.setCurrentFileName(QFileInfo(filePath).fileName());
            changed = true;
        }
        // The flag is stored on every call, but does not count as a change for the signal.
        m_host.setSmartLayer(smartLayer);
        // Copied under the lock, so the signal carries the state this call produced even if
        // another thread changes the host meanwhile.
        updated = m_host;
    }
    if (changed)
        Q_EMIT hostInfoChanged(updated);
}

// --- engine resources

QStringList ApplicationConfiguration::resourceFolderCandidates()
{
    // Only folders the installation or the command line names: resources are
    // never taken from wherever the process happened to start.
    QStringList candidates;
    // The arguments can only be read once an application object exists.
    if (QCoreApplication::instance()) {
        QCommandLineParser parser;
        parser.addOption(QCommandLineOption(kResourceRootDirOption, QStringLiteral("Custom resource root directory"),
                                            QStringLiteral("resourceRootDir")));
        // parse, unlike process, does not end the program on options it does not know, so the
        // application's other options do no harm here.
        parser.parse(QCoreApplication::arguments());
        if (parser.isSet(kResourceRootDirOption)) {
            // Set as soon as the option is given, even if its folder does not exist;
            // engineConfiguration then keeps the GPU off.
            customResourceRoot = true;
            const QString folder = parser.value(kResourceRootDirOption);
            if (QFileInfo(folder).isDir())
                candidates.append(folder);
        }
    }
    // Added second, so a file or folder under the custom root is found first and the installation
    // fills the gaps. An install path of "/opt/vel" gives "/opt/vel/data".
    const QVariant installPath = machineSettings().value(kInstallPathKey);
    if (!installPath.isNull()) {
        const QString folder = installPath.toString() + QDir::separator() + kResourceSubfolder;
        if (QFileInfo(folder).isDir())
            candidates.append(folder);
    }
    return candidates;
}

QString ApplicationConfiguration::findExistingFolder(const QStringList& candidates, const QString& name) const
{
    // An empty name, the default in IConfig, has to be ruled out: joined to a candidate it would
    // match the candidate folder itself.
    if (!name.isEmpty()) {
        for (const QString& candidate : candidates) {
            const QString folder = QDir(candidate).absolutePath() + QDir::separator() + name;
            if (QFileInfo(folder).isDir())
                return QDir(folder).absolutePath();
        }
    }
    qWarning().noquote() << "Supposed folders doesn't exist: " + name;
    return {};
}

QString ApplicationConfiguration::textureFolderPath()
{
    return findExistingFolder(resourceFolderCandidates(), config->textureFolderName());
}

void ApplicationConfiguration::setupEngineResourceFolders()
{
    const QStringList candidates = resourceFolderCandidates();
    const ApplicationType appType = type();
    // For other application types both folders in the engine configuration stay as they are.
    if (appType == DuvuroLumo || appType == ColorLumo || appType == ZozuraLumo) {
        qDebug() << "search for texture folder";
        const QString textures = findExistingFolder(candidates, config->textureFolderName());
        // A folder that was not found is stored as an empty path, after a warning from
        // findExistingFolder.
        m_engineConfiguration->textureFolder = textures.toStdString();
        qDebug() << "search for shaders folder";
        const QString shaders = findExistingFolder(candidates, config->shadersFolderName());
        m_engineConfiguration->shadersFolder = shaders.toStdString();
        qDebug().noquote() << "setup texture folder to " + textures + "\n setup shaders folder to " + shaders;
    }
    // The GPA file is searched for whatever the application type, directly in each candidate. The
    // first hit ends the search, and without one the path is empty.
    QString gpaFile;
    for (const QString& candidate : candidates) {
        const QString file = QDir(candidate).absolutePath() + QDir::separator() + kGpaFileName;
        qDebug().noquote() << "setup checking file exists at " + file;
        if (QFileInfo(file).isFile()) {
            gpaFile = file;
            break;
        }
    }
    m_engineConfiguration->gpaFile = gpaFile.toStdString();
    qDebug().noquote() << "setup GPA file to " + gpaFile;
}

std::shared_ptr<Orv::Engine::Configuration> ApplicationConfiguration::engineConfiguration()
{
    setupEngineResourceFolders();
    // This has to follow the folder setup, which is where customResourceRoot gets set. Without the
    // key in the user's settings the value reads as false, so the GPU is off until enabled, and a
    // custom root keeps it off even then.
    m_engineConfiguration->gpuOff = customResourceRoot || !globalSettings().value(kEnableGpuKey, false).toBool();
    // The same shared object is updated on each call, so those who got it earlier see the new
    // values too.
    return m_engineConfiguration;
}

} // namespace ui::common

// The meta-object code of the class in this file rather than in the
// library's one file of them all: a program that takes this class alone
// (the in-app message window) links no other class of the library with it.
#include "moc_ApplicationConfiguration.cpp"
