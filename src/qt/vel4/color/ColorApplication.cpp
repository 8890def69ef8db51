/*
 * Supplies the parts in which the colour-filter application differs from the shared one: a
 * configuration object and a factory for its correction controller. Config answers with fixed
 * names and resource paths and derives the panel addresses from its type. makeConfig hands it out
 * behind the interface, so the class itself stays private to this code. The factory passes the
 * shared services on to the controller it makes.
 */
#include "ColorApplication.h"

#include "CorrectionController.h"

#include "common/PanelUrls.h"
#include "categories/Controller.h"

namespace color {

namespace {

using ui::common::ApplicationConfiguration;

class Config : public ApplicationConfiguration::IConfig {
public:
    ApplicationConfiguration::ApplicationType type() const override { return ApplicationConfiguration::ColorLumo; }
    QString appId() const override { return QStringLiteral("ColorLumo"); }
    QString appDisplayName() const override { return QStringLiteral("colorlumo"); }
    QString appShortName() const override { return QStringLiteral("Color Lumo"); }
    QVersionNumber productVersion() const override { return QVersionNumber(5); }
    QString correctionModelPath() const override
    {
        return QStringLiteral(":/app/res/correctionModels/ColorLumoGlobal.json");
    }
    QString logoIcon() const override { return QStringLiteral("qrc:/app/res/images/logo/Color Lumo.svg"); }
    QString splashBackground() const override
    {
        return QStringLiteral("qrc:/app/res/images/splash/splashscreen-background-color-lumo.svg");
    }
    // Looked up by type, so the panels change with type() and have no address of their own here.
    QString rightPanelURI() const override { return ui::common::panelUrlsOf(type()).right; }
    QString leftPanelURI() const override { return ui::common::panelUrlsOf(type()).left; }
    QString historyCategoriesPath() const override
    {
        return QStringLiteral(":/app/res/history/colorLumo/HistoryCategories.json");
    }
    const std::map<int, QString>& legacyProductNames() const override
    {
        // One map serves every call, and callers may keep the reference, so it must not be a plain
        // local. Keys 1 and 2 carry the same name.
        static const std::map<int, QString> names{
            {0, QStringLiteral("Color Lumo Pro 4")}, {1, QStringLiteral("Color Lumo Pro 5")},
            {2, QStringLiteral("Color Lumo Pro 5")}, {3, QStringLiteral("Vel 6 Color Lumo")},
            {4, QStringLiteral("colorlumo")},
        };
        return names;
    }
    QString textureFolderName() const override { return QStringLiteral("VelLumo"); }
    QString shadersFolderName() const override { return QStringLiteral("Shaders"); }
};

} // namespace

std::shared_ptr<ApplicationConfiguration::IConfig> makeConfig()
{
    return std::make_shared<Config>();
}

std::shared_ptr<VelCorrectionController>
UiControllerFactory::createCorrectionController(const QJsonDocument& correctionModel, const ui::UiServices& services)
{
    // The settings come as a pointer but are passed on by reference, so they must not be null
    // here.
    return std::make_shared<ui::color::CorrectionController>(correctionModel, services.engine, services.history,
                                                             services.progressBar, services.statistics,
                                                             *services.settings, services.categories, services.zoom,
                                                             services.navigator);
}

} // namespace color
