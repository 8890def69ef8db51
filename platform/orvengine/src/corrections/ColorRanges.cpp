/*
 * Turns the color ranges of three applications into planes of strengths, one value per pixel. For
 * each application whose method asks for them, read() converts the listed sRGB colors to the
 * p-domain and their sliders to factors, and makes the set active once it holds a range. For a
 * band, apply() passes each set to fill(), which has rangeStrengths() blend the ranges at each
 * pixel and stores the result in scratch planes. The image is read but left unchanged; what later
 * groups get from here is the planes and their filled marks.
 */
#include "corrections/ColorRanges.h"

#include "render/ColorManagement.h"
#include "render/Pipeline.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Orv::render {

namespace {

// One application's color ranges: its prefix, the method key that picks
// them and the sliders of a range.
struct Family {
    const char* prefix;
    const char* method;
    // Slider s of this list ends up in strength[s] of a range, which has room for two.
    std::vector<KeySpec> sliders;
    // Points to the set this family fills, so that one loop in read() can serve all families.
    ColorRangeSet ColorRangesParams::*set;
};

// Both keys() and read() walk this table, so a new entry gets its keys and its parsing together;
// its planes still need a slot and a fill() call in apply().
const std::vector<Family>& families()
{
    static const std::vector<Family> f{
        {"Quell", "QuellNoiseReduceMethod",
         {{"QuellContrastNoise", KeyKind::Number, 0, 200, 100, "the range's noise reduction of the luminance"},
          {"QuellColorNoise", KeyKind::Number, 0, 200, 100, "the range's noise reduction of the color"}},
         &ColorRangesParams::noise},
        {"OutputRazodivaz", "OutputRazodivazSharpeningMethod",
         {{"OutputRazodivazColorStrength", KeyKind::Number, 0, 200, 100, "the range's output sharpening strength"}},
         &ColorRangesParams::outputSharpening},
        {"VorUduzorari", "VorUduzorariSharpeningMethod",
         {{"VorUduzorariColorStrength", KeyKind::Number, 0, 100, 100, "the range's opacity of the pre-sharpening"}},
         &ColorRangesParams::preSharpening},
    };
    return f;
}

// keys() and read() both build the name here, so the declared path and the one looked up cannot
// drift apart.
std::string listOf(const Family& f)
{
    return std::string(f.prefix) + "ColorRangeParams";
}

// How alike two colors count: luminance and chroma distances in these units.
constexpr float kLuminanceScale = 0.12f, kChromaScale = 0.08f;

// Undoes the sRGB curve before going to the p-domain. An input of 10 is 0.0392 of full scale,
// under the 0.04045 knee, so the linear branch makes it about 0.00304; 300 is clamped to 255 and
// gives 1.0 before toP().
float srgbToP(int v)
{
    const double e = std::clamp(v, 0, 255) / 255.0;
    return toP(float(e <= 0.04045 ? e / 12.92 : std::pow((e + 0.055) / 1.055, 2.4)));
}

} // namespace

// Gives 0 for a set without ranges. The index must be 0 or 1 and is not checked.
float ColorRangeSet::largest(int which) const
{
    float m = 0.0f;
    for (const ColorRange& r : ranges)
        m = std::max(m, r.strength[std::size_t(which)]);
    return m;
}

// Weighs each range by exp(-(d - nearest)), d being its squared distance from the pixel, and
// divides by the sum of the weights. Squared distances 2 and 3 with strengths 1 and 2 give weights
// 1 and 0.368, hence 1.736 / 1.368, about 1.27. The set must hold at least one range, as the sum
// would otherwise be 0.
void rangeStrengths(const ColorRangeSet& set, float r, float g, float b, float* out)
{
    constexpr float kInvLuminance = 1.0f / kLuminanceScale, kInvChroma = 1.0f / kChromaScale;
    // Beyond this many units further than the nearest range, a range's weight is below 1e-7.
    constexpr float kNegligible = 16.0f;
    const float y = kLumaR * r + kLumaG * g + kLumaB * b;
    const float pr = r - y, pg = g - y, pb = b - y;
    // Squared distances, then weights relative to the nearest range, so a
    // pixel far from every range still belongs to the nearest ones.
    float d[64];
    // The distances sit in a fixed array, so this limit and the one in read() have to change
    // together with its size.
    const std::size_t n = std::min<std::size_t>(set.ranges.size(), 64);
    float nearest = 1e30f;
    for (std::size_t i = 0; i < n; ++i) {
        const ColorRange& c = set.ranges[i];
        // A luma difference of 0.24 makes dl 2 and adds 4 to the squared distance, enough to cut
        // the weight to about 0.018 beside a range that matches exactly.
        const float dl = (y - c.luma) * kInvLuminance;
        const float c1 = (pr - (c.color[0] - c.luma)) * kInvChroma, c2 = (pg - (c.color[1] - c.luma)) * kInvChroma,
                    c3 = (pb - (c.color[2] - c.luma)) * kInvChroma;
        const float di = dl * dl + c1 * c1 + c2 * c2 + c3 * c3;
        // A comparison with NaN is false, so a NaN distance becomes 1e30 as well. All ranges then
        // tie, and the pixel gets the plain average of their strengths instead of NaN.
        d[i] = di < 1e30f ? di : 1e30f; // a pixel that is no number belongs to any range
        nearest = std::min(nearest, d[i]);
    }
    float total = 0.0f, sum[2] = {0.0f, 0.0f};
    for (std::size_t i = 0; i < n; ++i) {
        const float excess = d[i] - nearest;
        if (excess > kNegligible)
            continue;
        // The nearest range has excess 0 and weight 1, so total is at least 1 and the division
        // below stays finite.
        const float w = excess == 0.0f ? 1.0f : std::exp(-excess);
        total += w;
        for (int k = 0; k < set.strengths; ++k)
            sum[k] += w * set.ranges[i].strength[std::size_t(k)];
    }
    const float inv = 1.0f / total;
    for (int k = 0; k < set.strengths; ++k)
        out[k] = sum[k] * inv;
}

namespace {

class ColorRangesGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "color ranges"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = [] {
            std::vector<Key> k;
            for (const Family& f : families()) {
                const std::string list = listOf(f);
                const std::string p = f.prefix;
                k.push_back({f.method, KeyKind::Text, 0, 0, 0, "\"Color Ranges\": the ranges below take the place of the strengths of the whole image"});
                k.push_back({list, KeyKind::Group, 0, 0, 0, "the color ranges"});
                k.push_back({list + "/ColorRanges", KeyKind::List, 0, 0, 0, "the ranges, each a color and its sliders"});
                std::vector<KeySpec> range{{p + "ColorRed", KeyKind::Integer, 0, 255, 0, "the range's color, sRGB"},
                                           {p + "ColorGreen", KeyKind::Integer, 0, 255, 0, "the range's color, sRGB"},
                                           {p + "ColorBlue", KeyKind::Integer, 0, 255, 0, "the range's color, sRGB"}};
                range.insert(range.end(), f.sliders.begin(), f.sliders.end());
                // The sliders join the color under a path such as
                // "QuellColorRangeParams/ColorRanges[]", which stands for one element of the list.
                addKeys(k, keysAt({list + "/ColorRanges[]"}, range));
            }
            return k;
        }();
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        for (const Family& f : families()) {
            if (top.text(f.method) != "Color Ranges")
                continue;
            ColorRangeSet& set = out.colorRanges.*f.set;
            // The loops over strengths run to this count, so it follows the sliders: 2 for the
            // noise, 1 for each sharpening.
            set.strengths = int(f.sliders.size());
            const std::string p = f.prefix;
            for (const KeyReader& element : top.at(listOf(f)).elements("ColorRanges")) {
                ColorRange range;
                range.color = {srgbToP(int(element.number(p + "ColorRed"))), srgbToP(int(element.number(p + "ColorGreen"))),
                               srgbToP(int(element.number(p + "ColorBlue")))};
                // Uses the same weights as rangeStrengths() does for the pixel, so a pixel of
                // exactly this color is at distance 0.
                range.luma = kLumaR * range.color[0] + kLumaG * range.color[1] + kLumaB * range.color[2];
                for (std::size_t s = 0; s < f.sliders.size(); ++s)
                    range.strength[s] = float(element.number(f.sliders[s].path) / 100.0);
                set.ranges.push_back(range);
                if (set.ranges.size() == 64)
                    break;
            }
            // Choosing the method without listing a range leaves the set inactive, which keeps
            // fill() from passing an empty set to rangeStrengths().
            set.active = !set.ranges.empty();
        }
    }

    bool active(const RenderSettings& s) const override { return s.colorRanges.active(); }

    void apply(Band& band, const RenderSettings& s) const override
    {
        const ColorRangesParams& c = s.colorRanges;
        fill(band, c.noise, {kNoiseLuminanceStrengthSlot, kNoiseColorStrengthSlot});
        // With a single strength the second slot is not looked at, so the 0 is only a filler.
        fill(band, c.outputSharpening, {kOutputSharpeningStrengthSlot, 0});
        fill(band, c.preSharpening, {kPreSharpeningOpacitySlot, 0});
    }

private:
    static void fill(Band& band, const ColorRangeSet& set, std::array<int, 2> slots)
    {
        if (!set.active)
            return;
        float* planes[2] = {band.planes.scratch(slots[0]), set.strengths > 1 ? band.planes.scratch(slots[1]) : nullptr};
        const FloatImage& image = band.image;
        const int stride = band.planes.stride();
        for (int y = 0; y < image.height(); ++y) {
            const float* r = image.row(0, y);
            const float* g = image.row(1, y);
            const float* b = image.row(2, y);
            for (int x = 0; x < image.width(); ++x) {
                float strength[2];
                rangeStrengths(set, r[x], g[x], b[x], strength);
                for (int k = 0; k < set.strengths; ++k)
                    planes[k][std::size_t(y) * stride + x] = strength[k];
            }
        }
        // The marks come after the loops, when every pixel of the band has its value.
        for (int k = 0; k < set.strengths; ++k)
            band.planes.markFilled(slots[std::size_t(k)]);
    }
};

} // namespace

// There is one instance for the whole program; its address is what Band::generationBefore()
// searches for.
const CorrectionGroup& colorRangesGroup()
{
    static const ColorRangesGroup group;
    return group;
}

} // namespace Orv::render
