#pragma once

#include "samplegen/Scene.h"

namespace samplegen::detail {

// Throws std::invalid_argument for a size no scene can have.
void checkSceneSize(int width, int height);

// The rectangle between fractions of the width and height.
Rect fractionRect(int w, int h, float x0, float y0, float x1, float y1);

// The fine-texture scene's radiance at a continuous position (pixel (x, y)
// covers x..x+1).
void textureRadiance(const TextureLayout& layout, float px, float py, float* rgb);

} // namespace samplegen::detail
