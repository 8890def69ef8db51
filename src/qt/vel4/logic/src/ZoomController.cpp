/*
 * Works out how many halvings a preview may have, and the scale that belongs to a level.
 */
#include "ZoomController.h"

#include <algorithm>
#include <cmath>

namespace vel::plugin::logic {

namespace {
// A preview side never drops below this many pixels.
constexpr double kMinimumPreviewSide = 72.0;
} // namespace

std::uint32_t ZoomController::computeMaxScaleLevel(std::uint32_t width, std::uint32_t height, double maxScreenSide,
                                                   std::uint32_t cap) const
{
    std::uint32_t longSide = std::max(width, height);
    const std::uint32_t shortSide = std::min(width, height);
    std::uint32_t level = 0;
    // An image of 4000 x 3000 for a screen side of 1000 halves twice: the long side goes 4000,
    // 2000, 1000 and then fits. The short side must also keep the minimum after the next halving.
    while (static_cast<double>(longSide) > maxScreenSide &&
           std::pow(2.0, -static_cast<double>(level + 1)) * shortSide >= kMinimumPreviewSide) {
        ++level;
        longSide >>= 1;
    }
    return std::min(level, cap);
}

float ZoomController::scaleForLevel(std::int32_t level) const
{
    return std::pow(2.0f, -static_cast<float>(level));
}

} // namespace vel::plugin::logic
