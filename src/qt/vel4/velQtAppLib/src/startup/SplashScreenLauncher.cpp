#include "startup/SplashScreenLauncher.h"

#include "common/ApplicationConfiguration.h"
#include "common/CommandLineOptions.h"
#include "common/CommandLineParser.h"
#include "common/QmlImportPath.h"
#include "common/TranslationController.h"
#include "common/UrlGenerator.h"
#include "instantHelp/InstantHelpController.h"
#include "settings/Settings.h"
#include "startup/ParentProcessWatch.h"
#include "window/SplashUIController.h"

#include <common/Languages.h>
#include <os/Processes.h>
#include <vuz/SystemUtils.h>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSettings>
#include <QUrl>
#include <cstdlib>
#include <unistd.h>
#include <settings/SettingsFiles.h>

namespace {

const QUrl kSplashWindowUrl(QStringLiteral("qrc:/app/res/qml/VelWidgets/SplashScreenWindow.qml"));

// A splash process with nothing to watch ends at once, without a window.
constexpr int kNoParentExitCode = 1;

// The main of the splash process.
int runSplashScreen(int& argc, char** argv, int parentPid)
{
    QGuiApplication application(argc, argv);
    if (!ui::startup::watchParentProcess(application, parentPid))
        return kNoParentExitCode;

    const std::unique_ptr<QSettings> userStore =
        ::settings::openUserSettings(QString::fromUtf8(vuz::kMakerFolder), ui::common::kProductName);
    QSettings& store = *userStore;
    ui::settings::Settings settings(store, QString());
    ui::TranslationController translator(::common::readCurrentLanguage(store));
    ui::window::SplashUIController splashController(false);
    ui::instantHelp::InstantHelpController instantHelp(settings);
    QCoreApplication::installTranslator(&translator);
    auto& configuration = ui::common::ApplicationConfiguration::instance();
    ui::UrlGenerator urlGenerator(configuration.correctionConfig());

    // Declared last, so that it goes first, before what its views refer to.
    QQmlApplicationEngine engine;
    qmlRegisterUncreatableType<ui::common::ApplicationConfiguration>("ui.appconfig", 1, 0, "Config",
                                                                     QStringLiteral("Error: only enums"));
    ui::instantHelp::InstantHelpController::registerQmlType();
    configuration.exposeToQml(engine);
    instantHelp.registerContextProperty(engine, QStringLiteral("InstantHelpController"));
    settings.registerInQml(engine, QStringLiteral("Settings"));
    splashController.registerContextProperty(engine, QStringLiteral("SplashController"));
    urlGenerator.registerContextProperty(engine, QStringLiteral("UrlGenerator"));
    ui::setupQmlImportPath(engine);
    engine.load(kSplashWindowUrl);
    return QGuiApplication::exec();
}

// Never returns: the splash process ends with the result of its event loop.
[[noreturn]] void display(int argc, char** argv, int parentPid)
{
    // Qt keeps a reference to the count for the life of the application.
    static int count = argc;
    std::exit(runSplashScreen(count, argv, parentPid));
}

// The value of "host" in a splash process: the parent's id; 0 when it is not a number.
int parentProcessId(const ui::CommandLineParser& commandLine)
{
    bool ok = false;
    const int pid = commandLine.host().toInt(&ok, 10);
    return ok ? pid : 0;
}

} // namespace

SplashScreenLauncher::SplashScreenLauncher(int argc, char** argv, const ui::CommandLineParser& commandLine)
{
    if (commandLine.isSplashScreen())
        display(argc, argv, parentProcessId(commandLine));
    if (commandLine.showUI() && !commandLine.isAboutMode())
        start();
}

SplashScreenLauncher::~SplashScreenLauncher()
{
    close();
}

void SplashScreenLauncher::start()
{
    // The running executable itself, never what argv[0] or PATH would name.
    const auto program = os::currentExecutable();
    if (!program)
        return;
    process = std::make_unique<QProcess>();
    // Nobody reads the splash process's output: a pipe would fill and block it.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const QStringList arguments{
        QStringLiteral("--") + ui::CommandLineParser::kSplashScreen,
        ui::cmdline::kArgumentFormat.arg(ui::cmdline::kHost).arg(static_cast<qint64>(getpid())),
    };
    process->start(QString::fromStdString(program->string()), arguments);
}

void SplashScreenLauncher::close()
{
    if (!process)
        return;
    process->kill();
    // Reaps the child, so that no zombie stays behind.
    process->waitForFinished();
    process.reset();
}
