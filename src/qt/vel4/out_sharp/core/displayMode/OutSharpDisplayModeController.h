#pragma once

#include "displayMode/DisplayModeController.h"

#include <orv/Value.h>

namespace ui::out_sharp {

// The output-sharpening application's modes: the sharpened image, its soft
// proof, and the effect overlay and mask.
class DisplayModeController : public common::DisplayModeController {
    Q_OBJECT

public:
    enum DisplayMode {
        RGB = 0,
        SharpeningSoftProof = 1,
        OutputRazodivazEffectOverlay = 2,
        OutputRazodivazEffectMask = 3
    };
    Q_ENUM(DisplayMode)

    DisplayModeController();

    // "DisplayModeActive" and "DisplayModeOption" (the mode's key); the soft
    // proof is the plain image to the engine.
    Orv::Dictionary getEngineParameters();

private:
    static QList<ModelData> modes();
};

} // namespace ui::out_sharp
