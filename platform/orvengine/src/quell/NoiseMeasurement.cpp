/*
 * Writes noise data and a list of areas into a result dictionary. In manual mode each given
 * rectangle is converted to pixels and covered with square tiles, which feed one estimator under
 * one shared budget; otherwise the source's own statistics supply both. The areas go out
 * normalised again from whole pixels, so manual ones can differ slightly from what was asked.
 */
#include "quell/NoiseMeasurement.h"

#include "quell/NoiseData.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orv::quell {

namespace {

constexpr int kTileSide = 32;
constexpr int kSmallestTile = 8;
// Tiles measured at most, in one rectangle and in all of them.
constexpr int kTilesPerRectangle = 64;
constexpr int kTilesInAll = 256;

// A normalised rectangle in full-resolution pixels, clipped to the image;
// empty when it is not one.
render::PixelRect pixels(const Dictionary& r, int width, int height)
{
    double v[4];
    const char* keys[4] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = r.GetValueForKey(keys[i]).AsDouble(&ok);
        if (!ok || !std::isfinite(v[i]))
            return {};
    }
    const double x0 = std::clamp(v[0], 0.0, 1.0), y0 = std::clamp(v[1], 0.0, 1.0);
    // The far edge is clamped, not the width, so a rectangle that hangs over the image loses just
    // the overhanging part.
    const double x1 = std::clamp(v[0] + v[2], 0.0, 1.0), y1 = std::clamp(v[1] + v[3], 0.0, 1.0);
    // Rounds outwards so that partly covered pixels count: x 0.25 and width 0.5 on 1001 pixels
    // span 250.25 to 750.75, hence left 250 and width 501.
    const int left = int(std::floor(x0 * width)), top = int(std::floor(y0 * height));
    return {left, top, int(std::ceil(x1 * width)) - left, int(std::ceil(y1 * height)) - top};
}

// Measures tiles laid over the rectangle, as many as the budget leaves.
void measure(const render::SourceImage& source, const render::PixelRect& area, render::NoiseProfileEstimator& estimator,
             int& budget)
{
    // The tile shrinks to the shorter side of a small area: 20 x 100 pixels give five tiles of
    // side 20.
    const int side = std::min({kTileSide, area.width, area.height});
    if (side < kSmallestTile)
        return;
    // The step applies in both directions: 3200 x 3200 pixels hold 100 x 100 tiles, sqrt(10000 /
    // 64) is 12.5, so every 13th is used, 8 x 8 in all.
    const int across = area.width / side, down = area.height / side;
    // Evenly spread when the rectangle holds more tiles than it may use.
    const int step = std::max(1, int(std::ceil(std::sqrt(double(across) * down / kTilesPerRectangle))));
    render::FloatImage tile(side, side, 3);
    for (int ty = 0; ty < down; ty += step)
        for (int tx = 0; tx < across && budget > 0; tx += step, --budget) {
            const render::PixelRect where{area.x + tx * side, area.y + ty * side, side, side};
            source.fetchLinear(0, where, tile, 0, 0);
            estimator.addTile(tile, where);
        }
}

} // namespace

void addNoiseMeasurement(const render::SourceImage& source, const IReadableDictionary& parameters, Dictionary& out)
{
    const int width = source.width(), height = source.height();
    ValueArray rectangles;
    if (parameters.GetValueForKey("QuellMeasureMethod").AsString() == "Manual") {
        render::NoiseProfileEstimator estimator;
        // Runs down across the rectangles in their given order; whether it changed tells
        // afterwards if a tile was measured at all.
        int budget = kTilesInAll;
        for (const Value& entry : parameters.GetValueForKey("QuellMeasureManualRectangles").AsValueArray()) {
            const render::PixelRect area = pixels(entry.AsDictionary(), width, height);
            if (area.empty())
                continue;
            // Listed even when the budget is spent and none of its tiles is measured.
            rectangles.Append(normalisedRectangle(area, width, height));
            measure(source, area, estimator, budget);
        }
        // Rectangles too small for a tile measure nothing.
        if (budget < kTilesInAll)
            out.SetValueForKey("QuellEstimationProfile", Value(encodeNoiseData(estimator.profile())));
    } else {
        const render::SourceImage::Statistics& statistics = source.statistics();
        for (const render::PixelRect& area : statistics.noiseAreas)
            rectangles.Append(normalisedRectangle(area, width, height));
        out.SetValueForKey("QuellEstimationProfile", Value(encodeNoiseData(statistics.noise)));
    }
    out.SetValueForKey("QuellMeasureRectangles", Value(rectangles));
}

Value normalisedRectangle(const render::PixelRect& r, int width, int height)
{
    Dictionary d;
    d.SetValueForKey("x", Value(double(r.x) / width));
    d.SetValueForKey("y", Value(double(r.y) / height));
    d.SetValueForKey("width", Value(double(r.width) / width));
    d.SetValueForKey("height", Value(double(r.height) / height));
    return Value(d);
}

} // namespace Orv::quell
