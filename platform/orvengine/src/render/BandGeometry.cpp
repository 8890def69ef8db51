/*
 * Turns band pixels into positions on the unrotated input: band origin and level scale first, then
 * the rotation, then division by the input size. toInput does this for one pixel, while rowPlace
 * packs the same terms for kernels that take a whole row.
 */
#include "render/BandGeometry.h"

#include <cmath>

namespace Orv::render {

void outputToInput(int rotation, float w, float h, float ox, float oy, float& ix, float& iy)
{
    // The mask wraps any count of turns, so 5 acts as 1. For one turn of a 400 x 300 input, output
    // (300, 0), the top right corner, shows input (0, 0).
    switch (rotation & 3) {
    case 1: ix = oy; iy = h - ox; break;
    case 2: ix = w - ox; iy = h - oy; break;
    case 3: ix = w - oy; iy = ox; break;
    default: ix = ox; iy = oy; break;
    }
}

void BandGeometry::toInput(int x, int y, float& nx, float& ny) const
{
    const float s = levelScale();
    // Centre of the level pixel in full-resolution output coordinates.
    const float ox = (float(originX + x) + 0.5f) * s;
    const float oy = (float(originY + y) + 0.5f) * s;
    const float w = float(inputWidth), h = float(inputHeight);
    float ix, iy;
    outputToInput(rotation, w, h, ox, oy, ix, iy);
    nx = ix / w;
    ny = iy / h;
}

float BandGeometry::inputDiagonal() const
{
    return std::sqrt(float(inputWidth) * float(inputWidth) + float(inputHeight) * float(inputHeight));
}

simd::RowPlace BandGeometry::rowPlace(int y) const
{
    simd::RowPlace place;
    place.originX = originX;
    place.scale = levelScale();
    place.oy = (float(originY + y) + 0.5f) * place.scale;
    place.rotation = rotation;
    place.width = float(inputWidth);
    place.height = float(inputHeight);
    return place;
}

} // namespace Orv::render
