/*
 * Turns the JSON of a filter description into parameters backed by a whole controller: HSL, levels
 * and curves, or white balance. Each builder passes the shared dependencies to a new controller
 * and then gives it the correction controller in a separate step. Levels and curves also read a
 * configuration resource and trigger an engine update when their data changes. Resetting such a
 * parameter is left to its controller.
 */
#include "filter/DescriptionJson.h"
#include "dynamicFilters/ParameterInfo.h"

#include "curve/LACController.h"
#include "filter/hsl/HSLController.h"
#include "filter/whiteBalance/WhiteBalanceController.h"
#include "image/NavigatorUIController.h"
#include "image/ZoomUIController.h"
#include "interfaces/IVelCorrectionController.h"

#include <QFile>
#include <QJsonDocument>

namespace ui::dynamicFilter {

namespace {

// The levels-and-curves configuration an "info" names. Descriptions come
// from the per-user database, so only a compiled resource is opened; a
// missing or broken file gives the empty configuration.
QJsonObject lacConfiguration(const QString& info)
{
    const std::optional<QString> path = json::resourceFilePath(info);
    if (!path)
        return {};
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Malformed JSON parses to a null document, whose object() is empty, so it needs no check of
    // its own.
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

template <>
VelHSLInfo FromJson<VelHSLInfo>::get(const QJsonObject& object, const ParameterInfoDependencies& dependencies)
{
    VelHSLInfo info;
    // The HSL controller gets the description object itself, whereas levels and curves get the
    // content of the file it names.
    info.controller = std::make_shared<ui::HSLController>(object, dependencies.historyController, dependencies.engine,
                                                          dependencies.zoomController,
                                                          dependencies.navigatorController);
    info.controller->setCorrectionController(dependencies.correctionController);
    return info;
}

template <>
VelLACInfo FromJson<VelLACInfo>::get(const QJsonObject& object, const ParameterInfoDependencies& dependencies)
{
    VelLACInfo info;
    info.controller = std::make_shared<ui::curve::LACController>(
        lacConfiguration(json::text(object, QStringLiteral("info"))), dependencies.historyController, QString(),
        nullptr);
    info.controller->setCorrectionController(dependencies.correctionController);
    // Without a living correction controller the parameter is still built, but changes of its data
    // then start no engine update from here.
    if (const std::shared_ptr<IVelCorrectionController> correction = dependencies.correctionController.lock()) {
        // The lambda holds a weak pointer because a shared one, stored in the connection, would
        // keep the correction controller alive and so keep the connection from ever ending with
        // it.
        const std::weak_ptr<IVelCorrectionController> weak = correction;
        // The correction controller is a QObject; the connection ends with it.
        QObject::connect(info.controller.get(), &ui::curve::LACController::dataUpdated,
                         dynamic_cast<QObject*>(correction.get()), [weak] {
            if (const auto owner = weak.lock())
                owner->updateEngineParameters(nullptr);
        });
    }
    info.separatorOnTop = object.value(QStringLiteral("separatorOnTop")).toBool(false);
    info.groupTitle = json::utf8Translated(object, QStringLiteral("groupTitle"));
    return info;
}

template <>
WhiteBalanceInfo FromJson<WhiteBalanceInfo>::get(const QJsonObject& object,
                                                  const ParameterInfoDependencies& dependencies)
{
    WhiteBalanceInfo info;
    // The navigator and zoom controllers go in as plain pointers taken from guarded ones, so they
    // are null if those objects are already gone.
    info.controller = std::make_shared<ui::filter::WhiteBalanceController>(
        dependencies.navigatorController.data(), dependencies.engine, dependencies.zoomController.data(),
        dependencies.historyController, std::string(), nullptr);
    // The call is made through the interface type, so the setter is looked up there and not in the
    // concrete class.
    static_cast<ui::filter::IWhiteBalanceController&>(*info.controller)
        .setCorrectionController(dependencies.correctionController);
    info.json = object;
    return info;
}

void VelHSLInfo::resetToDefault()
{
    // An info that was never filled from JSON has no controller, and resetting it does nothing.
    if (controller)
        controller->reset(false);
}

void VelLACInfo::resetToDefault()
{
    if (controller)
        controller->reset(false);
}

void WhiteBalanceInfo::resetToDefault()
{
    // White balance passes true where the other two pass false, so the three resets cannot simply
    // be merged.
    if (controller)
        controller->reset(true);
}

} // namespace ui::dynamicFilter
