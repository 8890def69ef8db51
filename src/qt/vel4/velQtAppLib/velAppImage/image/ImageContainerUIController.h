#pragma once

// Opens image files into the logic image container, keeps the series of
// files opened together, and saves the opened images back.

#include "IImageContainer.h"
#include "image/FilesNavigator.h"

#include <orv/Progress.h>
#include <orv/Value.h>

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryFile>
#include <QUrl>
#include <atomic>
#include <bitset>
#include <map>
#include <memory>
#include <mutex>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QQmlEngine;
class IVelCorrectionController;

namespace vel::plugin::logic {
class IGeneralProcessingEngine;
class WaitingProgress;
} // namespace vel::plugin::logic

namespace ui {
class UIProgress;
}
namespace ui::window {
class ProgressBarPopupController;
}
namespace ui::common {
class MixpanelEventSender;
}
namespace ui::history {
class HistoryCommandController;
}

namespace ui::image {

class ExifController;
class ImageOptions;

class ImageContainerUIController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool imageLoaded READ imageLoaded NOTIFY imageLoadedChanged)
    // The photograph is prepared in the engine: false from the start of a
    // load until it is, so that renders of it are asked only then.
    Q_PROPERTY(bool imageReady READ imageReady NOTIFY imageReadyChanged)
    Q_PROPERTY(bool nonDestrWorkflow READ nonDestrWorkflow WRITE setNonDestrWorkflow NOTIFY nonDestrWorkflowChanged)
    Q_PROPERTY(bool imageTypeTIFF READ imageTypeTIFF NOTIFY imageTypeChanged)
    // Told by the path: two photographs of one name in different folders differ.
    Q_PROPERTY(bool imageGrayScale READ imageGrayScale NOTIFY currentFilePathChanged)
    Q_PROPERTY(QUrl currentFilePath READ currentFilePath NOTIFY currentFilePathChanged)
    Q_PROPERTY(QString currentFileName READ currentFileName NOTIFY currentFileNameChanged)

public:
    using ImageContainer = vel::plugin::logic::IImageContainer;

    ImageContainerUIController(std::shared_ptr<ImageContainer> imageContainer,
                               std::shared_ptr<window::ProgressBarPopupController> progressPopup,
                               std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine,
                               ImageOptions& saveOptions, std::shared_ptr<IVelCorrectionController> corrections,
                               std::shared_ptr<common::MixpanelEventSender> statistics,
                               std::shared_ptr<history::HistoryCommandController> history,
                               std::shared_ptr<ExifController> exif, QObject* parent = nullptr);
    // Returns when an open under way has ended; its events go on meanwhile.
    void waitForOpen();
    ~ImageContainerUIController() override;

    bool imageLoaded() const;
    bool imageReady() const { return ready; }
    // A file is being opened: from load() until its open has ended.
    bool isLoading() const { return loading; }
    // The photograph is prepared: imageReady, then imagePreprocessed, from
    // any thread. Handlers of the signal, queued or not, read it ready.
    void announcePrepared();
    bool nonDestrWorkflow() const { return nonDestructiveWorkflow; }
    bool imageTypeTIFF() const { return imageType == 0; }
    bool imageGrayScale() const;
    virtual QUrl currentFilePath() const;
    QString currentFileName() const;

    Q_INVOKABLE void setFilesPath(const QList<QUrl>& paths);
    // Returns at once; with smartCopyPaste once the file is written.
    Q_INVOKABLE void save(const QUrl& url, bool smartCopyPaste = false);
    Q_INVOKABLE virtual void saveAll();
    Q_INVOKABLE QUrl currentFileFolderPath() const;
    Q_INVOKABLE void setNonDestrWorkflow(bool nonDestr);

    void registerContextProperty(QQmlEngine& engine, const QString& name);
    virtual FilesNavigator& filesNavigator() { return navigator; }
    // With wait the open has finished on return; else its future.
    std::optional<QFuture<void>> load(const QUrl& url, bool wait, bool isReload);
    // A result image as the document; the source image (may be null) is borrowed.
    void loadPixelData(vel::plugin::logic::OrvImagePtr image, Orv::Image* sourceImage, const QUrl& url,
                       std::shared_ptr<Orv::Progress> progress);
    void onInputImageChanged(const std::string& parameters, ImageContainer::ParamsSource source);
    // The file a host's image stands for, as the current file.
    void showHostFile(const QUrl& url) { setCurrentFile(url); }
    // Neither an open nor a save is running.
    virtual bool isIdle() const;
    std::shared_ptr<const Orv::Exif> exif() const;
    Orv::SampleType inputSampleType() const;

    // An undo stack and the state of it that a file holds.
    using WrittenState = std::pair<std::size_t, Orv::Dictionary>;
    // The open image's stack and its state now: what a file written from
    // the engine's current state holds. On the GUI thread, before writing.
    WrittenState stateToWrite() const;
    // The undo stacks of the written files become saved, on the GUI thread.
    void markStacksSaved(std::vector<WrittenState> written);

    // Blocks until the file is written; false when it was not.
    bool saveWithProgress(const QUrl& url, std::shared_ptr<vel::plugin::logic::WaitingProgress> processingProgress,
                          std::shared_ptr<vel::plugin::logic::WaitingProgress> savingProgress, bool smartCopyPaste,
                          const std::optional<ImageContainer::SaveOptions> saveOptions,
                          const Orv::SampleType sampleType);

    // The hint on the opened format and the list of files that could not be
    // opened or saved. The hint is about the current file, or about the
    // files a document was made of (the brackets of a merge, whose result
    // is named as a TIFF before it is written): TIFF only when all are.
    void showJpegOrTiffPopup();
    void showJpegOrTiffPopup(const QList<QUrl>& imported);
    void showFileListPopup(const QString& title, const QString& text, const std::vector<QUrl>& urls,
                           std::function<void()> callback);

Q_SIGNALS:
    void aboutToLoadImage();
    void imageLoadedChanged();
    void imageReadyChanged();
    void imagePreprocessed();
    void imagesSaved();
    // One save of the current image has ended, written or not.
    void imageSaved(const QUrl& url, bool saved);
    void currentFilePathChanged(const QUrl& currentFilePath);
    void currentFileNameChanged(const QString& currentFileName);
    void nonDestrWorkflowChanged();
    void imageTypeChanged();
    void cancelableStateChanged();

protected:
    // For controllers that stand in for this one: no services.
    explicit ImageContainerUIController(QObject* parent);

private:
    void loadImpl(const QUrl& url, bool isReload, const std::string& storedParameters);
    void endRefusedLoad();
    void abortLoad();
    // Ends a load that the decoder refused for its memory, saying so.
    void refuseForMemory(const std::string& path);
    void setCurrentFile(const QUrl& url);
    // The hint for that image type (0 TIFF, 1 any other format).
    void showJpegOrTiffPopupOf(int type);
    QString usedPath(const QUrl& url) const;
    void moveSourceFileAside(const QUrl& url);
    // Puts a moved-aside file back in its place after its save failed.
    void restoreSourceFile(const QUrl& url);
    // What a save thread works with, taken on the GUI thread before it starts.
    struct SaveSetup {
        ImageContainer::SaveOptions options;
        QUrl currentFile;
    };
    void saveBody(const QUrl& url, bool smartCopyPaste, WrittenState state, const SaveSetup& setup);
    void saveAllThread(std::vector<QUrl> files, std::vector<Orv::Dictionary> dictionaries,
                       std::shared_ptr<UIProgress> progress, std::vector<WrittenState> stackIndexes,
                       const SaveSetup& setup);
    // The files written; the others are restored and listed in a popup.
    std::vector<bool> saveAllImpl(const std::vector<QUrl>& files, const std::vector<Orv::Dictionary>& dictionaries,
                                  const std::shared_ptr<UIProgress>& progress, std::size_t total,
                                  const ImageContainer::SaveOptions& options);
    // saveWithProgress with what the GUI thread took for it.
    bool saveCurrentImage(const QUrl& url, std::shared_ptr<vel::plugin::logic::WaitingProgress> processingProgress,
                          std::shared_ptr<vel::plugin::logic::WaitingProgress> savingProgress, bool smartCopyPaste,
                          const SaveSetup& setup, Orv::SampleType sampleType = Orv::kSampleTypeNone);
    void setFlag(std::atomic<bool>& flag, bool value);
    void setImageReady(bool value);
    // Returns when the work has ended; on the GUI thread its events go on
    // meanwhile (without user input).
    static void waitKeepingEvents(QFuture<void> work);

    std::shared_ptr<ImageContainer> imageContainer;
    // Written by the open's worker, read by QML and the save threads.
    mutable std::mutex currentFileMutex;
    QUrl currentFile;
    std::shared_ptr<window::ProgressBarPopupController> progressPopup;
    std::shared_ptr<ExifController> exifController;
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine;
    // Set on the GUI thread, read by the open and save threads.
    std::atomic<bool> nonDestructiveWorkflow{false};
    std::atomic<int> imageType{1};
    ImageOptions* saveOptionsController = nullptr;
    std::shared_ptr<IVelCorrectionController> correctionController;
    std::shared_ptr<common::MixpanelEventSender> statistics;
    FilesNavigator navigator;
    std::shared_ptr<history::HistoryCommandController> history;
    // Replaced by each load, read by whoever waits for it, workers included:
    // under openMutex.
    QFuture<void> runningOpen() const;
    QFuture<void> openFuture;
    std::atomic<bool> saving{false};
    std::atomic<bool> loading{false};
    std::atomic<bool> ready{false};
    std::bitset<2> hintShown;
    std::map<QUrl, std::string> StoredParameters;
    // Guards MovedSourceFiles: the save threads and the open worker use it.
    mutable std::mutex movedMutex;
    std::map<QUrl, std::unique_ptr<QTemporaryFile>> MovedSourceFiles;
    mutable std::mutex openMutex;
};

} // namespace ui::image
