#pragma once

#include "corrections/CorrectionGroup.h"
#include "render/ToneMap.h"

namespace Orv::render {

// The global tone mapping of high-dynamic-range input (render/ToneMap.*) as
// a correction group: the first one, on linear light.
const CorrectionGroup& toneMappingGroup();

} // namespace Orv::render
