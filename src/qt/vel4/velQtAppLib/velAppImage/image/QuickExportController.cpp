/*
 * Exports with options that live in the settings: format, destination folder, TIFF compression and
 * sample type are registered with the settings object for this controller's lifetime. The custom
 * folder is loaded at construction and written back whenever the settings are saved. An export
 * goes either to that folder or, by swapping the path for the length of the call, to the current
 * image's folder.
 */
#include "image/QuickExportController.h"

#include "image/ImageContainerUIController.h"
#include "settings/PropertyControllers.h"
#include "settings/Settings.h"
#include "settings/SettingsPropertyModel.h"

#include <orv/Image.h>

#include <QCoreApplication>
#include <QStandardPaths>

namespace ui::image {

namespace {

constexpr auto kContext = "ui::image::QuickExportController";
constexpr auto kExportPathKey = "QUICK_EXPORT_PATH_KEY";

using settings::SettingsPropertyController;
using settings::SettingsPropertyModel;

// Free functions have no QObject::tr, so the context is passed by hand; it has to match the one in
// the translation catalogue, or the source text is shown untranslated.
QString tr_(const char* text) { return QCoreApplication::translate(kContext, text); }

std::unique_ptr<SettingsPropertyController> makeController(settings::Settings& settings, const char* key,
                                                           QList<SettingsPropertyModel::Row> rows, int defaultRow)
{
    return std::make_unique<SettingsPropertyController>(
        settings, std::make_unique<SettingsPropertyModel>(std::move(rows)), defaultRow, QString::fromLatin1(key), true);
}

} // namespace

QString QuickExportController::Factory::jpegQualityKey() const { return QStringLiteral("QuickExportJpegQuality"); }

std::unique_ptr<SettingsPropertyController>
QuickExportController::Factory::createExportFormatController(settings::Settings& settings) const
{
    return makeController(settings, "EXPORT_FORMAT_OPTION_KEY",
                          {{tr_("TIFF Compression & Quality"), Orv::kFileFormatTIFF},
                           {tr_("JPEG Quality"), Orv::kFileFormatJPEG}},
                          0);
}

std::unique_ptr<SettingsPropertyController>
QuickExportController::Factory::createTiffSampleTypeController(settings::Settings& settings) const
{
    return sampleTypeController(settings, 1);
}

QuickExportController::QuickExportController(std::shared_ptr<window::ProgressBarPopupController> progressPopup,
                                             std::shared_ptr<ImageContainerUIController> imageContainer,
                                             settings::Settings& settings)
    : ExportController(std::move(progressPopup), std::move(imageContainer), settings, Factory()),
      destination(makeController(settings, "DESTINATION_OPTION_KEY",
                                 {{tr_("Original image(s) folder"), 0}, {tr_("Custom folder"), 1}}, 0))
{
    loadExportPath();
    // The destructor walks the same list, so a controller added here must be removed there too.
    for (SettingsPropertyController* controller : {exportFormat(), destination.get(), tiffCompression(), tiffSampleType()})
        settingsObject.addPropertyController(controller, settings::Settings::General);
    connect(&settingsObject, &settings::Settings::settingsSaved, this, &QuickExportController::saveExportPath);
}

QuickExportController::~QuickExportController()
{
    // The destructor's body runs before destination and the base class are destroyed, so the
    // settings object lets go of the controllers while they still exist.
    for (SettingsPropertyController* controller : {exportFormat(), destination.get(), tiffCompression(), tiffSampleType()})
        settingsObject.removePropertyController(controller);
}

void QuickExportController::loadExportPath()
{
    // The default is turned into a URL string because saveExportPath stores that form, so stored
    // and default values are read alike.
    const QString pictures =
        QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)).toString();
    setExportPath(QUrl(settingsObject.value(QString::fromLatin1(kExportPathKey), pictures).toString()));
}

void QuickExportController::saveExportPath()
{
    settingsObject.setValue(QString::fromLatin1(kExportPathKey), exportPath().toString());
}

void QuickExportController::exportImage()
{
    // The values are those of the rows given in the constructor: 0 is the original image's folder,
    // anything else the custom one.
    if (destination->currentValue().toInt() != 0) {
        ExportController::exportImage();
        return;
    }
    // The image's folder serves this one export only: the custom folder
    // stays as the user chose it, also for the next save of the settings.
    const QUrl custom = exportPath();
    setExportPathQuietly(currentFileFolder());
    ExportController::exportImage();
    // Without this, the next settingsSaved would store the image's folder as the custom one.
    setExportPathQuietly(custom);
}

} // namespace ui::image
