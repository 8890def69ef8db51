#include "startup/StartApp.h"

#include "common/CommandLineParser.h"
#include "common/UIContext.h"
#include "common/DBUtils.h"
#include "common/KeyboardState.h"
#include "controlPoint/LocalAdjustment.h"
#include "logging/LogInitializer.h"
#include "logging/Logging.h"
#include "settings/DecodeMemoryLimit.h"
#include "startup/BuildInfo.h"
#include "startup/SplashScreenLauncher.h"
#include "startup/TerminationRequest.h"
#include "startup/TranslationsBundle.h"
#include "ui/UiController.h"

#include <common/VelApplication.h>
#include <common/db/Controller.h>
#include <crashreporter/CrashReporter.h>
#include <hostDetector/HostDetector.h>
#include <hostDetector/HostInfo.h>
#include <hostDetector/ProcessInfoUtils.h>
#include <sharedFolders/Locations.h>
#include <velControls/PopupContent.h>
#include <vuz/ProgramLocation.h>
#include <vuz/SystemUtils.h>
#include <vuz/Utf8.h>

#include <QDebug>
#include <QImageReader>
#include <QMetaType>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QSurfaceFormat>
#include <exception>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <spdlog/spdlog.h>
#include <string>
#include <vector>
#include <settings/SettingsFiles.h>

namespace {

using ui::common::ApplicationConfiguration;

constexpr const char* kStartingMarker = "starting application";
constexpr const char* kLoadingQmlMarker = "loading QML";
constexpr int kCrashReporterFlags = 1;

QString qStringFromWide(const std::wstring& path)
{
    return QString::fromStdString(vuz::toUtf8(path));
}

// Empty when the running executable cannot be located; the application then
// runs without crash reports instead of ending.
std::wstring executableFolder()
{
    try {
        return vuz::getExecutableFolder();
    } catch (const std::exception&) {
        return {};
    }
}

// The product version that crash reports and the log name.
std::string productVersion()
{
    return ApplicationConfiguration::instance().versionNumber().toString().toStdString();
}

std::unique_ptr<crashreporter::CrashReporter> startCrashReporter(const std::string& shortName,
                                                                 const std::wstring& executableFolder,
                                                                 const ui::logging::LogInitializer& logging)
{
    if (executableFolder.empty()) {
        qCritical().nospace().noquote() << "CrashReporter could not be found at path: "
                                        << qStringFromWide(executableFolder);
        return nullptr;
    }
    qInfo().nospace().noquote() << "CrashReporter found at path: " << qStringFromWide(executableFolder);
    std::vector<std::wstring> attachments;
    if (const std::wstring logFile = logging.getLogFileName(); !logFile.empty())
        attachments.push_back(logFile);
    auto reporter = crashreporter::CrashReporter::create(productVersion(), shortName, executableFolder,
                                                         kCrashReporterFlags, attachments);
    if (!reporter)
        qCritical() << "CrashReporter not created!";
    return reporter;
}

// Keeps the crash reports' host description in step with the configured host.
void describeHostInCrashReports(crashreporter::CrashReporter& reporter)
{
    auto& configuration = ApplicationConfiguration::instance();
    const hostDetector::HostInfo host = configuration.host();
    if (host.type() != hostDetector::HostInfo::Standalone)
        reporter.setHostInfo(hostDetector::getProcessImagePath(hostDetector::getParentProcessId()));
    else
        reporter.setHostInfo(host.name().toStdString());

    QObject::connect(
        &configuration, &ApplicationConfiguration::hostChanged, &configuration,
        [&reporter, current = host](const hostDetector::HostInfo& changed) mutable {
            if (changed.type() == current.type())
                return;
            current = changed;
            reporter.setHostInfo(changed.name().toStdString());
        },
        Qt::DirectConnection);
}

void logBuild()
{
    qInfo().nospace() << "Starting VEL application for branch " << ui::startup::kBuildBranch << ", hash "
                      << ui::startup::kBuildHash << "(" << ui::startup::kBuildNumber << ")";
    qInfo().nospace().noquote() << "Product version: " << QString::fromStdString(productVersion());
}

void writeProfileReport(const QString& file)
{
    try {
        vuz::Profiler::instance().writeReport(file.toStdString());
    } catch (const std::exception& error) {
        qWarning().nospace().noquote() << "Failed to write profile info into: " << file << ", error: " << error.what();
    }
}

} // namespace

void ui::startup::registerMetaTypes()
{
    using ui::controlPoint::LocalAdjustmentID;
    qRegisterMetaType<LocalAdjustmentID>("ui::controlPoint::LocalAdjustmentID");
    qRegisterMetaType<std::vector<LocalAdjustmentID>>("std::vector<ui::controlPoint::LocalAdjustmentID>");
    qRegisterMetaType<hostDetector::HostInfo>("hostDetector::HostInfo");
    // A QObject travels as its pointer.
    qRegisterMetaType<ui::velControls::PopupContent*>("PopupContent");
    qRegisterMetaType<ui::KeyState>("ui::KeyState");
}

int startApp(int argc, char** argv, const std::shared_ptr<ApplicationConfiguration::IConfig>& config,
             const UiControllerFactoryFunction& factory)
{
#ifdef __GLIBC__
    // Blocks of a MiB and more (pictures of the preview, the renderer's
    // buffers) are mapped on their own and go back to the system when they
    // are freed. With the allocator's own threshold, which grows to the
    // largest block freed so far, they came from the arena of the thread
    // that asked and stayed there: at a 24 MP photograph some 40 MiB after a
    // few zooms.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    // Debug and info lines belong in the log file, which opens further on.
    ui::logging::holdQtMessagesUntilLogging();
    auto& profiler = vuz::Profiler::instance();
    profiler.start(kStartingMarker);
    // There are no critical-error or fault dialogs to switch off on this system.
    QImageReader::setAllocationLimit(0);

    ui::CommandLineParser commandLine(argc, argv);
    auto& configuration = ApplicationConfiguration::instance();
    configuration.init(config);
    // Only the host's filter plug-in names its port: with one this is a host
    // run, whatever the host's executable or folder is called. (The splash
    // process carries its parent's id there instead.)
    if (!commandLine.isSplashScreen() && !commandLine.host().isEmpty() &&
        configuration.host().type() != hostDetector::HostInfo::Photoshop)
        configuration.resetHost(hostDetector::detectPluginHost());
    std::string shortName = config->appShortName().toStdString();

    // What the toolkit and the engine make for this run (and its splash
    // process) among the folders shared with other programs is noted at its
    // end, for the uninstallation.
    auto madeByRun = sharedFolders::watchRun();
    SplashScreenLauncher splashScreen(argc, argv, commandLine);
    if (commandLine.isProfilingEnabled())
        profiler.enable();

    const std::unique_ptr<QSettings> store =
        ::settings::openUserSettings(QString::fromUtf8(vuz::kMakerFolder), ui::common::kProductName);
    QSettings& settings = *store;
    std::shared_ptr<ui::logging::LogInitializer> logging =
        ui::logging::createFileLogger(ui::logging::getLogFilePath(shortName), settings);
    spdlog::flush_on(spdlog::level::trace);
    ui::settings::applyDecodeMemoryLimit(settings);
    // Usually done already when the configuration first read the store.
    ui::common::applyInstalledLanguage(settings, ui::common::machineSettings());

    const std::wstring programFolder = executableFolder();
    std::unique_ptr<crashreporter::CrashReporter> crashReporter =
        startCrashReporter(shortName, programFolder, *logging);
    if (crashReporter)
        describeHostInCrashReports(*crashReporter);

    ui::startup::registerMetaTypes();
    logBuild();
    ui::startup::registerTranslationsBundle();

    QSurfaceFormat surfaceFormat;
    surfaceFormat.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(surfaceFormat);

    int argumentCount = argc;
    ui::avoidOpenGlIntegrationWithoutGpu(ui::hasGpuDevice());
    common::VelApplication application(argumentCount, argv);
    ui::startup::TerminationRequest terminationRequest;

    auto database = std::make_unique<common::db::Controller>(qStringFromWide(vuz::getLocalAppDataFolder()),
                                                             qStringFromWide(programFolder));
    database->setApplicationLaunched(static_cast<common::db::ApplicationType>(configuration.type()));
    if (const auto restoration = database->restoration())
        ui::common::db::showDatabaseRestoredMessage(*restoration);

    std::unique_ptr<ui::UiController> controller = factory(settings, *database);
    auto engine = std::make_unique<QQmlApplicationEngine>();
    QQmlEngine::setContextForObject(&application, engine->rootContext());

    profiler.start(kLoadingQmlMarker);
    controller->init(commandLine, *engine);
    profiler.stop(kLoadingQmlMarker);
    qInfo() << "UiController started";

    splashScreen.close();
    // A host run ends the marker once the host's image is in.
    if (commandLine.host().isEmpty())
        profiler.stop(kStartingMarker);

    const int exitCode = QGuiApplication::exec();

    database.reset();
    qInfo().nospace() << "app returned value: " << exitCode;
    if (const QString profileFile = commandLine.writeProfInfo(); !profileFile.isEmpty())
        writeProfileReport(profileFile);

    engine.reset();
    controller.reset();
    return exitCode;
}
