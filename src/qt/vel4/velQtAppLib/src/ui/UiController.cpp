/*
 * Builds the application's objects in one constructor initialiser list, wires their signals, asks
 * the engine for fresh pictures when the view changes, and takes it all apart again. The factory
 * supplies the plug-in and several controllers at their places in that list, and later parts
 * receive earlier ones, so the declaration order in the class decides what each may use. Signal
 * handlers set two flags and schedule a refresh; refreshNavigator consumes the flags and decides
 * which renders to request. The destructor ends background work and queued events before the
 * providers and the UI context, and the members then go in reverse order.
 */
#include "ui/UiController.h"

#include "categories/Controller.h"
#include "common/ApplicationConfiguration.h"
#include "common/DBUtils.h"
#include "common/MemoryLogController.h"
#include "statistics/MixpanelEventSender.h"
#include "corrections/VelCorrectionController.h"
#include "decoration/DecorationControllers.h"
#include "preset/PresetsController.h"
#include "history/HistoryCommandController.h"
#include "preset/AsyncPixmapProvider.h"
#include "image/ExifController.h"
#include "image/ImageContainerUIController.h"
#include "image/ImagePreviewZoneController.h"
#include "preset/ImageRefreshController.h"
#include "image/NavigatorUIController.h"
#include "image/PixmapImageProvider.h"
#include "image/SubImageUIController.h"
#include "image/ZoomUIController.h"
#include "lastEdit/Controller.h"
#include "luminance/LuminanceController.h"
#include "ui/TestAutomation.h"
#include "window/ProgressBarPopupController.h"

#include "IGeneralProcessingEngine.h"
#include "IProcessingEngine.h"
#include "VelPlugin.h"

#include <common/Languages.h>
#include <common/VelApplication.h>
#include <common/db/Controller.h>
#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <utility>

namespace ui {

namespace {

using common::ApplicationConfiguration;
using vel::plugin::logic::IGeneralProcessingEngine;

// Delay handed to navigatorRefresh: requests for a new image pass through it, so a burst of them
// while zooming or panning need not start a render each.
constexpr int kNavigatorRefreshMs = 5;

} // namespace

std::string UiController::UiControllerFactory::majorVersionText()
{
    // A version without segments gives "0", so the plug-in is made with a number in either case:
    // 4.2.1 yields "4", an empty version "0".
    const QVersionNumber version = ApplicationConfiguration::instance().versionNumber();
    return std::to_string(version.segmentCount() > 0 ? version.majorVersion() : 0);
}

std::shared_ptr<vel::plugin::logic::IVelPlugin>
UiController::UiControllerFactory::createPlugin(vel::plugin::logic::IContext& context)
{
    // The context goes in as a plain address, so it must outlive the plug-in. The controller
    // ensures this by declaring uiContext before plugin: it is built earlier and destroyed later.
    auto& configuration = ApplicationConfiguration::instance();
    return std::make_shared<vel::plugin::logic::VelPlugin>(
        configuration.engineConfiguration(), configuration.appFullName().toStdString(), majorVersionText(), &context,
        ApplicationConfiguration::dynamicFilterKey(configuration.correctionConfig()).toStdString());
}

std::shared_ptr<history::HistoryCommandController>
UiController::UiControllerFactory::createHistoryController(std::shared_ptr<vel::plugin::logic::IVelPlugin> plugin)
{
    // The cast shares ownership of the plug-in's engine. If that engine does not implement
    // IGeneralProcessingEngine, the history controller receives a null pointer.
    return std::make_shared<history::HistoryCommandController>(
        std::dynamic_pointer_cast<IGeneralProcessingEngine>(plugin->getProcessingEngine()),
        ApplicationConfiguration::instance().historyCategoriesConfig());
}

std::shared_ptr<VelCorrectionController>
UiController::UiControllerFactory::createCorrectionController(const QJsonDocument& correctionModel,
                                                              const UiServices& services)
{
    // Called from within the constructor's list, so an override may read only what
    // servicesBeforeCorrections fills in; corrections, exif, imageContainer and hostControl are
    // not set yet. The settings pointer is dereferenced and must not be null.
    return std::make_shared<VelCorrectionController>(correctionModel, services.engine, services.history,
                                                     services.progressBar, services.statistics, *services.settings,
                                                     services.categories, services.zoom, services.navigator);
}

std::shared_ptr<preset::PresetsController>
UiController::UiControllerFactory::createPresetsController(const UiServices& services)
{
    // Needs services.corrections, which is set only in the constructor's body, so unlike the other
    // factory methods this one has to be called with the completed services_. The qSettings and
    // notifications pointers are dereferenced and must be set.
    return std::make_shared<preset::PresetsController>(services.plugin, services.corrections, services.history,
                                                       *services.qSettings, services.statistics, services.categories,
                                                       *services.notifications);
}

std::shared_ptr<image::ExifController> UiController::UiControllerFactory::createExifController()
{
    return std::make_shared<image::ExifController>();
}

UiController::TranslationInstaller::TranslationInstaller(QTranslator* translator)
{
    // Runs inside the initialiser of uiContext, through a comma expression, so the translator is
    // in place before the plug-in and all later members are built and can already translate their
    // texts. A failed installation is only logged, and start-up goes on with the source texts.
    const bool installed = QCoreApplication::installTranslator(translator);
    qInfo().nospace() << "Translation installed: " << installed;
}

UiController::UiController(QSettings& qSettings_, const ::common::db::Controller& database_)
    : UiController(qSettings_, database_, std::make_shared<UiControllerFactory>())
{
}

// The members come up in declaration order; the comments name the steps
// that the order of the list alone does not show.
UiController::UiController(QSettings& qSettings_, const ::common::db::Controller& database_,
                           std::shared_ptr<UiControllerFactory> factory_)
    : QObject(nullptr), qSettings(qSettings_), objectFactory(std::make_unique<ObjectFactory>(this)),
      translator(::common::readCurrentLanguage(qSettings_)),
      uiContext((TranslationInstaller{&translator}, this)), plugin(factory_->createPlugin(uiContext)),
      settings(qSettings_, ApplicationConfiguration::instance().appFullName()), database(database_),
      categoriesController(std::make_shared<categories::Controller>(
          database_, static_cast<::common::db::ApplicationType>(ApplicationConfiguration::instance().type()),
          settings, &notificationController)),
      progressBar(std::make_shared<window::ProgressBarPopupController>()),
      luminanceController(viewControllers.keep(objectFactory->luminanceController(plugin->getProcessingEngine().get()))),
      previewZoneController(viewControllers.keep(objectFactory->previewZoneController(plugin->getProcessingEngine().get(), settings,
                                                                 luminanceController.data()))),
      zoomController(viewControllers.keep(objectFactory->zoomController(plugin->getProcessingEngine().get(), settings,
                                                   previewZoneController.data()))),
      clippingColorsController(plugin->getClippingColorsManager()),
      navigatorController(viewControllers.keep(objectFactory->navigatorController(plugin->getProcessingEngine().get(),
                                                             zoomController.data(), previewZoneController.data(),
                                                             luminanceController.data()))),
      subImageController(viewControllers.keep(objectFactory->subImageController(plugin->getProcessingEngine().get(), zoomController.data(),
                                                           navigatorController.data()))),
      imageOptions(settings), instantHelpController(settings),
      pixmapProvider(new image::PixmapImageProvider(*plugin->getProcessingEngine(), *zoomController,
                                                    *navigatorController, luminanceController.data())),
      backgroundColorManager(settings), splashController(false),
      historyController(factory_->createHistoryController(plugin)),
      statisticsSender(std::make_shared<common::MixpanelEventSender>(
          settings, ::common::readCurrentLanguage(qSettings_).toStdString(), false)),
      correctionController(factory_->createCorrectionController(
          ApplicationConfiguration::instance().correctionConfig(), servicesBeforeCorrections())),
      exifController(factory_->createExifController()),
      imageContainerController(std::make_shared<image::ImageContainerUIController>(
          plugin->getProcessingEngine()->getImageContainer(), progressBar, generalEngine(), imageOptions,
          correctionController, statisticsSender, historyController, exifController)),
      hostControl(plugin, progressBar, correctionController, statisticsSender, imageContainerController,
                  historyController, settings, &imageOptions),
      memoryLog(common::createMemoryLoggingTimer(qSettings_)),
      urlGenerator(ApplicationConfiguration::instance().correctionConfig()),
      exportController(progressBar, imageContainerController, settings),
      quickExportController(progressBar, imageContainerController, settings), factory(std::move(factory_)),
      navigatorRefresh(kNavigatorRefreshMs, [this](std::int32_t) { refreshNavigator(); })
{
    // The set given to the correction controller was a temporary. This one stays for subclasses
    // and is completed with the four parts that did not exist at that point.
    services_ = servicesBeforeCorrections();
    services_.corrections = correctionController;
    services_.exif = exifController;
    services_.imageContainer = imageContainerController;
    services_.hostControl = &hostControl;
    QGuiApplication::setApplicationDisplayName(ApplicationConfiguration::instance().appDisplayName());
    QCoreApplication::setOrganizationName(QStringLiteral("Orv"));

    // A database that fails to open does not stop the construction; the user gets a message and
    // the controller stays usable as an object.
    database.isOpened(this, [](bool opened) {
        if (!opened)
            common::db::showDatabaseErrorMessage();
    });
    connect(&screenWatcher, &screenUtils::ScreenChangedWatcher::screenChanged, this, &UiController::onScreenChanged);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &UiController::stopTasks);
    // The signal carries nothing into the refresh: refreshNavigator reads the parameters when it
    // runs, so several requests merged into one still render the latest state.
    connect(navigatorController, &image::NavigatorUIController::imageUpdateRequested, this,
            [this] { navigatorRefresh.schedule(0); });
    // Only leaves a mark here; the next refreshNavigator clears it and then requests its pictures
    // without first asking whether the view shows them already.
    if (previewZoneController)
        connect(previewZoneController, &image::ImagePreviewZoneController::modeChanged, this,
                [this] { previewLaidOutAnew = true; });
    // The navigator is the context object as well as the captured pointer, so the connection ends
    // with it and the pointer cannot be used after its destruction.
    connect(imageContainerController.get(), &image::ImageContainerUIController::imagePreprocessed, navigatorController,
            [this, navigator = navigatorController.data()] {
                // Set before the two calls below, so that a refresh they bring about already finds
                // the mark.
                refreshAfterPreparation = true;
                navigator->updateSelectedImage(false);
                navigator->refreshBackgroundImage();
            });
    // Under an application object of another class the cast gives null, and neither the exit
    // request nor the session-ended event is connected.
    if (auto* application = qobject_cast<::common::VelApplication*>(QCoreApplication::instance())) {
        // Queued, so that exit runs from the event loop after the host control's emitting code has
        // returned, not in the middle of it.
        connect(&hostControl, &common::HostApplicationControl::applicationExitRequested, application,
                &::common::VelApplication::exit, Qt::QueuedConnection);
        // Captures its own shared pointer to the sender, not this controller, so the sender lives
        // at least as long as the connection.
        connect(application, &::common::VelApplication::exitRequested, this,
                [statistics = statisticsSender](int returnCode) { statistics->sendSessionEndedMixpanelEvent(returnCode); });
    }
    connect(&hostControl, &common::HostApplicationControl::hostConnectionLost, this,
            &UiController::showHostConnectionLostPopup);
    // Both exporters report in the same way. The cast brings the quick exporter to its base type,
    // since a braced list in a range loop needs one element type.
    for (image::ExportController* exporter : {&exportController, static_cast<image::ExportController*>(&quickExportController)})
        connect(exporter, &image::ExportController::exportFinished, &notificationController,
                [this](const QString& fileName) {
                    notificationController.showNotification(notification::Model::Type(0),
                                                            tr("Image %1 is exported").arg(fileName));
                });
}

// The result can no longer go back to the host: the user keeps it by
// exporting it, or closes.
void UiController::showHostConnectionLostPopup()
{
    // Labels and handlers are matched by position: the first handler belongs to "Export", the
    // second to "Close". Keep both lists in the same order and of the same length.
    velControls::PopupController::instance().showPopup(new velControls::PopupContent(
        velControls::PopupContent::SimplePopup, tr("Host connection lost"), QString(),
        tr("The host editor that started this application no longer runs, so the result cannot be handed back to it. "
           "Export the image to keep your edits, or close the application."),
        QString(), {tr("Export"), tr("Close")},
        {[this](const velControls::PopupContent*) { exportController.showExportDialog(); },
         [this](const velControls::PopupContent*) { hostControl.close(); }},
        QString(), false));
}

UiController::~UiController()
{
    // Comes before the wait for the open: these tasks load images on pool threads, and one still
    // running could begin a load after that wait had ended.
    finishHostTasks();
    // An open still under way (the start-up ended at once, say, on a window
    // that failed to load) ends here, while every part of this controller is
    // alive: its end is delivered to this controller's slots.
    if (imageContainerController)
        imageContainerController->waitForOpen();
    // Nothing queued for this controller may run once its parts begin to go.
    QCoreApplication::removePostedEvents(this);
    // The QML engine has normally taken the providers with it already.
    delete asyncPixmapProvider.data();
    // A QPointer turns null once its object is destroyed, and deleting null does nothing, so a
    // provider the QML engine has already deleted is not deleted twice. One that is left must go
    // here, because it was built on the zoom and navigator controllers, which are destroyed with
    // the members.
    delete pixmapProvider.data();
    // No logic thread may stay blocked on the GUI thread from here on.
    uiContext.shutdown();
}

// Reads only members declared before the correction controller: the
// constructor's list asks for it before the rest exist.
UiServices UiController::servicesBeforeCorrections()
{
    // The addresses taken below point at members of this controller, so no copy of the result may
    // be used after it; the shared pointers, by contrast, keep their objects alive for as long as
    // a copy exists.
    UiServices parts;
    parts.taskQueue = &taskQueue;
    parts.qSettings = &qSettings;
    parts.database = &database;
    parts.objects = objectFactory.get();
    parts.uiContext = &uiContext;
    parts.plugin = plugin;
    parts.engine = generalEngine();
    parts.settings = &settings;
    parts.notifications = &notificationController;
    parts.categories = categoriesController;
    parts.progressBar = progressBar;
    parts.viewControllers = &viewControllers;
    parts.previewZone = previewZoneController.data();
    parts.zoom = zoomController.data();
    parts.navigator = navigatorController.data();
    parts.subImage = subImageController.data();
    // The history controller and the statistics sender are the last members declared before the
    // correction controller. Moving either below it would make the constructor read a pointer that
    // is not constructed yet.
    parts.history = historyController;
    parts.statistics = statisticsSender;
    return parts;
}

std::shared_ptr<IGeneralProcessingEngine> UiController::generalEngine() const
{
    // Null when the engine lacks the general interface. It uses nothing but plugin, which is why
    // the constructor's list can call it as soon as the plug-in exists.
    return std::dynamic_pointer_cast<IGeneralProcessingEngine>(plugin->getProcessingEngine());
}

void UiController::refreshNavigator()
{
    // Without an engine the method returns before the two flags are read, so they stay set for the
    // next refresh.
    auto engine = generalEngine();
    if (!engine)
        return;
    // An open renders the output and the input at the view as it finds it:
    // the navigator's updates while a file loads (the new image's size and
    // zoom), and the one once the image is prepared, ask only for what differs;
    // unless the preview was laid out anew meanwhile (side by side, say, as
    // the preparation ends late), whose pictures are only those asked after.
    const bool afterPreparation = std::exchange(refreshAfterPreparation, false);
    // Both flags are cleared on every run, even if the output is held back below, so each affects
    // one refresh only.
    const bool laidOutAnew = std::exchange(previewLaidOutAnew, false);
    // A new layout outweighs the rest: with afterPreparation and laidOutAnew both true, opening is
    // false and both pictures are requested. With laidOutAnew false, either a finished preparation
    // or a load under way is enough to make it true.
    const bool opening = !laidOutAnew && (afterPreparation || imageContainerController->isLoading());
    using vel::plugin::logic::ProcessingTarget;
    // A render held back comes at the view as it is then.
    if (!correctionController->holdsRenders()) {
        // Two sets of parameters, one for the preview and one for the result. Only the preview set
        // decides whether the render can be skipped; the engine receives both.
        const Orv::Dictionary preview = correctionController->getEngineParameters(false);
        const Orv::Dictionary forResult = correctionController->getEngineParameters(true);
        if (opening && engine->previewShowsAlready(ProcessingTarget::Output, preview))
            qDebug() << "the output asked for shows the view already";
        else
            engine->processOutputImage(0, preview, forResult, std::make_shared<Orv::Progress>());
    }
    // Outside the check for held renders: the input shows the history's comparison state, so it is
    // refreshed even while the output is held back.
    const Orv::Dictionary comparison = historyController->getComparisonStateDictionary();
    if (opening && engine->previewShowsAlready(ProcessingTarget::Input, comparison))
        qDebug() << "the input asked for shows the view already";
    else
        engine->processInputImage(comparison, std::make_shared<Orv::Progress>());
}

void UiController::onScreenChanged(QScreen* screen)
{
    // Both signals go out, since a new screen may also have another density; a listener interested
    // in density alone need not follow screenChanged too.
    Q_EMIT screenChanged(screen);
    Q_EMIT screenDpiChanged(screen);
    // Without this the previous screen would keep reporting its density changes after the window
    // had left it, and each return to a screen would add another connection.
    if (screenDpiConnection)
        disconnect(screenDpiConnection);
    // The handle is stored because a connection to a lambda cannot be found again by naming its
    // receiver and slot.
    screenDpiConnection = connect(screen, &QScreen::physicalDotsPerInchChanged, this,
                                  [this, screen] { Q_EMIT screenDpiChanged(screen); });
}

} // namespace ui
