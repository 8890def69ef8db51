#pragma once

#include "wrappers/wxString.h"

#include <QByteArray>
#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QUrl>
#include <QWindow>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class FilterListModel;
class GuiPositionManager;
class InAppMessageControl;
class KestrelSettings;
class QGuiApplication;
class QQmlApplicationEngine;
class QQmlEngine;
class QTimer;
class StatisticsSender;
class UiTranslator;

namespace orv::vel3::rpc {
class Kestrel2PhotoshopClient;
}

// The palette: the host side starts the palette process, which makes one
// KestrelApplication and runs it with the port of the host side's service.
// Everything else happens inside start.
class KestrelApplication {
public:
    // What start gives back.
    static constexpr int kEnded = 0;               // the palette ran and has ended (or had run before)
    static constexpr int kRootViewIncomplete = 1;  // the root view lacks its window or a child window
    static constexpr int kServerNotStarted = 2;    // the palette's own server could not listen

    // The root view the palette loads.
    static constexpr const char* kRootView = "qrc:/kestrel2/logic/res/qml/kestrelWnd.qml";

    KestrelApplication();
    ~KestrelApplication();
    KestrelApplication(const KestrelApplication&) = delete;
    KestrelApplication& operator=(const KestrelApplication&) = delete;

    // Runs the palette on the calling thread, which becomes its GUI thread,
    // until it is told to close or the host side is gone. Only the first
    // call on an object does anything; a later one returns kEnded at once.
    int start(int port);

    // The executable of this process's parent: empty when there is none or
    // it cannot be reached, "unknown" when its path cannot be read.
    static std::filesystem::path parentProcessPath();

    // The types the views import besides their own module: the palette state,
    // the event filter with the event names, and the platform the controls read.
    static void registerViewTypes();
    // The process's popup queue, remembering in the settings the popups the
    // user asked not to see again, as the views' "PopupController".
    static void publishPopupController(QQmlEngine& engine, KestrelSettings* settings);

    // Programs that try the start-up with views of their own load this one instead.
    void setRootView(const QUrl& view) { m_rootView = view; }

    // Shows and raises the palette window, once there is one.
    void show();
    // A pointer move at a point of the host's screen whose y counts from the
    // bottom, as the palette window would receive it from the window system.
    void processGlobalMouseEvent(QPoint point);
    // Adds the built-in meta-preset section in the suffix's language, whatever
    // the host edition.
    void readMetaPresetConfiguration(const wrappers::wxString& suffix);

private:
    struct TestAutomation;

    int runnableFunction(int port);
    void createApplication(int port);
    void startPhotoshopRPCClient(int port);
    void readFiltersConfig(const wrappers::wxString& suffix);
    void setupLanguageTranslator(const wrappers::wxString& suffix);
    void loadFonts();
    void setupPingTimer();
    void setupFilterListModel();
    void setupKestrelController();
    void setupAcknowledgmentsPath();
    void loadQml();
    bool setupTestServer(const char* key);
    void setupGuiPositionManager();
    bool startRPCServer();
    void stopServer();
    void destroy();

    std::unique_ptr<QTimer> m_pingTimer;
    std::atomic<bool> m_started{false};
    std::unique_ptr<orv::vel3::rpc::Kestrel2PhotoshopClient> m_hostClient;
    std::unique_ptr<QGuiApplication> m_application;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<FilterListModel> m_filterListModel;
    std::unique_ptr<GuiPositionManager> m_positionManager;
    std::unique_ptr<QWindow> m_hostWindow; // the host's main window, or the screen-filling stand-in
    QPointer<QWindow> m_rootWindow;
    int m_argc = 1;
    QByteArray m_argText;
    std::vector<char*> m_argv;
    std::thread m_serverThread;
    std::unique_ptr<TestAutomation> m_testAutomation;
    std::unique_ptr<UiTranslator> m_translator;
    std::shared_ptr<KestrelSettings> m_settings;
    std::shared_ptr<StatisticsSender> m_statistics;
    std::unique_ptr<InAppMessageControl> m_inAppMessageControl;

    QUrl m_rootView{QString::fromLatin1(kRootView)};
    // The per-launch secrets the host side handed over, taken out of the
    // environment at start so that no program the palette opens inherits them.
    std::string m_hostSecret;
    std::string m_logicSecret;
    QMetaObject::Connection m_favoritesConnection;
};
