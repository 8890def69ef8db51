#pragma once

#include "image/ZoomModel.h"

#include <cstdint>
#include <map>
#include <set>

namespace ui::image {

// A fixed zoom as mantissa × 2^-exponent (physical zoom).
struct FixedZoom {
    std::int32_t exponent;
    float mantissa;
};

// The fixed zoom levels, RATIO_10 to RATIO_1600.
const std::map<ZoomModelItem::ZoomLevel, FixedZoom>& fixedZoomTable();
// The levels that follow the size of the preview zone.
const std::set<ZoomModelItem::ZoomLevel>& fitFillLevels();

} // namespace ui::image
