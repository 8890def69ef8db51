/*
 * Turns tone and color sliders into a compact per-pixel transform and runs it over the image. The
 * ToneColor constructor does the costly math once, reducing the parameters to three channel gains,
 * a sampled tone curve and a 3x3 chroma matrix. apply() then runs gains, curve and color in that
 * order, skipping a stage that would change nothing. The group's read() sums the sliders of
 * several parameter groups into one ToneParams and builds the transform from it. Bands whose gains
 * were applied earlier enter at applyAfterGains().
 */
#include "corrections/ToneColor.h"

#include "render/ColorManagement.h"
#include "render/Kernels.h"
#include "render/PixelMath.h"
#include "render/Pipeline.h"
#include "render/VectorKernels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Orv::render {

bool ToneParams::neutral() const
{
    // The comparisons are exact, and a user curve counts as a change even if it is a straight
    // line.
    return exposure == 0 && brightness == 0 && contrast == 0 && highlights == 0 && midtones == 0 &&
           shadows == 0 && blacks == 0 && whites == 0 && saturation == 0 && vibrance == 0 && warmth == 0 &&
           tint == 0 && red == 0 && green == 0 && blue == 0 && hue == 0 && curve.empty();
}

ToneColor::ToneColor(const ToneParams& t)
{
    // Exposure and white balance are gains in linear light; in the p-domain
    // their square roots.
    const float exposure = std::exp2(t.exposure * 0.5f);
    // Warmth moves red and blue in opposite directions: at 1 the linear gains are 1.2 and 0.8,
    // which become about 1.095 and 0.894 after the square root.
    const float warmR = 1.0f + 0.2f * t.warmth, warmB = 1.0f - 0.2f * t.warmth;
    const float tintG = 1.0f - 0.15f * t.tint;
    // Summed sliders can pass 1, so the floor of 0.05 keeps the square root's argument positive.
    // The red, green and blue sliders stay outside the root because they act directly in the
    // p-domain.
    m_gain = {exposure * std::sqrt(std::max(warmR, 0.05f)) * (1.0f + 0.25f * t.red),
              exposure * std::sqrt(std::max(tintG, 0.05f)) * (1.0f + 0.25f * t.green),
              exposure * std::sqrt(std::max(warmB, 0.05f)) * (1.0f + 0.25f * t.blue)};

    // Exposure, white balance and the channel sliders are missing here because the gains carry
    // them. While this flag is set m_curve stays empty, so the table must not be read.
    m_curveIdentity = t.brightness == 0 && t.contrast == 0 && t.highlights == 0 && t.midtones == 0 &&
                      t.shadows == 0 && t.blacks == 0 && t.whites == 0 && t.curve.empty();
    if (!m_curveIdentity) {
        // The extra entry gives the last interval a right-hand neighbour for the interpolation.
        // Entry i stands for p = 2i / 8192, so white (p = 1) is entry 4096.
        m_curve.resize(kCurveSize + 1);
        // Positive brightness gives an exponent below 1, which lifts the midtones and leaves 0 and
        // 1 in place. At brightness 1 the exponent is about 0.574 and 0.5 rises to about 0.67.
        const float gamma = std::exp2(-0.8f * t.brightness);
        // The clamp holds k between 0.05 and 3. It has to stay positive, or the powers below would
        // no longer keep black and white in place.
        const float k = 1.0f + std::clamp(t.contrast, -0.95f, 2.0f);
        float previous = -1.0f;
        for (int i = 0; i <= kCurveSize; ++i) {
            const float p = 2.0f * float(i) / float(kCurveSize);
            float v = std::min(p, 1.0f);
            v = std::pow(v, gamma);
            // Two power curves meet at kPivot, which both map to itself. With k above 1, values
            // below the pivot get darker and values above it brighter; k below 1 does the reverse.
            if (v < kPivot)
                v = kPivot * std::pow(v / kPivot, k);
            else
                v = 1.0f - (1.0f - kPivot) * std::pow((1.0f - v) / (1.0f - kPivot), k);
            // All five zone bumps are evaluated at the same v, before the sum is added, so their
            // order does not matter.
            v += 0.22f * (t.blacks * bump(v, 0.06f, 0.12f) + t.shadows * bump(v, 0.28f, 0.16f) +
                          t.midtones * bump(v, 0.5f, 0.18f) + t.highlights * bump(v, 0.74f, 0.16f) +
                          t.whites * bump(v, 0.94f, 0.12f));
            // The bumps can push v past either end, and the user curve below needs an input within
            // 0..1 to pick valid samples.
            v = std::clamp(v, 0.0f, 1.0f);
            if (!t.curve.empty()) {
                const int n = int(t.curve.size());
                // With three samples, v = 0.6 gives f = 1.2 and j = 1, so the result lies a fifth
                // of the way from sample 1 to sample 2. At v = 1 the limit n - 2 keeps j + 1
                // inside the curve, and the fraction 1 yields the last sample exactly.
                const float f = v * float(n - 1);
                const int j = std::min(int(f), n - 2);
                v = t.curve[j] + (t.curve[j + 1] - t.curve[j]) * (f - float(j));
            }
            // Above the displayable range the curve continues with slope 1.
            if (p > 1.0f)
                v += p - 1.0f;
            // Tone curves never invert.
            v = std::max(v, previous);
            // Carrying the running maximum turns a dip, from strong bumps or a falling user curve,
            // into a flat stretch.
            previous = v;
            m_curve[i] = v;
        }
    }

    // Saturation and hue act on the chroma x - Y: x' = Y + M (x - Y).
    const float s = 1.0f + std::max(t.saturation, -1.0f);
    // Hue arrives in degrees, while the trigonometric functions take radians.
    const float a = t.hue * std::numbers::pi_v<float> / 180.0f;
    // Each row of the rotation sums to 1. A hue of 120 gives c = -0.5 and k = q = 0.5, so the
    // matrix just moves red's chroma to green, green's to blue and blue's to red.
    const float c = std::cos(a), si = std::sin(a), k = (1.0f - c) / 3.0f, q = si / std::sqrt(3.0f);
    // Rotation about the gray axis (1, 1, 1).
    const std::array<float, 9> rot{c + k, k - q, k + q, k + q, c + k, k - q, k - q, k + q, c + k};
    // Saturation is folded into the rotation. At -1 the factor s is 0, so the chroma vanishes and
    // the pixel turns gray; the floor above keeps s from going negative, which would flip the
    // colors.
    for (int i = 0; i < 9; ++i)
        m_chroma[i] = rot[i] * s;
    m_vibrance = t.vibrance;
    m_colorIdentity = t.saturation == 0 && t.hue == 0 && t.vibrance == 0;
    // Exact comparison with 1 works because sliders at zero give exp2(0) and sqrt(1), both exactly
    // 1.
    m_identity = m_curveIdentity && m_colorIdentity && m_gain[0] == 1.0f && m_gain[1] == 1.0f &&
                 m_gain[2] == 1.0f;
}

float ToneColor::curveAt(float p) const
{
    // The table is empty in this case, so this test must come before the lookups.
    if (m_curveIdentity)
        return p;
    if (p <= 0.0f)
        return m_curve[0] + p; // below black: keep the value's sign and slope
    // Converts p to a table position, 4096 per unit: p = 0.5 is entry 2048.
    const float f = p * (float(kCurveSize) * 0.5f);
    if (f >= float(kCurveSize))
        return m_curve[kCurveSize] + (p - 2.0f);
    // A NaN fails both comparisons above and would reach the conversion to int, which is undefined
    // for it.
    if (std::isnan(f))
        return p;
    const int i = int(f);
    return m_curve[i] + (m_curve[i + 1] - m_curve[i]) * (f - float(i));
}

void ToneColor::applyPixel(float& r, float& g, float& b) const
{
    apply(&r, &g, &b, 1);
}

float ToneColor::curveValue(float p) const
{
    // Stopping just short of 8192 keeps j at 8191 or less, so j + 1 is still a valid entry. Needs
    // a filled table: applyAfterGains() calls this after checking m_curveIdentity.
    const float f = clampIndex(p * (float(kCurveSize) * 0.5f), 0.0f, float(kCurveSize) - 0.001f);
    const int j = int(f);
    // The lookup has used the clamped position, so whatever p had beyond the table is added back
    // next: p = 2.5 gets about the last entry plus 0.5.
    float v = m_curve[j] + (m_curve[j + 1] - m_curve[j]) * (f - float(j));
    // Outside the table the curve continues with slope 1.
    v += std::min(p, 0.0f) + std::max(p - 2.0f, 0.0f);
    return v;
}

// Must stay the same multiplication as in apply(), since a caller may use this and then
// applyAfterGains() in its place.
float ToneColor::channelPart(int c, float p) const { return p * m_gain[c]; }

void ToneColor::apply(float* r, float* g, float* b, int count) const
{
    if (m_identity)
        return;
    const bool vector = vectorKernels();
    const float g0 = m_gain[0], g1 = m_gain[1], g2 = m_gain[2];
    // The vector kernel reports how many pixels it has scaled, and the loop finishes the rest. The
    // curve and color stages split their work the same way.
    if (g0 != 1.0f || g1 != 1.0f || g2 != 1.0f)
        for (int i = vector ? simd::scale3(r, g, b, count, g0, g1, g2) : 0; i < count; ++i) {
            r[i] *= g0;
            g[i] *= g1;
            b[i] *= g2;
        }
    applyAfterGains(r, g, b, count);
}

void ToneColor::applyAfterGains(float* r, float* g, float* b, int count) const
{
    if (!m_curveIdentity) {
        const auto curve = [this](float p) { return curveValue(p); };
        for (int i = vectorKernels() ? simd::toneCurveKeepingHue(r, g, b, count, m_curve.data(), kCurveSize) : 0;
             i < count; ++i)
            curveKeepingHue(r[i], g[i], b[i], curve);
    }
    // Color comes after the curve, so saturation and vibrance measure the chroma the curve has
    // left.
    applyColor(r, g, b, count);
}

void ToneColor::applyColor(float* r, float* g, float* b, int count) const
{
    if (m_colorIdentity)
        return;
    const bool vector = vectorKernels();
    const auto& m = m_chroma;
    const float vib = m_vibrance;
    for (int i = vector ? simd::chroma(r, g, b, count, m.data(), vib) : 0; i < count; ++i) {
        const float y = kLumaR * r[i] + kLumaG * g[i] + kLumaB * b[i];
        // The chroma is copied out before r, g and b are written, since every output channel needs
        // all three. A gray pixel has zero chroma and passes unchanged.
        const float cr = r[i] - y, cg = g[i] - y, cb = b[i] - y;
        float f = 1.0f;
        if (vib != 0.0f) {
            // Vibrance favours the colors that are not saturated yet.
            const float spread = std::max({cr, cg, cb}) - std::min({cr, cg, cb});
            // The boost fades as the spread grows: with vibrance 1 a spread of 0.1 gives f = 1.75,
            // and from 0.4 on f stays 1.
            f = 1.0f + vib * std::max(0.0f, 1.0f - 2.5f * spread);
        }
        r[i] = y + f * (m[0] * cr + m[1] * cg + m[2] * cb);
        g[i] = y + f * (m[3] * cr + m[4] * cg + m[5] * cb);
        b[i] = y + f * (m[6] * cr + m[7] * cg + m[8] * cb);
    }
}

// ---------------------------------------------------------------------------

std::vector<KeySpec> tamberToneSliders(bool shortNames)
{
    // readTamberTone() reads these same names, so a slider added here takes effect after it is
    // added there too.
    std::vector<KeySpec> sliders{slider("TamberBrightness", "midtone gamma"),
            slider("TamberContrast", "curve around a middle gray"),
            slider("TamberSaturation", "saturation"),
            slider("TamberShadow", "shadows"),
            slider("TamberWarmth", "linear red gain +20 %, blue -20 % at 100"),
            slider("TamberRed", "red gain, ±25 % in the p-domain"),
            slider("TamberGreen", "green gain, ±25 % in the p-domain"),
            slider("TamberBlue", "blue gain, ±25 % in the p-domain"),
            {"TamberHue", KeyKind::Number, -180, 180, 0, "rotation about the gray axis, degrees"},
            slider("LightingV3Highlights", "highlights"),
            slider("LightingV3MidTones", "midtones"),
            slider("LightingV3Shadows", "shadows"),
            slider("LightingV3BlackPoint", "blacks")};
    if (shortNames) {
        sliders.push_back(slider("brightness", "as TamberBrightness"));
        sliders.push_back(slider("contrast", "as TamberContrast"));
    }
    return sliders;
}

std::vector<KeySpec> tamberStructureSliders(bool shortNames)
{
    std::vector<KeySpec> sliders{slider("TamberStructure", "local contrast: luminance minus a blur of sigma 8 px, soft-limited")};
    if (shortNames)
        sliders.push_back(slider("structure", "as TamberStructure"));
    return sliders;
}

void readTamberTone(const KeyReader& r, ToneParams& t, bool shortNames)
{
    t.brightness += r.slider("TamberBrightness");
    t.contrast += r.slider("TamberContrast");
    t.saturation += r.slider("TamberSaturation");
    // Two sliders feed the shadows and their values add up, so 50 on both gives 1.0. Like the
    // other lines, this adds to what t already holds and does not reset it.
    t.shadows += r.slider("TamberShadow") + r.slider("LightingV3Shadows");
    t.warmth += r.slider("TamberWarmth");
    t.red += r.slider("TamberRed");
    t.green += r.slider("TamberGreen");
    t.blue += r.slider("TamberBlue");
    t.hue += float(r.number("TamberHue"));
    t.highlights += r.slider("LightingV3Highlights");
    t.midtones += r.slider("LightingV3MidTones");
    t.blacks += r.slider("LightingV3BlackPoint");
    if (!shortNames)
        return;
    // The short names local adjustments of the black-and-white application use.
    t.brightness += r.slider("brightness");
    t.contrast += r.slider("contrast");
}

// Adds to the caller's amount, which therefore has to be initialised. With shortNames, both
// spellings count if both are set.
void readTamberStructure(const KeyReader& r, float& structure, bool shortNames)
{
    structure += r.slider("TamberStructure");
    if (shortNames)
        structure += r.slider("structure");
}

namespace {

const char* const kDuvuroGlobal = "DuvuroLumoParams/GlobalAdjustments";

class ToneColorGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "tone and color"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = [] {
            std::vector<Key> k{{"TamberParams", KeyKind::Group, 0, 0, 0, "the tone and color sliders below"}};
            addKeys(k, keysAt({"TamberParams"}, tamberToneSliders()));
            // The local-adjustment application's sliders, and the black-and-white
            // application's blacks, lie at the top.
            addKeys(k, keysAt({""}, tamberToneSliders(false)));
            addKeys(k, keysAt({kDuvuroGlobal},
                              {slider("globalBrightness", "brightness"),
                               slider("adaptiveBrightness", "brightness, half"),
                               slider("hiBrightness", "highlights"),
                               slider("medBrightness", "midtones"),
                               slider("loBrightness", "shadows"),
                               slider("globalContrast", "contrast"),
                               slider("softContrast", "contrast, half"),
                               slider("LightingV3BlackPoint", "blacks"),
                               {"adaptiveWP", KeyKind::Number, 0, 100, 0, "lifts the whites"},
                               {"adaptiveBP", KeyKind::Number, 0, 100, 0, "deepens the blacks"},
                               {"protectShadows", KeyKind::Number, 0, 100, 0, "lifts the shadows by half"},
                               {"protectHighlights", KeyKind::Number, 0, 100, 0, "lowers the highlights by half"}}));
            addKeys(k, keysAt({"HDRLumoToneMappingParams"}, {slider("Contrast", "contrast after the tone mapping")}));
            return k;
        }();
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        ToneParams t;
        readTamberTone(top.at("TamberParams"), t);
        // A slider present both in the group and at the top level counts twice, as the sum of its
        // two values.
        readTamberTone(top, t, false);
        if (top.isGroup("DuvuroLumoParams")) {
            const KeyReader g = top.at("DuvuroLumoParams").at("GlobalAdjustments");
            t.brightness += g.slider("globalBrightness") + 0.5f * g.slider("adaptiveBrightness");
            // The protect sliders work against the highlights and for the shadows at half weight:
            // hiBrightness 40 with protectHighlights 60 gives 0.4 - 0.3 = 0.1.
            t.highlights += g.slider("hiBrightness") - 0.5f * float(g.number("protectHighlights") / 100.0);
            t.midtones += g.slider("medBrightness");
            t.shadows += g.slider("loBrightness") + 0.5f * float(g.number("protectShadows") / 100.0);
            t.contrast += g.slider("globalContrast") + 0.5f * g.slider("softContrast");
            t.whites += float(g.number("adaptiveWP") / 100.0);
            t.blacks += g.slider("LightingV3BlackPoint") - float(g.number("adaptiveBP") / 100.0);
        }
        if (top.isGroup("HDRLumoToneMappingParams"))
            t.contrast += top.at("HDRLumoToneMappingParams").slider("Contrast");
        // This replaces the tone in the settings, where the structure group adds to its amounts.
        // All the sums must be complete by now, because the constructor bakes them into the
        // tables.
        out.tone = ToneColor(t);
    }

    bool active(const RenderSettings& s) const override { return !s.tone.identity(); }

    void apply(Band& band, const RenderSettings& s) const override
    {
        // Row by row: the padding at the end of each row holds whatever the
        // reused buffer held before, not pixels.
        FloatImage& image = band.image;
        for (int y = 0; y < image.height(); ++y) {
            // With channelPartDone set, the gains are already in the pixels, and a full apply()
            // would multiply them in a second time.
            if (band.channelPartDone)
                s.tone.applyAfterGains(image.row(0, y), image.row(1, y), image.row(2, y), image.width());
            else
                s.tone.apply(image.row(0, y), image.row(1, y), image.row(2, y), image.width());
        }
    }
};

} // namespace

const CorrectionGroup& toneColorGroup()
{
    static const ToneColorGroup group;
    return group;
}

} // namespace Orv::render
