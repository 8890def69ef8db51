#pragma once

#include "ui/ObjectFactory.h"
#include "ui/UiServices.h"
#include "ui/ViewControllerKeeper.h"
#include "settings/BackgroundColorManager.h"
#include "common/GlobalEventNotifier.h"
#include "common/TextEditStateController.h"
#include "common/TranslationController.h"
#include "common/UIContext.h"
#include "common/UrlGenerator.h"
#include "filter/DelayedCall.h"
#include "filter/pointSelector/PointSelectorController.h"
#include "host/HostApplicationControl.h"
#include "image/ClippingColorsUIController.h"
#include "image/ExportController.h"
#include "image/ImageOptions.h"
#include "image/QuickExportController.h"
#include "instantHelp/InstantHelpController.h"
#include "notification/Controller.h"
#include "settings/Settings.h"
#include "window/BuildIncubationController.h"
#include "window/RightPanelFocusController.h"
#include "window/SplashUIController.h"

#include "IImageContainer.h"
#include "IVelPlugin.h"

#include <common/TaskQueue.h>
#include <screenUtils/ScreenChangedWatcher.h>

#include <QFuture>
#include <QJsonDocument>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <boost/filesystem/path.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QQmlApplicationEngine;
class QQuickWindow;
class QScreen;
class QTranslator;
class VelCorrectionController;

namespace Orv {
class Progress;
}

namespace common::db {
class Controller;
}

namespace orv::vel4::rpc {
class PhotoshopImageInfo;
}

namespace spix {
class AnyRpcServer;
class QtQmlBot;
} // namespace spix

namespace vel::plugin::logic {
class IContext;
class IGeneralProcessingEngine;
struct ProcessingResults;
} // namespace vel::plugin::logic

namespace ui {

namespace categories {
class Controller;
}
namespace common {
class MixpanelEventSender;
}
namespace history {
class HistoryCommandController;
}
namespace image {
class AsyncPixmapProvider;
class ExifController;
class ImageContainerUIController;
class ImagePreviewZoneController;
class ImageRefreshController;
class NavigatorUIController;
class PixmapImageProvider;
class SubImageUIController;
class ZoomUIController;
} // namespace image
namespace luminance {
class LuminanceController;
}
namespace lastEdit {
class Controller;
}
namespace preset {
class PresetsController;
}
namespace window {
class ProgressBarPopupController;
}

class CommandLineParser;
class DecorationControllers;

// The central controller of an application executable: builds the Qt-side
// object graph around the logic plug-in, publishes it to QML, loads the
// root view and acts on the command line. One per process, made by the
// start-up through the application's factory.
class UiController : public QObject {
    Q_OBJECT

public:
    // What each application supplies: its logic plug-in and its history,
    // correction, presets and EXIF controllers. The base is the default.
    class UiControllerFactory {
    public:
        virtual ~UiControllerFactory() = default;
        virtual std::shared_ptr<vel::plugin::logic::IVelPlugin> createPlugin(vel::plugin::logic::IContext& context);
        virtual std::shared_ptr<history::HistoryCommandController>
        createHistoryController(std::shared_ptr<vel::plugin::logic::IVelPlugin> plugin);
        // Both see the parts of the graph made before them (see UiServices).
        virtual std::shared_ptr<VelCorrectionController>
        createCorrectionController(const QJsonDocument& correctionModel, const UiServices& services);
        virtual std::shared_ptr<preset::PresetsController> createPresetsController(const UiServices& services);
        virtual std::shared_ptr<image::ExifController> createExifController();

    protected:
        // The version a plug-in is made with: the application's major version.
        static std::string majorVersionText();
    };

    // Installs the translator into the application for the life of the process.
    class TranslationInstaller {
    public:
        explicit TranslationInstaller(QTranslator* translator);
    };

    UiController(QSettings& qSettings, const ::common::db::Controller& database,
                 std::shared_ptr<UiControllerFactory> factory);
    UiController(QSettings& qSettings, const ::common::db::Controller& database);
    ~UiController() override;

    // Prepares the QML engine, publishes the graph, loads the root view and
    // acts on the command line; throws std::runtime_error for an invalid
    // application configuration. Once, before the event loop.
    void init(CommandLineParser& commandLine, QQmlApplicationEngine& engine);
    // Loads a root document; a document that yields no object ends the event loop with -1.
    void loadQML(const QUrl& url, QQmlApplicationEngine& engine);
    static void reportShownFrames(QQuickWindow& window);
    // The about view, the main window, or the view without user interface.
    virtual QUrl mainQmlUrl(const CommandLineParser& commandLine, bool showUI, QQmlApplicationEngine& engine);
    Q_INVOKABLE virtual void openImages(QList<QUrl> filesList);
    // Opens the files a person chose in the open dialog in place of the
    // open image, once they agreed to lose its edits since the last save.
    Q_INVOKABLE void openChosenImages(const QList<QUrl>& files);
    // Opens the files of a drop that can be opened and remembers the first
    // one's folder for the open dialog, as openChosenImages does; refuses
    // the rest with a log line.
    Q_INVOKABLE void openDroppedFiles(const QList<QUrl>& urls);
    // Stops the engine and the task queue; at the application's aboutToQuit.
    void stopTasks();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The types every view uses, without the singletons that need an
    // engine and a controller; for the controller and for QML scenes of tests.
    static void registerCommonQmlTypes();

    screenUtils::ScreenChangedWatcher* screenChangedWatcher() { return &screenWatcher; }
    ObjectFactory& objects() { return *objectFactory; }

Q_SIGNALS:
    void screenChanged(QScreen* newScreen);
    void screenDpiChanged(QScreen* screen);

protected:
    virtual void registerQmlTypes(QQmlApplicationEngine& engine) const;
    virtual void processCmdLineArgs(const CommandLineParser& commandLine, bool showUI);
    // The files the command line opens, in their order: "open" first, then the
    // positional ones, or "open" alone.
    static QList<QUrl> commandLineFiles(const CommandLineParser& commandLine);
    virtual void registerQMLProperties(QQmlApplicationEngine& engine);
    virtual void runPhotoshopClient(const std::string& address, bool showUI);
    virtual void onInputImageChanged(const std::string& path,
                                     const vel::plugin::logic::IImageContainer::LoadParams& params);
    virtual void applyCorrectionsForPasteCommand(const Orv::Dictionary& corrections);
    // Runs the paste's render and save once the pasted corrections are
    // complete: at once here. An application whose corrections still wait
    // for an answer of the engine (a noise profile being measured) runs it
    // when that answer has come or has been given up.
    virtual void whenPastedCorrectionsAreComplete(std::function<void()> renderAndSave);
    virtual bool loadPhotoshopImage(const orv::vel4::rpc::PhotoshopImageInfo& info,
                                    const boost::filesystem::path& colorProfile, std::shared_ptr<Orv::Progress> progress);

    void setupSignalConnectionsForUIControllers();
    void handlePasteCommand(const QString& input, const QString& params, const QString& output);
    void showSmartLayerWarning();
    void showHostConnectionLostPopup();
    // The host's document path as the document, else its name in the pictures folder.
    void setDocumentUrlFromHostInfo(const orv::vel4::rpc::PhotoshopImageInfo& info);
    void checkColorPofile();
    void processImageDataLoaded();
    void onAboutToLoadImage();
    void onImagePreprocessed();

    // What the base has built: the parts a subclass builds on.
    const UiServices& services() const { return services_; }
    // The navigator's coalesced refresh, for whoever waits for it.
    DelayTimer& navigatorRefreshTimer() { return navigatorRefresh.timer(); }
    // The automation server of the "test" option and its bot; null without it.
    spix::AnyRpcServer* automationServer() const { return testServer.get(); }
    spix::QtQmlBot* automationBot() const { return testBot.get(); }

private:
    // The parts built before the correction controller, in a UiServices.
    UiServices servicesBeforeCorrections();
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> generalEngine() const;

    ::common::TaskQueue taskQueue;
    QSettings& qSettings;
    std::unique_ptr<ObjectFactory> objectFactory;
    TranslationController translator;
    UIContext uiContext;
    std::shared_ptr<vel::plugin::logic::IVelPlugin> plugin;
    settings::Settings settings;
    const ::common::db::Controller& database;
    notification::Controller notificationController;
    std::shared_ptr<categories::Controller> categoriesController;
    // The UI automation server of the "test" option and the bot that
    // serves it; the bot goes first.
    std::unique_ptr<spix::AnyRpcServer> testServer;
    std::unique_ptr<spix::QtQmlBot> testBot;
    std::shared_ptr<window::ProgressBarPopupController> progressBar;
    // The view controllers of the object factory go after every member that
    // uses them and before the settings they write to.
    ViewControllerKeeper viewControllers;
    QPointer<luminance::LuminanceController> luminanceController;
    QPointer<image::ImagePreviewZoneController> previewZoneController;
    QPointer<image::ZoomUIController> zoomController;
    image::ClippingColorsUIController clippingColorsController;
    QPointer<image::NavigatorUIController> navigatorController;
    std::unique_ptr<image::ImageRefreshController> imageRefreshController;
    screenUtils::ScreenChangedWatcher screenWatcher;
    QPointer<image::SubImageUIController> subImageController;
    image::ImageOptions imageOptions;
    instantHelp::InstantHelpController instantHelpController;
    QPointer<image::PixmapImageProvider> pixmapProvider;
    common::BackgroundColorManager backgroundColorManager;
    window::SplashUIController splashController;
    window::RightPanelFocusController rightPanelFocusController;
    common::GlobalEventNotifier globalEventNotifier;
    std::atomic_bool firstRenderFlag{false};
    PointSelectorController pointSelectorController;
    std::shared_ptr<history::HistoryCommandController> historyController;
    std::shared_ptr<common::MixpanelEventSender> statisticsSender;
    std::shared_ptr<VelCorrectionController> correctionController;
    std::shared_ptr<image::ExifController> exifController;
    std::shared_ptr<image::ImageContainerUIController> imageContainerController;
    common::HostApplicationControl hostControl;
    std::shared_ptr<lastEdit::Controller> lastEditController;
    std::shared_ptr<preset::PresetsController> presetsController;
    std::unique_ptr<QTimer> memoryLog;
    QList<QUrl> pendingFiles;
    QTimer* fileOpenTimer = nullptr;
    std::unique_ptr<DecorationControllers> decorationControllers;
    TextEditStateController textEditStateController;
    UrlGenerator urlGenerator;
    std::optional<std::wstring> overrideColorProfile;
    image::ExportController exportController;
    image::QuickExportController quickExportController;
    std::shared_ptr<UiControllerFactory> factory;
    QPointer<image::AsyncPixmapProvider> asyncPixmapProvider;
    DelayedCall navigatorRefresh;
    // The next navigator refresh follows an image's preparation. GUI thread.
    bool refreshAfterPreparation = false;
    // The preview's layout changed since the last navigator refresh: it waits
    // for pictures rendered for it, even where they would repeat the last
    // ones. GUI thread.
    bool previewLaidOutAnew = false;
    // Builds the views of the engine it is given (see loadQML); outlives it.
    std::unique_ptr<window::BuildIncubationController> incubation;

    // The "test" option: a new automation server and bot in place of any earlier ones.
    void startTestServer(const CommandLineParser& commandLine);
    void refreshNavigator();
    void onScreenChanged(QScreen* screen);
    void openPendingFiles();
    // Runs the opening at once when the open image has no edit since its
    // last save; otherwise once the person agreed to lose them. "Cancel"
    // keeps the image and its edits.
    void openInPlaceOfEdits(std::function<void()> open);
    // The corrections the host stored with its image, as one history step.
    void applyHostCorrections();
    // On the GUI thread once the readiness wait has ended.
    void continueHostRun(bool ready, bool showUI);
    // On a pool thread: loads the host's image and waits for its first render.
    void loadHostImage(bool showUI);

    // Ends the host run's pool tasks before the objects they use go.
    void finishHostTasks();

    std::atomic_bool stopping{false};
    // As init set the popup controller: off without a user interface.
    std::atomic_bool popupsEnabled{true};
    // No person follows the run (the paste command, a host run without the
    // window): the in-app message window does not open by itself.
    bool unattendedRun = false;
    std::vector<QFuture<void>> hostTasks;
    QMetaObject::Connection screenDpiConnection;
    QMetaObject::Connection imagePreprocessedConnection;
    // Last: goes first, so that its copies keep nothing alive longer.
    UiServices services_;
};

} // namespace ui
