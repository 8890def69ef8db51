// The filters of the color-filter stack that work with the neighbourhood of
// a pixel: local contrast by tone, detail, glow, pastel softness, the bleach
// bypass and the softening of skin.
#include "corrections/colorfilters/Effects.h"

#include "render/PixelMath.h"

#include <algorithm>
#include <cmath>

namespace Orv::render::colorfilters {

namespace {

ToneParams saturationOnly(float saturation)
{
    ToneParams t;
    t.saturation = saturation;
    return t;
}

EffectPtr tonalContrast(const KeyReader& v)
{
    DetailAmounts d;
    // A slider at 40 gives 0.48. The overall amount stays 0, so only the three tonal amounts act.
    d.highlights = 1.2f * float(v.number("highlightsContrast") / 100.0);
    d.midtones = 1.2f * float(v.number("midtonesContrast") / 100.0);
    d.shadows = 1.2f * float(v.number("shadowsContrast") / 100.0);
    d.sigma = 6.0f;
    // With every slider at 0 both parts are null and so is the chain, which leaves the image
    // alone.
    return chain({detailEffect(d), toneEffect(saturationOnly(v.slider("saturation")))});
}

EffectPtr detailExtractor(const KeyReader& v)
{
    DetailAmounts d;
    d.amount = 1.5f * float(v.number("detailExtraction") / 100.0);
    // The radius slider runs the sigma from 2 to 32; its default of 30 gives 11.
    d.sigma = 2.0f + 30.0f * float(v.number("effectRadius") / 100.0);
    ToneParams t;
    t.contrast = v.slider("contrast");
    t.saturation = v.slider("saturation");
    return chain({detailEffect(d), toneEffect(t)});
}

// Light spreading from the bright parts: the image screened with a blurred
// copy of itself.
class GlowEffect final : public FilterEffect {
public:
    GlowEffect(float sigma, float amount) : m_sigma(sigma), m_amount(amount) {}
    int reach(int level) const override { return blurReach(radiusAtLevel(m_sigma, level)); }
    void apply(FloatImage& image, const BandGeometry& geometry) const override
    {
        const FloatImage& blurred = blurredCopy(image, radiusAtLevel(m_sigma, geometry.level));
        for (int c = 0; c < 3; ++c)
            for (int y = 0; y < image.height(); ++y) {
                float* p = image.row(c, y);
                const float* q = blurred.row(c, y);
                for (int x = 0; x < image.width(); ++x) {
                    const float a = std::clamp(p[x], 0.0f, 1.0f), b = std::clamp(q[x], 0.0f, 1.0f);
                    // Screening gives a + b - ab, so only b - ab is added. With a = 0.5, b = 0.8
                    // and an amount of 0.8 the pixel rises by 0.32 to 0.82. White gains nothing,
                    // and values outside 0..1 are not cut off, since the clamped copies serve only
                    // the added term.
                    p[x] += m_amount * (b - a * b);
                }
            }
    }

private:
    float m_sigma, m_amount;
};

EffectPtr glow(const KeyReader& v)
{
    const float amount = float(v.number("glow") / 100.0);
    ToneParams t;
    t.saturation = v.slider("saturation");
    t.warmth = v.slider("warmth");
    // At glow 50 and radius 40 the amount is 0.4 and the sigma 15. Without glow the blur is left
    // out, but saturation and warmth still apply.
    return chain({amount > 0 ? std::make_shared<GlowEffect>(3.0f + 30.0f * float(v.number("glowRadius") / 100.0), 0.8f * amount)
                             : nullptr,
                  toneEffect(t)});
}

EffectPtr pastel(const KeyReader& v)
{
    const float diffusion = float(v.number("diffusion") / 100.0), lift = float(v.number("lift") / 100.0);
    ToneParams t;
    // One slider drives both: a lift of 40 gives blacks 0.24 and contrast -0.12.
    t.blacks = 0.6f * lift;
    t.contrast = -0.3f * lift;
    t.saturation = v.slider("saturation");
    return chain({diffusion > 0 ? std::make_shared<BlurMixEffect>(8.0f, 0.5f * diffusion) : nullptr, toneEffect(t)});
}

EffectPtr bleachBypass(const KeyReader& v)
{
    ToneParams t;
    t.brightness = v.slider("brightness");
    t.contrast = 0.6f * float(v.number("contrast") / 100.0);
    // The key says how much color to remove, so its sign is turned: 60 becomes -0.6.
    t.saturation = -float(v.number("saturation") / 100.0);
    DetailAmounts d;
    d.amount = float(v.number("localContrast") / 100.0);
    d.sigma = 10.0f;
    // Tone comes first here, unlike in the other chains of this group, so the local contrast works
    // on the already hardened luminance.
    return chain({toneEffect(t), detailEffect(d)});
}

// Skin tones moved towards a blurred copy, and warmed.
class SkinEffect final : public FilterEffect {
public:
    SkinEffect(float softening, float hueWidth, float warmth)
        : m_sigma(1.5f + 5.0f * softening), m_softening(softening), m_hueWidth(hueWidth)
    {
        // The gains apply to p-domain values, hence the square roots: full warmth multiplies red
        // by about 1.095 and blue by 0.894. The lower limit keeps the root's argument positive.
        m_warm = {std::sqrt(1.0f + 0.2f * warmth), 1.0f, std::sqrt(std::max(1.0f - 0.2f * warmth, 0.05f))};
    }
    // Must agree with apply(): without softening no blur is made, so no neighbouring pixels are
    // needed.
    int reach(int level) const override { return m_softening > 0 ? blurReach(radiusAtLevel(m_sigma, level)) : 0; }
    void apply(FloatImage& image, const BandGeometry& geometry) const override
    {
        const FloatImage* blurred = m_softening > 0 ? &blurredCopy(image, radiusAtLevel(m_sigma, geometry.level)) : nullptr;
        for (int y = 0; y < image.height(); ++y) {
            float* p[3] = {image.row(0, y), image.row(1, y), image.row(2, y)};
            for (int x = 0; x < image.width(); ++x) {
                float hue, saturation;
                hueSaturation(p[0][x], p[1][x], p[2][x], hue, saturation);
                const float l = lumaP(p[0][x], p[1][x], p[2][x]);
                // Four conditions multiply, so failing one rules the pixel out: a hue near 25,
                // enough saturation, not too much of it, and enough brightness. At saturation 0.4
                // and luma 0.5 the last three are 1 and the hue decides alone; at saturation 0.8
                // the weight is halved.
                const float skin = hueWeight(hue, 25.0f, m_hueWidth) * smoothstep(0.08f, 0.2f, saturation) *
                                   (1.0f - smoothstep(0.7f, 0.9f, saturation)) * smoothstep(0.1f, 0.25f, l);
                if (skin <= 0.0f)
                    continue;
                // The skin weight is settled before this loop because the loop overwrites the
                // channels it was computed from.
                for (int c = 0; c < 3; ++c) {
                    float value = p[c][x];
                    if (blurred)
                        value += m_softening * skin * (blurred->row(c, y)[x] - value);
                    // The gain fades in with the skin weight: at half weight a red gain of 1.095
                    // acts as about 1.048.
                    p[c][x] = value * (1.0f + skin * (m_warm[c] - 1.0f));
                }
            }
        }
    }

private:
    float m_sigma, m_softening, m_hueWidth;
    std::array<float, 3> m_warm;
};

EffectPtr skinSoftener(const KeyReader& v)
{
    const float softening = float(v.number("softening") / 100.0), warmth = v.slider("warmth");
    // The range only selects pixels, so it cannot make an effect by itself. At its default of 50
    // the hue width is 32.5.
    if (softening == 0.0f && warmth == 0.0f)
        return nullptr;
    return std::make_shared<SkinEffect>(softening, 15.0f + 35.0f * float(v.number("skinRange") / 100.0), warmth);
}

} // namespace

std::vector<ColorFilter> detailFilters()
{
    // Each row pairs its keys and defaults with the function that reads them. The key names must
    // match the strings in that function, and a changed range must still suit the scaling there.
    return {
        {"TonalContrast", "local contrast of the highlights, the midtones and the shadows",
         {percent("highlightsContrast", 40, "local contrast of the highlights"),
          percent("midtonesContrast", 40, "local contrast of the midtones"),
          percent("shadowsContrast", 40, "local contrast of the shadows"), signedSlider("saturation", 0, "saturation")},
         tonalContrast},
        {"DetailExtractor", "brings out detail of a chosen size",
         {percent("detailExtraction", 50, "strength of the detail"),
          percent("effectRadius", 30, "size of the detail: blur sigma 2 .. 32 px"), signedSlider("contrast", 0, "contrast"),
          signedSlider("saturation", 0, "saturation")},
         detailExtractor},
        {"Glow", "a soft glow around the bright parts",
         {percent("glow", 50, "strength of the glow"), percent("glowRadius", 40, "size of the glow: sigma 3 .. 33 px"),
          signedSlider("saturation", 0, "saturation"), signedSlider("warmth", 0, "warmth")},
         glow},
        {"Pastel", "softer, lighter, paler colors",
         {percent("diffusion", 50, "softness: a blur of sigma 8 px, mixed in by up to half"),
          percent("lift", 40, "lighter shadows, lower contrast"), signedSlider("saturation", -30, "saturation")},
         pastel},
        {"BleachBypass", "pale colors, hard contrast",
         {signedSlider("brightness", 0, "midtone brightness"), percent("contrast", 50, "contrast"),
          percent("saturation", 60, "how much of the color is taken away"),
          percent("localContrast", 30, "local contrast, blur sigma 10 px")},
         bleachBypass},
        {"SkinSoftener", "softens and warms skin tones",
         {percent("softening", 50, "softening of the skin: blur sigma 1.5 .. 6.5 px"),
          percent("skinRange", 50, "how far from a skin hue a color still counts"),
          signedSlider("warmth", 0, "warmth of the skin")},
         skinSoftener},
    };
}

} // namespace Orv::render::colorfilters
