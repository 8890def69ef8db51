/*
 * Adapts the general controller to pre-sharpening by handing its base a factory that makes the
 * plug-in and the correction controller. Opening images and registering QML types both run the
 * base's version first and then add the display-mode part.
 */
#include "PreSharpUiController.h"

#include "SharpCorrectionController.h"

#include "RazodivazVelPlugin.h"
#include "categories/Controller.h"
#include "common/ApplicationConfiguration.h"
#include "displayMode/DisplayModeModel.h"

#include <QQmlEngine>
#include <string>

namespace ui::sharp {

using common::ApplicationConfiguration;

PreSharpUiController::PreSharpUiControllerFactory::~PreSharpUiControllerFactory() = default;

std::shared_ptr<vel::plugin::logic::IVelPlugin>
PreSharpUiController::PreSharpUiControllerFactory::createPlugin(vel::plugin::logic::IContext& context)
{
    auto& configuration = ApplicationConfiguration::instance();
    const QVersionNumber version = configuration.versionNumber();
    // Only the major version is passed on: 4.2.1 gives "4", and a version with no segments gives
    // "0".
    return std::make_shared<vel::plugin::logic::RazodivazVelPlugin>(
        configuration.engineConfiguration(), configuration.appFullName().toStdString(),
        std::to_string(version.segmentCount() > 0 ? version.majorVersion() : 0), &context,
        ApplicationConfiguration::dynamicFilterKey(configuration.correctionConfig()).toStdString());
}

std::shared_ptr<VelCorrectionController>
PreSharpUiController::PreSharpUiControllerFactory::createCorrectionController(const QJsonDocument& correctionModel,
                                                                              const UiServices& services)
{
    // One allocation with the control block: the weak self-reference is set
    // before anything else holds the controller.
    return std::make_shared<CorrectionController>(correctionModel, services.engine, services.history,
                                                  services.progressBar, services.statistics, *services.settings,
                                                  services.categories, services.zoom, services.navigator);
}

// The factory goes to the base constructor, so it must not rely on members of this class being
// ready.
PreSharpUiController::PreSharpUiController(QSettings& qSettings_, const ::common::db::Controller& database_)
    : UiController(qSettings_, database_, std::make_shared<PreSharpUiControllerFactory>())
{
}

PreSharpUiController::~PreSharpUiController() = default;

void PreSharpUiController::openImages(QList<QUrl> filesList)
{
    UiController::openImages(std::move(filesList));
    // The cast gives null when there is no correction controller or it is of another kind, and the
    // reset is then skipped. When the reset changes the current mode, the correction controller's
    // own connection starts a render.
    if (auto* sharpening = dynamic_cast<CorrectionController*>(services().corrections.get()))
        sharpening->resetDisplayMode();
}

void PreSharpUiController::registerQmlTypes(QQmlApplicationEngine& engine) const
{
    UiController::registerQmlTypes(engine);
    registerDisplayModeModelType();
}

void PreSharpUiController::registerDisplayModeModelType()
{
    // QML may name the type and read its properties, but an attempt to create one there fails with
    // this message.
    qmlRegisterUncreatableType<customQmlTypes::DisplayModeModel>(
        "DisplayModeModel", 1, 0, "DisplayModeModel", QStringLiteral("Error: only for using DisplayModeModel properties"));
}

} // namespace ui::sharp
