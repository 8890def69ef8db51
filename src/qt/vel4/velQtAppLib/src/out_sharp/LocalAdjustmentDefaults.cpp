/*
 * Picks the starting corrections: the controller's CreativeSharpening parameters when the stored
 * setting is true, and an empty dictionary otherwise.
 */
#include "out_sharp/LocalAdjustmentDefaults.h"

#include "filter/VelCorrectionController.h"
#include "settings/Settings.h"

namespace ui::out_sharp {

Orv::Dictionary initialLocalAdjustmentCorrections(const ui::settings::Settings& settings,
                                                  const std::weak_ptr<VelCorrectionController>& controller)
{
    // The stored row: 1 (retain) reads as true.
    if (!settings.prefixedValue(QStringLiteral("defaultLocalAdjustmentSetting"), false).toBool())
        return {};
    // Locking keeps the controller alive during the call; an expired one gives an empty
    // dictionary.
    const auto owner = controller.lock();
    return owner ? owner->getModelParameters(QStringLiteral("CreativeSharpening")) : Orv::Dictionary();
}

} // namespace ui::out_sharp
