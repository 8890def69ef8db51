#pragma once

#include "IImageContainer.h"
#include "statistics/MixpanelEventSender.h"
#include "corrections/VelCorrectionController.h"
#include "image/FilesNavigator.h"
#include "image/ImageContainerUIController.h"
#include "image/ImageOptions.h"
#include "host/HostConnectionWatch.h"
#include "host/PhotoshopClient.h"
#include "image/TIFFConvertedImage.h"
#include "settings/PropertyControllers.h"
#include "settings/SettingsPropertyModel.h"

#include <hostDetector/HostInfo.h>
#include <orv/ColorSpace.h>
#include <orv/Value.h>

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vel::plugin::logic {
class IVelPlugin;
}
namespace ui::settings {
class Settings;
}
namespace ui::window {
class ProgressBarPopupController;
}

namespace ui::common {

// The application's side of a run on behalf of a host: the host plug-in's
// client, the host's image information, the QML surface of the host buttons,
// and the end of the run with its exit code.
class HostApplicationControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(ui::settings::SettingsPropertyController* controller READ controller NOTIFY controllerChanged)
    Q_PROPERTY(bool buttonsEnabled READ buttonsEnabled NOTIFY buttonsEnabledChanged)
    Q_PROPERTY(bool brushAvailable READ brushAvailable NOTIFY brushAvailableChanged)
    Q_PROPERTY(bool appWindowVisible READ appWindowVisible WRITE setAppWindowVisible NOTIFY appWindowVisibleChanged)
    Q_PROPERTY(bool usePSSmartObject READ usePSSmartObject WRITE setUsePSSmartObject NOTIFY usePSSmartObjectChanged)
    Q_PROPERTY(bool usePSSmartObjectLocked READ usePSSmartObjectLocked NOTIFY usePSSmartObjectLockedChanged)
    Q_PROPERTY(bool usePSSmartObjectAvailable READ usePSSmartObjectAvailable NOTIFY usePSSmartObjectAvailableChanged)
    Q_PROPERTY(bool switchToAppAvailable READ switchToAppAvailable WRITE setSwitchToAppAvailable NOTIFY
                   switchToAppAvailableChanged)
    Q_PROPERTY(bool switchToAppVisible READ switchToAppVisible WRITE setSwitchToAppVisible NOTIFY
                   switchToAppVisibleChanged)
    Q_PROPERTY(bool tiffConversionRunning READ tiffConversionRunning NOTIFY tiffConversionRunningChanged)

public:
    enum LayerToApply { SEPARATE_LAYER = 0, CURRENT_LAYER = 1 };
    Q_ENUM(LayerToApply)

    enum SwitchToAppPossibility { NotPossible = 0, Possible = 1, PossibleWithoutSmartObject = 2 };
    Q_ENUM(SwitchToAppPossibility)

    // The exit code of an apply that failed: no result reached the host or
    // the file. A host plug-in takes 0 and -1 (255 to it) for the person's
    // own end (Cancel, a close), so a failure must end otherwise, or the
    // person would never be told that nothing was applied.
    static constexpr int kApplyFailedExitCode = 1;

    // Bounds of the waits of a run, so that a silent host or a stuck render
    // cannot keep the application alive for good.
    struct TimeLimits {
        // Overall, however often the host answers "not ready".
        std::chrono::milliseconds readyOverall{std::chrono::seconds(120)};
        std::chrono::milliseconds readyPoll{100};
        // The full-resolution render of the result.
        std::chrono::milliseconds resultRender{std::chrono::minutes(30)};
        // The saving of several open files, until the controller reports them saved.
        std::chrono::milliseconds saveAll{std::chrono::minutes(30)};
    };

    HostApplicationControl(std::shared_ptr<vel::plugin::logic::IVelPlugin> plugin,
                           std::shared_ptr<window::ProgressBarPopupController> progressPopup,
                           std::shared_ptr<VelCorrectionController> correctionController,
                           std::shared_ptr<MixpanelEventSender> statistics,
                           std::shared_ptr<image::ImageContainerUIController> imageContainerController,
                           std::shared_ptr<history::HistoryCommandController> history, settings::Settings& settings,
                           image::ImageOptions* imageOptions);
    ~HostApplicationControl() override;

    void setTimeLimits(const TimeLimits& limits) { m_limits = limits; }

    // ---- Connection and host information ---------------------------------

    void connectToPhotoshop(const std::string address, orv::vel4::rpc::PhotoshopClientSettings settings = {});
    // Whether a host connection was made: without one, the calls below that
    // ask the host throw.
    bool isConnected() const { return m_client != nullptr; }
    // Throws std::runtime_error when not connected.
    bool waitUntilReady(int seconds);
    orv::vel4::rpc::PhotoshopImageInfo getPhotoshopImageInfo();
    orv::vel4::rpc::PhotoshopColorProfileInfo colorProfileInfo();
    std::string filterName();
    std::string presetName();
    bool isCalledByKestrel();
    bool isSmartLayer();
    std::wstring mergeOutputDir();
    std::vector<std::string> mergeDocuments();
    // These three never throw.
    std::string kestrelModeName();
    std::string launchSourceName();
    bool isKestrelServiceRun();

    // ---- QML surface -------------------------------------------------------

    settings::SettingsPropertyController* controller() const { return m_layerController.get(); }
    bool buttonsEnabled() const { return m_buttonsEnabled; }
    bool brushAvailable() const;
    bool appWindowVisible() const { return m_appWindowVisible; }
    void setAppWindowVisible(bool visible);
    bool usePSSmartObject() const { return m_usePSSmartObject; }
    void setUsePSSmartObject(bool on);
    bool usePSSmartObjectLocked() const { return m_usePSSmartObjectLocked; }
    void setUsePSSmartObjectLocked(bool locked);
    bool usePSSmartObjectAvailable() const { return m_usePSSmartObjectAvailable; }
    void setUsePSSmartObjectAvailable(bool available);
    bool switchToAppAvailable() const { return m_switchToAppAvailable; }
    void setSwitchToAppAvailable(bool available);
    bool switchToAppVisible() const { return m_switchToAppVisible; }
    void setSwitchToAppVisible(bool visible);

    void setBrushSupported(bool supported) { m_brushSupported = supported; }
    void setOutputFileUrl(const QUrl& url);
    void setHdrSource(int source) { m_hdrSource = source; }
    QUrl outputFileUrl() const { return m_outputFileUrl; }
    SwitchToAppPossibility switchToAppPossibility() const { return m_switchPossibility; }

    bool isBusy(bool withProgress) const;
    // Called once the run's image is ready; only the first call counts.
    void onImageLoaded();

    Q_INVOKABLE void close();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void brush();
    Q_INVOKABLE void apply(bool showUI = true, bool async = true, QString nextPluginName = QString());
    Q_INVOKABLE void switchToApp(QString nextPluginName);
    Q_INVOKABLE void requestApplicationExit();
    Q_INVOKABLE std::vector<vel::photoshop::TIFFConvertedImage> convertToTIFF(QStringList filesList);
    // The same conversion on a worker, so that the window keeps responding
    // while the host exports: tiffConversionFinished brings the results.
    // Refused (false) while one runs.
    Q_INVOKABLE bool requestTIFFConversion(QStringList filesList);
    bool tiffConversionRunning() const { return m_conversionRunning; }

    // ---- Switching to another application ----------------------------------

    // The program that starts the named application of the suite
    // (vuz::findPluginProgram); empty when there is none.
    static QString applicationProgram(const QString& appName);

    void possibleSwitchToApp(SwitchToAppPossibility possibility);
    void updateSwitchToAppAvailable(const orv::vel4::rpc::PhotoshopImageInfo& info);

    // ---- Lightroom-type run files ------------------------------------------

    bool readHdrLightroomConfig(const QString& configPath, QList<QUrl>& inputImages);
    QUrl initHdrOutputFileUrl(QFileInfo proposed);
    void writeResultToLightroomSettingFile(bool success);

    // The corrections as the host stores them: indented JSON.
    static std::string correctionsForHost(const Orv::Dictionary& corrections);
    static std::unique_ptr<settings::SettingsPropertyModel> createLayerToApplyModel();
    static std::shared_ptr<settings::SettingsPropertyController>
    createController(settings::Settings& settings, std::unique_ptr<settings::SettingsPropertyModel> model);

public Q_SLOTS:
    void updateButtonsEnabled();
    void checkExitApplication();

Q_SIGNALS:
    void applicationExitRequested(int exitCode);
    // The host process ended while the run was open: nothing can go back to it.
    void hostConnectionLost();
    void controllerChanged();
    void buttonsEnabledChanged();
    void appWindowVisibleChanged();
    void hdrRequested();
    void usePSSmartObjectChanged();
    void usePSSmartObjectAvailableChanged();
    void usePSSmartObjectLockedChanged();
    void brushAvailableChanged();
    void switchToAppAvailableChanged();
    void switchToAppVisibleChanged();
    void updateAppShow(QString appName, bool show);
    void tiffConversionRunningChanged();
    void tiffConversionFinished(std::vector<vel::photoshop::TIFFConvertedImage> results);

private:
    // What the apply worker takes along, so that it does not read the GUI's state.
    struct ApplyJob {
        hostDetector::HostInfo host;
        std::string filePath;
        bool nonDestructive = false;
        Orv::Dictionary corrections;
        Orv::Dictionary engineParameters;
        bool noNewLayer = false;
        std::wstring wideFilePath;
        QString nextPluginName;
    };

    orv::vel4::rpc::PhotoshopClient& connectedClient(const char* notConnectedMessage);
    // Runs on the GUI thread: at once there, queued from any other thread.
    template <typename Function>
    void onGuiThread(Function function)
    {
        if (QThread::currentThread() == thread())
            function();
        else
            QMetaObject::invokeMethod(this, std::move(function), Qt::QueuedConnection);
    }
    // Sets a flag on the GUI thread and announces it only when it changed.
    template <typename... Notifications>
    void setFlag(bool HostApplicationControl::*flag, bool value, Notifications... notifications)
    {
        onGuiThread([this, flag, value, notifications...] {
            if (this->*flag == value)
                return;
            this->*flag = value;
            (Q_EMIT(this->*notifications)(), ...);
        });
    }
    // Hosts without a plug-in of their own in the run (standalone, a
    // catalogue host, Lumetra): this application writes the result file and
    // starts a next application itself.
    static bool isHostWithoutPlugin(hostDetector::HostInfo::HostType type);
    void requestExit(int exitCode);
    // Ends the run as failed (kApplyFailedExitCode), with its reason in the log.
    void failRun(const QString& reason);
    void markButtonInvoked();
    bool isNonDestructive(const std::string& filePath) const;
    std::string currentFilePath() const;
    int layerToApply() const;

    void doApply(bool showUI, bool async, QString nextPluginName);
    void applySingleImage(bool showUI, bool async, QString nextPluginName);
    bool setOutputColorSpace(Orv::ColorSpace* colorSpace);
    void sendImageExportedEvent(const std::string& filePath, bool nonDestructive, const Orv::Dictionary& corrections);
    void applyProcessing(ApplyJob job);
    void onApplyFinished();
    void showNoNewLayerNotice();
    void processClosing();
    void closingStep();
    void watchHostConnection();
    void onHostConnectionLost();

    void showSwitchPopup(const QString& identifier, const QString& text, const QString& nextPluginName);
    // Starts the application on the written result; false when it could not
    // be started (also for a name without a program), true for no name.
    bool switchToAppImpl(const QString& appName);
    // The result is written, but the next application did not start: the
    // person is told and the run goes on.
    void keepRunningAfterFailedSwitch(const QString& appName);

    std::shared_ptr<vel::plugin::logic::IVelPlugin> m_plugin;
    std::shared_ptr<window::ProgressBarPopupController> m_progressPopup;
    std::shared_ptr<VelCorrectionController> m_correctionController;
    std::shared_ptr<MixpanelEventSender> m_statistics;
    std::shared_ptr<image::ImageContainerUIController> m_imageContainerController;
    std::shared_ptr<history::HistoryCommandController> m_history;
    settings::Settings& m_settings;
    image::ImageOptions* m_imageOptions;

    std::unique_ptr<orv::vel4::rpc::PhotoshopClient> m_client;
    std::shared_ptr<settings::SettingsPropertyController> m_layerController;
    TimeLimits m_limits;

    bool m_buttonsEnabled = false;
    std::atomic_bool m_buttonInvoked{false};
    std::atomic_bool m_imageLoaded{false};
    std::atomic_bool m_exitRequested{false};
    bool m_appWindowVisible = false;
    int m_hdrSource = -1;
    bool m_brushSupported = true;
    bool m_brushMode = false;
    bool m_usePSSmartObject = false;
    bool m_usePSSmartObjectAvailable = false;
    bool m_usePSSmartObjectLocked = false;
    bool m_switchToAppAvailable = true;
    bool m_switchToAppVisible = true;
    // Read by the host-run task too.
    std::atomic<SwitchToAppPossibility> m_switchPossibility{Possible};
    std::string m_documentName;
    QDir m_ligtroomOutputDir{QString()};
    QUrl m_runResultsFileUrl;
    QUrl m_outputFileUrl;

    // An apply in progress: its worker, or the saving of several files.
    std::atomic_bool m_applyRunning{false};
    std::thread m_applyThread;
    // A conversion the host is asked for; its flag is the GUI thread's.
    bool m_conversionRunning = false;
    std::thread m_conversionThread;
    // Watches the host from the connection on; last, so that it ends first.
    // The GUI thread's: the host's end was seen, and told.
    bool m_hostLost = false;
    bool m_hostLossShown = false;
    std::unique_ptr<orv::vel4::rpc::HostConnectionWatch> m_hostWatch;
};

} // namespace ui::common
