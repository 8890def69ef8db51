/*
 * Supplies the starting corrections of a new local adjustment: a stored setting decides between
 * nothing and the image's current creative sharpening parameters.
 */
#include "out_sharp/LocalAdjustmentDefaults.h"

#include "corrections/VelCorrectionController.h"
#include "out_sharp/CorrectionController.h"
#include "settings/Settings.h"

namespace ui::out_sharp {

const QString kCreativeSharpeningModelName = QStringLiteral("CreativeSharpening");

Orv::Dictionary initialLocalAdjustmentCorrections(const ui::settings::Settings& settings,
                                                  const std::weak_ptr<VelCorrectionController>& controller)
{
    // The stored row: 1 (retain) reads as true.
    if (!settings.prefixedValue(kDefaultLocalAdjustmentSettingKey, false).toBool())
        return {};
    const auto owner = controller.lock();
    // The lock keeps the controller alive during the read; a controller already gone gives an
    // empty dictionary.
    return owner ? owner->getModelParameters(kCreativeSharpeningModelName) : Orv::Dictionary();
}

} // namespace ui::out_sharp
