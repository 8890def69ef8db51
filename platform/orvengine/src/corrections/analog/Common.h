#pragma once

#include "render/BandGeometry.h"
#include "render/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Helpers the analog effects share: where a band's pixels lie on the input,
// smooth steps and seeded value noise on positions of the input, so that
// every pattern is the same at every level and in every band.
namespace Orv::render::analog {

// The effects place their shapes on the image as it is shown: in
// full-resolution pixels of the output (the rotation applied), with the
// output's width and height.
struct OutputFrame {
    float width = 1, height = 1; // full resolution
    int rotation = 0;
    float inputWidth = 1, inputHeight = 1;
    float scale = 1;             // full-resolution pixels per pixel of the level
    int originX = 0, originY = 0;

    explicit OutputFrame(const BandGeometry& g)
        : rotation(g.rotation & 3), inputWidth(float(g.inputWidth)), inputHeight(float(g.inputHeight)),
          scale(g.levelScale()), originX(g.originX), originY(g.originY)
    {
        const bool swap = (rotation & 1) != 0;
        width = swap ? inputHeight : inputWidth;
        height = swap ? inputWidth : inputHeight;
    }
    // Centre of band pixel (x, y) in full-resolution output pixels.
    float x(int bx) const { return (float(originX + bx) + 0.5f) * scale; }
    float y(int by) const { return (float(originY + by) + 0.5f) * scale; }
    float halfDiagonal() const { return 0.5f * std::sqrt(width * width + height * height); }
    // A normalised input position (as the parameters give points) in
    // full-resolution output pixels.
    void fromInput(float nx, float ny, float& ox, float& oy) const
    {
        const float ix = nx * inputWidth, iy = ny * inputHeight;
        switch (rotation) {
        case 1: ox = inputHeight - iy; oy = ix; break;
        case 2: ox = inputWidth - ix; oy = inputHeight - iy; break;
        case 3: ox = iy; oy = inputWidth - ix; break;
        default: ox = ix; oy = iy; break;
        }
    }
    // Full-resolution output pixels to normalised input coordinates.
    void toInput(float ox, float oy, float& nx, float& ny) const
    {
        float ix, iy;
        outputToInput(rotation, inputWidth, inputHeight, ox, oy, ix, iy);
        nx = ix / inputWidth;
        ny = iy / inputHeight;
    }
};

// Uniform in [0, 1) for an integer and a seed.
inline float unit(std::uint32_t i, std::uint32_t seed)
{
    return float(hash32(i * 0x9E3779B1u ^ hash32(seed)) >> 8) * (1.0f / 16777216.0f);
}

// Smooth value noise in [-1, 1] with cells of one unit.
inline float valueNoise(float x, float y, std::uint32_t seed)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const std::int32_t ix = std::int32_t(fx), iy = std::int32_t(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const float a = latticeNoise(ix, iy, seed), b = latticeNoise(ix + 1, iy, seed);
    const float c = latticeNoise(ix, iy + 1, seed), d = latticeNoise(ix + 1, iy + 1, seed);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

// Octaves of value noise, each twice as fine and half as strong; about
// [-1, 1].
inline float fractalNoise(float x, float y, int octaves, std::uint32_t seed)
{
    float sum = 0.0f, amplitude = 0.5f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * valueNoise(x, y, seed + std::uint32_t(i) * 0x632BE5ABu);
        norm += amplitude;
        amplitude *= 0.5f;
        x *= 2.0f;
        y *= 2.0f;
    }
    return sum / norm;
}

} // namespace Orv::render::analog
