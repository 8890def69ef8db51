/*
 * Holds the choice of printer inks, offers it to QML and hands it to the engine as a parameter.
 * The settings controller keeps the choice among the rows of inkRows, and its confirmed changes
 * are passed on as inksNumberValueChanged. getEngineParameters reads the current choice at each
 * call, so nothing is cached here.
 */
#include "out_sharp/PluginSettingsController.h"

#include "out_sharp/OutSharpSettingKeys.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>

namespace ui::out_sharp {

namespace {

// Position of "Photo" in inkRows; it has to follow that list if rows are added or moved.
constexpr int kPhotoRow = 1;

std::unique_ptr<ui::settings::SettingsPropertyModel> inkRows()
{
    // The titles are looked up in the context "VelCorrectionController", not in one named after
    // this class.
    const auto title = [](const char* text) { return QCoreApplication::translate("VelCorrectionController", text); };
    return std::make_unique<ui::settings::SettingsPropertyModel>(QList<ui::settings::SettingsPropertyModel::Row>{
        {title("Normal (4 inks)"), QStringLiteral("Normal")},
        {title("Photo (6 inks or more)"), QStringLiteral("Photo")},
        {title("Quadtone (grayscale inks)"), QStringLiteral("Quadtone")}});
}

} // namespace

PluginSettingsController::PluginSettingsController(ui::settings::Settings& settings_)
    : settings(settings_), correctionInksNumberController(settings_, inkRows(), kPhotoRow,
                                                          outSharpSettingKey(QStringLiteral("correctionInksNumber")), true)
{
    settings.addPropertyController(&correctionInksNumberController, ui::settings::Settings::OutSharp);
    connect(&correctionInksNumberController, &ui::settings::SettingsPropertyController::currentIndexConfirmed, this,
            &PluginSettingsController::inksNumberValueChanged);
}

PluginSettingsController::~PluginSettingsController()
{
    // The registered pointer is to a member, so it is withdrawn before that member is destroyed.
    settings.removePropertyController(&correctionInksNumberController);
}

Orv::Dictionary PluginSettingsController::getEngineParameters() const
{
    Orv::Dictionary parameters;
    parameters.SetValueForKey("OutputRazodivazInkCountType",
                              Orv::Value(correctionInksNumberController.currentValue().toString().toStdString()));
    return parameters;
}

void PluginSettingsController::registerContextProperties(QQmlEngine* engine)
{
    // The root context makes the object visible throughout the engine's QML; the engine does not
    // take ownership.
    engine->rootContext()->setContextProperty(QStringLiteral("OutSharpSettingsController"), this);
}

} // namespace ui::out_sharp
