/*
 * Assembles the application by giving the shared controller a factory that makes this
 * application's plug-in, correction, presets and EXIF controllers. Since the services are held by
 * their base types, the methods here cast them back before using what is specific to this
 * application. When the input image changes, the resolution and output size are turned into a
 * print size, which goes to the EXIF text and to the correction controller. The base version of
 * each overridden method runs before the additions made here.
 */
#include "OutSharpUiController.h"

#include "OutSharpExifController.h"
#include "OutSharpPresetController.h"
#include "PrintSize.h"

#include "RazodivazVelPlugin.h"
#include "categories/Controller.h"
#include "statistics/MixpanelEventSender.h"
#include "history/HistoryCommandController.h"
#include "window/ProgressBarPopupController.h"
#include "common/ApplicationConfiguration.h"
#include "displayMode/DisplayModeModel.h"
#include "displayMode/OutSharpDisplayModeController.h"
#include "out_sharp/CorrectionController.h"
#include "out_sharp/MeasurementUnitsController.h"

#include <orv/Metadata.h>
#include <vuz/Log.h>

#include <QQmlApplicationEngine>
#include <QtQml>

namespace ui::out_sharp {

namespace {

using ui::common::ApplicationConfiguration;

} // namespace

// The context is passed on as a plain pointer, so no ownership of it goes to the plug-in.
std::shared_ptr<vel::plugin::logic::IVelPlugin>
UiController::UiControllerFactory::createPlugin(vel::plugin::logic::IContext& context)
{
    auto& configuration = ApplicationConfiguration::instance();
    return std::make_shared<vel::plugin::logic::RazodivazVelPlugin>(
        configuration.engineConfiguration(), configuration.appFullName().toStdString(), majorVersionText(), &context,
        ApplicationConfiguration::dynamicFilterKey(configuration.correctionConfig()).toStdString());
}

// The concrete type matters: the casts to CorrectionController in the methods below succeed
// because this object is made here.
std::shared_ptr<VelCorrectionController>
UiController::UiControllerFactory::createCorrectionController(const QJsonDocument& correctionModel,
                                                              const UiServices& services)
{
    return std::make_shared<CorrectionController>(correctionModel, services.engine, *services.zoom, services.history,
                                                  services.progressBar, services.statistics, *services.settings,
                                                  services.categories, services.navigator);
}

std::shared_ptr<preset::PresetsController>
UiController::UiControllerFactory::createPresetsController(const UiServices& services)
{
    return std::make_shared<OutSharpPresetController>(services.plugin, services.corrections, services.history,
                                                      *services.qSettings, services.statistics, services.categories,
                                                      *services.notifications);
}

// The constructor and getImageSize() cast the service back to this type; another type would leave
// the print size text without updates.
std::shared_ptr<image::ExifController> UiController::UiControllerFactory::createExifController()
{
    return std::make_shared<image::out_sharp::ExifController>();
}

// The factory goes in as an argument because virtual calls made during the base's construction
// would not reach this class.
UiController::UiController(QSettings& qSettings, const ::common::db::Controller& database)
    : ui::UiController(qSettings, database, std::make_shared<UiControllerFactory>())
{
    // The units controller belongs to the correction controller, so the two services can be joined
    // only once the base has been built. From then on, a change of units there rebuilds the EXIF
    // text.
    auto exif = std::dynamic_pointer_cast<image::out_sharp::ExifController>(services().exif);
    auto corrections = std::dynamic_pointer_cast<CorrectionController>(services().corrections);
    if (exif && corrections)
        exif->setMeasurementUnitsController(corrections->measurementUnitsController());
}

UiController::~UiController() = default;

void UiController::openImages(QList<QUrl> filesList)
{
    ui::UiController::openImages(std::move(filesList));
    if (auto corrections = std::dynamic_pointer_cast<CorrectionController>(services().corrections))
        corrections->resetDisplayMode();
}

void UiController::registerQmlTypes(QQmlApplicationEngine& engine) const
{
    ui::UiController::registerQmlTypes(engine);
    // Registered as uncreatable, so QML can name the type and its enums, while an attempt to
    // instantiate it gives the message.
    qmlRegisterUncreatableType<DisplayModeController>("DisplayMode", 1, 0, "DisplayMode",
                                                      QStringLiteral("Error: only enums"));
    qmlRegisterUncreatableType<customQmlTypes::DisplayModeModel>(
        "DisplayModeModel", 1, 0, "DisplayModeModel",
        QStringLiteral("Error: only for using DisplayModeModel properties"));
}

void UiController::onInputImageChanged(const std::string& path,
                                       const vel::plugin::logic::IImageContainer::LoadParams& params)
{
    ui::UiController::onInputImageChanged(path, params);
    auto corrections = std::dynamic_pointer_cast<CorrectionController>(services().corrections);
    if (!corrections) {
        qCritical() << "Cannot cast object to out_sharp::CorrectionController";
        return;
    }
    // getImageSize() also refreshes the EXIF text, so the early return above skips that update as
    // well.
    corrections->setImageSize(getImageSize());
}

int UiController::resolutionOf(const Orv::Metadata::Metadata& metadata)
{
    if (ApplicationConfiguration::instance().host().type() != hostDetector::HostInfo::Photoshop)
        return resolutionFromMetadata(metadata);
    // A host that cannot be asked leaves the image's own resolution.
    try {
        // The exchange with the host stays inside the try block, so a standard exception from it
        // falls back to the metadata rather than stopping the image change.
        const auto& info = services().hostControl->getPhotoshopImageInfo();
        return usableResolution(static_cast<int>(info.dpi_resolution()), "host");
    } catch (const std::exception& error) {
        qWarning().noquote() << QStringLiteral("The host gave no resolution (%1): the image's is used")
                                    .arg(QString::fromUtf8(error.what()));
        return resolutionFromMetadata(metadata);
    }
}

// Does more than its name says: it also pushes the size and resolution to the EXIF controller. A
// missing plug-in, engine or container is tolerated at each step.
QSizeF UiController::getImageSize()
{
    const auto& plugin = services().plugin;
    const auto engine = plugin ? plugin->getProcessingEngine() : nullptr;
    const auto container = engine ? engine->getImageContainer() : nullptr;
    std::shared_ptr<const Orv::Metadata::Metadata> metadata = container ? container->getMetadata() : nullptr;
    // An empty metadata object stands in for a missing one, so the resolution and print size below
    // can take a reference without a null test.
    if (!metadata)
        metadata = std::make_shared<const Orv::Metadata::Metadata>();
    VUZ_DEBUG("Available metadata: {} items", metadata->GetTagItems().size());
    const int ppi = resolutionOf(*metadata);
    // Without an engine, the default size is used.
    const Orv::Size pixels = engine ? engine->getFullOutputSize() : Orv::Size{};
    const QSizeF size = printSizeFromMetadata(*metadata, QSize(pixels.width, pixels.height), ppi);
    qInfo().noquote() << QStringLiteral("Print size %1 x %2 mm at %3 ppi")
                             .arg(size.width(), 0, 'f', 2)
                             .arg(size.height(), 0, 'f', 2)
                             .arg(ppi);
    // The EXIF text gets the size before the limit is applied: a side of 5000 mm is shown as it
    // is, while the returned size keeps its longer side to 4572 mm.
    if (auto exif = std::dynamic_pointer_cast<image::out_sharp::ExifController>(services().exif))
        exif->setImageSizeAndResolution(size, ppi);
    return limitedPrintSize(size);
}

} // namespace ui::out_sharp
