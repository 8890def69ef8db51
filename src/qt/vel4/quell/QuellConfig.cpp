/*
 * Answers the shared start-up code's questions about this application with fixed names, resource
 * paths and a version. The class stays local to this file, so makeConfig() is the way to get one,
 * and callers see only the interface.
 */
#include "QuellConfig.h"

#include "common/PanelUrls.h"

namespace quell {

namespace {

using ui::common::ApplicationConfiguration;

class Config : public ApplicationConfiguration::IConfig {
public:
    ApplicationConfiguration::ApplicationType type() const override { return ApplicationConfiguration::Quell; }
    QString appId() const override { return QStringLiteral("Quell"); }
    QString appDisplayName() const override { return QStringLiteral("quellapp"); }
    QString appShortName() const override { return QStringLiteral("Quell"); }
    QVersionNumber productVersion() const override { return QVersionNumber(3); }
    QString correctionModelPath() const override
    {
        // A path for Qt's file classes, which read resources under ":/"; the images below are URLs
        // and need the "qrc:" scheme instead.
        return QStringLiteral(":/app/res/correctionModels/QuellGlobal.json");
    }
    QString logoIcon() const override { return QStringLiteral("qrc:/app/res/images/logo/Quell.svg"); }
    QString splashBackground() const override
    {
        return QStringLiteral("qrc:/app/res/images/splash/splashscreen-background-quell.svg");
    }
    // Both panels are looked up by type(), so a change of the type changes them too.
    QString rightPanelURI() const override { return ui::common::panelUrlsOf(type()).right; }
    QString leftPanelURI() const override { return ui::common::panelUrlsOf(type()).left; }
    // The history list groups its entries as the HDR application does.
    QString historyCategoriesPath() const override
    {
        return QStringLiteral(":/app/res/history/hdrLumo/HistoryCategories.json");
    }
    const std::map<int, QString>& legacyProductNames() const override
    {
        // Built at the first call and kept until the program ends, so the returned reference stays
        // valid. Numbers 1 and 2 share a name, so a name does not lead back to one number.
        static const std::map<int, QString> names{
            {0, QStringLiteral("Quell 2")},     {1, QStringLiteral("Quell 3")},  {2, QStringLiteral("Quell 3")},
            {3, QStringLiteral("Vel 6 Quell")}, {4, QStringLiteral("quellapp")},
        };
        return names;
    }
};

} // namespace

std::shared_ptr<ApplicationConfiguration::IConfig> makeConfig()
{
    return std::make_shared<Config>();
}

} // namespace quell
