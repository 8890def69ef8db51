/*
 * Holds the two constant tables that sort zoom levels into fixed ratios and those that depend on
 * the view.
 */
#include "image/ZoomTables.h"

namespace ui::image {

using ZoomLevel = ZoomModelItem::ZoomLevel;

// The zoom is factor / 2^exponent: RATIO_10 is 0.8 / 8 = 0.1 and RATIO_33 is 0.66 / 2 = 0.33.
const std::map<ZoomLevel, FixedZoomLevel> kFixedZoomLevels = {
    {ZoomLevel::RATIO_10, {3, 0.8f}},   {ZoomLevel::RATIO_25, {2, 1.0f}},   {ZoomLevel::RATIO_33, {1, 0.66f}},
    {ZoomLevel::RATIO_50, {1, 1.0f}},   {ZoomLevel::RATIO_75, {0, 0.75f}},  {ZoomLevel::RATIO_100, {0, 1.0f}},
    {ZoomLevel::RATIO_150, {0, 1.5f}},  {ZoomLevel::RATIO_200, {0, 2.0f}},  {ZoomLevel::RATIO_300, {0, 3.0f}},
    {ZoomLevel::RATIO_400, {0, 4.0f}},  {ZoomLevel::RATIO_800, {0, 8.0f}},  {ZoomLevel::RATIO_1600, {0, 16.0f}},
};

const std::set<ZoomLevel> kViewSizeZoomLevels = {ZoomLevel::FIT,  ZoomLevel::FIT_V_HALF,  ZoomLevel::FIT_H_HALF,
                                                 ZoomLevel::FILL, ZoomLevel::FILL_V_HALF, ZoomLevel::FILL_H_HALF};

} // namespace ui::image
