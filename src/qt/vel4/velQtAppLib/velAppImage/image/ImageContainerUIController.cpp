/*
 * Opens and saves the photographs of a series, joining the container, the engine, the history and
 * the progress popup. setFilesPath fills the navigator, whose announcement calls load; its worker
 * stays in loadImpl until the image is fully prepared. save and saveAll copy options and history
 * states first, then a detached thread moves the source aside, writes, and marks the stack saved
 * or puts the source back. Atomic flags tell the threads what is running, while the current file,
 * the open future and the moved files each have a mutex.
 */
#include "image/ImageContainerUIController.h"

#include "common/ApplicationConfiguration.h"
#include "statistics/MixpanelEventSender.h"
#include "interfaces/IVelCorrectionController.h"
#include "history/HistoryCommandController.h"
#include "window/UIProgress.h"
#include "image/DroppedFiles.h"
#include "image/ExifController.h"
#include "image/ImageOptions.h"
#include "image/OpenSavePopups.h"
#include "window/ProgressBarPopupController.h"

#include "IGeneralProcessingEngine.h"
#include "ValueToJson.h"
#include "common/ImageChecks.h"
#include "common/RelativeProgress.h"
#include "common/Utils.h"

#include <os/Files.h>
#include <os/KnownFolders.h>
#include <velControls/PopupController.h>
#include <vuz/Utf8.h>

#include <orv/ColorSpace.h>
#include <orv/Image.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMetaEnum>
#include <QPromise>
#include <QQmlContext>
#include <QQmlEngine>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <future>
#include <stdexcept>
#include <thread>

namespace ui::image {

namespace {

using AppConfig = ui::common::ApplicationConfiguration;
using vel::plugin::logic::RelativeProgress;
using vel::plugin::logic::WaitingProgress;

constexpr int kTiffFormat = 1;

bool isHdrApplication() { return AppConfig::instance().type() == AppConfig::HDRLumo; }

bool isStandalone() { return AppConfig::instance().host().type() == hostDetector::HostInfo::Standalone; }

std::string applicationTypeKey()
{
    // Qt returns a null key for a value outside the enum, and a std::string must not be built from
    // null, so that case becomes an empty string.
    const char* key = QMetaEnum::fromType<AppConfig::ApplicationType>().valueToKey(AppConfig::instance().type());
    return key ? key : "";
}

// Takes a bare file name as well as a full path: setCurrentFile passes just the name.
bool isTiff(const QString& localPath) { return Orv::GetFileFormatFromPath(localPath.toStdString()) == kTiffFormat; }

// Also false while there is no application object, so waitKeepingEvents then blocks without an
// event loop.
bool onGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void quitUnlessStandalone()
{
    // Not quit(): the main window would ask before it closes.
    if (!isStandalone())
        QCoreApplication::exit(0);
}

CorrectionsRequest fullCorrections() { return CorrectionsRequest::display(); }

} // namespace

// saveOptions is kept as a plain pointer and must outlive this object. The parameters share their
// names with the members they are moved into, so the body writes this->imageContainer: the bare
// name would be the emptied parameter.
ImageContainerUIController::ImageContainerUIController(
    std::shared_ptr<ImageContainer> imageContainer, std::shared_ptr<window::ProgressBarPopupController> progressPopup,
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine, ImageOptions& saveOptions,
    std::shared_ptr<IVelCorrectionController> corrections, std::shared_ptr<common::MixpanelEventSender> statistics,
    std::shared_ptr<history::HistoryCommandController> history, std::shared_ptr<ExifController> exif, QObject* parent)
    : QObject(parent), imageContainer(std::move(imageContainer)), progressPopup(std::move(progressPopup)),
      exifController(std::move(exif)), engine(std::move(engine)), saveOptionsController(&saveOptions),
      correctionController(std::move(corrections)), statistics(std::move(statistics)), history(std::move(history))
{
    nonDestructiveWorkflow = common::globalSettings().value(QStringLiteral("nonDestructiveWorkflow"), false).toBool();
    // The returned future can be dropped here, because load also keeps it in openFuture and
    // destroying a QFuture doesn't wait for its work.
    connect(&navigator, &FilesNavigator::currentFileChanged, this,
            [this] { (void)load(navigator.currentFile(), false, false); });
    // Every way a photograph comes in (a file, a host's image, a merged
    // result) announces it to the container first.
    connect(this, &ImageContainerUIController::aboutToLoadImage, this, [this] { setImageReady(false); });
    // Told on the GUI thread, as the file opens.
    if (this->imageContainer)
        common::disconnectOnDestroyed(this, this->imageContainer->storedCorrectionsDamaged.connect(
                                                [this](const std::string& path, const std::string& damage) {
                                                    showStoredCorrectionsDamagedPopup(
                                                        QFileInfo(QString::fromStdString(path)).fileName(),
                                                        QString::fromStdString(damage),
                                                        this->imageContainer->hasUnreadableStoredCorrections());
                                                }));
}

// Connects nothing and leaves the container empty, which is why imageLoaded and imageGrayScale
// test it before they ask it anything.
ImageContainerUIController::ImageContainerUIController(QObject* parent) : QObject(parent) {}

// The open worker uses this object's members, so they must stay alive until it has ended.
ImageContainerUIController::~ImageContainerUIController()
{
    qDebug() << Q_FUNC_INFO << " started";
    if (runningOpen().isRunning()) {
        qDebug() << Q_FUNC_INFO << " waiting for finishing ImgOpening";
        waitForOpen();
    }
    qDebug() << Q_FUNC_INFO << " finished";
}

// The open and save workers have the container emit on the GUI thread and
// wait for it there: the GUI thread keeps its events going while it waits.
void ImageContainerUIController::waitKeepingEvents(QFuture<void> work)
{
    // Another thread has no events to keep going for the workers, so it may simply block.
    if (!onGuiThread()) {
        work.waitForFinished();
        return;
    }
    // The signal is connected before the future is set, so that the finish can't slip by unheard.
    // User input is held back during the loop, so a click can't start another action in the middle
    // of the wait.
    QEventLoop loop;
    QFutureWatcher<void> watcher;
    connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(work);
    if (!watcher.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void ImageContainerUIController::waitForOpen()
{
    // A load started meanwhile replaces the future.
    for (QFuture<void> open = runningOpen(); open.isRunning(); open = runningOpen())
        waitKeepingEvents(open);
}

// Returns a copy, so that callers wait without holding the mutex that load needs to store a newer
// future.
QFuture<void> ImageContainerUIController::runningOpen() const
{
    std::lock_guard lock(openMutex);
    return openFuture;
}

void ImageContainerUIController::setFlag(std::atomic<bool>& flag, bool value)
{
    // exchange returns the old value, so setting a flag to what it already is emits nothing, and
    // of two threads making the same change just one emits.
    if (flag.exchange(value) != value)
        Q_EMIT cancelableStateChanged();
}

void ImageContainerUIController::setImageReady(bool value)
{
    if (ready.exchange(value) != value)
        Q_EMIT imageReadyChanged();
}

void ImageContainerUIController::announcePrepared()
{
    // Raised before the signal, so that a slot of imagePreprocessed already finds the image ready.
    setImageReady(true);
    Q_EMIT imagePreprocessed();
}

bool ImageContainerUIController::imageLoaded() const { return imageContainer && imageContainer->hasInputImage(); }

bool ImageContainerUIController::imageGrayScale() const { return imageContainer && imageContainer->isGrayscale(); }

QUrl ImageContainerUIController::currentFilePath() const
{
    // The open worker replaces this URL while other threads read it, so the copy is made under the
    // lock.
    std::lock_guard lock(currentFileMutex);
    return currentFile;
}

QString ImageContainerUIController::currentFileName() const
{
    return currentFilePath().fileName(QUrl::FullyDecoded);
}

bool ImageContainerUIController::isIdle() const { return !loading && !saving; }

std::shared_ptr<const Orv::Exif> ImageContainerUIController::exif() const { return imageContainer->getExif(); }

Orv::SampleType ImageContainerUIController::inputSampleType() const { return imageContainer->getInputSampleType(); }

QUrl ImageContainerUIController::currentFileFolderPath() const
{
    return folderOf(currentFilePath());
}

void ImageContainerUIController::setNonDestrWorkflow(bool nonDestr)
{
    if (nonDestr == nonDestructiveWorkflow)
        return;
    nonDestructiveWorkflow = nonDestr;
    // The constructor reads the same key, with false as the default, so the choice survives a
    // restart.
    common::globalSettings().setValue(QStringLiteral("nonDestructiveWorkflow"), nonDestr);
    Q_EMIT nonDestrWorkflowChanged();
}

void ImageContainerUIController::registerContextProperty(QQmlEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
    // The navigator is registered along with this object under its own fixed name, whatever name
    // is passed in.
    navigator.registerContextProperty(engine, QStringLiteral("FilesNavigator"));
}

void ImageContainerUIController::showJpegOrTiffPopup()
{
    showJpegOrTiffPopupOf(imageType);
}

void ImageContainerUIController::showJpegOrTiffPopup(const QList<QUrl>& imported)
{
    // Gives the same numbers as setCurrentFile: 0 for TIFF, 1 for the rest. One JPEG among ten
    // TIFF files gives 1, and an empty list gives 0, since all_of holds for no elements.
    const bool allTiff =
        std::all_of(imported.begin(), imported.end(), [](const QUrl& url) { return isTiff(url.toLocalFile()); });
    showJpegOrTiffPopupOf(allTiff ? 0 : 1);
}

void ImageContainerUIController::showJpegOrTiffPopupOf(int type)
{
    // Both overloads and loadImpl come through here, so this one test keeps the popup out of
    // Photoshop.
    if (AppConfig::instance().host().type() == hostDetector::HostInfo::Photoshop)
        return;
    velControls::PopupController::instance().showPopup(makeJpegOrTiffPopup(type));
}

void ImageContainerUIController::showFileListPopup(const QString& title, const QString& text,
                                                   const std::vector<QUrl>& urls, std::function<void()> callback)
{
    // The callback may be empty, as it is from the save functions, so it is tested when the popup
    // calls back.
    velControls::PopupController::instance().showPopup(
        makeFileListPopup(title, text, urls, [callback = std::move(callback)](const velControls::PopupContent*) {
            if (callback)
                callback();
        }));
}

// ---- Open ---------------------------------------------------------------------

void ImageContainerUIController::setFilesPath(const QList<QUrl>& paths)
{
    const bool hdr = isHdrApplication();
    std::vector<QUrl> supported;
    std::vector<QUrl> unsupported;
    std::vector<QUrl> missing;
    for (const QUrl& url : paths) {
        const QString path = url.toLocalFile();
        if (!QFileInfo::exists(path))
            missing.push_back(url);
        else
            (vel::plugin::common::checkImageFile(path.toStdString(), hdr, false) ? supported : unsupported).push_back(url);
    }

    // Whether any file is left to open is fixed now and not when the popup closes. If none is,
    // closing it ends the program unless it runs standalone.
    if (!unsupported.empty() || !missing.empty())
        velControls::PopupController::instance().showPopup(
            makeUnopenedFilesPopup(unsupported, missing, [empty = supported.empty()](const velControls::PopupContent*) {
                if (empty)
                    quitUnlessStandalone();
            }));

    // A file without stored parameters takes those of the nearest earlier file that has some. If A
    // holds P, B nothing and C holds Q, the map gives P, P, Q; files before the first such one get
    // an empty string.
    std::map<QUrl, std::string> stored;
    std::string running;
    for (const QUrl& url : supported) {
        std::string parameters = imageContainer->readStoredParameters(url.toLocalFile().toStdString());
        if (!parameters.empty())
            running = std::move(parameters);
        stored[url] = running;
    }
    {
        // The map starts empty for the new series. An original whose auto-remove was switched off
        // by restoreSourceFile stays on disk.
        std::lock_guard lock(movedMutex);
        MovedSourceFiles.clear();
    }
    // The map and the history stacks must be in place before navigator.setFiles: it announces the
    // first file at once, and load looks that file up here.
    StoredParameters = std::move(stored);
    history->createStacks(supported.size());
    if (!supported.empty()) {
        // Lets the format hint appear again for the new series.
        hintShown.reset();
        navigator.setFiles(supported);
    }
}

// Starts loadImpl on a pool thread. With wait set, it returns nullopt once the open has ended;
// otherwise it returns the running future. An earlier open is waited for first, so that two loads
// don't work on the container together.
std::optional<QFuture<void>> ImageContainerUIController::load(const QUrl& url, bool wait, bool isReload)
{
    if (runningOpen().isRunning()) {
        qDebug() << "Waiting for previous load to finish";
        waitForOpen();
    }
    // Set before the worker starts, so that isIdle is already false when this call returns.
    setFlag(loading, true);
    setImageReady(false);
    progressPopup->showModal(tr("Loading..."), true, 0, false);
    // Looked up here: setFilesPath replaces the map on the GUI thread.
    std::string stored;
    // A file opened on its own (the paste command's input) belongs to no
    // listed series: the file's own stored parameters are read as it loads.
    if (const auto found = StoredParameters.find(url); found != StoredParameters.end())
        stored = found->second;
    else if (!StoredParameters.empty())
        qCritical() << "No stored parameters for" << url;
    // The worker outlives this call, so the URL and the parameters are copied in. A standard
    // exception is caught here and ends in abortLoad: otherwise loading would stay set, the popup
    // would stay open, and the exception would come out in whoever waits on the future.
    QFuture<void> open = QtConcurrent::run([this, url, isReload, stored] {
        try {
            loadImpl(url, isReload, stored);
        } catch (const std::exception& error) {
            qCritical() << "loadImpl failed:" << error.what();
            abortLoad();
        }
    });
    {
        // waitForOpen and the destructor find the running load through this member, also when the
        // caller drops the returned future.
        std::lock_guard lock(openMutex);
        openFuture = open;
    }
    if (wait) {
        waitForOpen();
        return std::nullopt;
    }
    return open;
}

QString ImageContainerUIController::usedPath(const QUrl& url) const
{
    // After a save has moved the original aside, the file at the URL is the saved result. Reading
    // from the moved place keeps edits from being applied on top of themselves.
    std::lock_guard lock(movedMutex);
    const auto found = MovedSourceFiles.find(url);
    if (found != MovedSourceFiles.end() && !found->second->fileName().isEmpty())
        return found->second->fileName();
    return url.toLocalFile();
}

void ImageContainerUIController::endRefusedLoad()
{
    // The common end of a failed load; abortLoad and refuseForMemory add their own popup. load has
    // already set ready to false, so it must be set again here if an earlier image is still held.
    setFlag(loading, false);
    // What the container still holds stays prepared.
    setImageReady(imageLoaded());
    progressPopup->requestHide();
}

void ImageContainerUIController::abortLoad()
{
    qDebug() << "loadImpl aborted because image is not supported";
    endRefusedLoad();
    showUnsupportedImagePopup([](const velControls::PopupContent*) { quitUnlessStandalone(); });
}

void ImageContainerUIController::refuseForMemory(const std::string& path)
{
    Orv::ImageStatus status;
    const vel::plugin::logic::OrvImagePtr info(Orv::LoadInfoImage(path, Orv::Dictionary(), status, nullptr));
    // Stays 0 if the file's information can't be read, and the popup is shown all the same.
    std::uint64_t needed = 0;
    // Width times height times channels times bytes per sample, widened to 64 bits before
    // multiplying. An image of 20000 by 10000 pixels with 3 channels of 2 bytes needs
    // 1,200,000,000 bytes, logged as 1144 MiB after the shift by 20. A negative side counts as 0
    // instead of turning into a huge unsigned number.
    if (info)
        needed = std::uint64_t(std::max(info->Size().width, 0)) * std::uint64_t(std::max(info->Size().height, 0)) *
                 std::uint64_t(Orv::ChannelCount(info->GetSampleLayout())) *
                 std::uint64_t(Orv::BytesPerSample(info->GetSampleType()));
    const std::uint64_t limit = Orv::GetDecodeMemoryLimit();
    qWarning().noquote() << QStringLiteral("%1 is too large for the memory of this computer: it needs about %2 MiB, "
                                           "one image may take %3 MiB")
                                .arg(QString::fromStdString(path))
                                .arg(needed >> 20)
                                .arg(limit >> 20);
    endRefusedLoad();
    showImageTooLargeForMemoryPopup(needed, limit, [](const velControls::PopupContent*) { quitUnlessStandalone(); });
}

void ImageContainerUIController::loadImpl(const QUrl& url, bool isReload, const std::string& storedParameters)
{
    const QString path = usedPath(url);
    qDebug() << "loadImpl trying to load " << url << "isReload:" << isReload << " , used path: " << path;
    const std::string localPath = path.toStdString();
    // Checked here as well, because load also takes files that did not come through setFilesPath.
    if (!vel::plugin::common::checkImageFile(localPath, isHdrApplication(), false)) {
        abortLoad();
        return;
    }

    // The promise is fulfilled when the root progress reaches 1, and the worker waits for that
    // near the end. Promise and flag are shared pointers because the callback holds them too and
    // may outlive this function.
    auto promise = std::make_shared<std::promise<void>>();
    auto completed = std::make_shared<std::atomic<bool>>(false);
    std::future<void> finished = promise->get_future();
    // The shares handed out below, 0.1 for the container and twice 0.45 for the engine, add up to
    // 1. If they fell short, finished.wait() would not return. The comparison allows for rounding
    // in that sum, and completed lets one call through, since a second set_value would throw.
    auto root = std::make_shared<Orv::ProgressWithCallback>([this, promise, completed](double, double value) {
        progressPopup->setProgress(static_cast<float>(value));
        if (std::abs(value - 1.0) < 1e-6 && !completed->exchange(true)) {
            promise->set_value();
            announcePrepared();
        }
    });
    auto containerProgress = std::make_shared<RelativeProgress>(root, 0.1);

    std::string parameters = storedParameters;
    // Corrections made in this session take the place of the stored parameters once the history
    // holds correction commands.
    if (history->hasCorrectionCommands()) {
        CorrectionsRequest request = fullCorrections();
        parameters = vel::dictionaryToJsonString(correctionController->getCorrections(request, QString(), true));
    }

    const auto result =
        imageContainer->loadImage(localPath, applicationTypeKey(), containerProgress.get(), true, parameters, isReload);
    // Both refusals return before setCurrentFile, so the current path and name still belong to the
    // earlier image.
    if (result.status.code == Orv::kImageStatusOverMemoryLimit) {
        refuseForMemory(localPath);
        return;
    }
    if (result.status.code != 0) {
        abortLoad();
        return;
    }
    qDebug() << "loadImpl loaded image, progress" << root->ProgressValue();
    setCurrentFile(url);
    // The size stays unset if the container has no input image, and the metadata is passed on
    // without it.
    if (const auto metadata = imageContainer->getMetadata(); metadata && exifController) {
        std::optional<QSize> size;
        if (const Orv::Image* image = imageContainer->getInputImage())
            size = QSize(image->Size().width, image->Size().height);
        exifController->updateExif(*metadata, size);
    }

    // The engine receives the new input before the parameters are updated for it. The two calls
    // take the remaining 0.9 of the root progress.
    engine->updateInputImage(history->getComparisonStateDictionary(), std::make_shared<RelativeProgress>(root, 0.45));
    qDebug() << "loadImpl invalidateInputImage";
    correctionController->updateEngineParameters(std::make_shared<RelativeProgress>(root, 0.45));
    // Stored classic local adjustments: the user is offered the advanced ones.
    correctionController->warnAboutOldLA();
    // Holds from here until the root progress is complete; the call after finished.wait() lifts it
    // again, and the two must stay a pair.
    correctionController->setEngineUpdatesBlocked(true);
    qDebug() << "loadImpl updateEngineParameters";

    // The event names the file by its URL, not by the moved original that may have been read.
    if (statistics)
        statistics->sendImageLoadedMixpanelEvent(url.toLocalFile().toStdString(), !result.parameters.empty(),
                                                 static_cast<std::uint64_t>(navigator.filesCount()));
    // There is one bit for each image type, and setCurrentFile above must have set imageType
    // first. In a series of two or more files the hint appears once for TIFF and once for the
    // others; with a single file the bit stays clear, so it appears at each load.
    if (!hintShown.test(imageType))
        showJpegOrTiffPopup();
    hintShown.set(imageType, navigator.filesCount() >= 2);

    qDebug() << "loadImpl waiting for finish";
    // Keeps the worker, and with it openFuture, running until the engine is done. For waitForOpen,
    // a finished open therefore means a prepared image and not merely a file that was read.
    finished.wait();
    qDebug() << "loadImpl finished";
    correctionController->setEngineUpdatesBlocked(false);
    setFlag(loading, false);
}

// Takes in an image that is already in memory. It blocks the calling thread: each engine step is
// waited for before the next begins, and the shares 0.1, 0.1 and 0.8 fill the caller's progress to
// 1. The loading flag and openFuture are not touched, so waitForOpen doesn't see this work.
void ImageContainerUIController::loadPixelData(vel::plugin::logic::OrvImagePtr image, Orv::Image* sourceImage, const QUrl& url,
                                               std::shared_ptr<Orv::Progress> progress)
{
    setCurrentFile(url);
    // The source image is borrowed from the result's container; the document keeps a reference of its own.
    if (sourceImage)
        sourceImage->Retain();
    imageContainer->loadPixelDataImage(std::move(image), sourceImage,
                                       imageContainer->readStoredParameters(url.toLocalFile().toStdString()));
    progress->AddCurrentProgress(0.1);
    auto input = std::make_shared<vel::plugin::logic::WaitingRelativeProgress>(progress, 0.1);
    engine->updateInputImage(history->getComparisonStateDictionary(), input);
    input->wait();
    auto parameters = std::make_shared<vel::plugin::logic::WaitingRelativeProgress>(progress, 0.8);
    correctionController->updateEngineParameters(parameters);
    parameters->wait();
    announcePrepared();
}

void ImageContainerUIController::onInputImageChanged(const std::string& parameters, ImageContainer::ParamsSource source)
{
    // The history stack follows the navigator's index. A clean stack starts from the parameters
    // that came with the image, while a stack with edits has its own state applied again, so
    // stepping back to an edited photograph brings its edits back. The max keeps a negative index
    // from becoming a huge unsigned one.
    history->setActiveStack(static_cast<unsigned>(std::max(0, navigator.currentIndex())));
    if (history->isActiveStackClean())
        correctionController->prepareInitialState(parameters, source);
    else
        correctionController->applyCorrections(history->getCurrentStateDictionary(), std::make_shared<Orv::Progress>(),
                                               false);
}

void ImageContainerUIController::setCurrentFile(const QUrl& url)
{
    QString oldName;
    {
        // The lock ends with this block, before any signal: a slot may call currentFilePath, which
        // takes the same mutex.
        std::lock_guard lock(currentFileMutex);
        if (url == currentFile)
            return;
        oldName = currentFile.fileName(QUrl::FullyDecoded);
        currentFile = url;
    }
    Q_EMIT currentFilePathChanged(url);
    const QString newName = url.fileName(QUrl::FullyDecoded);
    // Files of the same name in two folders change just the path. The type is derived from the
    // name, so it can't have changed either.
    if (newName == oldName)
        return;
    Q_EMIT currentFileNameChanged(newName);
    const int type = isTiff(newName) ? 0 : 1;
    if (imageType.exchange(type) != type)
        Q_EMIT imageTypeChanged();
}

// ---- Save ---------------------------------------------------------------------

void ImageContainerUIController::save(const QUrl& url, bool smartCopyPaste)
{
    // Only one save at a time: a second one neither shows the popup nor
    // marks anything saved.
    if (saving) {
        // A caller waiting for imageSaved still gets its answer, with false.
        Q_EMIT imageSaved(url, false);
        return;
    }
    progressPopup->showModal(tr("Saving..."), false, 1000, false);
    // What the file will hold; the stack is marked saved with it once written.
    WrittenState state = stateToWrite();
    // Copied before the thread starts, so that a changed option or a newly opened file doesn't
    // alter the save under way.
    const SaveSetup setup{saveOptionsController->saveOptions(), currentFilePath()};
    // A detached thread can't be joined, so the promise gives the copy-paste caller something to
    // wait on.
    auto finished = std::make_shared<QPromise<void>>();
    finished->start();
    const QFuture<void> done = finished->future();
    std::thread([this, url, smartCopyPaste, state, setup, finished] {
        saveBody(url, smartCopyPaste, state, setup);
        finished->finish();
    }).detach();
    // The save announces its file on the GUI thread and waits for it there.
    if (smartCopyPaste)
        waitKeepingEvents(done);
}

void ImageContainerUIController::saveBody(const QUrl& url, bool smartCopyPaste, WrittenState state,
                                          const SaveSetup& setup)
{
    qDebug() << "save image thread started";
    // The test in save and this exchange lie apart in time, so two saves can both pass the first.
    // The exchange lets one go on; the other reports false and leaves the flag to the one that
    // holds it.
    if (saving.exchange(true)) {
        progressPopup->requestHide();
        Q_EMIT imageSaved(url, false);
        return;
    }
    Q_EMIT cancelableStateChanged();
    bool saved = false;
    try {
        auto processing = std::make_shared<UIProgress>(tr("Processing image"), progressPopup);
        auto savingProgress = std::make_shared<UIProgress>(tr("Saving image"), progressPopup);
        // Must come before the write, while the original is still at this path. If the target
        // doesn't exist yet, the rename fails and no entry is kept.
        moveSourceFileAside(url);
        saved = saveCurrentImage(url, processing, savingProgress, smartCopyPaste, setup);
        if (saved)
            markStacksSaved({std::move(state)});
        else
            restoreSourceFile(url);
    } catch (const std::exception& error) {
        qCritical() << "Can not save image: " << url << error.what();
        // An exception may come after the source was moved, so the original is put back here just
        // as after a plain refusal.
        restoreSourceFile(url);
        showSaveFailedPopup();
    }
    // saving is cleared after the signals, so that a new save can't begin before this one has been
    // announced.
    progressPopup->requestHide();
    Q_EMIT imageSaved(url, saved);
    if (!smartCopyPaste)
        Q_EMIT imagesSaved();
    setFlag(saving, false);
    qDebug() << "save image thread finishing";
}

ImageContainerUIController::WrittenState ImageContainerUIController::stateToWrite() const
{
    // Index and state are taken together when a save begins, because the user may step to another
    // photograph or go on editing before the file is written.
    return {static_cast<std::size_t>(std::max(0, navigator.currentIndex())), history->getCurrentStateDictionary()};
}

void ImageContainerUIController::markStacksSaved(std::vector<WrittenState> written)
{
    // Called from the save threads; the call is queued to this object's own thread, so the history
    // is not changed from two threads. Qt drops it if this object is destroyed first.
    QMetaObject::invokeMethod(this, [this, written = std::move(written)] {
        for (const auto& [index, state] : written)
            history->markStackSaved(index, state);
    });
}

bool ImageContainerUIController::saveWithProgress(const QUrl& url, std::shared_ptr<WaitingProgress> processingProgress,
                                                  std::shared_ptr<WaitingProgress> savingProgress, bool smartCopyPaste,
                                                  const std::optional<ImageContainer::SaveOptions> saveOptions,
                                                  const Orv::SampleType sampleType)
{
    // For callers that bring their own progress objects. Without options of theirs, the current
    // save options apply. The saving flag, moving the source, marking the stack and the signals
    // are left to the caller.
    const SaveSetup setup{saveOptions ? *saveOptions : saveOptionsController->saveOptions(), currentFilePath()};
    return saveCurrentImage(url, std::move(processingProgress), std::move(savingProgress), smartCopyPaste, setup,
                            sampleType);
}

// Has the engine render the result and then the container write it, in that order. It returns
// false after showing a popup of its own; exceptions pass through to the caller, which has to put
// the source back in both cases.
bool ImageContainerUIController::saveCurrentImage(const QUrl& url, std::shared_ptr<WaitingProgress> processingProgress,
                                                  std::shared_ptr<WaitingProgress> savingProgress, bool smartCopyPaste,
                                                  const SaveSetup& setup, const Orv::SampleType sampleType)
{
    const QString outputPath = url.toLocalFile();
    // Told before the image is rendered for nothing, and as what it is: the folder may be writable.
    if (os::files::isNameTooLong(QFile::encodeName(outputPath).toStdString())) {
        qWarning() << "The file name is too long to save:" << url;
        showNameTooLongPopup();
        return false;
    }
    bool nonDestructive = false;
    // Both the opened file and the target must be TIFF: a TIFF saved as JPEG is written the
    // ordinary way even with the workflow switched on. Copy-paste saves don't use it at all.
    if (!smartCopyPaste && nonDestructiveWorkflow) {
        nonDestructive = isTiff(outputPath) && isTiff(setup.currentFile.toLocalFile());
        if (!nonDestructive)
            qDebug() << "non destructive will not be applied as input or output filePath are no TIFF";
    }

    if (!isHdrApplication()) {
        // Cleared first, so that the profile of an earlier photograph doesn't stay in force when
        // this one has none or its profile can't be created.
        engine->setOutputColorSpace(nullptr);
        const auto exif = imageContainer->getExif();
        if (exif && exif->HasICCProfile()) {
            auto* colorSpace = new Orv::ColorSpace(exif->GetICCProfileData());
            if (colorSpace->IsProfileCreated())
                engine->setOutputColorSpace(colorSpace);
            // The object is reference counted: this gives up the reference held here and must
            // follow the call that hands it to the engine.
            colorSpace->Release();
        }
    }

    engine->prepareResultImage(processingProgress, correctionController->getEngineParameters(true), sampleType);
    // The container may write only after the engine has finished the result image, so rendering is
    // waited for here.
    processingProgress->wait();

    const bool written = imageContainer->saveImage(
        vuz::fromUtf8(outputPath.toStdString()), correctionController->getCurrentCorrections(), setup.options,
        savingProgress.get(), nonDestructive, nonDestructive ? applicationTypeKey() : std::string(), false);
    // Returns without waiting for savingProgress, which a failed write may leave incomplete.
    if (!written) {
        showSaveFailedPopup();
        return false;
    }
    savingProgress->wait();
    CorrectionsRequest request = fullCorrections();
    const auto corrections = vel::ValueToJson(Orv::Value(correctionController->getCorrections(request, QString(), true)));
    // The sender reports only the file's format, never its path.
    if (statistics)
        statistics->sendImageExportedMixpanelEvent(*history, outputPath.toStdString(), nonDestructive, corrections,
                                                   1);
    return true;
}

void ImageContainerUIController::saveAll()
{
    const std::vector<QUrl> files = navigator.files();
    // Nothing open: nothing to list, save or wait for.
    if (files.empty())
        return;
    std::vector<Orv::Dictionary> dictionaries = history->getAllStacksStateDictionaries();
    // Files and states are matched by index, so with unequal counts one photograph could be
    // written with the edits of another. Nothing is saved in that case.
    if (dictionaries.size() != files.size()) {
        showFileListPopup(tr("Unable to save images"), tr("Unable to save images"), files, {});
        qWarning() << "The number of open files is not equal to the number of dictionaries from history.";
        return;
    }
    if (saving)
        return;
    progressPopup->showModal(tr("Saving %1 of %2").arg(1).arg(files.size()), false, 0, false);
    auto progress = std::make_shared<UIProgress>(progressPopup->text(), progressPopup);
    // Filled before the clean stacks are given other corrections below, so that a stack is later
    // marked saved with the history's own state.
    std::vector<WrittenState> stacks;
    for (std::size_t i = 0; i < dictionaries.size(); ++i)
        stacks.emplace_back(i, dictionaries[i]);
    // A clean stack has no edits of its own, so its file is written with the corrections now in
    // force. If the first of three files is open and edited and the others are clean, all three
    // get its corrections.
    for (const std::size_t index : history->getCleanStackIndexes())
        if (index < dictionaries.size())
            dictionaries[index] = correctionController->getCurrentCorrections();
    const SaveSetup setup{saveOptionsController->saveOptions(), currentFilePath()};
    std::thread([this, files, dictionaries = std::move(dictionaries), progress, stacks = std::move(stacks),
                 setup]() mutable {
        saveAllThread(std::move(files), std::move(dictionaries), std::move(progress), std::move(stacks), setup);
    }).detach();
}

// Saves the current file first, from the image already open in the container, and hands the others
// to saveAllImpl, which processes them from their files. files, dictionaries and stackIndexes run
// in parallel, so an entry removed from one must be removed from all three.
void ImageContainerUIController::saveAllThread(std::vector<QUrl> files, std::vector<Orv::Dictionary> dictionaries,
                                               std::shared_ptr<UIProgress> progress,
                                               std::vector<WrittenState> stackIndexes, const SaveSetup& setup)
{
    if (saving.exchange(true)) {
        progressPopup->requestHide();
        return;
    }
    Q_EMIT cancelableStateChanged();
    // Every file is one step of the popup: the count is of the files saved
    // here, so the progress completes whether or not the current file is
    // among them.
    const std::size_t total = files.size();
    std::vector<WrittenState> written;
    const auto current = std::find(files.begin(), files.end(), setup.currentFile);
    try {
        if (current != files.end()) {
            const auto index = static_cast<std::size_t>(current - files.begin());
            // The URL and the state are copied out first, because the erase calls below invalidate
            // the iterator and shift the later entries.
            const QUrl url = *current;
            const WrittenState stack = stackIndexes[index];
            files.erase(current);
            dictionaries.erase(dictionaries.begin() + static_cast<std::ptrdiff_t>(index));
            stackIndexes.erase(stackIndexes.begin() + static_cast<std::ptrdiff_t>(index));
            moveSourceFileAside(url);
            bool saved = false;
            // This inner catch limits a failure to the current file. The outer one would give up
            // the whole series.
            try {
                saved = saveCurrentImage(url, std::make_shared<WaitingProgress>(), std::make_shared<WaitingProgress>(),
                                         false, setup);
            } catch (const std::exception& error) {
                qCritical() << "Can not save image: " << url << error.what();
            }
            if (saved)
                written.push_back(stack);
            else
                restoreSourceFile(url);
            // Added after a failed save too: without this share the wait at the end of saveAllImpl
            // would not return. The two progress objects passed above are not tied to the popup,
            // so the step arrives in one piece.
            progress->AddCurrentProgress(1.0 / static_cast<double>(total));
        }
        // Done after the current file is saved, which takes its parameters straight from the
        // correction controller and not from these dictionaries.
        for (auto& dictionary : dictionaries)
            dictionary = correctionController->convertToEngineParameters(std::move(dictionary));
        const std::vector<bool> saved = saveAllImpl(files, dictionaries, progress, total, setup.options);
        // The flags are in the order of the remaining files, which is also that of stackIndexes
        // after the erase.
        for (std::size_t i = 0; i < saved.size(); ++i)
            if (saved[i])
                written.push_back(stackIndexes[i]);
    } catch (const std::exception& error) {
        qCritical() << "Saving all images failed:" << error.what();
    }
    // Outside the try block, so a current file that was written is marked saved even if the rest
    // ended in an exception.
    markStacksSaved(std::move(written));
    progressPopup->requestHide();
    Q_EMIT imagesSaved();
    setFlag(saving, false);
}

std::vector<bool> ImageContainerUIController::saveAllImpl(const std::vector<QUrl>& files,
                                                          const std::vector<Orv::Dictionary>& dictionaries,
                                                          const std::shared_ptr<UIProgress>& progress,
                                                          std::size_t total,
                                                          const ImageContainer::SaveOptions& options)
{
    const std::string nonDestructiveName = nonDestructiveWorkflow ? applicationTypeKey() : std::string();
    // Files already handled by the caller. With five files and the current one saved, 5 - 4 gives
    // 1, so the first text here is "Saving 2 of 5", and each step is worth a fifth of the whole.
    const std::size_t done = total - files.size();
    std::vector<bool> saved(files.size(), false);
    std::vector<QUrl> failed;
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto step = std::make_shared<RelativeProgress>(progress, 1.0 / static_cast<double>(total));
        progress->SetCurrentStep(tr("Saving %1 of %2").arg(done + i + 1).arg(total).toStdString());
        try {
            // at() throws if the lists differ in length. The catch below then logs the file and
            // the loop goes on to the next.
            const QUrl& url = files.at(i);
            const Orv::Dictionary& dictionary = dictionaries.at(i);
            const QString outputPath = url.toLocalFile();
            // One test of the path is enough here, as each file is written back under its own
            // name.
            const std::string blockName =
                !nonDestructiveName.empty() && isTiff(outputPath) ? nonDestructiveName : std::string();
            // usedPath in the next call depends on this move: it gives the moved original as the
            // input, or the file's own path if nothing was moved.
            moveSourceFileAside(url);
            qDebug() << "Saving image: " << url;
            // An exception leaves the flag false and so takes the same way out as a refused save:
            // the file is listed as failed and its original put back.
            try {
                saved[i] = imageContainer->processImage(engine, usedPath(url).toStdString(), outputPath.toStdString(),
                                                        options, dictionary, step, blockName, false);
            } catch (const std::exception& error) {
                qCritical() << "Can not save image: " << url << error.what();
            }
            if (!saved[i]) {
                qCritical() << "Can not save image: " << url;
                failed.push_back(url);
                restoreSourceFile(url);
            }
        } catch (const std::out_of_range& error) {
            qCritical() << "Wrong vector index of files or dictionaries! " << error.what();
        }
        // Whatever became of the file, its share of the progress is done, so
        // that the wait below ends.
        if (!vel::plugin::logic::isProgressComplete(step->ProgressValue()))
            step->AddCurrentProgress(1.0 - step->ProgressValue());
    }
    progress->wait();
    if (!failed.empty())
        showFileListPopup(tr("Unable to save images"), tr("Unable to save images"), failed, {});
    CorrectionsRequest request = fullCorrections();
    const auto corrections = vel::ValueToJson(Orv::Value(correctionController->getCorrections(request, QString(), true)));
    for (std::size_t i = 0; i < files.size(); ++i)
        if (saved[i] && statistics)
            statistics->sendImageExportedMixpanelEvent(
                *history, files[i].toLocalFile().toStdString(),
                !nonDestructiveName.empty() && isTiff(files[i].toLocalFile()), corrections, navigator.filesCount());
    return saved;
}

// ---- Moved source files -------------------------------------------------------

void ImageContainerUIController::moveSourceFileAside(const QUrl& url)
{
    const QString localPath = url.toLocalFile();
    // The original is kept aside only for a standalone series of at least two files, so that
    // stepping back opens the untouched photograph. A TIFF in the non-destructive workflow is left
    // in place.
    if (!isStandalone() || navigator.filesCount() < 2 || (nonDestructiveWorkflow && isTiff(localPath)))
        return;
    std::lock_guard lock(movedMutex);
    auto& entry = MovedSourceFiles[url];
    if (!entry)
        entry = std::make_unique<QTemporaryFile>();
    // A name means that an earlier save has already moved the original. What lies at the path now
    // is a saved result and must not take the original's place.
    if (!entry->fileName().isEmpty())
        return;
    // A folder of this user's own: the photographs are private.
    const auto folder = os::privateTempFolder();
    if (folder.empty()) {
        qWarning() << "No private folder to move the source file aside:" << url;
        MovedSourceFiles.erase(url);
        return;
    }
    const QFileInfo info(localPath);
    // The milliseconds in base 36 keep files of the same name from different folders apart. At
    // 1296 ms, "IMG.tif" would become "IMG100.tif", since 1296 is 36 squared.
    const QString name = QStringLiteral("%1/%2%3.%4")
                             .arg(QString::fromStdString(folder.string()), info.baseName(),
                                  QString::number(QDateTime::currentMSecsSinceEpoch(), 36).toUpper(), info.suffix());
    // QFile::rename returns false instead of overwriting an existing file. The entry is then
    // dropped, and usedPath goes on giving the file's own path.
    if (!QFile::rename(info.absoluteFilePath(), name)) {
        qWarning() << "Could not move the source file aside:" << localPath;
        MovedSourceFiles.erase(url);
        return;
    }
    // Set after the move has succeeded, because usedPath and restoreSourceFile take a name as
    // proof that the original is there.
    entry->setFileName(name);
}

void ImageContainerUIController::restoreSourceFile(const QUrl& url)
{
    // Undoes moveSourceFileAside after a failed save, and does nothing for a file that was not
    // moved.
    std::lock_guard lock(movedMutex);
    const auto found = MovedSourceFiles.find(url);
    if (found == MovedSourceFiles.end())
        return;
    const QString moved = found->second->fileName();
    if (!moved.isEmpty()) {
        // What the failed save left in the file's place goes first.
        QFile::remove(url.toLocalFile());
        // rename doesn't overwrite, so it depends on the removal above to clear the path.
        if (!QFile::rename(moved, url.toLocalFile())) {
            // The user's file is never removed: it stays where it is, and the
            // series opens it from there.
            found->second->setAutoRemove(false);
            qCritical() << "Could not move the source file back:" << url << "it is kept in" << moved;
            return;
        }
        // The photograph is back in its place, so the entry must no longer name a file for its
        // destructor to remove.
        found->second->setFileName(QString());
    }
    MovedSourceFiles.erase(found);
}

} // namespace ui::image
