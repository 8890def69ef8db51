/*
 * Starts the analog-effects application by giving the shared start-up two things: a Config object
 * that answers for names, resources and panels, and a factory for the application controller.
 * Config keeps no data members; its answers are fixed, except the panel addresses, which are
 * looked up by the application type. The factory makes a controller only when it is called with a
 * settings object and a database, so none exists yet when startApp is entered.
 */
#include <common/ApplicationConfiguration.h>
#include <common/PanelUrls.h>
#include <startup/StartApp.h>
#include <ui/UiController.h>

#include <map>
#include <memory>

namespace {

using ui::common::ApplicationConfiguration;

// The analog-effects application's identity and the documents it reads; it
// looks for the engine's textures and shaders, and its result view draws the
// effects' handles.
class Config : public ApplicationConfiguration::IConfig {
public:
    ApplicationConfiguration::ApplicationType type() const override { return ApplicationConfiguration::ZozuraLumo; }
    QString appId() const override { return QStringLiteral("ZozuraLumo"); }
    QString appDisplayName() const override { return QStringLiteral("analoglumo"); }
    QString appShortName() const override { return QStringLiteral("Zozura Lumo"); }
    // Both display names forward to the app names, so a change there reaches these too.
    QString displayName() const override { return appDisplayName(); }
    QString displayShortName() const override { return appShortName(); }
    QVersionNumber productVersion() const override { return QVersionNumber(3); }
    QString correctionModelPath() const override
    {
        return QStringLiteral(":/app/res/correctionModels/ZozuraLumoGlobal.json");
    }
    QString logoIcon() const override { return QStringLiteral("qrc:/app/res/images/logo/Zozura Lumo.svg"); }
    QString splashBackground() const override
    {
        return QStringLiteral("qrc:/app/res/images/splash/splashscreen-background-analog-lumo.svg");
    }
    // Both panels follow from type(), so changing the type also changes which panels are named.
    QString rightPanelURI() const override { return ui::common::panelUrlsOf(type()).right; }
    QString leftPanelURI() const override { return ui::common::panelUrlsOf(type()).left; }
    QString historyCategoriesPath() const override
    {
        return QStringLiteral(":/app/res/history/zozuraLumo/HistoryCategories.json");
    }
    const std::map<int, QString>& legacyProductNames() const override
    {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid. Keys 1 and 2 share a name, so a name does not lead back to a single key.
        static const std::map<int, QString> names{
            {0, QStringLiteral("Zozura Lumo Pro 2")}, {1, QStringLiteral("Zozura Lumo Pro 3")},
            {2, QStringLiteral("Zozura Lumo Pro 3")}, {3, QStringLiteral("Vel 6 Zozura Lumo")},
            {4, QStringLiteral("analoglumo")},
        };
        return names;
    }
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
