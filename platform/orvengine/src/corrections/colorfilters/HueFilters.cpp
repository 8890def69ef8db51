// The filters of the color-filter stack that act on a range of hues: the
// polarizer's deeper blue sky and the greener foliage.
#include "corrections/colorfilters/Effects.h"

#include "render/PixelMath.h"

#include <cmath>
#include <numbers>

namespace Orv::render::colorfilters {

namespace {

// Colors near a hue get darker or lighter, more saturated and turned
// towards another hue, each by the weight of the pixel's hue.
class HueRangeEffect final : public FilterEffect {
public:
    // Zero brightness, saturation and turn leave a pixel's color as it is; center and width only
    // choose which pixels are touched.
    struct Settings {
        float center = 0.0f, width = 45.0f; // degrees
        float brightness = 0.0f;            // p-domain factor - 1 at full weight
        float saturation = 0.0f;            // chroma factor - 1 at full weight
        float turn = 0.0f;                  // degrees at full weight
    };
    // Prepares the sine and cosine for every step of the turn, so that apply needs no trigonometry
    // per pixel. With a turn of 40 degrees, entry 128 holds 20 degrees.
    explicit HueRangeEffect(const Settings& s) : m_s(s)
    {
        for (int i = 0; i <= kTurns; ++i) {
            const float a = m_s.turn * float(i) / float(kTurns) * std::numbers::pi_v<float> / 180.0f;
            m_cos[i] = std::cos(a);
            m_sin[i] = std::sin(a);
        }
    }
    void apply(FloatImage& image, const BandGeometry&) const override
    {
        for (int y = 0; y < image.height(); ++y) {
            float* r = image.row(0, y);
            float* g = image.row(1, y);
            float* b = image.row(2, y);
            for (int x = 0; x < image.width(); ++x) {
                float hue, saturation;
                hueSaturation(r[x], g[x], b[x], hue, saturation);
                // The second factor fades the effect out towards gray, where the hue is unstable.
                // hueSaturation also reports hue 0 for gray, which would otherwise count as red.
                // Below a saturation of 0.04 nothing happens; from 0.25 on the hue alone decides.
                const float w = hueWeight(hue, m_s.center, m_s.width) * smoothstep(0.04f, 0.25f, saturation);
                if (w <= 0.0f)
                    continue;
                const float l = lumaP(r[x], g[x], b[x]);
                // The pixel is split into its luminance and the distance of each channel from it;
                // turn and saturation change only the distances.
                float cr = r[x] - l, cg = g[x] - l, cb = b[x] - l;
                if (m_s.turn != 0.0f) {
                    // A turn about the gray axis.
                    const int i = int(w * float(kTurns) + 0.5f);
                    // These are the terms of a rotation about the axis (1, 1, 1). The factors of
                    // each row add up to c + 3k = 1, so equal channels stay equal. A positive
                    // angle moves red towards green and green towards blue. The weight lies in
                    // 0..1, so i stays within 0..256.
                    const float c = m_cos[i], s = m_sin[i], k = (1.0f - c) / 3.0f, q = s / std::sqrt(3.0f);
                    const float nr = (c + k) * cr + (k - q) * cg + (k + q) * cb;
                    const float ng = (k + q) * cr + (c + k) * cg + (k - q) * cb;
                    const float nb = (k - q) * cr + (k + q) * cg + (c + k) * cb;
                    // Stored only now, because all three sums need the old values.
                    cr = nr;
                    cg = ng;
                    cb = nb;
                }
                const float chroma = 1.0f + w * m_s.saturation, light = 1.0f + w * m_s.brightness;
                // Brightness scales the finished pixel, luminance and color together, so it does
                // not alter the ratio between the channels.
                r[x] = (l + chroma * cr) * light;
                g[x] = (l + chroma * cg) * light;
                b[x] = (l + chroma * cb) * light;
            }
        }
    }

private:
    static constexpr int kTurns = 256;
    Settings m_s;
    float m_cos[kTurns + 1], m_sin[kTurns + 1];
};

EffectPtr polarization(const KeyReader& v)
{
    const float strength = float(v.number("strength") / 100.0);
    if (strength == 0.0f)
        return nullptr;
    HueRangeEffect::Settings s;
    // The slider moves the centre between 175 and 255 degrees; the weight reaches 0 at 50 degrees
    // on either side.
    s.center = 215.0f + 40.0f * v.slider("hueShift");
    s.width = 50.0f;
    // At the default strength of 50 a pixel of full weight is multiplied by 0.825 and its chroma
    // by 1.3.
    s.brightness = -0.35f * strength;
    s.saturation = 0.6f * strength;
    return std::make_shared<HueRangeEffect>(s);
}

EffectPtr foliage(const KeyReader& v)
{
    HueRangeEffect::Settings s;
    s.center = 105.0f;
    s.width = 55.0f;
    s.saturation = 0.8f * float(v.number("enhancement") / 100.0);
    // Positive values turn the greens towards blue, negative ones towards yellow.
    s.turn = 40.0f * v.slider("foliageHue");
    s.brightness = 0.3f * v.slider("brightness");
    // Tested after scaling, since any one of the three sliders is enough to need the effect.
    if (s.saturation == 0.0f && s.turn == 0.0f && s.brightness == 0.0f)
        return nullptr;
    return std::make_shared<HueRangeEffect>(s);
}

} // namespace

std::vector<ColorFilter> hueFilters()
{
    return {
        {"Polarization", "a deeper, darker blue sky",
         {percent("strength", 50, "strength of the polarizer"),
          signedSlider("hueShift", 0, "moves the blues it darkens by up to 40 degrees")},
         polarization},
        {"Foliage", "greener foliage",
         {percent("enhancement", 50, "saturation of the greens"),
          signedSlider("foliageHue", 0, "turns the greens by up to 40 degrees (negative towards yellow)"),
          signedSlider("brightness", 0, "brightness of the greens")},
         foliage},
    };
}

} // namespace Orv::render::colorfilters
