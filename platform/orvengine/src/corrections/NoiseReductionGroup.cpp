/*
 * Runs the noise filter over a band and, where color ranges or a display mode ask for it, splits
 * the filter's change into a luminance and a color part. Reading turns the parameters into one
 * strength for luminance and one for color, and moving to a smaller level adapts them to the
 * source's noise statistics. The color ranges have to be in the settings before this group reads,
 * since their largest strengths replace the global ones.
 */
#include "corrections/NoiseReductionGroup.h"

#include "corrections/ColorRanges.h"
#include "corrections/DisplayModes.h"
#include "render/Pipeline.h"
#include "render/SourceImage.h"

#include <algorithm>
#include <cmath>

namespace Orv::render {

namespace {

class NoiseReductionGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "noise reduction"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = keysAt(
            {""},
            {{"QuellContrastNoise", KeyKind::Number, 0, 200, 100, "noise reduction of the luminance: 0 none, 100 the recommended strength, 200 the strongest"},
             {"QuellColorNoise", KeyKind::Number, 0, 200, 100, "noise reduction of the color"},
             {"QuellEdgePreservation", KeyKind::Switch, 0, 0, 0, "weakens the luminance smoothing (with the strength below)"},
             {"QuellEdgePreservationStrength", KeyKind::Number, 0, 1, 0.5, "the luminance strength times 1 - strength / 2"}});
        return keys;
    }

    // With color ranges (read before) the filter runs at their largest
    // strengths, and each pixel takes its own share of the result.
    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        const ColorRangeSet& ranges = out.colorRanges.noise;
        // With neither strength key present and no active ranges the noise settings stay
        // untouched; the edge preservation keys alone do not start a reduction.
        if (!top.has("QuellContrastNoise") && !top.has("QuellColorNoise") && !ranges.active)
            return;
        NoiseParams& n = out.noise;
        n.luminance = ranges.active ? ranges.largest(0) : float(top.number("QuellContrastNoise") / 100.0);
        n.chrominance = ranges.active ? ranges.largest(1) : float(top.number("QuellColorNoise") / 100.0);
        if (top.flag("QuellEdgePreservation")) {
            // A strength of 0.5 gives a factor of 0.75, so a luminance strength of 1.0 becomes
            // 0.75. The factor is kept beside the product because apply needs it to compare the
            // ranges' strengths, which do not contain it, with the reduced one.
            n.edgePreservation = 1.0f - 0.5f * float(top.number("QuellEdgePreservationStrength"));
            n.luminance *= n.edgePreservation;
        }
    }

    void toLevel(RenderSettings& s, int level, const SourceImage& source) const override
    {
        if (s.noise.active())
            s.noise = s.noise.atLevel(source.statistics().noise, level);
    }

    bool active(const RenderSettings& s) const override { return s.noise.active(); }
    int reach(const RenderSettings& s) const override { return s.noise.reach(); }


    void apply(Band& band, const RenderSettings& s) const override
    {
        FloatImage& image = band.image;
        const float* luminanceShare = band.planes.filled(kNoiseLuminanceStrengthSlot);
        const float* colorShare = band.planes.filled(kNoiseColorStrengthSlot);
        const bool effect = s.display.needsNoiseEffect();
        // Without shares or an effect display the filter's result is final, so the copy of the
        // band and the second pass over the pixels are skipped.
        if (!luminanceShare && !effect) {
            applyNoiseReduction(image, band.geometry.originX, band.geometry.originY, s.noise, band.needed);
            return;
        }
        float* before[3] = {band.planes.scratch(kBeforeSlot), band.planes.scratch(kBeforeSlot + 1),
                            band.planes.scratch(kBeforeSlot + 2)};
        const std::size_t n = image.planeSize();
        // The filter works in place, so the input has to be saved first; the pixel loop needs it
        // to find what the filter changed.
        for (int c = 0; c < 3; ++c)
            std::copy(image.plane(c), image.plane(c) + n, before[c]);
        applyNoiseReduction(image, band.geometry.originX, band.geometry.originY, s.noise, band.needed);
        float* luminanceEffect = effect ? band.planes.scratch(kNoiseLuminanceEffectSlot) : nullptr;
        float* colorEffect = effect ? band.planes.scratch(kNoiseColorEffectSlot) : nullptr;
        // The filter's luminance is the mean of the channels; the rest of a
        // change is its color.
        const float luminanceScale = luminanceShare && s.noise.luminance > 0.0f
                                         ? s.noise.edgePreservation / s.noise.luminance : 0.0f;
        const float colorScale = colorShare && s.noise.chrominance > 0.0f ? 1.0f / s.noise.chrominance : 0.0f;
        for (std::size_t i = 0; i < n; ++i) {
            float d[3];
            for (int c = 0; c < 3; ++c)
                d[c] = image.plane(c)[i] - before[c][i];
            const float dy = (d[0] + d[1] + d[2]) / 3.0f;
            float ky = 1.0f, kc = 1.0f;
            if (luminanceShare) {
                // The share is measured against the strength the filter ran at. With a largest
                // range strength of 1.5 and an edge factor of 0.75 the filter runs at 1.125 and
                // the scale is 0.667, so a pixel with strength 0.75 keeps 0.5 of the luminance
                // change. The limit of 1 stops a pixel from going beyond the filter's own result.
                ky = std::min(1.0f, luminanceShare[i] * luminanceScale);
                kc = std::min(1.0f, colorShare[i] * colorScale);
                for (int c = 0; c < 3; ++c)
                    image.plane(c)[i] = before[c][i] + ky * dy + kc * (d[c] - dy);
            }
            if (effect) {
                // Without shares both factors are 1 and the recorded effect is the filter's full
                // change. The luminance effect keeps its sign, while the color effect is the
                // largest deviation among the channels and has none.
                luminanceEffect[i] = ky * dy;
                colorEffect[i] = kc * std::max({std::abs(d[0] - dy), std::abs(d[1] - dy), std::abs(d[2] - dy)});
            }
        }
        if (effect) {
            // Marked after the loop, when both planes hold a value for each pixel.
            band.planes.markFilled(kNoiseLuminanceEffectSlot);
            band.planes.markFilled(kNoiseColorEffectSlot);
        }
    }

private:
    static constexpr int kBeforeSlot = 0x4E0A0;
};

} // namespace

const CorrectionGroup& noiseReductionGroup()
{
    static const NoiseReductionGroup group;
    return group;
}

} // namespace Orv::render
