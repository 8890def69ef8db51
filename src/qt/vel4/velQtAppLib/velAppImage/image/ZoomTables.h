#pragma once

#include "image/ZoomModel.h"

#include <cstdint>
#include <map>
#include <set>

namespace ui::image {

// A fixed zoom level: factor × 2^-exponent.
struct FixedZoomLevel {
    std::int32_t exponent;
    float factor;
};

// The fixed zoom levels, RATIO_10 to RATIO_1600; CUSTOM has no row.
extern const std::map<ZoomModelItem::ZoomLevel, FixedZoomLevel> kFixedZoomLevels;
// The levels whose zoom follows the size of the preview zone.
extern const std::set<ZoomModelItem::ZoomLevel> kViewSizeZoomLevels;

} // namespace ui::image
