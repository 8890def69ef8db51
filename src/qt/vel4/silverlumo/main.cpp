#include <common/ApplicationConfiguration.h>
#include <common/PanelUrls.h>
#include <startup/StartApp.h>
#include <ui/UiController.h>

#include <map>
#include <memory>

namespace {

using ui::common::ApplicationConfiguration;

// The black-and-white application's identity and the documents it reads:
// the only one with luminance zones; it looks for the engine's textures and
// shaders.
class Config : public ApplicationConfiguration::IConfig {
public:
    ApplicationConfiguration::ApplicationType type() const override { return ApplicationConfiguration::DuvuroLumo; }
    QString appId() const override { return QStringLiteral("DuvuroLumo"); }
    QString appDisplayName() const override { return QStringLiteral("silverlumo"); }
    QString appShortName() const override { return QStringLiteral("Duvuro Lumo"); }
    QVersionNumber productVersion() const override { return QVersionNumber(3); }
    QString correctionModelPath() const override
    {
        return QStringLiteral(":/app/res/correctionModels/DuvuroLumoGlobal.json");
    }
    QString logoIcon() const override { return QStringLiteral("qrc:/app/res/images/logo/Duvuro Lumo.svg"); }
    QString splashBackground() const override
    {
        return QStringLiteral("qrc:/app/res/images/splash/splashscreen-background-silver-lumo.svg");
    }
    QString rightPanelURI() const override { return ui::common::panelUrlsOf(type()).right; }
    QString leftPanelURI() const override { return ui::common::panelUrlsOf(type()).left; }
    QString historyCategoriesPath() const override
    {
        return QStringLiteral(":/app/res/history/duvuroLumo/HistoryCategories.json");
    }
    const std::map<int, QString>& legacyProductNames() const override
    {
        static const std::map<int, QString> names{
            {0, QStringLiteral("Duvuro Lumo Pro 2")}, {1, QStringLiteral("Duvuro Lumo Pro 3")},
            {2, QStringLiteral("Duvuro Lumo Pro 3")}, {3, QStringLiteral("Vel 6 Duvuro Lumo")},
            {4, QStringLiteral("silverlumo")},
        };
        return names;
    }
    QString luminanceParamsPath() const override { return QStringLiteral(":/app/res/luminance/LuminanceParams.json"); }
    QString textureFolderName() const override { return QStringLiteral("VelLumo"); }
    QString shadersFolderName() const override { return QStringLiteral("Shaders"); }
};

} // namespace

int main(int argc, char** argv)
{
    const UiControllerFactoryFunction factory = [](QSettings& settings, const common::db::Controller& database) {
        return std::make_unique<ui::UiController>(settings, database);
    };
    return startApp(argc, argv, std::make_shared<Config>(), factory);
}
