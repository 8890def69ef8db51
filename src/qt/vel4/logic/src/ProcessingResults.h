#pragma once

#include "tasks/TaskTypes.h"

#include "orv/ColorSpace.h"
#include "orv/Geometry.h"
#include "orv/PixelData.h"
#include "orv/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vel::plugin::logic {

// One finished render as the user interface receives it. A record without
// pixel data and without options is the empty result of a task that
// produced nothing; observers match it to their request by type and id.
struct ProcessingResults {
    using CpColors = std::vector<std::pair<std::uint32_t, Orv::Color>>;

    ImageType type = ImageType::Input;
    std::shared_ptr<Orv::PixelData> pixelData;
    Orv::Dictionary options;
    std::string id;
    std::int32_t scale = 1;
    std::int32_t lowScaleAddition = 0;
    Orv::Rect area;
    // Where the rendered pixels sit, in full-resolution output coordinates.
    Orv::Rect outputArea;
    Orv::Size scaledSize;
    std::optional<CpColors> cpColors;
    std::uint64_t sequenceNumber = 0;
};

} // namespace vel::plugin::logic
