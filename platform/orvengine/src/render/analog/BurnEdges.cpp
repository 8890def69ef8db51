#include "render/analog/BurnEdges.h"

#include "render/analog/Common.h"

#include <vector>

namespace Orv::render::analog {

namespace {

// How much of the burn a point at distance d (fraction of half the image)
// from the edge gets.
float burn(const BurnEdgesParams::Side& s, float d)
{
    if (s.strength <= 0.0f || s.size <= 0.0f)
        return 0.0f;
    const float full = s.size * (1.0f - s.transition);
    if (d <= full)
        return s.strength;
    if (d >= s.size)
        return 0.0f;
    return s.strength * (1.0f - smooth01((d - full) / (s.size - full)));
}

} // namespace

void applyBurnEdges(FloatImage& band, const BandGeometry& geometry, const BurnEdgesParams& p)
{
    if (!p.active())
        return;
    const OutputFrame frame(geometry);
    const float halfW = 0.5f * frame.width, halfH = 0.5f * frame.height;
    // Gains of the light, as square roots on the p-domain: one per column
    // times one per row.
    thread_local std::vector<float> columns;
    columns.resize(std::size_t(band.width()));
    for (int x = 0; x < band.width(); ++x) {
        const float ox = frame.x(x);
        columns[std::size_t(x)] = std::sqrt((1.0f - 0.92f * burn(p.sides[0], ox / halfW)) *
                                            (1.0f - 0.92f * burn(p.sides[2], (frame.width - ox) / halfW)));
    }
    for (int y = 0; y < band.height(); ++y) {
        const float oy = frame.y(y);
        const float rowGain = std::sqrt((1.0f - 0.92f * burn(p.sides[1], oy / halfH)) *
                                        (1.0f - 0.92f * burn(p.sides[3], (frame.height - oy) / halfH)));
        for (int c = 0; c < 3; ++c) {
            float* row = band.row(c, y);
            for (int x = 0; x < band.width(); ++x)
                row[x] *= rowGain * columns[std::size_t(x)];
        }
    }
}

} // namespace Orv::render::analog
