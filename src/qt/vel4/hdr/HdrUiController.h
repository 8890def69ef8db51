#pragma once

#include <ui/UiController.h>

#include "IHdrProcessingEngine.h"
#include "settings/Settings.h"

#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>

namespace ui {

class FileDialogController;

namespace hdr {
class MergeCorrectionController;
}
namespace image {
class InputImageThumbnailProvider;
}

// The HDR application's controller: a bracketed series is shown and merged
// in the mode Merging, the merged image (or a single image) is tone-mapped
// in the mode Toning.
class HdrUiController : public UiController {
    Q_OBJECT
    Q_PROPERTY(ApplicationMode mode READ getMode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool mergeAvailable READ isMergeAvailable NOTIFY mergeAvailableChanged)

public:
    enum ApplicationMode { Merging = 0, Toning = 1 };
    Q_ENUM(ApplicationMode)

    // The root view in which the user picks which of the host's documents to merge.
    static const QUrl kDialogMainUrl;

    // The HDR plug-in (toning over a merge engine) and its history.
    class HdrUiControllerFactory : public UiControllerFactory {
    public:
        std::shared_ptr<vel::plugin::logic::IVelPlugin> createPlugin(vel::plugin::logic::IContext& context) override;
        std::shared_ptr<history::HistoryCommandController>
        createHistoryController(std::shared_ptr<vel::plugin::logic::IVelPlugin> plugin) override;
    };

    HdrUiController(QSettings& qSettings, const ::common::db::Controller& database,
                    std::shared_ptr<HdrUiControllerFactory> factory);

    HdrUiController(QSettings& qSettings, const ::common::db::Controller& database);
    ~HdrUiController() override;

    ApplicationMode getMode() const { return mode; }
    void setMode(ApplicationMode mode);
    bool isMergeAvailable() const { return mergeAvailable; }
    void setMergeAvailable(bool available);

    // "Create HDR": merges the series and tone-maps the merged image.
    Q_INVOKABLE void mergeImagesAndSwitchToToneMapping();
    Q_INVOKABLE void openImages(QList<QUrl> filesList) override;

    // ---- Host runs (HdrUiControllerHost.cpp) ---------------------------------

    // The source file window first when the host asks for a merge.
    QUrl mainQmlUrl(const CommandLineParser& commandLine, bool showUI, QQmlApplicationEngine& engine) override;
    // Logs the message and ends the event loop with -1.
    void terminate(const QString& message);

Q_SIGNALS:
    void modeChanged();
    void mergeAvailableChanged();
    void closeHDRFileDialog();

protected:
    void registerQmlTypes(QQmlApplicationEngine& engine) const override;
    void registerQMLProperties(QQmlApplicationEngine& engine) override;
    void processCmdLineArgs(const CommandLineParser& commandLine, bool showUI) override;
    void runPhotoshopClient(const std::string& address, bool showUI) override;
    bool loadPhotoshopImage(const orv::vel4::rpc::PhotoshopImageInfo& info, const boost::filesystem::path& colorProfile,
                            std::shared_ptr<Orv::Progress> progress) override;

    // Opens what was accepted: one image is tone-mapped, several are merged.
    void openSupportedImages(const QList<QUrl>& images, const QList<QUrl>& unsupported);
    // overImageLimit: the result is over the fixed limit of one image, not
    // short of free memory.
    void showNotEnoughMemoryPopup(bool overImageLimit);
    void showUnableToOpenImagePopup();
    // True in a run of a host (any host type but Standalone).
    static bool isHostRun();

    settings::ReadOnySettings mergeViewSettings;
    std::shared_ptr<vel::plugin::logic::IHdrProcessingEngine> mergeEngine;
    QPointer<image::ImagePreviewZoneController> mergePreviewZoneController;
    QPointer<image::ZoomUIController> mergeZoomController;
    QPointer<image::NavigatorUIController> mergeNavigatorController;
    QPointer<image::SubImageUIController> mergeSubImageController;
    QPointer<image::PixmapImageProvider> mergePixmapProvider;
    // Null except in host merges.
    QPointer<FileDialogController> fileDialogController;
    ApplicationMode mode = Toning;
    std::shared_ptr<hdr::MergeCorrectionController> mergeCorrectionController;
    bool mergeAvailable = false;
    QUrl outputUrl;
    // The brackets of the series on the merge page.
    QList<QUrl> seriesUrls;
    // Set once the main window has replaced the source file window.
    bool mainWindowLoaded = false;

private:
    Q_INVOKABLE void showSmartLayerPopupOnCloseHDRFileDialog();
    bool setupHostMergeDialog(const CommandLineParser& commandLine, bool showUI, QQmlApplicationEngine& engine);
    void loadMainWindowOnce(const QUrl& url, QPointer<QQmlApplicationEngine> engine, bool single);
    void initMerge(const QList<QUrl>& images, const QList<QUrl>& unsupported);
    void initToneMapping(const QUrl& url);
    // The task of a series load, on the task queue's thread.
    void loadSeries(const QList<QUrl>& images, const QList<QUrl>& unsupported, ApplicationMode previousMode);
    // The rest of a series load once the engine has analysed it; GUI thread.
    void showSeries(const QList<QFileInfo>& fileInfos, const vel::plugin::logic::MergeImagesData& data,
                    const std::vector<std::string>& paths, const QList<QUrl>& unsupported,
                    const std::shared_ptr<Orv::Progress>& progress);
    // The task of a single image: read (the popup when it cannot be), then
    // loaded as the document; on the task queue's thread.
    void loadSingleImage(const QUrl& url, const std::string& path);
    // Where the result of a single image goes, and its name; GUI thread.
    void setSingleImageOutput(const QUrl& url);
    void mergeAndToneMap(const QUrl& output, const QList<QUrl>& series);
    // The merge engine's result as the toning side's image; task queue's thread.
    vel::plugin::logic::IImageContainer::ResultImage takeResultImage();
    // A progress whose values reach the progress popup.
    std::shared_ptr<Orv::Progress> popupProgress(bool completesLoading);
    // Runs the function on the GUI thread later; dropped with the controller.
    void onGuiThread(std::function<void()> function);
    void setOutputColorSpace(Orv::ColorSpace* colorSpace);

    QPointer<image::InputImageThumbnailProvider> thumbnailProvider;
};

} // namespace ui
