/*
 * Starts the application: main passes startApp a configuration object and a factory for the UI
 * controller, and returns its result as the exit code. The configuration has no data members, so
 * its answers do not depend on the order of calls.
 */
#include "PreSharpUiController.h"

#include <common/ApplicationConfiguration.h>
#include <common/PanelUrls.h>
#include <startup/StartApp.h>

#include <map>
#include <memory>

namespace {

using ui::common::ApplicationConfiguration;

// The raw pre-sharpening application's identity and the documents it reads.
// It has no left panel; its right panel is in its own views.
class Config : public ApplicationConfiguration::IConfig {
public:
    ApplicationConfiguration::ApplicationType type() const override { return ApplicationConfiguration::ZRTRPS; }
    QString appId() const override { return QStringLiteral("ZRTRPS"); }
    QString appDisplayName() const override { return QStringLiteral("veradoreza"); }
    QString appShortName() const override { return QStringLiteral("Voruduzorari"); }
    QVersionNumber productVersion() const override { return QVersionNumber(4); }
    QString correctionModelPath() const override
    {
        return QStringLiteral(":/app/res/correctionModels/ZRTRPSGlobal.json");
    }
    QString logoIcon() const override { return QStringLiteral("qrc:/app/res/images/logo/Razodivaz.svg"); }
    QString splashBackground() const override
    {
        return QStringLiteral("qrc:/app/res/images/splash/splashscreen-background-razodivaz.svg");
    }
    QString rightPanelURI() const override
    {
        // Looked up by type(), so a change of the type changes the panel too.
        return ui::common::panelUrlsOf(type()).right;
    }
    QString leftPanelURI() const override { return {}; }
    QString historyCategoriesPath() const override
    {
        return QStringLiteral(":/app/res/history/razodivaz/HistoryCategories.json");
    }
    const std::map<int, QString>& legacyProductNames() const override
    {
        // Static because the method returns a reference, which must outlive the call; the map is
        // built on the first call. Keys 1 and 2 share a name, so a name does not lead back to one
        // key.
        static const std::map<int, QString> names{
            {0, QStringLiteral("Whetline 3")},
            {1, QStringLiteral("Whetline 4 RAW Voruduzorari")},
            {2, QStringLiteral("Whetline 4 RAW Voruduzorari")},
            {3, QStringLiteral("Vel 6 Voruduzorari")},
            {4, QStringLiteral("veradoreza")},
        };
        return names;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Captures nothing: settings and database arrive as arguments when the factory is called. The
    // caller owns the controller and sees it as its base type.
    const UiControllerFactoryFunction factory = [](QSettings& settings, const common::db::Controller& database) {
        return std::unique_ptr<ui::UiController>(std::make_unique<ui::sharp::PreSharpUiController>(settings, database));
    };
    return startApp(argc, argv, std::make_shared<Config>(), factory);
}
