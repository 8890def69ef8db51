#pragma once

// The "Export as..." window's options and the export of the open image
// under a name that overwrites no file.

#include "IImageContainer.h"

#include <orv/Value.h>

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

namespace ui::settings {
class Settings;
class SettingsPropertyController;
} // namespace ui::settings
namespace ui::window {
class ProgressBarPopupController;
}

namespace ui::image {

class ImageContainerUIController;

// The export file's extension by export format (the image framework's file
// format), used when the export changes the input's format.
extern const std::unordered_map<int, QString> kExportFileExtensions;
// The keys of the TIFF compression and bit-depth choices, without prefix.
extern const QString kTiffCompressionOptionKey;
extern const QString kTiffSampleOptionKey;

class ExportController : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("settings/PropertyControllers.h")
    Q_PROPERTY(bool exportDialogVisible READ exportDialogVisible NOTIFY exportDialogVisibleChanged)
    Q_PROPERTY(int jpegQualityPercentValue READ jpegQualityPercentValue WRITE setJpegQualityPercentValue NOTIFY
                   jpegQualityPercentValueChanged)
    Q_PROPERTY(QUrl exportPath READ exportPath WRITE setExportPath NOTIFY exportPathChanged)
    Q_PROPERTY(
        ui::settings::SettingsPropertyController* exportFormat READ exportFormat NOTIFY exportFormatControllerChanged)
    Q_PROPERTY(ui::settings::SettingsPropertyController* tiffCompression READ tiffCompression NOTIFY
                   tiffCompressionControllerChanged)
    Q_PROPERTY(ui::settings::SettingsPropertyController* tiffSampleType READ tiffSampleType NOTIFY
                   tiffSampleTypeControllerChanged)

public:
    // Supplies the option objects; the export's own answers.
    class Factory {
    public:
        virtual ~Factory() = default;
        virtual QString jpegQualityKey() const;
        virtual std::unique_ptr<settings::SettingsPropertyController>
        createExportFormatController(settings::Settings& settings) const;
        virtual std::unique_ptr<settings::SettingsPropertyController>
        createTiffCompressionController(settings::Settings& settings) const;
        virtual std::unique_ptr<settings::SettingsPropertyController>
        createTiffSampleTypeController(settings::Settings& settings) const;

    protected:
        // The 8-bit and 16-bit rows under their key, with that default row.
        static std::unique_ptr<settings::SettingsPropertyController> sampleTypeController(settings::Settings& settings,
                                                                                          int defaultRow);
    };

    // The settings object must outlive this one.
    ExportController(std::shared_ptr<window::ProgressBarPopupController> progressPopup,
                     std::shared_ptr<ImageContainerUIController> imageContainer, settings::Settings& settings);
    ~ExportController() override;

    Q_INVOKABLE void saveSettings();
    Q_INVOKABLE virtual void exportImage();
    Q_INVOKABLE virtual void setupDefaultValues();
    Q_INVOKABLE void showExportDialog();
    Q_INVOKABLE void hideExportDialog();

    bool exportDialogVisible() const { return dialogVisible; }
    int jpegQualityPercentValue() const { return jpegQuality; }
    void setJpegQualityPercentValue(int value);
    QUrl exportPath() const { return path; }
    void setExportPath(const QUrl& url);
    settings::SettingsPropertyController* exportFormat() const { return format.get(); }
    settings::SettingsPropertyController* tiffCompression() const { return compression.get(); }
    settings::SettingsPropertyController* tiffSampleType() const { return sampleType.get(); }

    // Whether an export is under way; on the GUI thread.
    bool isExporting() const { return watcher.isRunning(); }

Q_SIGNALS:
    void exportFormatControllerChanged();
    void tiffCompressionControllerChanged();
    void tiffSampleTypeControllerChanged();
    void jpegQualityPercentValueChanged(int jpegQualityPercentValue);
    void exportPathChanged();
    void exportDialogVisibleChanged();
    // Only for a file that was written.
    void exportFinished(QString fileName);

protected:
    ExportController(std::shared_ptr<window::ProgressBarPopupController> progressPopup,
                     std::shared_ptr<ImageContainerUIController> imageContainer, settings::Settings& settings,
                     const Factory& factory);

    // The file to write in the export folder; empty when every name is taken.
    virtual QUrl exportFileUrl();
    // The folder of the open image, as a local-file URL.
    QUrl currentFileFolder() const;
    // For a derived export that aims one run elsewhere, without a notify.
    void setExportPathQuietly(const QUrl& url) { path = url; }
    ImageContainerUIController& imageContainerController() const { return *imageContainer; }

    void setupTiffDefaultValues();
    void loadJpegQuality();

    settings::Settings& settingsObject;

private:
    // What one export works with, taken on the GUI thread when it starts.
    struct Job {
        QUrl target;
        vel::plugin::logic::IImageContainer::SaveOptions options;
        std::int32_t sampleType = 0;
        // Marked saved once the file is written.
        std::pair<std::size_t, Orv::Dictionary> state;
    };
    void run(const Job& job);
    void setQuality(std::uint32_t percent);
    void setDialogVisible(bool visible);

    std::unique_ptr<settings::SettingsPropertyController> format;
    std::unique_ptr<settings::SettingsPropertyController> compression;
    std::unique_ptr<settings::SettingsPropertyController> sampleType;
    std::shared_ptr<ImageContainerUIController> imageContainer;
    QUrl path;
    QString jpegQualitySettingsKey;
    std::shared_ptr<window::ProgressBarPopupController> progressPopup;
    std::int32_t jpegQuality = 80;
    bool dialogVisible = false;
    QFutureWatcher<void> watcher;
};

} // namespace ui::image
