#pragma once

#include "render/FloatImage.h"

#include <array>
#include <vector>

namespace Orv::render {

// Noise reduction works on a luminance and two color differences of the
// p-domain RGB: orthogonal, so that noise independent per RGB channel stays
// independent in them.
//   Y = (R + G + B) / 3,  U = (R - B) / 2,  V = (2 G - R - B) / 4
inline void toYuv(float r, float g, float b, float& y, float& u, float& v)
{
    y = (r + g + b) * (1.0f / 3.0f);
    u = (r - b) * 0.5f;
    v = (2.0f * g - r - b) * 0.25f;
}
inline void fromYuv(float y, float u, float v, float& r, float& g, float& b)
{
    const float c = y - v * (2.0f / 3.0f);
    r = c + u;
    g = y + v * (4.0f / 3.0f);
    b = c - u;
}

// The same for rows of planes that never overlap.
void toYuvRow(const float* r, const float* g, const float* b, float* y, float* u, float* v, int n);
void fromYuvRow(const float* y, const float* u, const float* v, float* r, float* g, float* b, int n);

// How strong the noise of an image is and how it depends on brightness: the
// noise sigma (p-domain) of Y, U and V at brightness nodes Y = i / (kNodes - 1).
struct NoiseProfile {
    static constexpr int kNodes = 8;
    std::array<std::array<float, kNodes>, 3> sigma{};

    // Sigma of a channel at brightness y (p-domain), interpolated between
    // the nodes and constant beyond them.
    float at(int channel, float y) const;
    // The profile of a scale level: averaging 4^n pixels divides sigma by 2^n.
    NoiseProfile scaled(float factor) const;
};

// Measures a profile from tiles of an image: in each tile the robust sigma
// of every channel at the tile's brightness, from the residue of each pixel
// against its two neighbours along the direction that leaves least (so that
// strands, lines and edges, which run along some direction, count little).
// Texture only ever raises a tile's figure, so each brightness takes the
// quiet end of its tiles, held within a factor of two of the quiet end of
// all tiles: a brightness that only textured tiles show then does not pass
// for very noisy.
class NoiseProfileEstimator {
public:
    // A tile of linear working RGB (three planes), and where it lies.
    void addTile(const FloatImage& linear, const PixelRect& where = {});
    NoiseProfile profile() const;
    // Where the brightnesses were measured: for each brightness the tiles
    // show, the tile that gave its figure.
    std::vector<PixelRect> measuredAreas() const;

private:
    struct Tile {
        float brightness;
        std::array<float, 3> sigma;
        PixelRect where;
    };
    std::vector<Tile> m_tiles;
};

} // namespace Orv::render
