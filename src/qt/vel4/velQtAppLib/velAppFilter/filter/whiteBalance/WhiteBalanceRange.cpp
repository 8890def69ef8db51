/*
 * Maps between colour temperature and slider position through two shared intervals, with one mapTo
 * call in each direction.
 */
#include "filter/whiteBalance/WhiteBalanceRange.h"

#include <algorithm>
#include <cmath>

namespace ui::filter {

const vel::plugin::common::Interval kWhiteBalanceTemperatureInterval{2000, 10000, 5200};
const vel::plugin::common::Interval kWhiteBalanceSliderInterval{-100, 100, 0};

int whiteBalanceSliderValue(double temperature)
{
    const double mapped = kWhiteBalanceTemperatureInterval.mapTo(kWhiteBalanceSliderInterval, temperature);
    // The fraction is cut before the clamp: a mapped -0.7 becomes 0, 41.9 becomes 41 and 104.2
    // ends at 100.
    return static_cast<int>(std::clamp(std::trunc(mapped), kWhiteBalanceSliderInterval.min,
                                       kWhiteBalanceSliderInterval.max));
}

double whiteBalanceTemperature(int sliderValue)
{
    return kWhiteBalanceSliderInterval.mapTo(kWhiteBalanceTemperatureInterval, sliderValue);
}

} // namespace ui::filter
