/*
 * Supplies the HDR application's names, version and resource paths through the configuration
 * interface, so that shared code can ask for them without knowing the application. The values are
 * constants, apart from the left panel, which is looked up among the shared panel URLs.
 */
#include "HdrConfig.h"

#include "common/PanelUrls.h"

namespace hdr {

namespace {

using ui::common::ApplicationConfiguration;

class Config : public ApplicationConfiguration::IConfig {
public:
    ApplicationConfiguration::ApplicationType type() const override { return ApplicationConfiguration::HDRLumo; }
    QString appId() const override { return QStringLiteral("HDRLumo"); }
    QString appDisplayName() const override { return QStringLiteral("hdrlumo"); }
    QString appShortName() const override { return QStringLiteral("HDR Lumo"); }
    QVersionNumber productVersion() const override { return QVersionNumber(3); }
    QString correctionModelPath() const override
    {
        // The ":/" form is the one Qt's file classes open; the images below use "qrc:/", the form
        // for URLs.
        return QStringLiteral(":/app/res/correctionModels/HDRLumoGlobal.json");
    }
    QString logoIcon() const override { return QStringLiteral("qrc:/app/res/images/logo/HDR Lumo.svg"); }
    QString splashBackground() const override
    {
        return QStringLiteral("qrc:/app/res/images/splash/splashscreen-background-hdr-lumo.svg");
    }
    // Empty, as this application names no right panel.
    QString rightPanelURI() const override { return {}; }
    QString leftPanelURI() const override
    {
        return ui::common::panelUrlsOf(ui::common::ApplicationConfiguration::HDRLumo).left;
    }
    QString historyCategoriesPath() const override
    {
        return QStringLiteral(":/app/res/history/hdrLumo/HistoryCategories.json");
    }
    const std::map<int, QString>& legacyProductNames() const override
    {
        // Static because a reference is returned: the map is built at the first call and lives
        // until the program ends. Keys 1 and 2 share a name, so a name does not lead back to one
        // key.
        static const std::map<int, QString> names{
            {0, QStringLiteral("HDR Lumo Pro 2")}, {1, QStringLiteral("HDR Lumo Pro 3")},
            {2, QStringLiteral("HDR Lumo Pro 3")}, {3, QStringLiteral("Vel 6 HDR Lumo")},
            {4, QStringLiteral("hdrlumo")},
        };
        return names;
    }
    QString hdrMergeConfigPath() const override { return QStringLiteral(":/multi_app/res/configs/HDRMergeGlobal.json"); }
};

} // namespace

std::shared_ptr<ApplicationConfiguration::IConfig> makeConfig()
{
    return std::make_shared<Config>();
}

} // namespace hdr
