/*
 * Tints shadows and highlights with a hue of their own, depending on each pixel's luminance. The
 * group's read() fills ToningParams from the finishing adjustments, and apply() passes them to
 * applyToning(), which changes the image in place. Both zones fade into each other around a
 * movable split, and the tint dies away toward black and white.
 */
#include "corrections/Toning.h"

#include "render/ColorManagement.h"
#include "render/Kernels.h"
#include "render/PixelMath.h"
#include "render/Pipeline.h"
#include "render/VectorKernels.h"

#include <algorithm>

namespace Orv::render {

void applyToning(FloatImage& image, const ToningParams& params)
{
    if (!params.active())
        return;
    const auto low = hueColor(params.lowHue), high = hueColor(params.highHue);
    // The balance moves the split between 0.2 and 0.8. A positive balance raises it, so more of
    // the range takes the shadow color.
    const float split = 0.5f + 0.3f * std::clamp(params.balance, -1.0f, 1.0f);
    // The overall strength multiplies each zone's own, so either at 0 leaves that zone untoned.
    // With 100 and 50 the factor is 0.25 x 1 x 0.5 = 0.125.
    const float ls = 0.25f * params.strength * params.lowStrength;
    const float hs = 0.25f * params.strength * params.highStrength;
    const bool vector = vectorKernels();
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        float* planes[3] = {image.row(0, y), image.row(1, y), image.row(2, y)};
        const int done =
            vector ? simd::toning(planes[0], planes[1], planes[2], w, split, ls, hs, low.data(), high.data()) : 0;
        for (int x = done; x < w; ++x) {
            // The luminance is taken before any channel is written, so all three channels use the
            // same weights.
            const float l = kLumaR * planes[0][x] + kLumaG * planes[1][x] + kLumaB * planes[2][x];
            // The two weights sum to 1 at every luminance. With the split at 0.5, the highlights
            // start at 0.15, are level with the shadows at 0.5 and take over fully at 0.85.
            const float hw = smoothstep(split - 0.35f, split + 0.35f, l);
            const float lw = 1.0f - hw;
            // The parabola is 1 at l = 0.5, 0.75 at 0.25 and 0 at both ends, which keeps black and
            // white neutral. Without the clamp it would turn negative above 1 and reverse the tint
            // there.
            const float bell = 4.0f * std::clamp(l, 0.0f, 1.0f) * (1.0f - std::clamp(l, 0.0f, 1.0f));
            // Measured from 0.5, a color component adds or subtracts: one above 0.5 raises its
            // channel, one below lowers it.
            for (int c = 0; c < 3; ++c)
                planes[c][x] += bell * (ls * lw * (low[c] - 0.5f) + hs * hw * (high[c] - 0.5f));
        }
    }
}

namespace {

class ToningGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "toning"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = keysAt(
            {"DuvuroLumoParams/FinishingAdjustments"},
            {{"toningStrength", KeyKind::Number, 0, 100, 0, "toning: a zone is toned by this times its own strength"},
             {"toneHueLow", KeyKind::Number, 0, 359, 30, "hue of the shadows"},
             {"toneStrengthLow", KeyKind::Number, 0, 100, 0, "toning of the shadows"},
             {"toneHueHigh", KeyKind::Number, 0, 359, 50, "hue of the highlights"},
             {"toneStrengthHigh", KeyKind::Number, 0, 100, 0, "toning of the highlights"},
             slider("toneHueBalance", "where the shadows end and the highlights begin")});
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        // Without this group the toning in the settings stays as it was.
        if (!top.isGroup("DuvuroLumoParams"))
            return;
        const KeyReader fin = top.at("DuvuroLumoParams").at("FinishingAdjustments");
        ToningParams& t = out.toning;
        // These values are assigned, not added as in the structure group. Strengths are scaled to
        // 0..1, while the hues stay in degrees for hueColor().
        t.strength = float(fin.number("toningStrength") / 100.0);
        t.lowHue = float(fin.number("toneHueLow"));
        t.lowStrength = float(fin.number("toneStrengthLow") / 100.0);
        t.highHue = float(fin.number("toneHueHigh"));
        t.highStrength = float(fin.number("toneStrengthHigh") / 100.0);
        t.balance = fin.slider("toneHueBalance");
    }

    bool active(const RenderSettings& s) const override { return s.toning.active(); }
    void apply(Band& band, const RenderSettings& s) const override { applyToning(band.image, s.toning); }
};

} // namespace

const CorrectionGroup& toningGroup()
{
    static const ToningGroup group;
    return group;
}

} // namespace Orv::render
