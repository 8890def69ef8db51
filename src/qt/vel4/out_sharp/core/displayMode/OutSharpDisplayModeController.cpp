/*
 * Supplies the list of display modes to the common controller and turns the current mode into
 * engine parameters. The list is an argument of the base constructor, so modes() is static and
 * must not rely on any member.
 */
#include "displayMode/OutSharpDisplayModeController.h"

#include <QMetaEnum>

namespace ui::out_sharp {

DisplayModeController::DisplayModeController() : common::DisplayModeController(modes()) {}

QList<DisplayModeController::ModelData> DisplayModeController::modes()
{
    return {
        {{}, {}, tr("Sharpened Image"), {}, {}, {}, RGB, QStringLiteral("IMG")},
        {{}, {}, tr("Sharpening Soft Proof"), {}, {}, {}, SharpeningSoftProof, QStringLiteral("SSP")},
        {{}, common::toolbarIcon("EffectOverlay.svg"), tr("Effect Overlay"), QStringLiteral("0"),
         tr("Turn off Effect Overlay"), tr("Turn on Effect Overlay"), OutputRazodivazEffectOverlay, {}},
        {{}, common::toolbarIcon("EffectMask.svg"), tr("Effect Mask"), QStringLiteral("0"), tr("Turn off Effect Mask"),
         tr("Turn on Effect Mask"), OutputRazodivazEffectMask, {}},
    };
}

Orv::Dictionary DisplayModeController::getEngineParameters()
{
    // The engine receives the key "RGB" for the soft proof too. What sets that mode apart is the
    // zoom, which CorrectionController applies.
    const int mode = currentMode() == SharpeningSoftProof ? RGB : currentMode();
    Orv::Dictionary parameters;
    parameters.SetValueForKey("DisplayModeActive", Orv::Value(true));
    parameters.SetValueForKey("DisplayModeOption", Orv::Value(QMetaEnum::fromType<DisplayMode>().valueToKey(mode)));
    return parameters;
}

} // namespace ui::out_sharp
