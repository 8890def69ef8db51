// The HDR application's runs on behalf of a host: a merge of the host's
// documents through the source file window, the host's own image turned into
// a single-image result, run-configuration files, and the fatal end of a run.
#include "HdrUiController.h"

#include "common/ApplicationConfiguration.h"
#include "common/CommandLineParser.h"
#include "hdrMerge/FileDialogController.h"
#include "image/ImageContainerUIController.h"

#include "IHdrProcessingEngine.h"
#include "IImageContainer.h"
#include "IProcessingEngine.h"
#include "common/ImageChecks.h"
#include "common/RawImageUtils.h"
#include "common/RelativeProgress.h"

#include <common/VelApplication.h>
#include <hostDetector/HostInfo.h>
#include <vuz/Utf8.h>

#include <orv/Image.h>
#include <orv/Progress.h>
#include <orv/Value.h>

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QStringList>

namespace ui {

namespace {

using common::ApplicationConfiguration;
using common::HostApplicationControl;

// The parameters handed to the merge engine when one host image is prepared as a result; a new
// dictionary is built on each call, so callers share no state.
Orv::Dictionary mergeActive()
{
    Orv::Dictionary parameters;
    parameters.SetValueForKey("HDRLumoMergeActive", Orv::Value(true));
    return parameters;
}

} // namespace

QUrl HdrUiController::mainQmlUrl(const CommandLineParser& commandLine, bool showUI, QQmlApplicationEngine& engine)
{
    // The setup also opens the host connection, so it runs before the base class picks the
    // document. On false the ordinary main window is used.
    if (setupHostMergeDialog(commandLine, showUI, engine))
        return kDialogMainUrl;
    return UiController::mainQmlUrl(commandLine, showUI, engine);
}

bool HdrUiController::setupHostMergeDialog(const CommandLineParser& commandLine, bool showUI,
                                           QQmlApplicationEngine& engine)
{
    // An ordinary run without a host leaves here before any connection is made.
    if (commandLine.host().isEmpty())
        return false;
    // The connection comes first because the output directory and the document list are read from
    // the host control below. It stays open even when false is returned next.
    services().hostControl->connectToPhotoshop(commandLine.hostRpcAddress());
    // A non-empty output directory is what marks a run as a merge; runPhotoshopClient makes the
    // same test. Once the main window is up, the source file window is not offered again.
    if (mainWindowLoaded || services().hostControl->mergeOutputDir().empty())
        return false;

    QStringList documents;
    for (const std::string& path : services().hostControl->mergeDocuments())
        documents << QString::fromStdString(path);
    fileDialogController = services().viewControllers->keep(new FileDialogController(documents));
    fileDialogController->registerQMLProperties(engine, QStringLiteral("FileDialog"));
    services().hostControl->setBrushSupported(false);

    // The command line does not change: the main window's document is known now.
    const QUrl mainWindow = UiController::mainQmlUrl(commandLine, showUI, engine);
    const bool single = documents.size() == 1;
    // Queued, so the window is swapped from the event loop and not inside the emit. The engine is
    // held by a QPointer because it may be gone by the time the call is delivered.
    connect(
        services().hostControl, &HostApplicationControl::hdrRequested, this,
        [this, mainWindow, engine = QPointer<QQmlApplicationEngine>(&engine), single] {
            loadMainWindowOnce(mainWindow, engine, single);
        },
        Qt::QueuedConnection);
    return true;
}

void HdrUiController::loadMainWindowOnce(const QUrl& url, QPointer<QQmlApplicationEngine> engine, bool single)
{
    // Every start of a loading announces itself; the window is replaced once.
    if (mainWindowLoaded || !engine)
        return;
    // Set before the load, so a further request arriving during or after it returns at the check
    // above.
    mainWindowLoaded = true;
    loadQML(url, *engine);
    // The source file window is told to close only after the main window has been loaded. With one
    // document the close goes through the event loop once more, and the smart layer warning
    // follows it. The method is called by name, so it has to stay invokable.
    if (single)
        QMetaObject::invokeMethod(this, "showSmartLayerPopupOnCloseHDRFileDialog", Qt::QueuedConnection);
    else
        Q_EMIT closeHDRFileDialog();
}

void HdrUiController::showSmartLayerPopupOnCloseHDRFileDialog()
{
    Q_EMIT closeHDRFileDialog();
    if (services().hostControl->isSmartLayer())
        showSmartLayerWarning();
}

void HdrUiController::runPhotoshopClient(const std::string& address, bool showUI)
{
    auto& host = *services().hostControl;
    host.connectToPhotoshop(address);
    try {
        // Without a merge output directory the host has sent an image to work on, and the base
        // class handles the run.
        if (host.mergeOutputDir().empty()) {
            UiController::runPhotoshopClient(address, showUI);
            return;
        }
        // A merge: the source file window leads on, no image is loaded yet.
        const auto& configuration = ApplicationConfiguration::instance();
        // True for a plain Photoshop host only: a host of type Photoshop that is also flagged as
        // Affinity or PSE gives false.
        host.setUsePSSmartObjectAvailable(configuration.host().type() == hostDetector::HostInfo::Photoshop &&
                                          !configuration.isHostAffinity() && !configuration.isHostPSE());
        host.setUsePSSmartObjectLocked(false);
        host.possibleSwitchToApp(configuration.isHostPSE() ? HostApplicationControl::NotPossible
                                                           : HostApplicationControl::PossibleWithoutSmartObject);
    } catch (const std::exception& error) {
        // An exception from the steps in the try block ends here as a log entry; the run itself
        // goes on.
        qCritical().noquote() << QStringLiteral("runPhotoshopClient. ") + QString::fromUtf8(error.what());
    }
}

// Blocks the calling thread until the engine has finished, as both stages are waited for. False
// means that the image could not be read, checked or turned into a result.
bool HdrUiController::loadPhotoshopImage(const orv::vel4::rpc::PhotoshopImageInfo& info,
                                         const boost::filesystem::path& colorProfile,
                                         std::shared_ptr<Orv::Progress> progress)
{
    services().hostControl->setHdrSource(1);
    vel::plugin::logic::OrvImagePtr image = vel::plugin::common::readRawImage(
        vuz::fromUtf8(info.input_image_path()), static_cast<std::int32_t>(info.width()),
        static_cast<std::int32_t>(info.height()), static_cast<std::int32_t>(info.depth()), colorProfile.wstring());
    if (!image || !vel::plugin::common::checkImage(*image, true))
        return false;
    // Read before the image is moved into the result below, after which the pointer is empty.
    services().plugin->getProcessingEngine()->getImageContainer()->setOutputSampleType(image->GetSampleType());

    vel::plugin::logic::IImageContainer::ResultImage result;
    // A depth of 32 skips the merge engine and leaves the source image of the result unset; a
    // depth of 8 or 16, for example, goes through it.
    if (info.depth() == 32) {
        // Already high dynamic range: the host's pixels are the result.
        result.image = std::move(image);
    } else {
        const auto merge = services().plugin->getMergeEngine();
        if (!merge->setSingleImage(*image))
            return false;
        auto prepared = std::make_shared<vel::plugin::logic::WaitingRelativeProgress>(progress, 0.5);
        merge->prepareResultImage(prepared, mergeActive(), 0);
        // The result image is fetched only once the preparation has ended.
        prepared->wait();
        result = merge->getImageContainer()->createResultImage();
    }
    if (!result.image)
        return false;

    auto loading = std::make_shared<vel::plugin::logic::WaitingRelativeProgress>(progress, 0.5);
    services().imageContainer->loadPixelData(std::move(result.image), result.sourceImage,
                                            QUrl(QString::fromStdString(info.input_image_path())), loading);
    loading->wait();
    // Completed explicitly, since a 32-bit image has used only the loading stage's 0.5 and not the
    // 0.5 of the merge stage.
    progress->Complete();
    setDocumentUrlFromHostInfo(info);
    qDebug() << "finished";
    return true;
}

void HdrUiController::processCmdLineArgs(const CommandLineParser& commandLine, bool showUI)
{
    const QString config = commandLine.hostLightroom();
    // Without a window the run has nobody but its host to end it: with no
    // host it would wait for ever behind an empty progress box.
    if (!showUI && commandLine.host().isEmpty() && config.isEmpty() && !commandLine.isPaste()) {
        terminate(QStringLiteral("A run with --showUI=0 needs its host: give --host or --host-lightroom"));
        return;
    }
    // The base class handles the general arguments first; the configuration file's images are
    // opened on top of that.
    UiController::processCmdLineArgs(commandLine, showUI);
    if (config.isEmpty())
        return;
    if (!QFileInfo::exists(config)) {
        terminate(QStringLiteral("The config file doesn't exist"));
        return;
    }
    QList<QUrl> urls;
    // The list decides the mode in openImages: one URL is tone-mapped, several are merged.
    if (services().hostControl->readHdrLightroomConfig(config, urls))
        openImages(urls);
    else
        terminate(QStringLiteral("Invalid Lightroom config file"));
}

// Returns at once, because the exit is queued: callers must return themselves. Queuing also lets
// it work before the event loop runs, when a direct QCoreApplication::exit would have no effect.
void HdrUiController::terminate(const QString& message)
{
    qCritical().noquote() << message;
    if (auto* application = qobject_cast<::common::VelApplication*>(QCoreApplication::instance()))
        QMetaObject::invokeMethod(application, "exit", Qt::QueuedConnection, Q_ARG(int, -1));
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(-1); },
                                  Qt::QueuedConnection);
}

} // namespace ui
