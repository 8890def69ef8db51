/*
 * Opens photographs in one of two ways: several go to a merge page and are merged on request, a
 * single one goes straight to tone mapping. Both show a modal progress popup from the GUI thread,
 * do the slow work on the task queue and post their results back to the GUI thread. The merge page
 * has an engine and view controllers of its own beside those of the base class. Showing a series
 * sets outputUrl and seriesUrls, from which the later merge starts.
 */
#include "HdrUiController.h"

#include "HdrImageSelection.h"
#include "HdrVelPlugin.h"
#include "IGeneralProcessingEngine.h"
#include "common/ApplicationConfiguration.h"
#include "common/RelativeProgress.h"
#include "statistics/MixpanelEventSender.h"
#include "corrections/VelCorrectionController.h"
#include "hdrMerge/FileDialogController.h"
#include "hdrMerge/MergeCorrectionController.h"
#include "history/HdrHistoryCommandController.h"
#include "image/ImageContainerUIController.h"
#include "image/ImagePreviewZoneController.h"
#include "image/InputImageThumbnailProvider.h"
#include "image/NavigatorUIController.h"
#include "image/OpenSavePopups.h"
#include "image/PixmapImageProvider.h"
#include "image/SubImageUIController.h"
#include "image/ZoomUIController.h"
#include "window/ProgressBarPopupController.h"

#include <hostDetector/HostInfo.h>
#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>

#include <orv/ColorSpace.h>
#include <orv/PixelData.h>

#include <QCoreApplication>
#include <QDebug>
#include <QMetaEnum>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlEngine>
#include <cmath>
#include <exception>

namespace ui {

namespace {

using common::ApplicationConfiguration;
using hostDetector::HostInfo;
using vel::plugin::logic::MergeImagesData;
using vel::plugin::logic::RelativeProgress;
using vel::plugin::logic::WaitingRelativeProgress;

constexpr int kSeriesSource = 0;
constexpr int kSingleFileSource = 2;

std::string absolutePath(const QUrl& url)
{
    return QFileInfo(url.toLocalFile()).absoluteFilePath().toStdString();
}

void setCurrentFile(const QUrl& url)
{
    // The name is decoded fully, so "my%20photo.tif" is given as "my photo.tif".
    ApplicationConfiguration::instance().setCurrentFile(url.fileName(QUrl::FullyDecoded), url.toLocalFile(), false);
}

} // namespace

const QUrl HdrUiController::kDialogMainUrl(QStringLiteral("qrc:/multi_app/res/qml/dialogMain.qml"), QUrl::TolerantMode);

std::shared_ptr<vel::plugin::logic::IVelPlugin>
HdrUiController::HdrUiControllerFactory::createPlugin(vel::plugin::logic::IContext& context)
{
    auto& configuration = ApplicationConfiguration::instance();
    const QVersionNumber version = configuration.versionNumber();
    // The plugin takes only the major version as text: 3.1 gives "3", and a version without
    // segments gives "0".
    return std::make_shared<vel::plugin::logic::HdrVelPlugin>(
        configuration.engineConfiguration(), configuration.appFullName().toStdString(),
        std::to_string(version.segmentCount() > 0 ? version.majorVersion() : 0), &context);
}

std::shared_ptr<history::HistoryCommandController>
HdrUiController::HdrUiControllerFactory::createHistoryController(std::shared_ptr<vel::plugin::logic::IVelPlugin> plugin)
{
    return std::make_shared<history::HdrHistoryCommandController>(
        std::dynamic_pointer_cast<vel::plugin::logic::IGeneralProcessingEngine>(plugin->getProcessingEngine()),
        ApplicationConfiguration::instance().historyCategoriesConfig());
}

// Delegates so that the base class is built with the HDR factory, whose plugin supplies the merge
// engine used by the member initialisers.
HdrUiController::HdrUiController(QSettings& qSettings_, const ::common::db::Controller& database_)
    : HdrUiController(qSettings_, database_, std::make_shared<HdrUiControllerFactory>())
{
}

// The merge controllers build on one another: preview zone, zoom, navigator, then sub-image, with
// the pixmap provider needing both zoom and navigator. Members are initialised in the order of
// their declaration, not of this list, so the declarations must keep to that chain.
HdrUiController::HdrUiController(QSettings& qSettings_, const ::common::db::Controller& database_,
                                 std::shared_ptr<HdrUiControllerFactory> factory_)
    : UiController(qSettings_, database_, std::move(factory_)),
      mergeViewSettings(qSettings_, ApplicationConfiguration::instance().appFullName()),
      mergeEngine(services().plugin->getMergeEngine()),
      mergePreviewZoneController(services().viewControllers->keep(
          services().objects->previewZoneController(mergeEngine.get(), mergeViewSettings, nullptr))),
      mergeZoomController(services().viewControllers->keep(
          services().objects->zoomController(mergeEngine.get(), mergeViewSettings, mergePreviewZoneController.data()))),
      mergeNavigatorController(services().viewControllers->keep(services().objects->navigatorController(
          mergeEngine.get(), mergeZoomController.data(), mergePreviewZoneController.data(), nullptr))),
      mergeSubImageController(services().viewControllers->keep(services().objects->subImageController(
          mergeEngine.get(), mergeZoomController.data(), mergeNavigatorController.data()))),
      mergePixmapProvider(mergeZoomController && mergeNavigatorController
                              ? new image::PixmapImageProvider(*mergeEngine, *mergeZoomController,
                                                               *mergeNavigatorController, nullptr)
                              : nullptr),
      mode(Toning),
      mergeCorrectionController(std::make_shared<hdr::MergeCorrectionController>(
          ApplicationConfiguration::instance().hdrMergeConfig(), mergeEngine, services().progressBar,
          *services().settings)),
      mergeAvailable(false), mainWindowLoaded(false)
{
    // The raw pointer avoids a connection that keeps its own receiver alive. The controller is
    // also the connection's context, so Qt drops the connection when it is destroyed.
    if (mergeNavigatorController)
        connect(mergeNavigatorController, &image::NavigatorUIController::imageUpdateRequested,
                mergeCorrectionController.get(),
                [corrections = mergeCorrectionController.get()] { corrections->updateEngineParameters(nullptr); });
    // A size equal to the current one is not set again, and the controller is tested because it
    // may be absent.
    mergeEngine->mergedImageSize.connect([zoom = mergeZoomController](Orv::Size size) {
        const QSize qSize(size.width, size.height);
        if (zoom && zoom->originalImageSize() != qSize)
            zoom->setOriginalImageSize(qSize);
    });
}

HdrUiController::~HdrUiController()
{
    // The order counts: first the engine stops and its signal is cut off, then the queue stops,
    // and only then are the objects deleted that both work with.
    mergeEngine->stop();
    // A late size would otherwise reach a zoom controller that is being deleted.
    mergeEngine->mergedImageSize.disconnect_all_slots();
    // No series task may run on while the members it uses go.
    services().uiContext->shutdown();
    services().taskQueue->stopQueue();
    // The providers go before the controllers, as the pixmap provider was built on two of them.
    // Deleting a null pointer does nothing, so a provider that was not made needs no test.
    delete thumbnailProvider.data();
    delete mergePixmapProvider.data();
    // They write to mergeViewSettings, which goes before the base's keeper
    // would delete them: newest first, here.
    delete mergeSubImageController.data();
    delete mergeNavigatorController.data();
    delete mergeZoomController.data();
    delete mergePreviewZoneController.data();
}

// Static, so that popup callbacks can ask it without holding the controller.
bool HdrUiController::isHostRun()
{
    return ApplicationConfiguration::instance().host().type() != HostInfo::Standalone;
}

void HdrUiController::setMode(ApplicationMode newMode)
{
    // Stands before the test for an unchanged mode, so that opening another series while already
    // merging resets the view as well.
    if (newMode == Merging) {
        if (mergePreviewZoneController)
            mergePreviewZoneController->setMode(image::ImagePreviewZoneController::Mode::OUTPUT, false);
        if (mergeZoomController)
            mergeZoomController->setZoomLevel(image::ZoomModelItem::ZoomLevel(0));
    }
    if (newMode == mode)
        return;
    mode = newMode;
    // Previews follow the mode: on when merging begins, off when it ends. The new mode is stored
    // first, so receivers of the signal already read it.
    mergeEngine->setMergePreviewsShown(mode == Merging);
    qDebug() << "switching to mode" << QMetaEnum::fromType<ApplicationMode>().valueToKey(mode);
    Q_EMIT modeChanged();
}

void HdrUiController::setMergeAvailable(bool available)
{
    if (available == mergeAvailable)
        return;
    mergeAvailable = available;
    qDebug() << "switching to mergeAvailable: " << available;
    Q_EMIT mergeAvailableChanged();
}

void HdrUiController::registerQmlTypes(QQmlApplicationEngine& engine) const
{
    UiController::registerQmlTypes(engine);
    // QML gets the class under this name for its enum values only; an attempt to create an object
    // from it ends with the message.
    qmlRegisterUncreatableType<HdrUiController>("VelTypes", 1, 0, "ApplicationMode",
                                                QStringLiteral("ApplicationMode can't created"));
}

void HdrUiController::registerQMLProperties(QQmlApplicationEngine& engine)
{
    UiController::registerQMLProperties(engine);
    mergeCorrectionController->registerQMLProperties(engine, QStringLiteral("MergeParameters"));
    QQmlContext* context = engine.rootContext();
    // A controller that is absent is published as null, so the name is defined in QML either way.
    context->setContextProperty(QStringLiteral("HdrPreviewZoneController"), mergePreviewZoneController.data());
    context->setContextProperty(QStringLiteral("HdrZoomController"), mergeZoomController.data());
    context->setContextProperty(QStringLiteral("HdrNavigatorController"), mergeNavigatorController.data());
    context->setContextProperty(QStringLiteral("HdrSubImageController"), mergeSubImageController.data());
    if (mergePixmapProvider)
        mergePixmapProvider->registerProvider(engine);
    context->setContextProperty(QStringLiteral("HdrPixmapProvider"), mergePixmapProvider.data());
    // Made and registered at the first call only; later calls keep the provider that the
    // destructor will delete.
    if (!thumbnailProvider) {
        thumbnailProvider = new image::InputImageThumbnailProvider(mergeEngine);
        thumbnailProvider->registerProvider(engine, QStringLiteral("mergeInputImageThumbnail"));
    }
}

// Sorts out what can be opened, tells the person about the rest and opens what remains, either at
// once or from the popup's callback.
void HdrUiController::openImages(QList<QUrl> filesList)
{
    // Once the main window counts as loaded, a request is dropped without a message.
    if (mainWindowLoaded)
        return;
    qDebug() << "filesList" << filesList;
    if (filesList.isEmpty())
        return;
    // filesList is moved from here; everything below works on the selection.
    const hdr::ImageSelection selection = hdr::splitSupportedImages(std::move(filesList), hdr::isSupportedImageFile);
    if (selection.leftOut > 0) {
        qWarning() << "A series opens at most" << hdr::kMaxOpenedImages << "images: the first by name are opened,"
                   << selection.leftOut << "are left out";
        // This popup does not hold up the opening, which goes on below.
        image::showImagesLeftOutPopup(hdr::kMaxOpenedImages, selection.leftOut);
    }
    const QList<QUrl>& images = selection.images;
    const QList<QUrl>& unsupported = selection.unsupported;
    const QList<QUrl>& missing = selection.missing;
    // With nothing to report, the images open without a question.
    if (unsupported.isEmpty() && missing.isEmpty()) {
        openSupportedImages(images, unsupported);
        return;
    }

    const QString text = hdr::unsupportedImagesText(unsupported);
    if (!unsupported.isEmpty())
        qWarning().noquote() << "Unsupported images found:" << text;
    // Files that are not there are said to be missing, never unsupported.
    const std::vector<QUrl> missingFiles(missing.begin(), missing.end());
    if (!missing.isEmpty())
        qWarning().noquote() << "Images that do not exist:" << QUrl::toStringList(missing).join(QStringLiteral(", "));
    auto cancel = [this](const velControls::PopupContent*) { services().hostControl->cancel(); };
    // images and unsupported are references into the local selection. Captured by value they
    // become copies, which the callback needs, as it may run after this method has returned.
    auto open = [this, images, unsupported](const velControls::PopupContent*) {
        openSupportedImages(images, unsupported);
    };
    // Started by a host, the run is cancelled when nothing can be opened; standalone, closing the
    // popup changes nothing.
    const auto cancelHostRun = [this](const velControls::PopupContent*) {
        if (isHostRun())
            services().hostControl->cancel();
    };
    // The number of images left decides. Of five files with one missing and one unsupported, three
    // remain: the popup names both and the three open when it closes. With exactly one left the
    // person is asked further below, as it would be tone mapped instead of merged.
    if (!missing.isEmpty() && images.size() != 1) {
        // Nothing to choose: the person is told what does not open, and the
        // rest opens when the popup closes.
        velControls::PopupController::instance().showPopup(image::makeUnopenedFilesPopup(
            std::vector<QUrl>(unsupported.begin(), unsupported.end()), missingFiles,
            images.isEmpty() ? image::PopupCallback(cancelHostRun) : image::PopupCallback(open)));
    } else if (images.isEmpty()) {
        // Nothing is missing in this branch, so text names at least one file.
        image::showUnsupportedImagesPopup(text, cancelHostRun);
    } else if (images.size() == 1 && ApplicationConfiguration::instance().host().type() == HostInfo::Lightroom) {
        // Under Lightroom the choice is to open the one image or to cancel the host's run; there
        // is no selecting of another file.
        image::showUnable2OpenImage2ButtonsPopup(text, open, cancel, missingFiles);
    } else if (images.size() == 1) {
        // "Select other" is the popup owner's to handle.
        image::showUnable2OpenImage3ButtonsPopup(
            text, open, [](const velControls::PopupContent*) {}, missingFiles);
    } else {
        // Two or more images remain and none is missing, so the series opens when the popup
        // closes.
        image::showUnsupportedImagesPopup(text, open);
    }
}

// The count chooses the way: one image is tone mapped, several are merged. openImages calls it
// with at least one image.
void HdrUiController::openSupportedImages(const QList<QUrl>& images, const QList<QUrl>& unsupported)
{
    // What was open goes: nothing of it is left to ask about at closing.
    services().history->clearHistory(true);
    services().history->markAllStacksSaved();
    if (images.size() == 1)
        initToneMapping(images.first());
    else
        initMerge(images, unsupported);
    // Sent when the load has been queued, not when it is finished, so a receiver cannot count on
    // an image yet.
    Q_EMIT services().hostControl->hdrRequested();
}

// Makes a progress that drives the popup. With completesLoading, reaching 1 also hides the popup
// and reports the image as loaded; without it the caller has to hide the popup on each way out.
std::shared_ptr<Orv::Progress> HdrUiController::popupProgress(bool completesLoading)
{
    return std::make_shared<Orv::ProgressWithCallback>(
        [popup = services().progressBar,
         host = completesLoading ? services().hostControl : nullptr](double, double value) {
            popup->setProgress(static_cast<float>(value));
            // Shares added up as floating-point numbers may end just beside 1, hence the
            // tolerance.
            if (host && std::abs(value - 1.0) < 1e-6) {
                popup->requestHide();
                host->onImageLoaded();
            }
        });
}

void HdrUiController::onGuiThread(std::function<void()> function)
{
    // Queued even when called on the GUI thread, so the function runs later from the event loop,
    // after those posted before it. Qt drops the call if this object is destroyed first.
    QMetaObject::invokeMethod(this, std::move(function), Qt::QueuedConnection);
}

// Takes over one reference from the caller and releases it even without an engine. The caller must
// not use the colour space afterwards; null is allowed.
void HdrUiController::setOutputColorSpace(Orv::ColorSpace* colorSpace)
{
    if (const auto& engine = services().engine)
        engine->setOutputColorSpace(colorSpace);
    if (colorSpace)
        colorSpace->Release();
}

// Prepares the merge page on the GUI thread and leaves the reading to loadSeries on the queue.
void HdrUiController::initMerge(const QList<QUrl>& images, const QList<QUrl>& unsupported)
{
    mergeCorrectionController->resetToLaunchState();
    services().corrections->reset(true, true);
    // Kept for loadSeries, which returns to this mode when the series cannot be merged.
    const ApplicationMode previousMode = mode;
    setMode(Merging);
    services().hostControl->setHdrSource(kSeriesSource);
    setMergeAvailable(true);
    // Both controllers stay blocked while the series loads, so that half-set parameters reach no
    // engine. showSeries lifts the blocks, or loadSeries when it fails.
    mergeCorrectionController->setEngineUpdatesBlocked(true);
    services().corrections->setEngineUpdatesBlocked(true);
    services().progressBar->showModal(tr("Loading images..."), false, 0, false);
    // The lists are copied into the task, which outlives this call.
    services().taskQueue->enqueue(
        [this, images, unsupported, previousMode] { loadSeries(images, unsupported, previousMode); });
}

// Runs on the task queue: analyses the images, sets the output colour space and posts showSeries.
// A failure undoes what initMerge has set up.
void HdrUiController::loadSeries(const QList<QUrl>& images, const QList<QUrl>& unsupported,
                                 ApplicationMode previousMode)
{
    const auto progress = popupProgress(true);
    QList<QFileInfo> fileInfos;
    std::vector<std::string> paths;
    for (const QUrl& url : images) {
        fileInfos << QFileInfo(url.toLocalFile());
        paths.push_back(fileInfos.back().absoluteFilePath().toStdString());
    }
    // The analysis fills the first half of the bar. showSeries uses the other half, and their sum
    // of 1 is what makes popupProgress hide the popup and report the load.
    const auto analysis = std::make_shared<WaitingRelativeProgress>(progress, 0.5);
    const MergeImagesData data = mergeEngine->setMergeImages(paths, analysis);
    // Data without exposure values stands for a series that could not be taken in.
    if (!data.hasExposureValues()) {
        // showSeries is not reached on this path, so the blocks have to be lifted here, and the
        // popup hidden as well, since the progress will not arrive at 1.
        mergeCorrectionController->setEngineUpdatesBlocked(false);
        services().corrections->setEngineUpdatesBlocked(false);
        onGuiThread([this, previousMode] { setMode(previousMode); });
        services().progressBar->requestHide();
        // A needed amount other than zero means that memory was the obstacle, and both figures are
        // shown; zero leads to the general message.
        if (data.getNeededMemory() != 0)
            onGuiThread([needed = data.getNeededMemory(), available = data.getAvailableMemory()] {
                image::showSeriesTooLargePopup(needed, available, [](const velControls::PopupContent*) {
                    // Ends at once, as quit() would ask the main window first.
                    if (isHostRun())
                        QCoreApplication::exit(0);
                });
            });
        else
            showUnableToOpenImagePopup();
        return;
    }
    static const MergeImagesData::Warnings kNotOneProfile{"DifferentColorProfiles", "NoColorProfile"};
    if (data.hasCommonKeys(kNotOneProfile)) {
        // When the images share no profile, none of them can speak for the series, and sRGB is
        // used. A new object is made because setOutputColorSpace releases what it gets.
        setOutputColorSpace(new Orv::ColorSpace(Orv::ColorSpace::sRGBColorSpace()->GetICCProfileData()));
    } else {
        setOutputColorSpace(mergeEngine->getInputColorProfile());
    }
    // Waits for the end of the first half, so that the second does not start on the same progress
    // before it.
    analysis->wait();
    // Posted, not awaited: a task waiting for the GUI thread would hang a
    // GUI thread that waits for the queue (at quit).
    onGuiThread([=, this] { showSeries(fileInfos, data, paths, unsupported, progress); });
}

// The GUI part of opening a series: fills the merge page, names the result and starts the first
// update.
void HdrUiController::showSeries(const QList<QFileInfo>& fileInfos, const MergeImagesData& data,
                                 const std::vector<std::string>& paths, const QList<QUrl>& unsupported,
                                 const std::shared_ptr<Orv::Progress>& progress)
{
    // Comes first, because the image of lowest exposure asked for below is one of these.
    mergeCorrectionController->setInputImages(fileInfos, data);
    // Together with outputUrl this is what the later merge copies into its task.
    seriesUrls.clear();
    for (const QFileInfo& info : fileInfos)
        seriesUrls << QUrl::fromLocalFile(info.absoluteFilePath());
    if (!unsupported.isEmpty()) {
        auto& model = mergeCorrectionController->inputImagesModel();
        // The list of refused files takes the place of the warnings the model holds so far.
        model.clearWarnings();
        model.addWarning(QCoreApplication::translate("ui::hdr::MergeInputImagesModel",
                                                     "Image(s) listed below are not supported by HDR Lumo: %1")
                             .arg(hdr::unsupportedImagesText(unsupported))
                             .toStdString());
    }
    const QFileInfo lowest(mergeCorrectionController->lowestExposureImageUrl().toLocalFile());
    // The result is named after the image of lowest exposure and is a TIFF whatever the input:
    // "IMG_1.jpg" gives "IMG_1_HDR.tif".
    outputUrl = services().hostControl->initHdrOutputFileUrl(hdr::hdrOutputFileInfo(lowest, true));
    setCurrentFile(outputUrl);
    services().progressBar->setText(tr("Applying default parameters..."));
    mergeEngine->getImageContainer()->setFullImageSize(data.getFullImageSize());
    // Unblocked only when images, names and size are set, so that the update below works on a
    // complete state.
    mergeCorrectionController->setEngineUpdatesBlocked(false);
    services().corrections->setEngineUpdatesBlocked(false);
    // The second half of the bar; its end closes the popup.
    mergeCorrectionController->updateEngineParameters(std::make_shared<RelativeProgress>(progress, 0.5));
    services().statistics->sendImageLoadedMixpanelEvent(paths.front(), false, paths.size());
}

void HdrUiController::initToneMapping(const QUrl& url)
{
    // A single image has no merge page to go back to.
    setMergeAvailable(false);
    setMode(Toning);
    services().hostControl->setHdrSource(kSingleFileSource);
    // Reading the photograph takes long at large sizes: it is read on the
    // queue, and the window shows the progress meanwhile.
    services().progressBar->showModal(tr("Loading image..."), false, 0, false);
    services().taskQueue->enqueue([this, url, path = absolutePath(url)] { loadSingleImage(url, path); });
}

// Runs on the task queue and sends even a single image through the merge engine, then loads the
// result into the image container. Each exit hides the popup itself.
void HdrUiController::loadSingleImage(const QUrl& url, const std::string& path)
{
    bool opened = false;
    try {
        // An exception is treated like a false answer, so both end in the same popup.
        opened = mergeEngine->isHdrSourceName(path);
    } catch (const std::exception& error) {
        qWarning() << "The image cannot be read:" << error.what();
    }
    if (!opened) {
        services().progressBar->requestHide();
        showUnableToOpenImagePopup();
        return;
    }
    setOutputColorSpace(mergeEngine->getInputColorProfile());
    // Posted before anything of the load: the document's name comes first.
    onGuiThread([this, url] { setSingleImageOutput(url); });

    // The output takes its sample type from the opened file, whereas mergeAndToneMap fixes it at
    // 16 bits.
    services().plugin->getProcessingEngine()->getImageContainer()->initOutputSampleTypeFromFile(
        url.toLocalFile().toStdString());
    const auto progress = popupProgress(false);
    // Preparing the result fills one half of the bar and loading the pixels the other.
    const auto merged = std::make_shared<WaitingRelativeProgress>(progress, 0.5);
    Orv::Dictionary parameters;
    // These few parameters stand in for the merge page's corrections, which belong to a series.
    parameters.SetValueForKey("HDRLumoMergeActive", Orv::Value(true));
    mergeEngine->prepareResultImage(merged, parameters, 0);
    // The result is taken right after this, so the merge must have ended.
    merged->wait();
    auto result = takeResultImage();
    // No image means that memory did not suffice; the flag selects which of the two explanations
    // is shown.
    if (!result.image) {
        showNotEnoughMemoryPopup(result.overImageLimit);
        services().progressBar->requestHide();
        return;
    }
    // The source image is the merge container's; loadPixelData takes a reference of its own.
    services().imageContainer->loadPixelData(std::move(result.image), result.sourceImage, url,
                                            std::make_shared<RelativeProgress>(progress, 0.5));
    services().progressBar->requestHide();
    // About the opened file: the document may be named for a host's result.
    onGuiThread([this, url] { services().imageContainer->showJpegOrTiffPopup({url}); });
    // Reached only when the load succeeded, so failed attempts are not counted.
    services().statistics->sendImageLoadedMixpanelEvent(path, false, 1);
}

void HdrUiController::setSingleImageOutput(const QUrl& url)
{
    const HostInfo& host = ApplicationConfiguration::instance().host();
    // For these hosts the result keeps the URL of the opened file. For the others the host control
    // gets a name beside it with the suffix kept: "photo.jpg" gives "photo_HDR.jpg".
    if (host.type() == HostInfo::Standalone || host.type() == HostInfo::Lumetra ||
        (host.type() == HostInfo::Lightroom && host.fromCommandLine())) {
        services().hostControl->setOutputFileUrl(url);
        outputUrl = url;
    } else {
        outputUrl =
            services().hostControl->initHdrOutputFileUrl(hdr::hdrOutputFileInfo(QFileInfo(url.toLocalFile()), false));
    }
    setCurrentFile(outputUrl);
}

// Must be called after the merge has been waited for. Both callers test the image for null.
vel::plugin::logic::IImageContainer::ResultImage HdrUiController::takeResultImage()
{
    const auto container = mergeEngine->getImageContainer();
    // The image takes the merged pixels over (a new merge makes a new buffer),
    // unless the host may yet take the result as a smart object, which is
    // written from the merge buffer when the user applies: then it gets a copy.
    if (services().hostControl->usePSSmartObjectAvailable())
        return container->createResultImage();
    return container->takeResultImage();
}

void HdrUiController::mergeImagesAndSwitchToToneMapping()
{
    // The merge page goes out of view: the result takes the merge along, and
    // a preview now would only merge again for no one.
    mergeEngine->setMergePreviewsShown(false);
    services().progressBar->showModal(tr("Preparing HDR image..."), false, 0, false);
    // The URLs are copied here on the GUI thread, which also writes them, so the task does not
    // read the members while another file is being opened.
    services().taskQueue->enqueue([this, output = outputUrl, series = seriesUrls] { mergeAndToneMap(output, series); });
}

// Runs on the task queue: merges at the page's current settings, loads the result for tone mapping
// and only then posts the change of mode.
void HdrUiController::mergeAndToneMap(const QUrl& output, const QList<QUrl>& series)
{
    qInfo() << "ApplyHdrProcessing";
    const auto progress = popupProgress(false);
    CorrectionsRequest request{2, 1};
    const Orv::Dictionary corrections = mergeCorrectionController->getCorrections(request, QString(), true);
    // Merging takes 0.7 of the bar and loading 0.3; the shares have to add up to 1.
    const auto merged = std::make_shared<WaitingRelativeProgress>(progress, 0.7);
    mergeEngine->prepareResultImage(merged, corrections, 0);
    merged->wait();
    services().progressBar->setText(tr("Applying default parameters..."));
    auto result = takeResultImage();
    if (!result.image) {
        showNotEnoughMemoryPopup(result.overImageLimit);
        services().progressBar->requestHide();
        // The merge page stays.
        onGuiThread([this] { mergeEngine->setMergePreviewsShown(mode == Merging); });
        return;
    }
    // No source image is passed, as a merged series has no single one; loadSingleImage does pass
    // one.
    services().imageContainer->loadPixelData(std::move(result.image), nullptr, output,
                                            std::make_shared<RelativeProgress>(progress, 0.3));
    // The result is written with 16 bits whatever the brackets had.
    services().plugin->getProcessingEngine()->getImageContainer()->setOutputSampleType(Orv::kSampleTypeUInt16);
    services().progressBar->requestHide();
    // The hint is about the brackets: the result is named as a TIFF whatever they are.
    onGuiThread([this, series] {
        // The merge exists nowhere but here until it is saved: closing or
        // opening over it asks, as over an edit.
        services().history->markActiveStackUnwritten();
        // Follows the loading of the pixels, so the tone mapping page does not come up without its
        // image.
        setMode(Toning);
        services().imageContainer->showJpegOrTiffPopup(series);
    });
}

// Chooses the text on the calling thread and posts the popup, as both loads call it from the task
// queue.
void HdrUiController::showNotEnoughMemoryPopup(bool overImageLimit)
{
    // Closing applications frees memory but never lifts the fixed limit of one image.
    const QString name = ApplicationConfiguration::instance().appShortName();
    // The shift by 30 turns bytes into whole GB and cuts off a fraction: 2 to the power of 31
    // reads as 2.
    const QString text =
        overImageLimit
            ? tr("%1 cannot process the current selection: the result would be larger than %2 GB, the limit of one "
                 "image. Please use smaller images.")
                  .arg(name)
                  .arg(Orv::kMaxPixelDataBytes >> 30)
            : tr("%1 cannot process the current selection as more memory is required. Please close some "
                 "applications and try again.")
                  .arg(name);
    onGuiThread([this, text] {
        // Only a run started by a host is ended, with -1 as the result; standalone, the button
        // just closes the popup.
        auto exit = [this](const velControls::PopupContent*) {
            if (isHostRun())
                Q_EMIT services().hostControl->applicationExitRequested(-1);
        };
        velControls::PopupController::instance().showPopup(new velControls::PopupContent(
            velControls::PopupContent::SimplePopup, tr("Not enough memory for processing"), QString(), text,
            QString(), {tr("OK")}, {exit}, QString(), false));
    });
}

void HdrUiController::showUnableToOpenImagePopup()
{
    // Captures nothing, since isHostRun is static, so the popup's callback does not depend on this
    // object.
    onGuiThread([] {
        image::showUnsupportedImagePopup([](const velControls::PopupContent*) {
            // Ends at once, as quit() would ask the main window first.
            if (isHostRun())
                QCoreApplication::exit(0);
        });
    });
}

} // namespace ui
