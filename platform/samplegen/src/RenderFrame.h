#pragma once

#include "samplegen/Render.h"
#include "samplegen/Scene.h"

namespace samplegen::detail {

// Throws std::invalid_argument for options no frame can be rendered with.
void validate(const RenderOptions& options);

// The scene the options' frames record.
Scene sceneOf(const RenderOptions& options);

// Renders a frame of `scene` (whose size is the options' size) on all
// requested threads.
RgbImage renderFrame(const Scene& scene, const RenderOptions& options);

} // namespace samplegen::detail
