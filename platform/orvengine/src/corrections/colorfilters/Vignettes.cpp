// The vignettes of the color-filter stack: darkened or lightened edges, a
// colored edge, a brighter or darker middle, blurred edges.
#include "corrections/Vignette.h"
#include "corrections/colorfilters/Effects.h"

#include <cmath>

namespace Orv::render::colorfilters {

namespace {

// The function returned holds its own copy of the falloff, so the keys are read once here and not
// for each band, and it does not depend on the key reader living on.
GainFieldEffect::MakeField falloffField(const KeyReader& v)
{
    const Falloff falloff = Falloff::read(v);
    return [falloff](const BandGeometry& g) { return falloff.field(g); };
}

EffectPtr vignette(const KeyReader& v)
{
    const Falloff falloff = Falloff::read(v);
    VignetteParams params;
    params.strength = v.slider("vigStrength");
    params.size = falloff.size;
    params.shape = falloff.shape;
    params.centerX = falloff.centerX;
    params.centerY = falloff.centerY;
    // Parameters that would change nothing give a null effect.
    if (!params.active())
        return nullptr;
    return effectOf([params](FloatImage& image, const BandGeometry& g) { applyVignette(image, g, params); });
}

EffectPtr colorVignette(const KeyReader& v)
{
    const float strength = float(v.number("vigStrength") / 100.0);
    // A percent of 0 or less means no effect; the default of 60 gives a strength of 0.6.
    if (strength <= 0.0f)
        return nullptr;
    const std::array<float, 3> tint = tintGains(readColor(v, "vigColor"));
    std::array<float, 3> slope;
    // The slope is chosen so that 1 plus the slope lands on the tint at full strength: 1 + 1 * (t
    // - 1) = t. With strength 0.6 and a tint gain of 0.5 it is -0.3, which takes a gain of 1 down
    // to 0.7.
    for (int c = 0; c < 3; ++c)
        slope[c] = strength * (tint[c] - 1.0f);
    return std::make_shared<GainFieldEffect>(falloffField(v), std::array<float, 3>{1, 1, 1}, slope);
}

// Exposures of up to 1.5 EV.
EffectPtr darkenLightenCenter(const KeyReader& v)
{
    return exposureField(falloffField(v), v.slider("centerBrightness"), v.slider("borderBrightness"), 1.5f);
}

EffectPtr vignetteBlur(const KeyReader& v)
{
    const float blur = float(v.number("blurStrength") / 100.0);
    // The default strength of 50 gives sigma 1 + 15 * 0.5 = 8.5. At 0 the first link is null and
    // the exposure of the edges remains.
    return chain({blur > 0.0f ? std::make_shared<BlurMixEffect>(1.0f + 15.0f * blur, 1.0f, falloffField(v)) : nullptr,
                  exposureField(falloffField(v), 0.0f, v.slider("vigBrightness"), 1.5f)});
}

} // namespace

std::vector<ColorFilter> vignetteFilters()
{
    // The key strings tie each entry to its function: a key renamed here but not where the
    // function reads it would leave the slider without effect.
    return {
        {"Vignette", "darkens or lightens the edges",
         join({signedSlider("vigStrength", -40, "brightness of the edges: negative darkens, positive lightens")},
              falloffKeys(50)),
         vignette},
        {"VignetteFilter", "gives the edges a color",
         join(join({percent("vigStrength", 60, "how much the edges take the color")}, falloffKeys(50)),
              colorKeys("vigColor", {0.157, 0.118, 0.353}, "the color")),
         colorVignette},
        {"DarkenLightenCenter", "brightens or darkens the middle and the edges apart",
         join({signedSlider("centerBrightness", 30, "exposure of the middle, up to 1.5 EV"),
               signedSlider("borderBrightness", -30, "exposure of the edges, up to 1.5 EV")},
              falloffKeys(40)),
         darkenLightenCenter},
        {"VignetteBlur", "blurs the edges",
         join({percent("blurStrength", 50, "blur of the edges: sigma 1 .. 16 px"),
               signedSlider("vigBrightness", -20, "exposure of the edges, up to 1.5 EV")},
              falloffKeys(50)),
         vignetteBlur},
    };
}

} // namespace Orv::render::colorfilters
