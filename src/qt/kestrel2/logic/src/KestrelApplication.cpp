/*
 * Runs the palette process from its port argument to an orderly end. start hands over to
 * runnableFunction, which connects to the host side, builds the Qt application and engine,
 * publishes the objects the views read, loads the root view, starts a gRPC server and enters the
 * event loop. The controller, service, server and filter sections are process-wide state shared by
 * these steps. Missed pings or a close request lead through closeApplication to stopServer and
 * quit. The set-up order matters because later steps use what earlier ones made, and destroy takes
 * it down in an order of its own.
 */
#include "kestrel2/KestrelApplication.h"

#include "filters/FilterListModel.h"
#include "filters/FiltersConfigReader.h"
#include "inapp/InAppMessageControl.h"
#include "rpc/Kestrel2LogicServerImpl.h"
#include "rpc/Kestrel2PhotoshopClient.h"
#include "rpc/PalettePeerSecret.h"
#include "settings/KestrelSettings.h"
#include "statistics/StatisticsSender.h"
#include "translation/UiTranslator.h"
#include "window/CardShape.h"
#include "window/GuiPositionManager.h"
#include "window/WindowFocusObserver.h"
#include "window/X11Connection.h"
#include "wrappers/KestrelController.h"
#include "wrappers/wxConfig.h"
#include "wrappers/wxStandardPaths.h"

#include <common/GraphicsDrivers.h>
#include <hostDetector/ProcessInfoUtils.h>
#include <os/KnownFolders.h>
#include <os/Registry.h>
#include <velControls/EventFilter.h>
#include <velControls/PlatformInfo.h>
#include <velControls/PopupController.h>

#ifdef VZ_PALETTE_UI_AUTOMATION
#include <uiautomation/AnyRpcServer.h>
#include <uiautomation/QtQmlBot.h>
#endif

#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#ifdef VZ_PALETTE_SERVER_REFLECTION
#include <grpcpp/ext/proto_server_reflection_plugin.h>
#endif
#include <grpcpp/grpcpp.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unistd.h>

namespace {

using orv::vel3::rpc::Kestrel2LogicServerImpl;
using orv::vel3::rpc::Kestrel2PhotoshopClient;
using wrappers::KestrelController;

constexpr const char* kApplicationName = "Vel Zuradezudi 7 Palette";
constexpr const char* kProductName = "Vel Zuradezudi 7";
constexpr const char* kDefaultMessageFeed =
    "https://www.orv.example/velcollection/rss/in-app-messaging-velcollection.xml";
constexpr const char* kTestingKey = "SOFTWARE\\WOW6432Node\\Orv\\Vel Zuradezudi 7\\Vel Zuradezudi 7 Palette\\1";
constexpr const char* kTestingValue = "EnableTesting";
constexpr int kPingIntervalMs = 500;
constexpr int kPingTimeoutMs = 500;
// Misses tolerated in a row. The ping timer closes the palette when the count exceeds this, so on
// the third: about 1.5 seconds after the last answer at 500 ms ticks, longer if the pings run into
// their timeout.
constexpr int kMaxMissedPings = 2;

// Process-wide state of the palette.
KestrelController* g_controller = nullptr;
// Declared before g_server, because a gRPC server uses its registered services by pointer and they
// must outlive it.
std::unique_ptr<Kestrel2LogicServerImpl> g_service;
std::unique_ptr<grpc::Server> g_server;
// The port the system gave the server; 0 means that none is listening.
int g_selectedPort = 0;
int g_pingMisses = 0;
// Read by the host client, the filter model and the controller through this one object; destroy
// frees the contents once the model and the controller are gone.
FilterSections g_sections;

const std::map<QString, QString>& fontTable()
{
    static const std::map<QString, QString> table{
        {QStringLiteral("Segoe UI"), QStringLiteral(":/kestrel2/logic/res/fonts/Segoe UI.ttf")},
        {QStringLiteral("HelveticaNeue"), QStringLiteral(":/kestrel2/logic/res/fonts/HelveticaNeueLt.ttf")}};
    return table;
}

// The variable's value, removed from the environment.
std::string takeEnvironmentVariable(const char* name)
{
    // getenv points into the environment itself, so the text is copied before the variable is
    // removed. An unset variable and an empty one both come back as an empty string.
    const char* value = std::getenv(name);
    std::string taken = value ? value : "";
    ::unsetenv(name);
    return taken;
}

// Body of m_serverThread. It holds a bare pointer, so the server may be released only after this
// thread has been joined, as stopServer does.
void WaitForRPCServerShutdown(grpc::Server* server)
{
    if (server)
        server->Wait();
    qInfo() << "GRPC server shutdown";
}

} // namespace

// The automation server that the machine-wide testing switch starts.
struct KestrelApplication::TestAutomation {
#ifdef VZ_PALETTE_UI_AUTOMATION
    // Declared before the bot, so that the bot, which works on this server, is destroyed first.
    std::unique_ptr<spix::AnyRpcServer> server;
    std::unique_ptr<spix::QtQmlBot> bot;
#endif
};

// The pointer is taken from m_argText, which the class declares before m_argv and which is
// therefore already built. One entry matches m_argc, which starts at 1.
KestrelApplication::KestrelApplication() : m_argv{m_argText.data()} {}

// Defined here, where the types that the header only declares are complete, as the unique_ptr
// members need. The server thread must have been joined before, or std::thread ends the process.
KestrelApplication::~KestrelApplication() = default;

std::filesystem::path KestrelApplication::parentProcessPath()
{
    return std::filesystem::path(hostDetector::getProcessImagePath(hostDetector::getParentProcessId()));
}

int KestrelApplication::start(int port)
{
    // Test and set are one atomic step, so of two threads calling at the same moment just one goes
    // on.
    if (m_started.exchange(true))
        return kEnded;
    // Before any thread of the palette's own can read the environment.
    m_hostSecret = takeEnvironmentVariable(orv::vel3::rpc::kHostSecretEnvironmentVariable);
    m_logicSecret = takeEnvironmentVariable(orv::vel3::rpc::kPaletteSecretEnvironmentVariable);
    // Both secrets must be in place by now: the host client made first in there takes one, the
    // service made in startRPCServer the other.
    return runnableFunction(port);
}

int KestrelApplication::runnableFunction(int port)
{
    createApplication(port);
    setupFilterListModel();
    setupKestrelController();
    setupAcknowledgmentsPath();
    // Comes after the settings, the filter model, the controller and the acknowledgments path are
    // published, since the views' bindings look these names up while loading.
    loadQml();
    // The result is not used: the palette starts the same way with or without an automation
    // server.
    setupTestServer(kTestingValue);

    // The first root object that is a window counts. A view that failed to load leaves the list
    // empty, and the check below then ends the start.
    for (QObject* object : m_engine->rootObjects()) {
        if (auto* window = qobject_cast<QWindow*>(object)) {
            m_rootWindow = window;
            break;
        }
    }
    if (!m_rootWindow)
        qWarning() << "There is no window in the QML engine root objects";
    // Both are found by object name at any depth below the root window, so a view set through
    // setRootView needs windows with these names too.
    QWindow* splash = m_rootWindow ? m_rootWindow->findChild<QWindow*>(QStringLiteral("kestrelSplashScreen")) : nullptr;
    QWindow* progress = m_rootWindow ? m_rootWindow->findChild<QWindow*>(QStringLiteral("kestrelProgressBar")) : nullptr;
    const char* missing = !m_rootWindow ? "Can't find root window"
                          : !splash     ? "Can't find splashScreenWindow"
                          : !progress   ? "Can't find progressBarWindow"
                                        : nullptr;
    // The server has not been started yet, so destroy alone is enough here, without stopServer.
    if (missing) {
        qCritical() << missing;
        destroy();
        return kRootViewIncomplete;
    }

    shapeAsHexagonWithoutCompositing(splash);
    g_controller->setRootWindows(m_rootWindow, WId(m_hostClient->GetPhotoshopWID()), splash, progress);
    setupGuiPositionManager();
    // Undoes whatever visibility the view gave itself on loading, before the host hears that the
    // palette is ready.
    m_rootWindow->hide();
    if (!startRPCServer()) {
        destroy();
        return kServerNotStarted;
    }
    // Must follow startRPCServer, which is where the system picks the port reported here.
    m_hostClient->ReportClientIsReady(g_selectedPort);
    m_application->exec();
    qInfo() << "gui event loop ended";
    // The aboutToQuit handler has stopped and joined the server before exec returned, which
    // destroy relies on when it deletes the controller and the service.
    destroy();
    return kEnded;
}

void KestrelApplication::startPhotoshopRPCClient(int port)
{
    // Ports below 1024 give an empty address: 50123 becomes "[::1]:50123", while 80 or 0 becomes
    // "".
    const std::string address = port >= 1024 ? "[::1]:" + std::to_string(port) : std::string();
    qInfo().noquote() << "starting photoshop RPC client:" << QString::fromStdString(address);
    orv::vel3::rpc::HostClientOptions options;
    options.peerSecret = m_hostSecret;
    // destroy leaves the client alone, so the bare pointer that the controller gets stays good for
    // the controller's whole life.
    m_hostClient = std::make_unique<Kestrel2PhotoshopClient>(address, g_sections, options);
    qDebug() << "RPC client created";
}

void KestrelApplication::createApplication(int port)
{
    startPhotoshopRPCClient(port);
    // Takes effect only for Quick windows made later, so it has to come before the view is loaded.
    QQuickWindow::setDefaultAlphaBuffer(true);
    // Qt keeps referring to argc and argv for as long as the application exists, which is why both
    // are members and not locals.
    m_application = std::make_unique<QGuiApplication>(m_argc, m_argv.data());
    m_statistics = std::make_shared<StatisticsSender>();
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    QGuiApplication::setApplicationDisplayName(
        QCoreApplication::translate("kestrelWnd", "%1 Palette").arg(QString::fromLatin1(kProductName)));

    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    registerViewTypes();

    m_settings = KestrelSettings::open();
    const QString feed = m_settings->value(QStringLiteral("messageFeedUrl"), QString::fromLatin1(kDefaultMessageFeed))
                             .toString();
    m_inAppMessageControl = std::make_unique<InAppMessageControl>(feed, m_settings, m_statistics);
    m_inAppMessageControl->registerProperties(*m_engine, QStringLiteral("inAppMessageControl"));

    publishPopupController(*m_engine, m_settings.get());

    qDebug() << "loading inAppMessage";
    // The first check waits for the event loop, so that the start, the
    // server and the host's readiness report never wait for the network.
    QTimer::singleShot(0, m_inAppMessageControl.get(), &InAppMessageControl::readLastMessage);

    qDebug() << "registering settings";
    m_engine->rootContext()->setContextProperty(QStringLiteral("settings"), m_settings.get());
    wrappers::wxConfigBase::Get()->RegisterSettings(m_settings);

    qDebug() << "loading fonts";
    loadFonts();

    const wrappers::wxString suffix = UiTranslator::fetchLanguageSuffix();
    qDebug().noquote() << "loading filters config. language suffix:" << suffix.toQString();
    // Needs the host client made above, and has to run before the filter model and the controller
    // are built on the sections.
    readFiltersConfig(suffix);
    setupLanguageTranslator(suffix);

    // The palette hides its window while it goes on running; without this, closing the last
    // visible window could end the event loop.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The timer is started here, but its ticks are delivered only once events are processed.
    setupPingTimer();
}

void KestrelApplication::registerViewTypes()
{
    qmlRegisterUncreatableType<KestrelController>("orv.kestrel2", 1, 0, "KestrelState",
                                                  QStringLiteral("Cannot create KestrelState in QML"));
    qmlRegisterType<ui::velControls::EventFilter>("EventFilter", 1, 0, "EventFilter");
    // QEvent is a gadget and not a QObject, so its meta-object is registered instead; views can
    // then write names such as QEvent.MouseMove.
    qmlRegisterUncreatableMetaObject(QEvent::staticMetaObject, "QEvent", 1, 0, "QEvent",
                                     QStringLiteral("Cannot create a QEvent instance."));
    ui::velControls::PlatformInfo::registerQmlSingleton();
}

void KestrelApplication::publishPopupController(QQmlEngine& engine, KestrelSettings* settings)
{
    // Call this only once the application object exists: the first instance() call ties the queue
    // to the GUI thread and registers discardQueued, and it skips both without an application.
    auto& popups = ui::velControls::PopupController::instance();
    // The queue outlives this call and does not own the settings. They must stay alive while
    // popups can still be shown or answered, as showPopup and close pass them on to the content.
    popups.setSettings(settings);
    popups.registerContextProperty(&engine, QStringLiteral("PopupController"));
}

void KestrelApplication::readFiltersConfig(const wrappers::wxString& suffix)
{
    FiltersConfigReader(*m_hostClient, g_sections)
        .read(wrappers::wxStandardPathsBase::Get().GetApplicationBaseDir(), suffix);
}

void KestrelApplication::readMetaPresetConfiguration(const wrappers::wxString& suffix)
{
    // Dereferences the host client, so start must have got as far as creating it.
    FiltersConfigReader(*m_hostClient, g_sections).readMetaPresets(suffix);
}

void KestrelApplication::show()
{
    if (!m_rootWindow)
        return;
    // Showing alone need not bring a window to the front, hence the raise. The tracked pointer
    // turns null when the engine deletes the window, so a later call does nothing.
    m_rootWindow->show();
    m_rootWindow->raise();
}

void KestrelApplication::processGlobalMouseEvent(QPoint point)
{
    if (!m_rootWindow || !m_application)
        return;
    QScreen* screen = m_rootWindow->screen();
    // Turns the y axis over: on a screen 1080 high, (100, 200) counted from the bottom becomes
    // (100, 880) from the top. With the window's corner at (60, 800), the local point is then (40,
    // 80).
    const QPointF flipped(point.x(), (screen ? screen->geometry().height() : 0) - point.y());
    const QPointF local = m_rootWindow->mapFromGlobal(flipped.toPoint());
    const QPointF global = m_rootWindow->mapToGlobal(flipped.toPoint());
    // The event queue takes ownership and deletes the event after delivery, so it has to be made
    // with new.
    QCoreApplication::postEvent(m_rootWindow,
                                new QMouseEvent(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton,
                                                Qt::NoModifier, QPointingDevice::primaryPointingDevice()));
}

void KestrelApplication::setupLanguageTranslator(const wrappers::wxString& suffix)
{
    auto translator = std::make_unique<UiTranslator>(suffix);
    // The old translator is taken off the application before the assignment below deletes it.
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    m_translator = std::move(translator);
    QCoreApplication::installTranslator(m_translator.get());
    // Evaluates translated bindings again in views already loaded; during start none is loaded
    // yet, so this matters for a later change of language.
    m_engine->retranslate();
}

void KestrelApplication::loadFonts()
{
    // The font database needs the QGuiApplication, so this cannot run before it is made.
    const QStringList known = QFontDatabase::families();
    for (const auto& [family, file] : fontTable()) {
        const bool present = std::any_of(known.begin(), known.end(), [&](const QString& name) {
            return name.compare(family, Qt::CaseInsensitive) == 0;
        });
        if (present)
            continue;
        // A free font stands in under the file's name: the family resolves to the file's own.
        const int id = QFontDatabase::addApplicationFont(file);
        // A font that could not be added has the id -1 and ends, like one without families, in the
        // debug line only. The substitution is needed just when the file's families do not include
        // the wanted name.
        const QStringList loaded = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (loaded.isEmpty())
            qDebug().noquote() << "Font" << family << "is not among the resources";
        else if (!loaded.contains(family, Qt::CaseInsensitive))
            QFont::insertSubstitution(family, loaded.front());
    }
}

void KestrelApplication::setupPingTimer()
{
    m_pingTimer = std::make_unique<QTimer>();
    m_pingTimer->setInterval(kPingIntervalMs);
    QObject::connect(m_pingTimer.get(), &QTimer::timeout, m_pingTimer.get(), [this] {
        if (m_hostClient->Ping(kPingTimeoutMs)) {
            // Only misses in a row count: miss, miss, answer, miss leaves the count at 1.
            g_pingMisses = 0;
            return;
        }
        ++g_pingMisses;
        qDebug() << "Parent not responding, am i an orphan?";
        if (g_pingMisses > kMaxMissedPings) {
            // Stopped first, so that closing is not asked for again at the next tick. The
            // controller is still null if a tick comes before it has been set up.
            m_pingTimer->stop();
            if (g_controller)
                Q_EMIT g_controller->closeApplication();
        }
    });
    m_pingTimer->start();
}

void KestrelApplication::setupFilterListModel()
{
    // Built before the controller, whose set-up connects a signal to this model.
    m_filterListModel = std::make_unique<FilterListModel>(g_sections, m_settings);
    m_filterListModel->registerProperties(*m_engine, QStringLiteral("filterListModel"));
}

void KestrelApplication::setupKestrelController()
{
    // Owned by hand and deleted in destroy, at the one point where both its users and its needs
    // allow it.
    g_controller = new KestrelController(g_sections, m_statistics);
    g_controller->registerProperties(*m_engine, QStringLiteral("KestrelControl"));
    g_controller->setPhotoshopClient(m_hostClient.get());
    // Kept so that both ways of closing can cut it before the server stops. Disconnecting it a
    // second time does nothing.
    m_favoritesConnection = QObject::connect(g_controller, &KestrelController::favoriteTabUpdated,
                                             m_filterListModel.get(), &FilterListModel::invalidateRow);
    // Queued, so that the emitter has returned before the server stops. Shutdown waits for running
    // calls, so a call that emitted this signal and ran the handler directly would wait for
    // itself.
    QObject::connect(
        g_controller, &KestrelController::closeApplication, m_application.get(),
        [this] {
            QObject::disconnect(m_favoritesConnection);
            stopServer();
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    // Also covers a quit that did not come through closeApplication. After closeApplication,
    // stopServer runs a second time and finds neither a server nor a thread to join.
    QObject::connect(m_application.get(), &QCoreApplication::aboutToQuit, g_controller, [this] {
        qDebug() << "QGuiApplication::aboutToQuit";
        common::keepGraphicsDriversLoaded();
        QObject::disconnect(m_favoritesConnection);
        stopServer();
    });
    qDebug() << "KestrelController is now set";
}

void KestrelApplication::setupAcknowledgmentsPath()
{
    // The machine-wide data folder is absolute here, so the address is a plain file URL.
    QString folder = QString::fromStdString(os::commonAppDataFolder().string());
    folder += QStringLiteral("/Orv/Kestrel Palette/resource");
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path =
        QUrl::fromLocalFile(QDir::cleanPath(folder + QStringLiteral("/acknowledgments.html"))).toString();
    m_engine->rootContext()->setContextProperty(QStringLiteral("acknowledgmentsPath"), path);
}

void KestrelApplication::loadQml()
{
    // A failure is not reported here; it shows as missing root objects in runnableFunction.
    m_engine->load(m_rootView);
}

// Tells whether the testing switch is on, not whether a server listens: the result is true as well
// when the token is unusable or listening fails.
bool KestrelApplication::setupTestServer(const char* key)
{
    const auto stored = os::registry::readValue(os::registry::Hive::LocalMachine, kTestingKey, key);
    // Qt reads an empty text, "0" and "false" as false and other texts as true, so a missing value
    // means off and "1" means on.
    const bool enabled = QVariant(QString::fromStdString(stored.value_or(std::string()))).toBool();
    qDebug().noquote() << " Kestrel tool testing is set to be:" << (enabled ? 1 : 0);
    if (!enabled)
        return false;
#ifdef VZ_PALETTE_UI_AUTOMATION
    // Every request must carry the token of the environment in its path.
    const char* token = std::getenv("VZ_AUTOMATION_TOKEN");
    if (!token || !spix::AnyRpcServer::isUsableToken(QString::fromUtf8(token))) {
        qWarning() << "Testing is switched on, but VZ_AUTOMATION_TOKEN names no usable token: no automation server";
        return enabled;
    }
    if (!m_testAutomation)
        m_testAutomation = std::make_unique<TestAutomation>();
    // The bot goes before the server it was run with, here as in destroy.
    m_testAutomation->bot.reset();
    m_testAutomation->server.reset();
    // Tests that run side by side take a port of their own: VZ_AUTOMATION_PORT (0 a free one).
    quint16 port = spix::AnyRpcServer::kDefaultPort;
    if (const char* chosen = std::getenv("VZ_AUTOMATION_PORT")) {
        bool number = false;
        const uint value = QString::fromLatin1(chosen).toUInt(&number);
        // "70000" is a number but too large, and "abc" is none; both keep the default port with a
        // warning.
        if (number && value <= 65535)
            port = quint16(value);
        else
            qWarning().noquote() << "VZ_AUTOMATION_PORT" << chosen << "is no port; the automation server uses" << port;
    }
    m_testAutomation->server = std::make_unique<spix::AnyRpcServer>(port, QString::fromUtf8(token));
    m_testAutomation->bot = std::make_unique<spix::QtQmlBot>();
    // As the applications' servers: screenshots go into the folder the
    // environment names, else the private temporary folder.
    const QString screenshots = spix::QtQmlBot::defaultScreenshotFolder();
    m_testAutomation->bot->setScreenshotFolder(screenshots);
    if (!m_testAutomation->bot->runTestServer(*m_testAutomation->server))
        qWarning().noquote() << "The automation server could not listen:" << m_testAutomation->server->errorString();
    else
        qInfo().noquote() << "UI automation server listening on 127.0.0.1:" +
                                 QString::number(m_testAutomation->server->serverPort()) + ", screenshots in " +
                                 screenshots;
#else
    qWarning() << "Testing is switched on, but the automation server is not part of this build";
#endif
    return enabled;
}

void KestrelApplication::setupGuiPositionManager()
{
    qDebug() << "begin";
    const auto hostId = WId(m_hostClient->GetPhotoshopWID());
    // A foreign id is not checked by the window system's wrapper; an id that
    // names no window counts as none.
    if (hostId != 0 && X11Connection::instance().windowExists(hostId))
        m_hostWindow.reset(QWindow::fromWinId(hostId));
    if (!m_hostWindow) {
        m_hostWindow = std::make_unique<QWindow>();
        m_hostWindow->setWindowState(Qt::WindowMaximized);
        m_hostWindow->hide();
        QObject::connect(m_rootWindow, &QWindow::screenChanged, m_hostWindow.get(), [this](QScreen* screen) {
            m_hostWindow->setScreen(screen);
            m_hostWindow->setWindowState(Qt::WindowMaximized);
            m_hostWindow->hide();
        });
        qWarning() << "Can't bind Kestrel tool window to Photoshop window - bound to the whole screen";
    }
    m_positionManager = std::make_unique<GuiPositionManager>(*m_rootWindow, *m_hostWindow, m_settings);
    qDebug() << "GuiPositionManager created";
    m_positionManager->registerProperties(*m_engine, QStringLiteral("guiPositionManager"));
    qDebug() << "GuiPositionManager registered";

    auto& observer = WindowFocusObserver::instance();
    observer.setObservedWindow(WId(m_hostClient->GetPhotoshopWID()));
    // Switched off before the signals are connected to the controller's Show and Hide.
    observer.setEnabled(false);
    auto gained = QObject::connect(&observer, &WindowFocusObserver::windowGainedFocus, g_controller,
                                   &KestrelController::Show);
    auto lost =
        QObject::connect(&observer, &WindowFocusObserver::windowLostFocus, g_controller, &KestrelController::Hide);
    // The observer is shared by the whole process, so its links to the controller are cut at
    // quitting, before destroy deletes the controller.
    QObject::connect(m_application.get(), &QCoreApplication::aboutToQuit, &observer, [gained, lost] {
        QObject::disconnect(gained);
        QObject::disconnect(lost);
    });
    qDebug() << "end";
}

bool KestrelApplication::startRPCServer()
{
    if (!g_service)
        g_service = std::make_unique<Kestrel2LogicServerImpl>(g_controller, m_logicSecret);
#ifdef VZ_PALETTE_SERVER_REFLECTION
    grpc::reflection::InitProtoReflectionServerBuilderPlugin();
#endif
    grpc::ServerBuilder builder;
    // Loopback only: the host side runs on this machine.
    builder.AddListeningPort("[::1]:0", grpc::InsecureServerCredentials(), &g_selectedPort);
    builder.RegisterService(g_service.get());
    g_server = builder.BuildAndStart();
    // A server that was not built and an address that could not be bound both end as port 0, so
    // the one test below covers them.
    if (!g_server)
        g_selectedPort = 0;
    if (g_selectedPort == 0) {
        qDebug() << "Failed to create GRPC Logic server, kestrel tool would not be able to function";
        g_server.reset();
        return false;
    }
    qInfo() << "GRPC server started";
    if (m_serverThread.joinable())
        std::terminate(); // the server is started once
    m_serverThread = std::thread(WaitForRPCServerShutdown, g_server.get());
    return true;
}

void KestrelApplication::stopServer()
{
    qInfo() << "KestrelApplication stopServer";
    // The service is told first, because Shutdown without a deadline waits for the calls still
    // running.
    if (g_service)
        g_service->beginShutdown();
    if (g_server) {
        qInfo() << "Trying shutdown GRPC server";
        g_server->Shutdown();
    }
    if (m_serverThread.joinable()) {
        qInfo() << "GRPC server thread joining";
        // Shutdown above lets the thread's Wait return. The join has to precede the reset below,
        // as the thread still uses the bare server pointer.
        m_serverThread.join();
        qInfo() << "GRPC server thread joined";
    }
    g_server.reset();
    qInfo() << "GRPC server reset";
}

void KestrelApplication::destroy()
{
    // Makes a second call harmless, since the application is released further down.
    if (!m_application)
        return;
    if (m_pingTimer)
        m_pingTimer->stop();
    // The automation objects and the window stand-ins are Qt objects of the
    // application: they go before it.
    if (m_testAutomation) {
#ifdef VZ_PALETTE_UI_AUTOMATION
        m_testAutomation->bot.reset();
        m_testAutomation->server.reset();
#endif
    }
    m_positionManager.reset();
    m_hostWindow.reset();
    // The views go while the controller, the models and the message control they are bound to
    // still exist.
    m_engine.reset();
    // The controller's database runs on a worker of its own, which must end
    // while the application (which the database's driver needs) still
    // exists. The server that reached the controller has stopped by now.
    delete g_controller;
    g_controller = nullptr;
    g_service.reset();
    // Nothing reads the sections any more.
    m_filterListModel.reset();
    deleteSections(g_sections);
    // Their download workers end while the application's event loop machinery is still there.
    m_inAppMessageControl.reset();
    m_statistics.reset();
    // Released before the translator, so that the application never holds a translator already
    // deleted.
    m_application.reset();
    m_translator.reset();
}
