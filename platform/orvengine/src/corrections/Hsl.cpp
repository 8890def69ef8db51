/*
 * Declares the keys of an HSL editor, reads them into HslParams and applies these to an image in
 * place. readHsl samples every slice at each whole degree and sums the results into three tables,
 * so the cost per pixel in applyHsl does not grow with the number of slices. For a pixel, the hue
 * selects the table entries, the chroma scales their effect, and the outcome rotates and scales
 * the pixel's difference from its luma. A vector kernel may do the first part of each row; the
 * scalar loop does the rest from the same tables.
 */
#include "corrections/Hsl.h"

#include "render/ColorManagement.h"
#include "render/Kernels.h"
#include "render/PixelMath.h"
#include "render/VectorKernels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Orv::render {

namespace {

constexpr float kSliceHueDegrees = 30.0f; // a slice's hue slider at 100

// Degrees from a to b going up the circle, 0..360.
float upFrom(float a, float b)
{
    // fmod keeps the sign of its first argument: from 350 to 10 it gives -340, which becomes 20,
    // while from 10 to 350 it gives 340.
    const float d = std::fmod(b - a, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

// The hexagonal hue of p-domain RGB in degrees (as the editor's colors
// name it), and its chroma (max - min).
float hexHue(float r, float g, float b, float& chroma)
{
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    chroma = mx - mn;
    // Selects instead of branches: the sector of the largest channel.
    const float inv = chroma > 1e-6f ? 1.0f / chroma : 0.0f;
    // Each sector is centred on its primary, 2 units (120 degrees) apart. Pure blue gives 4, so
    // 240 degrees; (1, 0, 0.5) gives -0.5, so -30, which wraps to 330.
    const float fromRed = (g - b) * inv, fromGreen = (b - r) * inv + 2.0f, fromBlue = (r - g) * inv + 4.0f;
    // Ties do no harm: yellow (1, 1, 0) gives 1 from red and from green, 60 degrees either way. A
    // gray has inv = 0 and ends up at hue 0.
    float h = mx == r ? fromRed : (mx == g ? fromGreen : fromBlue);
    h *= 60.0f;
    return h < 0.0f ? h + 360.0f : h;
}

} // namespace

std::vector<Key> hslKeysAt(const std::string& place)
{
    // At the top the names stand bare, since a leading slash would add an empty step to the path.
    const std::string at = place.empty() ? std::string() : place + "/";
    // The switch defaults to 1, so an editor whose parameters lack it counts as on.
    std::vector<Key> k{{at + "HSLActive", KeyKind::Switch, 0, 0, 1, "the editor is on"},
                       {at + "VibrancyIntensity", KeyKind::Number, -100, 100, 0, "vibrance: saturation of the less saturated colors"},
                       {at + "HSLMaster", KeyKind::Group, 0, 0, 0, "the master channel"},
                       {at + "HSLHueSlices", KeyKind::List, 0, 0, 0, "the hue channels"}};
    addKeys(k, keysAt({at + "HSLMaster"},
                      {{"HSLHue", KeyKind::Number, -180, 180, 0, "hue rotation of the whole image, degrees"},
                       slider("HSLSaturation", "saturation of the whole image"),
                       slider("HSLLuminance", "lightness of the whole image (a factor up to 1.5)")}));
    // The "[]" has to match the place that KeyReader::elements gives its readers, or reading a
    // slice would throw for an undeclared key.
    addKeys(k, keysAt({at + "HSLHueSlices[]"},
                      {slider("HSLHue", "hue shift of the channel's hues, up to 30 degrees"),
                       slider("HSLSaturation", "their saturation"),
                       slider("HSLLuminance", "their lightness"),
                       {"FadeInStart", KeyKind::Integer, 0, 359, 0, "hue where the channel fades in"},
                       {"FadeInEnd", KeyKind::Integer, 0, 359, 0, "hue of full effect from"},
                       {"FadeOutStart", KeyKind::Integer, 0, 359, 359, "hue of full effect up to"},
                       {"FadeOutEnd", KeyKind::Integer, 0, 359, 359, "hue where the fade-out ends"},
                       {"UIParams", KeyKind::Group, 0, 0, 0, "the editor's own (not rendered)"}}));
    return k;
}

float sliceWeight(float hue, int inStart, int inEnd, int outStart, int outEnd)
{
    // All distances are measured upward, which makes wrapped ranges work. With edges 330, 350, 20,
    // 40 the inner width is 30; hue 10 lies 20 above 350 and gets 1, while hues 340 and 30 lie
    // halfway along the edges and get 0.5.
    const float inner = upFrom(float(inEnd), float(outStart)); // width of the full range
    const float fromEnd = upFrom(float(inEnd), hue);
    if (fromEnd <= inner)
        return 1.0f;
    const float fadeIn = upFrom(float(inStart), float(inEnd));
    const float beforeFull = upFrom(hue, float(inEnd)); // degrees below the inner range
    // An edge of zero width is a hard step; testing for it first also avoids a division by zero.
    if (fadeIn > 0.0f && beforeFull < fadeIn)
        return 1.0f - beforeFull / fadeIn;
    const float fadeOut = upFrom(float(outStart), float(outEnd));
    const float afterFull = upFrom(float(outStart), hue);
    if (fadeOut > 0.0f && afterFull < fadeOut)
        return 1.0f - afterFull / fadeOut;
    return 0.0f;
}

HslParams readHsl(const KeyReader& r)
{
    // The defaults are inactive, so an editor that is off makes applyHsl return at once.
    HslParams p;
    if (!r.flag("HSLActive"))
        return p;
    const KeyReader master = r.at("HSLMaster");
    p.masterHue = float(master.number("HSLHue"));
    p.masterSaturation = master.slider("HSLSaturation");
    p.masterLightness = master.slider("HSLLuminance");
    p.vibrance = r.slider("VibrancyIntensity");
    bool slices = false;
    for (const KeyReader& slice : r.elements("HSLHueSlices")) {
        const float hue = slice.slider("HSLHue"), sat = slice.slider("HSLSaturation"), light = slice.slider("HSLLuminance");
        // A slice with all sliders at 0 adds nothing, whatever its range, and must not make the
        // editor active.
        if (hue == 0.0f && sat == 0.0f && light == 0.0f)
            continue;
        const int fade[4] = {int(slice.number("FadeInStart")), int(slice.number("FadeInEnd")),
                             int(slice.number("FadeOutStart")), int(slice.number("FadeOutEnd"))};
        // Overlapping slices add up without a limit: two at saturation 0.8 give 1.6 where both act
        // fully. A hue slider of 50 reads as 0.5 and shifts by 15 degrees at full weight, 7.5 at
        // half.
        for (int h = 0; h < 360; ++h) {
            const float w = sliceWeight(float(h), fade[0], fade[1], fade[2], fade[3]);
            p.hue[std::size_t(h)] += w * hue * kSliceHueDegrees;
            p.saturation[std::size_t(h)] += w * sat;
            p.lightness[std::size_t(h)] += w * light;
        }
        slices = true;
    }
    p.active = slices || p.masterHue != 0.0f || p.masterSaturation != 0.0f || p.masterLightness != 0.0f ||
               p.vibrance != 0.0f;
    return p;
}

namespace {

// cos and sin of an angle in degrees, from a table of quarter degrees.
class SinCos {
public:
    SinCos()
    {
        // The table has one entry more than its steps, so that interpolation in the last interval
        // finds its upper neighbour.
        for (int i = 0; i <= kSteps; ++i) {
            const double a = double(i) / kPerDegree * std::numbers::pi / 180.0;
            m_cos[std::size_t(i)] = float(std::cos(a));
            m_sin[std::size_t(i)] = float(std::sin(a));
        }
    }
    void operator()(float degrees, float& c, float& s) const
    {
        // The angles here stay within a few turns.
        float d = std::isfinite(degrees) ? degrees : 0.0f;
        // An infinite angle would never leave these loops, hence the finiteness test before them.
        // The second loop also catches a tiny negative angle that rounds to exactly 360 in the
        // first.
        while (d < 0.0f)
            d += 360.0f;
        while (d >= 360.0f)
            d -= 360.0f;
        // The index stays below 1440, so i + 1 is at most the last entry. An angle of 30.1 degrees
        // gives 120.4: entry 120, blended 0.4 of the way to 121.
        const float f = clampIndex(d * kPerDegree, 0.0f, float(kSteps) - 0.001f);
        const int i = int(f);
        const float t = f - float(i);
        c = m_cos[std::size_t(i)] + (m_cos[std::size_t(i) + 1] - m_cos[std::size_t(i)]) * t;
        s = m_sin[std::size_t(i)] + (m_sin[std::size_t(i) + 1] - m_sin[std::size_t(i)]) * t;
    }

    const float* cosines() const { return m_cos.data(); }
    const float* sines() const { return m_sin.data(); }

private:
    static constexpr int kPerDegree = 4;
    static constexpr int kSteps = 360 * kPerDegree;
    std::array<float, kSteps + 1> m_cos{}, m_sin{};
};

} // namespace

void applyHsl(FloatImage& image, const HslParams& p)
{
    if (!p.active)
        return;
    // Built once on the first call, then only read.
    static const SinCos sinCos;
    // When no slice shifts the hue, every pixel shares the master rotation computed below and
    // skips its own sine and cosine lookup.
    const bool turning = std::any_of(p.hue.begin(), p.hue.end(), [](float v) { return v != 0.0f; });
    float c0 = 1.0f, s0 = 0.0f;
    // A master hue of 0 hits the first table entry exactly, giving 1 and 0, which the test for
    // untouched pixels relies on.
    sinCos(p.masterHue, c0, s0);
    const float masterSaturation = 1.0f + std::max(p.masterSaturation, -1.0f);
    const float masterLightness = 1.0f + 0.5f * p.masterLightness;
    const float rootThird = 1.0f / std::sqrt(3.0f);
    const int w = image.width();
    const bool vector = vectorKernels();
    // The shape is handed raw pointers into p and the static table; both outlive the loop.
    const simd::HslShape shape{p.hue.data(), p.saturation.data(), p.lightness.data(), sinCos.cosines(), sinCos.sines(),
                               turning, p.masterHue, c0, s0, masterSaturation, masterLightness, p.vibrance};
    for (int y = 0; y < image.height(); ++y) {
        float* r = image.row(0, y);
        float* g = image.row(1, y);
        float* b = image.row(2, y);
        // The kernel's return value is the first pixel left for the scalar loop, 0 without vector
        // kernels. Both paths write the same row, so a change to the math here needs its match in
        // simd::hsl.
        for (int x = vector ? simd::hsl(r, g, b, w, shape) : 0; x < w; ++x) {
            float chroma = 0.0f;
            const float h = hexHue(r[x], g[x], b[x], chroma);
            // Grays have no hue to speak of: the slices ramp in with the chroma.
            const float a = smoothstep(0.02f, 0.12f, chroma);
            // A tiny negative hue can round to 360 in hexHue; the clamp keeps i0 within 0..359.
            // Above 359 the blend runs towards entry 0, closing the circle.
            const float f = clampIndex(h, 0.0f, 359.999f);
            const int i0 = int(f), i1 = (i0 + 1) % 360;
            const float t = f - float(i0);
            auto at = [&](const std::array<float, 360>& table) {
                const float v0 = table[std::size_t(i0)];
                return a * (v0 + (table[std::size_t(i1)] - v0) * t);
            };
            float c = c0, s = s0;
            // Only the slices' shift is scaled by the chroma ramp; the master hue turns every
            // pixel in full.
            if (turning)
                sinCos(p.masterHue + at(p.hue), c, s);
            // The floor at 0 matters because summed slices can go below -1, and a negative factor
            // would flip colors to their opposites.
            float saturation = masterSaturation * std::max(0.0f, 1.0f + at(p.saturation));
            const float lightness = masterLightness * std::max(0.0f, 1.0f + 0.5f * at(p.lightness));
            // The boost fades out at chroma 0.4: full vibrance multiplies the saturation by 1.5 at
            // chroma 0.2 and by 1 from 0.4 up.
            if (p.vibrance != 0.0f)
                saturation *= 1.0f + p.vibrance * std::max(0.0f, 1.0f - 2.5f * chroma);
            if (c == 1.0f && s == 0.0f && saturation == 1.0f && lightness == 1.0f)
                continue; // nothing acts on this pixel: leave it exactly as it is
            const float l = kLumaR * r[x] + kLumaG * g[x] + kLumaB * b[x];
            const float cr = r[x] - l, cg = g[x] - l, cb = b[x] - l;
            // Rotation about the gray axis (Rodrigues), then the saturation.
            const float k = (1.0f - c) / 3.0f, q = s * rootThird;
            // At 120 degrees k and q are both 0.5, so the new red is the old blue, green the old
            // red and blue the old green. Each row's weights sum to 1, and with no rotation they
            // reduce to the identity.
            const float nr = (c + k) * cr + (k - q) * cg + (k + q) * cb;
            const float ng = (k + q) * cr + (c + k) * cg + (k - q) * cb;
            const float nb = (k - q) * cr + (k + q) * cg + (c + k) * cb;
            r[x] = lightness * (l + saturation * nr);
            g[x] = lightness * (l + saturation * ng);
            b[x] = lightness * (l + saturation * nb);
        }
    }
}

} // namespace Orv::render
