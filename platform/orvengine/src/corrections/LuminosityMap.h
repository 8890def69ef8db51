#pragma once

#include "corrections/CorrectionGroup.h"

namespace Orv::render {

// The output as its own luminance, gray in every channel.
const CorrectionGroup& luminosityMapGroup();

} // namespace Orv::render
