#include "ControllerServices.h"

#include "common/ApplicationConfiguration.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

namespace corrections_test {

namespace {

// The controller the protected constructor builds with a factory of the test's own.
class WithFactory : public VelCorrectionController {
public:
    WithFactory(const QJsonDocument& model, ControllerServices& s, std::shared_ptr<ILocalAdjustmentsFactory> factory)
        : VelCorrectionController(model, s.engine, s.history, s.progressPopup, s.statistics, *s.settings,
                                  std::move(factory), s.categories)
    {
    }
};

} // namespace

ControllerServices::ControllerServices(const std::filesystem::path& folder,
                                       std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine_)
    : engine(std::move(engine_))
{
    using ui::common::ApplicationConfiguration;
    const std::filesystem::path install = folder / "install";
    std::filesystem::create_directories(install);
    std::filesystem::copy_file(VZ_SEED_DATABASE, install / "data.db",
                               std::filesystem::copy_options::overwrite_existing);
    database = std::make_unique<common::db::Controller>(QString::fromStdString((folder / "db").string()),
                                                        QString::fromStdString(install.string()));
    store = std::make_unique<QSettings>(QString::fromStdString((folder / "store.ini").string()), QSettings::IniFormat);
    settings = std::make_unique<ui::settings::Settings>(*store, QStringLiteral("Test App"));
    categories = std::make_shared<ui::categories::Controller>(
        *database, static_cast<::common::db::ApplicationType>(ApplicationConfiguration::instance().type()), *settings,
        &notifications);
    QDeadlineTimer deadline(20000);
    while (!categories->isLoaded() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(categories->isLoaded()) << "the categories never loaded";
    history = std::make_shared<ui::history::HistoryCommandController>(
        engine, ApplicationConfiguration::instance().historyCategoriesConfig());
}

ControllerServices::~ControllerServices() = default;

std::shared_ptr<VelCorrectionController>
ControllerServices::makeController(const QJsonDocument& model,
                                   std::shared_ptr<VelCorrectionController::ILocalAdjustmentsFactory> factory)
{
    std::shared_ptr<VelCorrectionController> controller;
    if (factory)
        controller = std::make_shared<WithFactory>(model, *this, std::move(factory));
    else
        controller = std::make_shared<VelCorrectionController>(model, engine, history, progressPopup, statistics,
                                                               *settings, categories);
    controller->initSubControllers();
    return controller;
}

} // namespace corrections_test
