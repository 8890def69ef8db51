#pragma once

namespace ui::controlPoint {

// The polygon item, the polygon controller (not creatable) and the
// luminosity-mask presets singleton.
void registerLocalAdjustmentQmlTypes();

} // namespace ui::controlPoint
