/*
 * Describes three display modes to the shared base controller and turns the base's current mode
 * into the two engine parameters of a render. Both sides work with the enum's values, so the list
 * and the parameters agree on which mode is meant.
 */
#include "displayMode/PreSharpDisplayModeController.h"

#include <QMetaEnum>

namespace ui::pre_sharp {

DisplayModeController::DisplayModeController() : common::DisplayModeController(modes()) {}

QList<DisplayModeController::ModelData> DisplayModeController::modes()
{
    return {
        {{}, {}, tr("Sharpened Image"), {}, {}, {}, RGB, QStringLiteral("IMG")},
        {{}, common::toolbarIcon("EffectOverlay.svg"), tr("Effect Overlay"), QStringLiteral("0"),
         tr("Turn off Effect Overlay"), tr("Turn on Effect Overlay"), VorUduzorariEffectOverlay, {}},
        {{}, common::toolbarIcon("EffectMask.svg"), tr("Effect Mask"), QStringLiteral("0"), tr("Turn off Effect Mask"),
         tr("Turn on Effect Mask"), VorUduzorariEffectMask, {}},
    };
}

Orv::Dictionary DisplayModeController::getEngineParameters()
{
    Orv::Dictionary parameters;
    parameters.SetValueForKey("DisplayModeActive", Orv::Value(true));
    // The option is the enumerator's name as text: mode 2 goes out as "VorUduzorariEffectMask", so
    // renaming an enumerator changes what the engine receives.
    parameters.SetValueForKey("DisplayModeOption",
                              Orv::Value(QMetaEnum::fromType<DisplayMode>().valueToKey(currentMode())));
    return parameters;
}

} // namespace ui::pre_sharp
