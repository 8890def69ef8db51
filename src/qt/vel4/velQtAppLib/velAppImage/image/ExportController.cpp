/*
 * Holds the export dialog's choices and writes the current image to a new file on a worker thread.
 * The choices start from the settings, and each preprocessed image then replaces folder, format
 * and TIFF options with its own where it has them. exportImage gathers everything into a Job on
 * the calling thread, shows the progress popup and starts run, which saves, hides the popup and
 * reports success. One export runs at a time, and the destructor waits for it.
 */
#include "image/ExportController.h"

#include "image/ImageContainerUIController.h"
#include "image/OpenSavePopups.h"
#include "settings/PropertyControllers.h"
#include "settings/Settings.h"
#include "settings/SettingsPropertyModel.h"
#include "window/ProgressBarPopupController.h"
#include "window/UIProgress.h"

#include <orv/Exif.h>
#include <orv/Image.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace ui::image {

// Used when the chosen format differs from the source's; a format added to the dialog needs an
// entry here, or exportFileUrl returns nothing.
const std::unordered_map<int, QString> kExportFileExtensions{{Orv::kFileFormatJPEG, QStringLiteral("jpg")},
                                                              {Orv::kFileFormatTIFF, QStringLiteral("tif")}};
const QString kTiffCompressionOptionKey = QStringLiteral("TIFF_COMPRESSION_OPTION_KEY");
const QString kTiffSampleOptionKey = QStringLiteral("TIFF_SAMPLE_OPTION_KEY");

namespace {

constexpr auto kContext = "ui::image::ExportController";
constexpr std::uint32_t kMaxJpegQuality = 100;
// The highest number tried in a file name before the export is given up.
constexpr int kMaxNumberedNames = 999;
// Values of the EXIF compression entry, not of the dialog's rows; setupTiffDefaultValues
// translates between the two.
constexpr std::uint32_t kExifNoCompression = 1;
constexpr std::uint32_t kExifLzw = 5;

using settings::SettingsPropertyController;
using settings::SettingsPropertyModel;

std::unique_ptr<SettingsPropertyController> makeController(settings::Settings& settings, const QString& key,
                                                           QList<SettingsPropertyModel::Row> rows, int defaultRow)
{
    // The controller takes ownership of the model made here.
    return std::make_unique<SettingsPropertyController>(
        settings, std::make_unique<SettingsPropertyModel>(std::move(rows)), defaultRow, key, true);
}

QString tr_(const char* text) { return QCoreApplication::translate(kContext, text); }

int fileFormatOf(const QString& name) { return Orv::GetFileFormatFromPath(name.toStdString()); }

} // namespace

QString ExportController::Factory::jpegQualityKey() const { return QStringLiteral("ExportJpegQuality"); }

std::unique_ptr<SettingsPropertyController>
ExportController::Factory::createExportFormatController(settings::Settings& settings) const
{
    // The format has an empty settings key, unlike the TIFF options. Each row pairs a label with
    // the engine's format number, which currentValue returns.
    return makeController(settings, QString(), {{tr_("JPEG"), Orv::kFileFormatJPEG}, {tr_("TIFF"), Orv::kFileFormatTIFF}},
                          0);
}

std::unique_ptr<SettingsPropertyController>
ExportController::Factory::createTiffCompressionController(settings::Settings& settings) const
{
    // Row and value are the same number here: 0 is uncompressed, 1 is LZW. setupTiffDefaultValues
    // selects by row, the export job takes the value.
    return makeController(settings, kTiffCompressionOptionKey, {{tr_("No Compression"), 0}, {tr_("LZW"), 1}}, 0);
}

std::unique_ptr<SettingsPropertyController>
ExportController::Factory::createTiffSampleTypeController(settings::Settings& settings) const
{
    return sampleTypeController(settings, 0);
}

std::unique_ptr<SettingsPropertyController> ExportController::Factory::sampleTypeController(settings::Settings& settings,
                                                                                            int defaultRow)
{
    // Row 0 is 8-bit and row 1 is 16-bit, so defaultRow picks the depth used without a stored
    // choice.
    return makeController(settings, kTiffSampleOptionKey,
                          {{tr_("8-bit"), Orv::kSampleTypeUInt8}, {tr_("16-bit"), Orv::kSampleTypeUInt16}},
                          defaultRow);
}

ExportController::ExportController(std::shared_ptr<window::ProgressBarPopupController> progressPopup,
                                   std::shared_ptr<ImageContainerUIController> imageContainer,
                                   settings::Settings& settings)
    : ExportController(std::move(progressPopup), std::move(imageContainer), settings, Factory())
{
}

// The factory is used during construction and not kept, which is why the other constructor can
// pass a temporary.
ExportController::ExportController(std::shared_ptr<window::ProgressBarPopupController> progressPopup,
                                   std::shared_ptr<ImageContainerUIController> imageContainer,
                                   settings::Settings& settings, const Factory& factory)
    : settingsObject(settings), format(factory.createExportFormatController(settings)),
      compression(factory.createTiffCompressionController(settings)),
      sampleType(factory.createTiffSampleTypeController(settings)), imageContainer(std::move(imageContainer)),
      jpegQualitySettingsKey(factory.jpegQualityKey()), progressPopup(std::move(progressPopup))
{
    loadJpegQuality();
    // Changes to the quality stay in memory until the settings announce a save; a reload brings
    // back the stored value.
    connect(&settingsObject, &settings::Settings::settingsSaved, this,
            [this] { settingsObject.setValue(jpegQualitySettingsKey, jpegQuality); });
    connect(&settingsObject, &settings::Settings::settingsReloaded, this, [this] { loadJpegQuality(); });
    // The member is meant: the parameter of the same name has been moved from. A null container
    // only skips this connection, while the methods that read the image need one.
    if (this->imageContainer)
        connect(this->imageContainer.get(), &ImageContainerUIController::imagePreprocessed, this,
                [this] { setupDefaultValues(); });
}

// run uses this object from the worker thread, so destruction waits for it to end, handling events
// in turns of up to 20 ms.
ExportController::~ExportController()
{
    // The save of a running export needs the GUI thread's events to end.
    while (watcher.isRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void ExportController::setJpegQualityPercentValue(int value) { setQuality(static_cast<std::uint32_t>(value)); }

void ExportController::setQuality(std::uint32_t percent)
{
    // Capped before the comparison: 250 becomes 100 and gives no signal when the quality is 100
    // already.
    const auto capped = static_cast<std::int32_t>(std::min(percent, kMaxJpegQuality));
    if (capped == jpegQuality)
        return;
    jpegQuality = capped;
    Q_EMIT jpegQualityPercentValueChanged(capped);
}

void ExportController::loadJpegQuality()
{
    bool readable = false;
    const int stored = settingsObject.value(jpegQualitySettingsKey, -1).toInt(&readable);
    // A missing key reads as -1 and keeps the present quality. Without this test, the cast would
    // make -1 a huge number, which setQuality caps to 100.
    if (readable && stored >= 0)
        setQuality(static_cast<std::uint32_t>(stored));
}

void ExportController::setExportPath(const QUrl& url)
{
    if (url == path)
        return;
    path = url;
    Q_EMIT exportPathChanged();
}

void ExportController::showExportDialog() { setDialogVisible(true); }

void ExportController::hideExportDialog() { setDialogVisible(false); }

void ExportController::setDialogVisible(bool visible)
{
    if (visible == dialogVisible)
        return;
    dialogVisible = visible;
    Q_EMIT exportDialogVisibleChanged();
}

void ExportController::saveSettings()
{
    hideExportDialog();
    settingsObject.saveSettings();
}

QUrl ExportController::currentFileFolder() const
{
    return QUrl::fromLocalFile(QFileInfo(imageContainer->currentFilePath().toLocalFile()).absolutePath());
}

void ExportController::setupDefaultValues()
{
    // Replaces a folder chosen for the previous image.
    setExportPath(currentFileFolder());
    const int code = fileFormatOf(imageContainer->currentFileName());
    // The engine's format number serves as a row index, so the rows of the format model must stand
    // in the order of these numbers. A number outside them leaves the choice as it is.
    if (code >= 0 && code < format->model()->rowCount())
        format->setCurrentIndex(code);
    setupTiffDefaultValues();
}

void ExportController::setupTiffDefaultValues()
{
    if (const auto exif = imageContainer->exif()) {
        if (const Orv::Value value = exif->GetValue(Orv::Exif::kMetaDataCompressionKey); value.IsValid()) {
            const std::uint32_t code = value.AsUnsignedInt();
            if (code != kExifNoCompression && code != kExifLzw)
                qWarning().nospace() << "Unknown compression " << code;
            // 5 selects LZW and 1 no compression; any other code is logged and also selects no
            // compression. Without EXIF or this entry, the earlier choice stays.
            compression->setCurrentIndex(code == kExifLzw ? 1 : 0);
        }
    }
    const QVariant input = static_cast<int>(imageContainer->inputSampleType());
    const QAbstractListModel& rows = *sampleType->model();
    // Searched by value, not by row number; an input type that no row offers leaves the selection
    // alone.
    for (int row = 0; row < rows.rowCount(); ++row)
        if (rows.data(rows.index(row), SettingsPropertyModel::ValueRole) == input)
            sampleType->setCurrentIndex(row);
}

QUrl ExportController::exportFileUrl()
{
    const QFileInfo source(imageContainer->currentFileName());
    const int chosen = format->currentValue().toInt();
    QString suffix = source.suffix();
    // A source already in the chosen format keeps its own suffix, such as jpeg instead of jpg.
    if (fileFormatOf(source.fileName()) != chosen) {
        const auto extension = kExportFileExtensions.find(chosen);
        if (extension == kExportFileExtensions.end()) {
            qWarning() << "No file extension for export format" << chosen;
            return {};
        }
        suffix = extension->second;
    }
    // Drops the last suffix only: a.b.jpg gives a.b, and so the name a.b_VEL.jpg.
    const QString base = source.completeBaseName();
    const QDir folder(path.toLocalFile());
    // Both arguments are filled in by one call, so a percent sign with a digit in the file name is
    // not taken for a placeholder.
    QString candidate = folder.filePath(QStringLiteral("%1_VEL.%2").arg(base, suffix));
    // Never over an existing file: numbered names, and none after the last.
    for (int counter = 1; QFileInfo::exists(candidate); ++counter) {
        // With photo_VEL.jpg and photo_VEL(1).jpg present, the result is photo_VEL(2).jpg. If
        // number 999 is taken too, the counter reaches 1000 and the empty URL tells exportImage to
        // give up.
        if (counter > kMaxNumberedNames)
            return {};
        candidate = folder.filePath(QStringLiteral("%1_VEL(%2).%3").arg(base).arg(counter).arg(suffix));
    }
    return QUrl::fromLocalFile(QFileInfo(candidate).absoluteFilePath());
}

void ExportController::exportImage()
{
    // The watcher follows a single future; a second one would replace the export that the
    // destructor has to wait for.
    if (watcher.isRunning()) {
        qWarning() << "Skip export, previous export is still running.";
        return;
    }
    // A copy of the choices, so that changes in the dialog during the export do not affect it.
    Job job;
    job.target = exportFileUrl();
    if (format->currentValue().toInt() == Orv::kFileFormatJPEG) {
        job.options.jpegQuality = static_cast<std::uint32_t>(jpegQuality);
    } else {
        // For JPEG the TIFF fields are not touched and keep the defaults of Job.
        job.options.jpegQuality = 0;
        job.options.tiffCompression = compression->currentValue().toInt();
        job.sampleType = sampleType->currentValue().toInt();
    }
    // Tested before the popup is shown, as only run hides it. The target is also empty when the
    // format has no known extension.
    if (job.target.isEmpty()) {
        qWarning() << "Skip export, every export name is taken in" << path;
        showSaveFailedPopup();
        return;
    }
    // Taken before the worker starts, so run marks this state as saved and not one reached by
    // later edits.
    job.state = imageContainer->stateToWrite();
    progressPopup->showModal(tr("Exporting..."), true, 0, false);
    // The job is copied into the lambda and outlives this call.
    watcher.setFuture(QtConcurrent::run([this, job] { run(job); }));
}

void ExportController::run(const Job& job)
{
    qDebug() << "export image thread started";
    // Two stages report to the same popup, first the processing and then the writing.
    auto processing = std::make_shared<UIProgress>(tr("Processing image"), progressPopup);
    auto saving = std::make_shared<UIProgress>(tr("Exporting image"), progressPopup);
    bool written = false;
    try {
        // If this throws, written stays false, so the popup is still hidden below but nothing is
        // marked saved or announced.
        written = imageContainer->saveWithProgress(job.target, processing, saving, false, job.options,
                                                   static_cast<Orv::SampleType>(job.sampleType));
    } catch (const std::exception& error) {
        qCritical() << "Can not export image: " << job.target << error.what();
        showSaveFailedPopup();
    }
    progressPopup->requestHide();
    qDebug() << "export image thread finishing";
    if (!written)
        return;
    // The edit is kept in the exported file: closing asks no more about it.
    imageContainer->markStacksSaved({job.state});
    // Emitted on the worker thread, so receivers living on another thread get it queued under Qt's
    // default connection. It carries the file name without its folder.
    Q_EMIT exportFinished(QFileInfo(job.target.toLocalFile()).fileName());
}

} // namespace ui::image
