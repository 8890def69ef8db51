/*
 * Supplies the fixed identity of one application: its ids, names, version and the resource paths
 * of its model, images, panels and history categories. The values are constants behind an
 * interface, and makeConfig() is the one way to get them, as the class is local to this file.
 */
#include "OutSharpConfig.h"

namespace out_sharp {

namespace {

using ui::common::ApplicationConfiguration;

// Holds no state, so separate instances are interchangeable.
class Config : public ApplicationConfiguration::IConfig {
public:
    ApplicationConfiguration::ApplicationType type() const override { return ApplicationConfiguration::ZRTOS; }
    QString appId() const override { return QStringLiteral("ZRTOS"); }
    QString appDisplayName() const override { return QStringLiteral("sharpenout"); }
    QString appShortName() const override { return QStringLiteral("Zaduzuvov Iravur"); }
    QVersionNumber productVersion() const override { return QVersionNumber(4); }
    QString correctionModelPath() const override
    {
        // Paths starting with ":/" are Qt resource file names, opened like files, while the
        // "qrc:/" ones are URLs for QML; the two forms cannot be swapped freely.
        return QStringLiteral(":/app/res/correctionModels/ZRTOSGlobal.json");
    }
    QString logoIcon() const override { return QStringLiteral("qrc:/app/res/images/logo/Zaduzuvov Iravur.svg"); }
    QString splashBackground() const override
    {
        return QStringLiteral("qrc:/app/res/images/splash/splashscreen-background-razodivaz.svg");
    }
    QString rightPanelURI() const override
    {
        return QStringLiteral("qrc:/multi_app/res/qml/VelRightPanel/zrtos/RightPanel.qml");
    }
    QString leftPanelURI() const override
    {
        return QStringLiteral("qrc:/multi_app/res/qml/VelLeftPanel/zrtos/LeftPanel.qml");
    }
    QString historyCategoriesPath() const override
    {
        return QStringLiteral(":/app/res/history/razodivaz/HistoryCategories.json");
    }
    const std::map<int, QString>& legacyProductNames() const override
    {
        // Built once, on the first call, and kept until the program ends, so the returned
        // reference stays valid even after the configuration object is gone.
        static const std::map<int, QString> names{
            {0, QStringLiteral("Whetline 3")},
            {1, QStringLiteral("Whetline 4 Output Razodivaz")},
            {2, QStringLiteral("Whetline 4 Output Razodivaz")},
            {3, QStringLiteral("Vel 6 Zaduzuvov Iravur")},
            {4, QStringLiteral("sharpenout")},
        };
        return names;
    }
};

} // namespace

std::shared_ptr<ApplicationConfiguration::IConfig> makeConfig()
{
    return std::make_shared<Config>();
}

} // namespace out_sharp
