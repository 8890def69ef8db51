#pragma once

#include <orv/Value.h>

#include <memory>

class IVelCorrectionController;

// The complete corrections of the current image as the history records them
// (both versions of the local adjustments, for display, every filter); empty
// once the correction controller is gone.
Orv::Dictionary correctionsSnapshot(const std::weak_ptr<IVelCorrectionController>& correctionController);
