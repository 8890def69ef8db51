#include <common/ApplicationConfiguration.h>
#include <common/PanelUrls.h>
#include <startup/StartApp.h>
#include <ui/UiController.h>

#include <map>
#include <memory>

namespace {

using ui::common::ApplicationConfiguration;

// The local-adjustment application's identity and the documents it reads.
// Its type reads no history categories, so the path it names (the
// black-and-white application's, as stored) is never opened.
class Config : public ApplicationConfiguration::IConfig {
public:
    ApplicationConfiguration::ApplicationType type() const override { return ApplicationConfiguration::Tamber; }
    QString appId() const override { return QStringLiteral("Tamber"); }
    QString appDisplayName() const override { return QStringLiteral("tamberapp"); }
    QString appShortName() const override { return QStringLiteral("Tamber"); }
    QVersionNumber productVersion() const override { return QVersionNumber(3); }
    QString correctionModelPath() const override { return QStringLiteral(":/app/res/correctionModels/TamberGlobal.json"); }
    QString logoIcon() const override { return QStringLiteral("qrc:/app/res/images/logo/Tamber.svg"); }
    QString splashBackground() const override
    {
        return QStringLiteral("qrc:/app/res/images/splash/splashscreen-background-tamber.svg");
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
            {0, QStringLiteral("Tamber 2")},     {1, QStringLiteral("Tamber 3")}, {2, QStringLiteral("Tamber 3")},
            {3, QStringLiteral("Vel 6 Tamber")}, {4, QStringLiteral("tamberapp")},
        };
        return names;
    }
};

} // namespace

int main(int argc, char** argv)
{
    const UiControllerFactoryFunction factory = [](QSettings& settings, const common::db::Controller& database) {
        return std::make_unique<ui::UiController>(settings, database);
    };
    return startApp(argc, argv, std::make_shared<Config>(), factory);
}
