#pragma once

#include <orv/Value.h>

#include <QString>
#include <memory>

class VelCorrectionController;

namespace ui::settings {
class Settings;
}

namespace ui::out_sharp {

// The correction model whose parameters a new local adjustment may start with.
extern const QString kCreativeSharpeningModelName;

// What a new local adjustment of the output-sharpening application starts
// with: with the setting "Retain Creative Sharpening Settings", the current
// creative sharpening of the image; otherwise nothing, which is neutral.
Orv::Dictionary initialLocalAdjustmentCorrections(const ui::settings::Settings& settings,
                                                  const std::weak_ptr<VelCorrectionController>& controller);

} // namespace ui::out_sharp
