#pragma once

#include "orv/ColorSpace.h"
#include "orv/Geometry.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Orv {
class Target;
}

// What the render tasks share: the engine-status line after a failed engine
// call, reading colors, gray levels and points from what a target renders,
// and the walk over the control points of a corrections document.
namespace vel::plugin::logic {

// One line with the target's status at the level: trace for no error and
// for a cancellation, warning for an ICC format error, error otherwise.
void logTargetEngineStatus(const Orv::Target& target, unsigned level, const std::string& message);

// The color, or gray level, of the area {x, y, box width, box height}
// sampled from a small render at scale level 1; empty for a null target or
// when the engine fails (logged).
std::optional<Orv::Color> getColorFromTarget(Orv::Target* target, const Orv::Rect& area);
std::optional<float> getGrayLevelFromTarget(Orv::Target* target, const Orv::Rect& area);
// The image point nearest to point whose gray level lies within tolerance
// of grayLevel, searched in the whole output at full resolution.
std::optional<Orv::VecBase2D_T<float>> getPointFromGrayLevel(Orv::Target* target, float grayLevel,
                                                             const Orv::VecBase2D_T<float>& point, float tolerance);

// Answers true to go on with the adjustment, false to leave it.
using CpPointCallback = std::function<bool(int localAdjustmentId, const nlohmann::json& point)>;

// Calls back with every control point center (older form) or reference
// color point (current form) of the local adjustments, last adjustment
// first. A malformed document ends the walk with one log line; nothing is
// thrown.
void execForEachCpCenterAndRefColorPoint(const nlohmann::json& corrections, const CpPointCallback& callback);

} // namespace vel::plugin::logic
