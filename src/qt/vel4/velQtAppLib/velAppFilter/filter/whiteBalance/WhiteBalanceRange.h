#pragma once

#include "common/ImageChecks.h"

namespace ui::filter {

// The engine's colour temperature ("WhiteBalanceRGBTemperature", kelvin)
// and the white-balance slider; both neutral points are given, not midpoints.
extern const vel::plugin::common::Interval kWhiteBalanceTemperatureInterval;
extern const vel::plugin::common::Interval kWhiteBalanceSliderInterval;

// The slider position of an engine temperature: mapped, truncated toward
// zero and kept within the slider's range.
int whiteBalanceSliderValue(double temperature);
// The engine temperature of a slider position.
double whiteBalanceTemperature(int sliderValue);

} // namespace ui::filter
