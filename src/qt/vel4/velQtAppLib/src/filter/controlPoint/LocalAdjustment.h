#pragma once

namespace ui::controlPoint {

// Identifies a local adjustment within one image.
using LocalAdjustmentID = int;

} // namespace ui::controlPoint
