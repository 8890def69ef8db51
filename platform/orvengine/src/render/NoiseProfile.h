#pragma once

#include "render/FloatImage.h"

#include <array>
#include <functional>
#include <optional>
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
// The same as toYuvRow, each pixel's Y, U, V in the place of its R, G, B.
void toYuvInPlace(float* r, float* g, float* b, int n);

// How the noise of an image spreads over neighbouring pixels, as it is on its
// flattest areas. White noise keeps the defaults; a camera's noise, which
// demosaicking spreads from each sensor sample over the pixels interpolated
// from it, keeps more of its strength on averaging and holds more of its power
// in the lower frequencies.
struct NoiseShape {
    static constexpr int kLevels = 3;      // scale levels measured; beyond them averaging halves sigma
    static constexpr int kCoefficients = 64; // of an 8 x 8 cosine block, row-major
    // The sigma of each channel at scale level n over its sigma at level 0.
    std::array<std::array<float, 3>, kLevels> levelFactor{{{1.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.25f}}};
    // The noise power of each coefficient over sigma^2, at levels 0 and 1.
    using Spectrum = std::array<float, kCoefficients>;
    std::array<std::array<Spectrum, 3>, 2> spectrum = white();

    // Channel c's factors and spectra taken from another shape.
    void copyChannel(const NoiseShape& from, int c);
    // The factor of level n, for any n >= 0.
    float factor(int channel, int level) const;
    // The shape as level n sees it: its factors relative to level n, its
    // spectra those of level n and n + 1 (white from level 2 on).
    NoiseShape atLevel(int level) const;

private:
    static std::array<std::array<Spectrum, 3>, 2> white();
};

// How strong the noise of an image is and how it depends on brightness: the
// noise sigma (p-domain) of Y, U and V at brightness nodes Y = i / (kNodes - 1);
// and how it spreads, which the noise data leaves out (white noise).
struct NoiseProfile {
    static constexpr int kNodes = 8;
    std::array<std::array<float, kNodes>, 3> sigma{};
    NoiseShape shape;

    // Sigma of a channel at brightness y (p-domain), interpolated between
    // the nodes and constant beyond them.
    float at(int channel, float y) const;
    // The same sigmas times a factor (the shape stays).
    NoiseProfile scaled(float factor) const;
    // The noise of scale level n (averaging 4^n pixels), with its shape as
    // that level sees it.
    NoiseProfile atLevel(int level) const;
};

// Measures a profile from tiles of an image: in each tile the robust sigma
// of every channel at the tile's brightness, from the residue of each pixel
// against its two neighbours along the direction that leaves least (so that
// strands, lines and edges, which run along some direction, count little).
// Texture only ever raises a tile's figure, so each brightness takes the
// quiet end of its tiles, held within a factor of two of the quiet end of
// all tiles, and within a step per brightness node of every brighter
// brightness's figure (for colour, as fast as luminance grows there if that
// is faster): a dark brightness that only textured tiles show then does not
// pass for much noisier than the brighter ones. Where the noise is a
// photograph's, spread by demosaicking, which falls towards the highlights,
// a brighter brightness holds no more than the darker ones (luminance at
// most a tenth more per node than the one next to black). Where colour's noise is white, luminance's is white too (texture
// raises luminance's spread, not colour's), and luminance is held near what
// colour implies for noise independent per channel. Colour also
// takes the middle of its brightness's tiles whose luminance is flat, where
// that reads more: a camera's colour noise differs with the colour, and the
// quiet end shows the quietest colour, not the brightness's. Only the quiet
// end's figures hold other brightnesses. Luminance also takes
// the quiet end of its tiles by their middle frequencies set against the
// noise's spectrum, where that reads less: dark random texture (foliage)
// raises the residue in every direction but those frequencies less. The
// residue sees less of noise that is spread over neighbouring pixels than
// there is: the flattest tiles, where the whole deviation from a smooth
// surface is noise, tell how the noise spreads (NoiseShape), and the tiles
// quiet for their brightness whose luminance is flat how much less the
// residue sees.
class NoiseProfileEstimator {
public:
    // A tile of linear working RGB (three planes), and where it lies.
    void addTile(const FloatImage& linear, const PixelRect& where = {});
    // `count` tiles measured at once, on the render threads: fetch(i, tile,
    // where) fills tile i and says where it lies. They count in the order of
    // their numbers, as if added one by one.
    void addTiles(int count, const std::function<void(int, FloatImage&, PixelRect&)>& fetch);
    NoiseProfile profile() const;
    // Where the brightnesses were measured: for each brightness the tiles
    // show, the tile that gave its figure.
    std::vector<PixelRect> measuredAreas() const;

private:
    // What a tile tells of one channel.
    struct Channel {
        float residue = 0.0f;                   // the directional residue's sigma
        std::array<float, NoiseShape::kLevels> deviation{}; // from a smooth surface, at levels 0, 1, 2
        std::array<NoiseShape::Spectrum, 2> power{};        // mean power of the 8 x 8 cosine coefficients, levels 0, 1
    };
    struct Tile {
        float brightness;
        std::array<Channel, 3> channel;
        PixelRect where;
    };
    // What one brightness node's tiles tell of channel c: its sigma and the
    // tile that gave it; colour also by the flat tiles when the luminance
    // spread is given.
    struct NodeFigure {
        bool measured = false;
        float sigma = 0.0f;
        PixelRect where;
        std::vector<std::size_t> quiet; // the tiles near its figure's residue
        float holding = 0.0f; // the quiet end's figure, which holds other nodes
        bool flat = false;    // enough of its tiles are flat to tell its noise themselves
    };
    std::array<NodeFigure, NoiseProfile::kNodes> nodeFigures(int c, float spread, float luminanceSpread = 0.0f,
                                                             bool byBand = true) const;
    // What a tile tells; none for a tile too small.
    static std::optional<Tile> measure(const FloatImage& linear, const PixelRect& where);
    // Each tile's luminance noise from its middle frequencies, in the
    // residue's units.
    std::vector<float> bandResidues() const;
    // Channel c's spread on the tiles quiet for their brightness whose
    // luminance is flat; `fallback` when too few are.
    float quietSpread(int c, float luminanceSpread, float fallback) const;
    // Measures channel c's shape on the flattest tiles into `shape`; returns
    // how much more noise there is than the residue shows there. Where the
    // luminance's flattest tiles are ranked by coarseness, `coarseTexture`
    // (if given) takes how much more spread the plain ranking tells.
    float measureShape(int c, NoiseShape& shape, float* coarseTexture = nullptr) const;
    // The luminance's spread, and whether colour tells white noise; its
    // shape into `shape` (white where colour tells white noise).
    struct LuminanceSpread {
        float spread;
        bool white;
        float coarseTexture = 1.0f; // the plain ranking's spread over the coarseness ranking's, or 1
    };
    LuminanceSpread luminanceSpread(NoiseShape& shape) const;

    std::vector<Tile> m_tiles;
};

} // namespace Orv::render
