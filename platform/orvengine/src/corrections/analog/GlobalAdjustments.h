#pragma once

#include "corrections/CorrectionGroup.h"

namespace Orv::render::analog {

// The tone and color of the analog-effects filters, one pass right after
// the global tone and color: "FerrikGlobalAdjustments" (the application's
// first filter; the "TamberParams" sliders, its structure added to the
// global structure) and the look of a film ("FilmType": the film-type preset
// named by "filmTypePresets", its values replaced by the filter's own where
// it holds them, times "filmStrength"). The film's grain ("GrainIntensity",
// "GrainSize", "GrainType") is the film grain the grain group draws.
const CorrectionGroup& globalAdjustmentsGroup();

} // namespace Orv::render::analog
