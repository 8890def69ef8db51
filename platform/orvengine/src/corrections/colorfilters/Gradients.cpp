// The gradients of the color-filter stack: a colored graduated filter, a
// graduated neutral density filter and a gradient between two colors.
#include "corrections/colorfilters/Effects.h"

#include <cmath>

namespace Orv::render::colorfilters {

namespace {

// Reads the keys now and leaves the geometry for later: the returned function makes the Field for
// whichever geometry it is given. It holds the Gradient by value and so does not need the
// KeyReader any more.
GainFieldEffect::MakeField gradientField(const KeyReader& v)
{
    const Gradient gradient = Gradient::read(v);
    return [gradient](const BandGeometry& g) { return gradient.field(g); };
}

EffectPtr graduated(const KeyReader& v)
{
    const float upper = float(v.number("upperOpacity") / 100.0), lower = float(v.number("lowerOpacity") / 100.0);
    // With both opacities at 0 every gain would be 1; nullptr stands for no effect.
    if (upper == 0.0f && lower == 0.0f)
        return nullptr;
    // The filter's transmission, from its opacity above to its opacity below.
    const std::array<float, 3> t = transmissionGains(readColor(v, "color"));
    std::array<float, 3> base, slope;
    // The gain is base + slope * weight, with weight 0 above and 1 below. For t = 0.5, upper 0.6
    // and lower 0 the base is 0.7 and the slope 0.3, so the bottom ends at 1 and stays unchanged.
    for (int c = 0; c < 3; ++c) {
        base[c] = 1.0f + upper * (t[c] - 1.0f);
        slope[c] = (lower - upper) * (t[c] - 1.0f);
    }
    return std::make_shared<GainFieldEffect>(gradientField(v), base, slope);
}

EffectPtr graduatedNeutralDensity(const KeyReader& v)
{
    // The sliders arrive as -1..1 and 2 EV is the full travel, so the default upperTone of -50
    // means -1 EV above the line.
    return exposureField(gradientField(v), v.slider("upperTone"), v.slider("lowerTone"), 2.0f);
}

EffectPtr biColor(const KeyReader& v)
{
    const float opacity = float(v.number("opacity") / 100.0);
    if (opacity == 0.0f)
        return nullptr;
    // tintGains rather than transmissionGains: the colors shift the balance between channels at
    // the pixel's own brightness instead of taking light away.
    const std::array<float, 3> up = tintGains(readColor(v, "upperColor")), low = tintGains(readColor(v, "lowerColor"));
    std::array<float, 3> base, slope;
    for (int c = 0; c < 3; ++c) {
        // Opacity 0.4 with gains of 1.5 above and 0.5 below gives base 1.2 and slope -0.4, hence
        // 0.8 at the bottom.
        base[c] = 1.0f + opacity * (up[c] - 1.0f);
        slope[c] = opacity * (low[c] - up[c]);
    }
    return std::make_shared<GainFieldEffect>(gradientField(v), base, slope);
}

} // namespace

// Each entry pairs a filter's keys with the function that reads them, so a key renamed here must
// be renamed there too. Color prefixes expand to three keys: "color" becomes "colorR", "colorG"
// and "colorB".
std::vector<ColorFilter> gradientFilters()
{
    return {
        {"Graduated", "a colored filter over the top of the picture, fading out below",
         join(join({percent("upperOpacity", 60, "strength of the filter above the middle line"),
                    percent("lowerOpacity", 0, "strength of the filter below it")},
                   gradientKeys(50)),
              colorKeys("color", {1.0, 0.549, 0.157}, "the filter")),
         graduated},
        {"GraduatedNeutralDensity", "darkens (or lightens) the top and the bottom apart",
         join({signedSlider("upperTone", -50, "exposure above the middle line, up to 2 EV"),
               signedSlider("lowerTone", 0, "exposure below it, up to 2 EV")},
              gradientKeys(50)),
         graduatedNeutralDensity},
        {"BiColor", "one color above, another below, each at the pixel's own brightness",
         join(join(join({percent("opacity", 40, "strength of both colors")}, gradientKeys(60)),
                   colorKeys("upperColor", {0.235, 0.471, 1.0}, "the upper color")),
              colorKeys("lowerColor", {1.0, 0.588, 0.235}, "the lower color")),
         biColor},
    };
}

} // namespace Orv::render::colorfilters
