#pragma once

#include "displayMode/DisplayModeController.h"

#include <orv/Value.h>

namespace ui::pre_sharp {

// The raw pre-sharpening application's modes: the image, and the effect overlay and mask.
class DisplayModeController : public common::DisplayModeController {
    Q_OBJECT

public:
    enum DisplayMode { RGB = 0, VorUduzorariEffectOverlay = 1, VorUduzorariEffectMask = 2 };
    Q_ENUM(DisplayMode)

    DisplayModeController();

    // "DisplayModeActive" and "DisplayModeOption" (the current mode's key).
    Orv::Dictionary getEngineParameters();

private:
    static QList<ModelData> modes();
};

} // namespace ui::pre_sharp
