// The looks of the color-filter stack: cross processing, solarization,
// split toning, duplex, black and white and film grain.
#include "corrections/BlackAndWhite.h"
#include "corrections/Grain.h"
#include "corrections/Toning.h"
#include "corrections/colorfilters/Effects.h"

#include "engine/EngineLog.h"
#include "render/ColorManagement.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Orv::render::colorfilters {

namespace {

// Samples the curve into tables once. The effect shares them as constant data, so the curve and
// whatever it captured are not used again after this call.
EffectPtr curvesEffect(const ChannelCurves::Curve& curve)
{
    auto curves = std::make_shared<const ChannelCurves>(curve);
    return effectOf([curves](FloatImage& image, const BandGeometry&) { curves->apply(image); });
}

// An S around the middle: contrast up for k > 0, down for k < 0.
float sCurve(float v, float k)
{
    // 0, 0.5 and 1 stay where they are. For k = 0.6, 0.75 rises to 0.8625 and 0.25 falls to
    // 0.1375. The slope is 1 + k in the middle and 1 - 2k at both ends.
    return v + 2.0f * k * v * (1.0f - v) * (2.0f * v - 1.0f);
}

// Black at `low`, white at `high`.
float levels(float v, float low, float high)
{
    // Maps 0..1 onto low..high without clamping; a `low` above 0 lifts black in that channel.
    return low + (high - low) * v;
}

// The channel curves of each process: red, green, blue.
struct Process {
    // The k of sCurve for each channel; `low` and `high` are then the channel's output at black
    // and at white.
    float contrast[3];
    float low[3];
    float high[3];
};
// Built on the first call and shared afterwards. The names are matched exactly, including upper
// and lower case.
const std::map<std::string, Process>& processes()
{
    static const std::map<std::string, Process> p{
        {"Blue", {{0.6f, 0.3f, -0.4f}, {0.0f, 0.0f, 0.12f}, {1.0f, 1.0f, 0.92f}}},
        {"Green", {{0.3f, 0.5f, -0.2f}, {0.02f, 0.06f, 0.05f}, {0.95f, 1.0f, 0.85f}}},
        {"Yellow", {{0.4f, 0.3f, 0.2f}, {0.0f, 0.02f, 0.08f}, {1.0f, 0.98f, 0.75f}}},
        {"Red", {{0.3f, 0.5f, 0.2f}, {0.08f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.85f}}},
    };
    return p;
}

EffectPtr crossProcessing(const KeyReader& v)
{
    const float strength = float(v.number("strength") / 100.0);
    if (strength == 0.0f)
        return nullptr;
    std::string type = v.text("processType");
    // A missing type falls back silently; only a name that is not in the table is logged.
    if (type.empty())
        type = "Blue";
    if (!processes().count(type)) {
        ORVENGINE_LOG(engine::kLogWarning, "ColorLumoParams: cross processing \"%s\" is unknown; using Blue", type.c_str());
        type = "Blue";
    }
    // The fallback above makes sure that at() finds an entry, as it would throw otherwise. The
    // copy is captured by value below.
    const Process p = processes().at(type);
    // Strength blends between the input and the process curve: at 0.7, the blue channel of "Blue"
    // lifts black to 0.7 * 0.12 = 0.084.
    return curvesEffect([=](int c, float x) {
        return x + strength * (levels(sCurve(x, p.contrast[c]), p.low[c], p.high[c]) - x);
    });
}

EffectPtr solarization(const KeyReader& v)
{
    const float threshold = float(v.number("threshold") / 100.0), strength = float(v.number("strength") / 100.0);
    ToneParams t;
    t.saturation = v.slider("saturation");
    std::vector<EffectPtr> effects;
    if (strength > 0.0f)
        // Above the threshold the tones turn over, down to black at white.
        effects.push_back(curvesEffect([=](int, float x) {
            // Both branches meet at the threshold, so the curve has no jump there. With a
            // threshold of 0.5, 0.75 becomes 0.25 and 1 becomes 0. The lower bound on the divisor
            // covers thresholds close to 1.
            const float turned = x <= threshold ? x : threshold * (1.0f - x) / std::max(1.0f - threshold, 1e-3f);
            return x + strength * (turned - x);
        }));
    // Added after the curve, so saturation works on the colors the turned tones produce. At
    // strength 0 it is the only entry.
    effects.push_back(toneEffect(t));
    return chain(std::move(effects));
}

EffectPtr splitToning(const KeyReader& v)
{
    ToningParams t;
    // Stays at 1 because each of the two hues has a strength of its own.
    t.strength = 1.0f;
    t.lowHue = float(v.number("shadowsHue"));
    t.lowStrength = float(v.number("shadowsSaturation") / 100.0);
    t.highHue = float(v.number("highlightsHue"));
    t.highStrength = float(v.number("highlightsSaturation") / 100.0);
    t.balance = v.slider("balance");
    if (!t.active())
        return nullptr;
    return effectOf([t](FloatImage& image, const BandGeometry&) { applyToning(image, t); });
}

// The picture in the shades of one color: each pixel's luminance with the
// color's hue and saturation.
EffectPtr duplexEffect(std::array<float, 3> tint, float strength)
{
    return effectOf([=](FloatImage& image, const BandGeometry&) {
        for (int y = 0; y < image.height(); ++y) {
            float* p[3] = {image.row(0, y), image.row(1, y), image.row(2, y)};
            for (int x = 0; x < image.width(); ++x) {
                // Luminance is weighed in linear light and converted back, unlike lumaP, which
                // weighs p-domain values directly. It has to be computed before the loop below
                // overwrites the channels.
                const float l = toP(kLumaR * fromP(p[0][x]) + kLumaG * fromP(p[1][x]) + kLumaB * fromP(p[2][x]));
                // Strength 1 replaces the pixel with the tinted luminance; 0.6 moves each channel
                // 60 % of the way there.
                for (int c = 0; c < 3; ++c)
                    p[c][x] += strength * (l * tint[c] - p[c][x]);
            }
        }
    });
}

EffectPtr duplex(const KeyReader& v)
{
    const float strength = float(v.number("colorStrength") / 100.0);
    ToneParams t;
    t.brightness = v.slider("lightness");
    t.saturation = v.slider("saturation");
    // Strength 0 drops only the tint; lightness and saturation still apply. The tint comes first,
    // so the saturation slider acts on the tinted picture.
    return chain({strength > 0 ? duplexEffect(tintGains(readColor(v, "duplexColor")), strength) : nullptr,
                  toneEffect(t)});
}

EffectPtr blackAndWhite(const KeyReader& v)
{
    MonoParams mono;
    // Set regardless of the sliders: with a filter strength of 0 the picture still goes through
    // the conversion, so this filter never returns nullptr.
    mono.active = true;
    mono.filterHue = float(v.number("filterHue"));
    // The slider covers 0..2, and its default of 50 gives 1.
    mono.filterStrength = 2.0f * float(v.number("filterStrength") / 100.0);
    ToneParams t;
    t.brightness = v.slider("brightness");
    t.contrast = v.slider("contrast");
    return chain({effectOf([mono](FloatImage& image, const BandGeometry&) { applyBlackAndWhite(image, mono); }),
                  toneEffect(t)});
}

EffectPtr filmGrain(const KeyReader& v)
{
    GrainParams g;
    // The default amount of 40 gives 0.6; the full slider gives 1.5.
    g.intensity = 1.5f * float(v.number("grainAmount") / 100.0);
    g.size = float(v.number("grainSize"));
    g.softness = v.slider("grainSoftness");
    // A constant, so repeated renders start from the same seed. Another value would change the
    // grain of pictures that already use this filter.
    g.seed = 0xC0F11;
    if (!g.active())
        return nullptr;
    // The one effect in this group that passes the band's geometry on; the others work on pixel
    // values alone.
    return effectOf([g](FloatImage& image, const BandGeometry& geometry) { applyGrain(image, geometry, g); });
}

} // namespace

// Keys and builders must agree on the names and on the units. "processType" is text, so its
// numeric range and default are only placeholders; the real default is chosen in crossProcessing.
std::vector<ColorFilter> styleFilters()
{
    return {
        {"CrossProcessing", "the colors of film developed in the other process",
         {{"processType", KeyKind::Text, 0, 0, 0, "the process: \"Blue\" (when missing), \"Green\", \"Yellow\" or \"Red\""},
          percent("strength", 70, "strength of the look")},
         crossProcessing},
        {"Solarization", "tones above a threshold turn over",
         {percent("threshold", 50, "where the tones turn over"), percent("strength", 70, "strength"),
          signedSlider("saturation", 0, "saturation")},
         solarization},
        {"SplitToning", "one hue in the shadows, another in the highlights",
         {hueKey("shadowsHue", 210, "hue of the shadows"), percent("shadowsSaturation", 40, "strength of the shadows' hue"),
          hueKey("highlightsHue", 40, "hue of the highlights"),
          percent("highlightsSaturation", 40, "strength of the highlights' hue"),
          signedSlider("balance", 0, "where the shadows end and the highlights begin")},
         splitToning},
        {"Duplex", "the picture in the shades of one color",
         join({percent("colorStrength", 60, "how far the picture takes the color"),
               signedSlider("lightness", 0, "midtone brightness"), signedSlider("saturation", 0, "saturation")},
              colorKeys("duplexColor", {0.51, 0.353, 0.196}, "the color")),
         duplex},
        {"BlackWhite", "black and white through a color filter",
         {hueKey("filterHue", 30, "hue of the color filter: its colors get lighter, the opposite ones darker"),
          percent("filterStrength", 50, "strength of the color filter"), signedSlider("brightness", 0, "midtone brightness"),
          signedSlider("contrast", 10, "contrast")},
         blackAndWhite},
        {"FilmGrain", "film grain, strongest in the midtones",
         {percent("grainAmount", 40, "amount of grain"),
          {"grainSize", KeyKind::Number, 1, 4, 1.5, "size of a grain, full-resolution pixels"},
          signedSlider("grainSoftness", 0, "softer (positive) or harder grain")},
         filmGrain},
    };
}

} // namespace Orv::render::colorfilters
