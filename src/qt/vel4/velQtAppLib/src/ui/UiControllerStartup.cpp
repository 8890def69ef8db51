// Start-up of the controller: the root view, the image-loading wiring, the
// files handed to the running application and the stop at quit.
#include "ui/UiController.h"

#include "common/ApplicationConfiguration.h"
#include "common/CommandLineParser.h"
#include "common/KeyboardState.h"
#include "common/MemoryLogController.h"
#include "common/QmlImportPath.h"
#include "statistics/MixpanelEventSender.h"
#include "corrections/VelCorrectionController.h"
#include "decoration/BokehApertureImageController.h"
#include "decoration/BokehApertureImageProvider.h"
#include "decoration/DecorationControllers.h"
#include "preset/PresetsController.h"
#include "preset/AsyncPixmapProvider.h"
#include "image/HSLImageProvider.h"
#include "image/ImageContainerUIController.h"
#include "preset/ImageRefreshController.h"
#include "image/NavigatorUIController.h"
#include "lastEdit/Controller.h"
#include "common/ApplicationFonts.h"
#include "window/ProgressBarPopupController.h"

#include "IGeneralProcessingEngine.h"
#include "common/Utils.h"
#include "IProcessingEngine.h"
#include "ProcessingResults.h"

#include <common/db/Controller.h>
#include <orv/DecodeAhead.h>
#include <velControls/PopupController.h>
#include <vuz/SystemUtils.h>
#include <vuz/Utf8.h>

#include <QCoreApplication>
#include <QDebug>
#include <QFileOpenEvent>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QStyleHints>
#include <stdexcept>
#include <utility>

namespace ui {

namespace {

using common::ApplicationConfiguration;
using vel::plugin::logic::ImageType;
using vel::plugin::logic::ProcessingResults;

// The three possible root documents, all compiled into the program's resources. mainQmlUrl picks
// exactly one of them per run.
const QUrl kAboutQmlUrl(QStringLiteral("qrc:/app/res/qml/aboutMain.qml"));
const QUrl kMainQmlUrl(QStringLiteral("qrc:/multi_app/res/qml/main.qml"));
const QUrl kNoUiQmlUrl(QStringLiteral("qrc:/app/res/qml/noUImain.qml"));

constexpr int kDoubleClickIntervalMs = 300;
constexpr int kPressAndHoldIntervalMs = 200;
// The wait starts again with each file that arrives. Files coming at 0, 300 and 700 ms are opened
// together at 1200 ms, 500 ms after the last one.
constexpr int kFileOpenBatchMs = 500;

// Starts decoding the photograph that the command line opens first, so that
// it decodes while the root view is made. A file that the load would refuse
// is not decoded: nothing would take its pixels.
void decodeFirstFileAhead(const CommandLineParser& commandLine, const QList<QUrl>& files)
{
    // A paste run, or one started with a host, leaves here before its files are looked at, so only
    // a plain run with files on the command line decodes ahead.
    if (commandLine.isPaste() || !commandLine.host().isEmpty())
        return;
    if (files.isEmpty())
        return;
    // Only the first file is considered, however many are given. An address that is not a local
    // file becomes an empty path here.
    const std::string path = files.first().toLocalFile().toStdString();
    const bool hdr = ApplicationConfiguration::instance().type() == ApplicationConfiguration::HDRLumo;
    if (vel::plugin::common::checkImageFile(path, hdr, false))
        Orv::DecodeAhead(path);
}

} // namespace

// The order matters throughout: the command line decides the run mode, the mode is captured by the
// QML types, the late controllers are then made and published, and only after that is the root
// view loaded. The command line's own work comes last, when there is a view to show it.
void UiController::init(CommandLineParser& commandLine, QQmlApplicationEngine& engine)
{
    qInfo() << "started";
    setupQmlImportPath(engine);
    fixOpenGlAbsent(OpenGlUse::GpuOnly, hasGpuDevice(), probeOpenGl);
    auto& configuration = ApplicationConfiguration::instance();
    if (configuration.host().type() == hostDetector::HostInfo::Photoshop && hostControl.controller())
        settings.addPropertyController(hostControl.controller(), settings::Settings::General);
    // Leaves init by exception before any event filter is installed or any QML type is registered,
    // so the caller has to catch it.
    if (configuration.type() == ApplicationConfiguration::Invalid)
        throw std::runtime_error("Could not run with invalid application configuration");

    auto* application = QCoreApplication::instance();
    // Qt asks the filter installed last first, so an event passes KeyboardState, then this
    // controller, then the notifier. A filter that returns true hides the event from those after
    // it.
    application->installEventFilter(&globalEventNotifier);
    application->installEventFilter(this);
    application->installEventFilter(&KeyboardState::instance());
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(kDoubleClickIntervalMs);
    QGuiApplication::styleHints()->setMousePressAndHoldInterval(kPressAndHoldIntervalMs);

    // The options have to be parsed before they are asked for, so the queries on the command line
    // follow this call.
    commandLine.process(*application);
    bool showUI = commandLine.showUI();
    const bool aboutMode = commandLine.isAboutMode();
    // About mode counts as a run without the main interface: popups stay disabled and the run is
    // unattended. Its own window still appears, because mainQmlUrl tests for about mode before it
    // looks at showUI.
    if (showUI && aboutMode) {
        qInfo() << "In aboutMode GUI mode will be turned off";
        showUI = false;
    }
    qInfo().nospace() << "show UI: " << showUI;

    auto& popups = velControls::PopupController::instance();
    popupsEnabled = showUI;
    // Differs from popupsEnabled for a paste run with a window: popups are then enabled while the
    // run is still unattended. It must be set before registerQmlTypes, which copies it.
    unattendedRun = !showUI || commandLine.isPaste();
    popups.setEnabled(showUI);
    popups.setSettings(&qSettings);
    registerQmlTypes(engine);
    correctionController->initSubControllers();
    lastEditController = std::make_shared<lastEdit::Controller>(
        correctionController, historyController, database, configuration.maxLastEditFilesCount(),
        static_cast<::common::db::ApplicationType>(configuration.type()));
    // The factory below builds the presets from services_, so the last-edit controller has to be
    // entered first; otherwise the factory would find a null part.
    services_.lastEdit = lastEditController;
    presetsController = factory->createPresetsController(services_);
    services_.presets = presetsController;
    imageRefreshController = std::make_unique<image::ImageRefreshController>(presetsController, correctionController);
    asyncPixmapProvider = new image::AsyncPixmapProvider(
        generalEngine(), presetsController,
        // Asked on the GUI thread; the provider may outlive the controller in the QML engine.
        [lastEdits = std::weak_ptr<lastEdit::Controller>(lastEditController)](int id) {
            // If the last-edit controller is already gone, the provider gets an empty dictionary
            // instead of reaching into a destroyed model.
            const auto held = lastEdits.lock();
            return held ? held->model()->dictionaryById(id) : Orv::Dictionary();
        },
        correctionController);
    engine.addImageProvider(QStringLiteral("asyncImageProviderMap"), asyncPixmapProvider.data());
    overrideColorProfile = vuz::fromUtf8(commandLine.overrideColorProfile().toStdString());
    // Two application types add image providers of their own, and the first also adds controllers
    // for its decorations. Other types need nothing extra. It happens before loading so that the
    // views find these names at once.
    switch (configuration.type()) {
    case ApplicationConfiguration::ZozuraLumo: {
        engine.addImageProvider(QStringLiteral("bokehApertureImageProvider"), new image::BokehApertureImageProvider);
        filter::DynamicFilterListController* filters = correctionController->getDynamicFilterList().get();
        engine.rootContext()->setContextProperty(QStringLiteral("BokehApertureImageController"),
                                                 new image::BokehApertureImageController(filters, &engine));
        decorationControllers = std::make_unique<DecorationControllers>(&engine, filters, navigatorController.data(),
                                                                        historyController.get());
        break;
    }
    case ApplicationConfiguration::ColorLumo:
        engine.addImageProvider(QStringLiteral("hslSliderImageProvider"), new image::HSLImageProvider);
        break;
    default:
        break;
    }

    // Runs only now because the controllers made above are published by their current pointers.
    // Called earlier, it would publish LastEditController as null.
    registerQMLProperties(engine);
    setupSignalConnectionsForUIControllers();
    registerApplicationFonts();

    if (!aboutMode)
        decodeFirstFileAhead(commandLine, commandLineFiles(commandLine));
    vuz::Profiler::instance().start("loadQML");
    loadQML(mainQmlUrl(commandLine, showUI, engine), engine);
    vuz::Profiler::instance().stop("loadQML");

    // Queued, so the colour profile is checked from the event loop and not in the middle of the
    // watcher's signal.
    connect(&screenWatcher, &screenUtils::ScreenChangedWatcher::colorProfileShouldBeChecked, this,
            &UiController::checkColorPofile, Qt::QueuedConnection);
    screenWatcher.startMonitoring(QStringLiteral("ApplicationWindow"));

    if (aboutMode) {
        if (!commandLine.host().isEmpty())
            hostControl.connectToPhotoshop(commandLine.hostRpcAddress());
        qInfo() << "All command arguments except --aboutMode and --host will be ignored";
    } else {
        processCmdLineArgs(commandLine, showUI);
        // The host's mode, the launch source and the number of files are read when the task runs,
        // not when it is queued. Only showUI is fixed here.
        taskQueue.enqueue([this, showUI] {
            const std::string mode = hostControl.kestrelModeName();
            const std::string source = hostControl.launchSourceName();
            const auto files = static_cast<std::uint64_t>(imageContainerController->filesNavigator().filesCount());
            statisticsSender->sendSessionStartedMixpanelEvent(files, source, mode, showUI);
        });
    }
    common::MemoryLogController::logMemoryUsage();
    qInfo() << "finished";
}

void UiController::loadQML(const QUrl& url, QQmlApplicationEngine& engine)
{
    // Connected before load(), which emits the signal. It is queued because exit() has no effect
    // until the event loop runs; a direct call during start-up would be lost. Comparing the
    // address keeps the failure of another document from ending the program.
    connect(
        &engine, &QQmlApplicationEngine::objectCreated, this,
        [url](QObject* object, const QUrl& loadedUrl) {
            if (!object && loadedUrl == url) {
                qCritical() << "QML Object creation error";
                QCoreApplication::exit(-1);
            }
        },
        Qt::QueuedConnection);
    // Set before the first window is made, which would otherwise install its own.
    if (!engine.incubationController()) {
        // The QML engine only borrows the incubation controller, so the member has to keep it
        // alive for as long as the engine may use it.
        incubation = std::make_unique<window::BuildIncubationController>();
        engine.setIncubationController(incubation.get());
    }
    qInfo().nospace().noquote() << "Load QML url = " << url.toString();
    engine.load(url);
    // After a failed load there are no root objects and the loop does nothing. Roots that are not
    // windows are skipped.
    for (QObject* root : engine.rootObjects())
        if (auto* window = qobject_cast<QQuickWindow*>(root))
            reportShownFrames(*window);
    qInfo() << "Load QML Finished";
}

void UiController::reportShownFrames(QQuickWindow& window)
{
    // A window that asks to hear of its shown frames (a "frameShown()" that
    // answers true once it has seen what it waited for) hears of them on the
    // GUI thread. The swap is signalled on the render thread, where a QML
    // handler would be called through an event of its own per frame that a
    // closing window can leave undelivered and unfreed.
    if (window.metaObject()->indexOfMethod("frameShown()") < 0)
        return;
    // The handler has to cut its own connection, but the handle exists only once connect() has
    // returned. Sharing it lets the lambda see the value assigned afterwards; a plain copy would
    // hold an empty handle.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&window, connection] {
            QVariant seen;
            // The queued connection has brought the call to the window's own thread, so the method
            // is invoked directly and its answer is there on return. A handler that returns
            // nothing counts as false and is called again for the next frame.
            QMetaObject::invokeMethod(&window, "frameShown", Q_RETURN_ARG(QVariant, seen));
            if (seen.toBool())
                disconnect(*connection);
        },
        Qt::QueuedConnection);
}

// About mode wins over showUI: init has already turned showUI off in that mode, and testing it
// first would choose the document without an interface.
QUrl UiController::mainQmlUrl(const CommandLineParser& commandLine, bool showUI, QQmlApplicationEngine&)
{
    if (commandLine.isAboutMode())
        return kAboutQmlUrl;
    return showUI ? kMainQmlUrl : kNoUiQmlUrl;
}

// Joins two signal systems: Qt's, from the image container's controller, and the logic layer's
// own, which take plain callables. It must run before the command line's files are opened, so that
// the first load is heard.
void UiController::setupSignalConnectionsForUIControllers()
{
    auto* images = imageContainerController.get();
    connect(images, &image::ImageContainerUIController::aboutToLoadImage, this, &UiController::onAboutToLoadImage);
    connect(images, &image::ImageContainerUIController::imageLoadedChanged, this,
            &UiController::processImageDataLoaded);
    // The handle is kept in a member so that this one connection can be cut without touching the
    // others.
    imagePreprocessedConnection = connect(images, &image::ImageContainerUIController::imagePreprocessed, this,
                                          &UiController::onImagePreprocessed);

    auto engine = plugin->getProcessingEngine();
    auto container = engine->getImageContainer();
    // Passes the logic layer's signal on as a Qt signal, which reaches onAboutToLoadImage through
    // the connection above. If it is raised on another thread, Qt queues that slot to the
    // controller's thread.
    container->imageAboutToLoad.connect([images] { Q_EMIT images->aboutToLoadImage(); });
    container->imageLoaded.connect(
        [this](const std::string& path, const vel::plugin::logic::IImageContainer::LoadParams& params) {
            onInputImageChanged(path, params);
        });
    engine->resultReady.connect([this](ProcessingResults results) {
        // Results of other image types neither touch the progress bar nor count as the first
        // render.
        if (results.type != ImageType::Output)
            return;
        if (!results.pixelData || results.pixelData->Status != Orv::kPixelDataStatusOk) {
            // A modal progress belongs to an opening or a save, which ends it
            // itself: the render of the photograph an opening replaces ends
            // without a picture while the opening still runs.
            progressBar->hideUnlessModal();
            return;
        }
        // exchange() returns the old value, so only the first good output picture sees false and
        // unblocks the models' signals; later ones see true. A failed render returns earlier and
        // does not use up this one chance. Reading and setting in a single step keeps two results
        // from both counting as first.
        if (!firstRenderFlag.exchange(true))
            correctionController->blockModelsSignals(false);
    });
}

// Installed on the application, so it sees the events of all its objects on the GUI thread. It
// only takes note of file-open requests and passes the event on through the base class.
bool UiController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FileOpen) {
        if (!fileOpenTimer) {
            fileOpenTimer = new QTimer;
            // The timer lives for one batch. Clearing the pointer as it is destroyed makes the
            // next request build a new timer instead of using a dead one.
            connect(fileOpenTimer, &QObject::destroyed, fileOpenTimer, [this] { fileOpenTimer = nullptr; },
                    Qt::DirectConnection);
            connect(fileOpenTimer, &QTimer::timeout, fileOpenTimer, [this] { openPendingFiles(); },
                    Qt::DirectConnection);
            fileOpenTimer->setSingleShot(true);
        }
        pendingFiles.append(static_cast<QFileOpenEvent*>(event)->url());
        // Starting a running timer restarts it, which is what gathers requests that come close
        // together into one opening.
        fileOpenTimer->start(kFileOpenBatchMs);
    }
    return QObject::eventFilter(watched, event);
}

void UiController::openPendingFiles()
{
    // Files the system hands over open as the person's own choice does.
    openInPlaceOfEdits([this, files = std::exchange(pendingFiles, {})] {
        // first() needs a non-empty list. That holds because the timer is started only after a
        // file has been appended. The list was moved out with exchange(), so files arriving later
        // collect in a fresh batch.
        ApplicationConfiguration::instance().setCurrentFile(QString(), files.first().toLocalFile(), false);
        openImages(files);
    });
    // This runs inside the timer's own timeout signal, so deletion is left to the event loop;
    // deleting the sender here would destroy it while it is still emitting.
    fileOpenTimer->deleteLater();
}

// Stops the sources of work before the queue that serves them: host tasks, then the logic engine,
// then the waits on the GUI thread and last the task queue. A missing plug-in or engine skips its
// own step only.
void UiController::stopTasks()
{
    qInfo() << "started";
    finishHostTasks();
    if (plugin) {
        if (auto engine = plugin->getProcessingEngine()) {
            qInfo() << "stopping queue";
            engine->stop();
            qInfo() << "disconnecting Slots";
            // The slot connected at start-up captures this controller, so it is cut here to keep a
            // late result from reaching a controller that is being taken down.
            engine->resultReady.disconnect_all_slots();
        }
    }
    // A task blocked on the GUI thread would otherwise keep the queue from stopping.
    uiContext.shutdown();
    // Queued tasks such as the session statistics also capture the controller, so the queue has to
    // be stopped while the controller still exists.
    taskQueue.stopQueue();
    qInfo() << "finished";
}

} // namespace ui
