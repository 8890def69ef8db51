/*
 * Turns an image into a monochrome one with three equal channels. The group's read() fills
 * MonoParams from the parameters, and apply() hands them to applyBlackAndWhite, which mixes the
 * channels in linear light with luminance weights tinted by the filter color. When a film
 * sensitivity is set, the result is then scaled by the pixel's hue and saturation. The vector
 * kernel does the first part of each row and the scalar loop the rest, so both have to follow the
 * same formula.
 */
#include "corrections/BlackAndWhite.h"

#include "render/ColorManagement.h"
#include "render/Kernels.h"
#include "render/PixelMath.h"
#include "render/Pipeline.h"
#include "render/VectorKernels.h"

#include <algorithm>
#include <cmath>

namespace Orv::render {

void applyBlackAndWhite(FloatImage& image, const MonoParams& params)
{
    if (!params.active)
        return;
    // A color filter in front of the film: its transmission per channel.
    const auto filter = hueColor(params.filterHue);
    // Halved so that s runs from 0 (no filter) to 1 (filter alone). At strength 1, s is 0.5: a
    // filter component of 1 gives a transmission of 1.5 and a component of 0 gives 0.65, so even
    // the blocked color still contributes.
    const float s = std::clamp(params.filterStrength, 0.0f, 2.0f) * 0.5f;
    float t[3];
    for (int c = 0; c < 3; ++c)
        t[c] = (1.0f - s) + s * (0.15f + 0.85f * filter[c]) * 2.0f;
    const float wr = kLumaR * t[0], wg = kLumaG * t[1], wb = kLumaB * t[2];
    // Brings the weights to a sum of 1, so a neutral pixel keeps its level whatever the filter's
    // color and strength.
    const float norm = 1.0f / (wr + wg + wb);
    const bool sensitive = std::any_of(params.sensitivity.begin(), params.sensitivity.end(),
                                       [](float v) { return v != 0.0f; });
    const auto& sens = params.sensitivity;
    // Red is repeated at the end, so the sector from magenta back to red has both its ends in the
    // table without wrapping the index.
    const float wheel[7] = {sens[0], sens[1], sens[2], sens[3], sens[4], sens[5], sens[0]};
    const bool vector = vectorKernels();
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        float* r = image.row(0, y);
        float* g = image.row(1, y);
        float* b = image.row(2, y);
        const int done = vector ? simd::blackAndWhite(r, g, b, w, wr, wg, wb, norm, sensitive ? wheel : nullptr) : 0;
        for (int x = done; x < w; ++x) {
            const float lr = fromP(r[x]), lg = fromP(g[x]), lb = fromP(b[x]);
            float mono = (wr * lr + wg * lg + wb * lb) * norm;
            if (sensitive) {
                // Hue on the six-sector wheel and the saturation of the pixel.
                const float mx = std::max({r[x], g[x], b[x]}), mn = std::min({r[x], g[x], b[x]});
                const float chroma = mx - mn;
                // The hue divides by the chroma, so near-gray pixels skip this step and keep the
                // plain mix.
                if (chroma > 1e-5f) {
                    float hue;
                    // Each sector is one unit wide, with red at 0, yellow at 1 and so on. For r
                    // 0.8, g 0.5, b 0.2 the chroma is 0.6 and the hue 0.5, halfway from red to
                    // yellow. Adding 6 before fmod brings the negative hues between magenta and
                    // red to the top of the wheel.
                    if (mx == r[x])
                        hue = std::fmod((g[x] - b[x]) / chroma + 6.0f, 6.0f);
                    else if (mx == g[x])
                        hue = (b[x] - r[x]) / chroma + 2.0f;
                    else
                        hue = (r[x] - g[x]) / chroma + 4.0f;
                    // Staying below 6 keeps k0 at 5 or less, within the six sensitivities.
                    hue = clampIndex(hue, 0.0f, 5.999f);
                    const int k0 = int(hue);
                    const int k1 = (k0 + 1) % 6;
                    const float f = hue - float(k0);
                    const float sens = params.sensitivity[k0] * (1.0f - f) + params.sensitivity[k1] * f;
                    const float sat = std::min(1.0f, chroma / std::max(mx, 1e-5f));
                    // In the example above the saturation is 0.6 / 0.8 = 0.75; with red at 0.4 and
                    // yellow at 0 the sensitivity is 0.2 and the gain 1.15. The floor of 0 keeps
                    // the gain from turning the value negative.
                    mono *= std::max(0.0f, 1.0f + sens * sat);
                }
            }
            const float p = toP(mono);
            r[x] = g[x] = b[x] = p;
        }
    }
}

namespace {

class BlackAndWhiteGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "black and white"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = [] {
            std::vector<Key> k{{"DuvuroLumoParams", KeyKind::Group, 0, 0, 0, "its presence turns the image black and white, all channels equal"},
                               {"DuvuroLumoParams/ColorFilter", KeyKind::Group, 0, 0, 0, "the color filter"},
                               {"DuvuroLumoParams/FilmTypes", KeyKind::Group, 0, 0, 0, "the film"}};
            addKeys(k, keysAt({"DuvuroLumoParams/ColorFilter"},
                              {{"colorFilterHue", KeyKind::Number, 0, 359, 0, "hue of a color filter in front of the film: its colors get lighter, the opposite ones darker"},
                               {"colorFilterStrength", KeyKind::Number, 0, 200, 0, "the filter's strength"},
                               {"colorFilterPresets", KeyKind::Text, 0, 0, 0,
                                "the filter's name in the engine's list \"colorFilterPresets\", which the panel marks; "
                                "the hue and strength are what shows"}}));
            addKeys(k, keysAt({"DuvuroLumoParams/FilmTypes"},
                              {slider("sensR", "sensitivity to red, weighted by saturation"),
                               slider("sensYe", "sensitivity to yellow"),
                               slider("sensG", "sensitivity to green"),
                               slider("sensCy", "sensitivity to cyan"),
                               slider("sensB", "sensitivity to blue"),
                               slider("sensMg", "sensitivity to magenta")}));
            return k;
        }();
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        // The group's presence alone switches the effect on, even with no values in it.
        if (!top.isGroup("DuvuroLumoParams"))
            return;
        const KeyReader d = top.at("DuvuroLumoParams");
        MonoParams& mono = out.mono;
        mono.active = true;
        const KeyReader f = d.at("ColorFilter");
        mono.filterHue = float(f.number("colorFilterHue"));
        mono.filterStrength = float(f.number("colorFilterStrength") / 100.0);
        const KeyReader film = d.at("FilmTypes");
        // The order is that of the hue wheel, because applyBlackAndWhite uses the sector number as
        // the index.
        const char* sens[6] = {"sensR", "sensYe", "sensG", "sensCy", "sensB", "sensMg"};
        for (int i = 0; i < 6; ++i)
            mono.sensitivity[i] = film.slider(sens[i]);
    }

    bool active(const RenderSettings& s) const override { return s.mono.active; }
    void apply(Band& band, const RenderSettings& s) const override { applyBlackAndWhite(band.image, s.mono); }
};

} // namespace

const CorrectionGroup& blackAndWhiteGroup()
{
    static const BlackAndWhiteGroup group;
    return group;
}

} // namespace Orv::render
