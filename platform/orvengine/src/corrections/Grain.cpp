/*
 * Adds the same noise value to all three channels of a pixel, so grain changes brightness and
 * leaves the differences between channels alone. read() fills two independent parameter sets, the
 * general grain and the film's own, and apply() lays them over the image one after the other. The
 * noise follows from the seed and the full-resolution position, not the place within the band, so
 * neighbouring bands agree where they meet.
 */
#include "corrections/Grain.h"

#include "corrections/analog/GrainTypes.h"

#include "render/ColorManagement.h"
#include "render/Kernels.h"
#include "render/PixelMath.h"
#include "render/Pipeline.h"
#include "render/VectorKernels.h"

#include <algorithm>
#include <cmath>

namespace Orv::render {

void applyGrain(FloatImage& image, const BandGeometry& geometry, const GrainParams& params)
{
    if (!params.active())
        return;
    // Value noise on a lattice of `size` full-resolution pixels, so the
    // grain has the same size at every level; where a level pixel covers
    // several grains they average out.
    const float cell = std::max(params.size, 0.5f);
    const float s = geometry.levelScale();
    const float grainsPerPixel = s / cell;
    // With s = 4 and cells of 1 pixel, a level pixel spans 4 x 4 grains, whose average varies a
    // quarter as much, so the amplitude is divided by 4. The max leaves it alone where a grain is
    // larger than a pixel.
    const float amplitude = 0.08f * params.intensity / std::max(1.0f, grainsPerPixel);
    // Softness 0.5 gives hardness 0.5, and -0.5 gives 1.5. The limits keep hardness within 0.1..2,
    // so the 1 / hardness below stays finite.
    const float hardness = 1.0f + std::clamp(-params.softness, -0.9f, 1.0f);
    const bool vector = vectorKernels();
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        float* r = image.row(0, y);
        float* g = image.row(1, y);
        float* b = image.row(2, y);
        // Position of the pixel's centre, counted in cells from the image's origin. The floor
        // below also holds for negative positions, where a cast would round toward 0 and make the
        // fraction negative.
        const float fy = (float(geometry.originY + y) + 0.5f) * s / cell;
        const std::int32_t iy = std::int32_t(std::floor(fy));
        const float ty = fy - float(iy);
        const simd::GrainRow row{cell, amplitude, hardness, iy, ty, hash32(std::uint32_t(iy) + params.seed),
                                 hash32(std::uint32_t(iy + 1) + params.seed)};
        // The vector kernel returns how many pixels it did from the left, and the loop below
        // finishes the row. A change to the formula must be made in both, or the two parts of a
        // row would differ.
        const int done = vector ? simd::grain(r, g, b, w, geometry.rowPlace(y), row) : 0;
        for (int x = done; x < w; ++x) {
            const float fx = (float(geometry.originX + x) + 0.5f) * s / cell;
            const std::int32_t ix = std::int32_t(std::floor(fx));
            const float tx = fx - float(ix);
            const float n00 = latticeNoise(ix, iy, params.seed), n10 = latticeNoise(ix + 1, iy, params.seed);
            const float n01 = latticeNoise(ix, iy + 1, params.seed), n11 = latticeNoise(ix + 1, iy + 1, params.seed);
            float n = (n00 * (1 - tx) + n10 * tx) * (1 - ty) + (n01 * (1 - tx) + n11 * tx) * ty;
            // Works on the magnitude and restores the sign, as pow() of a negative number with a
            // fractional exponent is NaN. Hardness 2 lifts 0.25 to 0.5, and hardness 0.5 lowers it
            // to 0.0625.
            n = std::copysign(std::pow(std::abs(n), 1.0f / hardness), n);
            // The weight made from this luma runs from 0.35 at black and white to 0.35 + 2.6 x
            // 0.25 = 1.0 at 0.5. Without the clamps it could turn negative for values outside
            // 0..1.
            const float l = kLumaR * r[x] + kLumaG * g[x] + kLumaB * b[x];
            // Grain shows most in the midtones.
            const float delta = amplitude * n * (0.35f + 2.6f * std::clamp(l, 0.0f, 1.0f) * (1.0f - std::clamp(l, 0.0f, 1.0f)));
            r[x] += delta;
            g[x] += delta;
            b[x] += delta;
        }
    }
}

namespace {

class GrainGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "grain"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = [] {
            std::vector<Key> k = keysAt(
                {""}, {{"GrainActive", KeyKind::Switch, 0, 0, 0, "film grain: value noise, strongest in the midtones, the same at every level and in every render"},
                       {"GrainIntensity", KeyKind::Number, 0, 200, 100, "its strength (with GrainActive)"},
                       {"GrainSize", KeyKind::Number, 1, 10, 1, "cells of this many full-resolution pixels"},
                       {"GrainType", KeyKind::Text, 0, 0, 0, "the grain's character (a grain identifier): size, strength and hardness"}});
            addKeys(k, keysAt({"DuvuroLumoParams/FilmTypes"},
                              {{"grainSliderStrength", KeyKind::Number, 1, 500, 500, "the film's own grain: grains per pixel, cells of 1 / sqrt(grains) pixels (at least half a pixel), strength 1.2 / grains^(1/4)"},
                               slider("grainSliderSoftness", "its hardness: negative softer, positive harder")}));
            return k;
        }();
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        if (top.flag("GrainActive")) {
            out.grain.intensity = float(top.number("GrainIntensity") / 100.0);
            out.grain.size = float(top.number("GrainSize"));
            // Differs from the film grain's seed, so the two layers do not repeat the same
            // pattern.
            out.grain.seed = 0x5EED;
            out.grain = analog::withCharacter(out.grain, analog::grainCharacter(top.text("GrainType")));
        }
        const KeyReader film = top.at("DuvuroLumoParams").at("FilmTypes");
        // The presence of the key is the switch here; there is no separate flag.
        if (film.has("grainSliderStrength")) {
            const double grains = film.number("grainSliderStrength");
            // Needs a count above 0, which the declared minimum of 1 provides. 16 grains give
            // intensity 0.6 and size 0.25, which applyGrain() raises to its smallest cell of 0.5.
            out.filmGrain.intensity = float(1.2 / std::pow(grains, 0.25));
            out.filmGrain.size = float(1.0 / std::sqrt(grains));
            // The slider rises toward hard grain and softness toward soft, hence the minus sign.
            out.filmGrain.softness = -film.slider("grainSliderSoftness");
            out.filmGrain.seed = 0xF11A;
        }
    }

    bool active(const RenderSettings& s) const override { return s.grain.active() || s.filmGrain.active(); }
    void apply(Band& band, const RenderSettings& s) const override
    {
        // Either set may be off, since applyGrain() returns at once for an inactive one.
        applyGrain(band.image, band.geometry, s.grain);
        applyGrain(band.image, band.geometry, s.filmGrain);
    }
};

} // namespace

const CorrectionGroup& grainGroup()
{
    static const GrainGroup group;
    return group;
}

} // namespace Orv::render
