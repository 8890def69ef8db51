#include "HdrUiController.h"

#include "HdrVelPlugin.h"
#include "IGeneralProcessingEngine.h"
#include "common/ApplicationConfiguration.h"
#include "history/HdrHistoryCommandController.h"

namespace ui {

const QUrl HdrUiController::kDialogMainUrl(QStringLiteral("qrc:/multi_app/res/qml/dialogMain.qml"), QUrl::TolerantMode);

std::shared_ptr<vel::plugin::logic::IVelPlugin>
HdrUiController::HdrUiControllerFactory::createPlugin(vel::plugin::logic::IContext& context)
{
    auto& configuration = common::ApplicationConfiguration::instance();
    const QVersionNumber version = configuration.versionNumber();
    return std::make_shared<vel::plugin::logic::HdrVelPlugin>(
        configuration.engineConfiguration(), configuration.appFullName().toStdString(),
        std::to_string(version.segmentCount() > 0 ? version.majorVersion() : 0), &context);
}

std::shared_ptr<history::HistoryCommandController>
HdrUiController::HdrUiControllerFactory::createHistoryController(std::shared_ptr<vel::plugin::logic::IVelPlugin> plugin)
{
    return std::make_shared<history::HdrHistoryCommandController>(
        std::dynamic_pointer_cast<vel::plugin::logic::IGeneralProcessingEngine>(plugin->getProcessingEngine()),
        common::ApplicationConfiguration::instance().historyCategoriesConfig());
}

HdrUiController::HdrUiController(QSettings& qSettings, const ::common::db::Controller& database,
                                 std::shared_ptr<HdrUiControllerFactory> factory)
    : UiController(qSettings, database, std::move(factory))
{
}

} // namespace ui
