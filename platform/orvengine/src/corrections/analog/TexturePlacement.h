#pragma once

#include "corrections/analog/Common.h"
#include "corrections/analog/Texture.h"

namespace Orv::render::analog {

// Where one of the engine's textures lies on the output: its middle at a
// point (normalised input coordinates), turned by an angle (degrees,
// clockwise on the screen), covering the output, or in square tiles of a
// share of the output's longer side.
struct TexturePlacement {
    float centerX = 0.5f, centerY = 0.5f;
    float rotation = 0.0f;
    float tile = 0.0f; // 0: one texture over the whole output
};

// Texture coordinates of band pixels, from their place on the level alone,
// so that every band finds the same ones.
class TextureMapping {
public:
    TextureMapping(const Texture& texture, const BandGeometry& geometry, const TexturePlacement& placement);
    // The version of the texture whose pixels are about those of the level.
    const FloatImage& pixels() const { return *m_pixels; }
    // Row y of the band: its offsets, then the coordinates of pixel x.
    void row(int y, float& ru, float& rv) const;
    float u(int x, float ru) const { return ru + m_frame.x(x) * m_cos * m_sx; }
    float v(int x, float rv) const { return rv + m_frame.x(x) * m_sin * m_sy; }

private:
    OutputFrame m_frame;
    const FloatImage* m_pixels = nullptr;
    float m_cx = 0, m_cy = 0, m_cos = 1, m_sin = 0, m_sx = 1, m_sy = 1, m_offset = 0.5f;
};

// Calls f(channels, x, u, v) for every pixel of the band: the three rows of
// the pixel's row, its column and its texture coordinates.
template <typename F>
void overTexture(FloatImage& band, const TextureMapping& mapping, F&& f)
{
    for (int y = 0; y < band.height(); ++y) {
        float ru, rv;
        mapping.row(y, ru, rv);
        float* c[3] = {band.row(0, y), band.row(1, y), band.row(2, y)};
        for (int x = 0; x < band.width(); ++x)
            f(c, x, mapping.u(x, ru), mapping.v(x, rv));
    }
}

} // namespace Orv::render::analog
