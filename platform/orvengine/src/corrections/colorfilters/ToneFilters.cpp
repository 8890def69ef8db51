// The tone and color filters of the color-filter stack.
#include "corrections/colorfilters/Effects.h"

namespace Orv::render::colorfilters {

namespace {

// Passes the sliders straight through as -1..1. Fields not set here keep the defaults of
// ToneParams, as in the other builders below.
EffectPtr brillianceWarmth(const KeyReader& v)
{
    ToneParams t;
    t.saturation = v.slider("saturation");
    t.vibrance = v.slider("vibrance");
    t.warmth = v.slider("warmth");
    return toneEffect(t);
}

// Registered under the name "ToneContrast", so look for that name rather than the function's.
EffectPtr brightnessContrast(const KeyReader& v)
{
    ToneParams t;
    t.brightness = v.slider("brightness");
    t.contrast = v.slider("contrast");
    t.shadows = v.slider("shadows");
    t.highlights = v.slider("highlights");
    return toneEffect(t);
}

EffectPtr sunlight(const KeyReader& v)
{
    const float light = float(v.number("lightStrength") / 100.0);
    ToneParams t;
    // One slider drives four fields in fixed proportions: the default of 50 gives brightness 0.2,
    // highlights 0.125, midtones 0.075 and saturation 0.075. At 0 only warmth, contrast and
    // shadows remain.
    t.brightness = 0.4f * light;
    t.highlights = 0.25f * light;
    t.midtones = 0.15f * light;
    t.saturation = 0.15f * light;
    // Warmth runs from 0 to 0.7 and so can only warm; the default of 40 gives 0.28.
    t.warmth = 0.7f * float(v.number("warmth") / 100.0);
    t.contrast = v.slider("contrast");
    t.shadows = v.slider("shadows");
    return toneEffect(t);
}

EffectPtr lowKey(const KeyReader& v)
{
    const float dark = float(v.number("darkening") / 100.0);
    ToneParams t;
    // At the default of 50 this is an exposure of -0.5 and a brightness of -0.2, while the
    // highlights are raised by 0.1 against the darkening.
    t.exposure = -1.0f * dark;
    t.brightness = -0.4f * dark;
    t.highlights = 0.2f * dark;
    // The key runs from 0 to 100 here, so contrast can only be added.
    t.contrast = 0.7f * float(v.number("contrast") / 100.0);
    t.saturation = v.slider("saturation");
    return toneEffect(t);
}

EffectPtr highKey(const KeyReader& v)
{
    const float bright = float(v.number("brightening") / 100.0), soft = float(v.number("softness") / 100.0);
    ToneParams t;
    t.exposure = 0.8f * bright;
    t.brightness = 0.3f * bright;
    // Softness works in two ways at once: the default of 40 lowers contrast by 0.2 and lifts the
    // shadows by 0.16, independently of the brightening.
    t.contrast = -0.5f * soft;
    t.shadows = 0.4f * soft;
    t.saturation = v.slider("saturation");
    return toneEffect(t);
}

} // namespace

// The kind of key decides how a builder reads it: percent keys through number() divided by 100,
// signed ones through slider(). Changing the kind means changing the builder as well. The same
// name can differ between filters: "contrast" is signed in "Sunlight" but 0..100 in "LowKey".
std::vector<ColorFilter> toneFilters()
{
    return {
        {"BrillianceWarmth", "saturation and warmth",
         {signedSlider("saturation", 25, "saturation"),
          signedSlider("vibrance", 0, "saturation of the colors that are not saturated yet"),
          signedSlider("warmth", 20, "warmer (positive) or cooler")},
         brillianceWarmth},
        {"ToneContrast", "brightness, contrast and the tone zones",
         {signedSlider("brightness", 0, "midtone brightness"), signedSlider("contrast", 20, "contrast"),
          signedSlider("shadows", 0, "shadows"), signedSlider("highlights", 0, "highlights")},
         brightnessContrast},
        {"Sunlight", "warm light: brighter midtones and highlights, warmer colors",
         {percent("lightStrength", 50, "brightness of the light"), percent("warmth", 40, "warmth of the light"),
          signedSlider("contrast", 10, "contrast"), signedSlider("shadows", 0, "shadows")},
         sunlight},
        {"LowKey", "a darker picture with deep shadows",
         {percent("darkening", 50, "darkening, up to 1 EV"), percent("contrast", 40, "contrast"),
          signedSlider("saturation", -20, "saturation")},
         lowKey},
        {"HighKey", "a brighter, softer picture",
         {percent("brightening", 50, "brightening, up to 0.8 EV"), percent("softness", 40, "lower contrast, lighter shadows"),
          signedSlider("saturation", -10, "saturation")},
         highKey},
    };
}

} // namespace Orv::render::colorfilters
