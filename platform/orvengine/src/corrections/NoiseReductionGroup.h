#pragma once

#include "corrections/CorrectionGroup.h"
#include "render/NoiseReduction.h"

namespace Orv::render {

// The noise reduction (render/NoiseReduction.*) as a correction group.
const CorrectionGroup& noiseReductionGroup();

} // namespace Orv::render
