/*
 * Paints a border over the image's edges, in one of a fixed set of types, by mixing pixels towards
 * a tone. A table gives each type its measures and a look; the sliders scale the measures, and the
 * look selects how applyFrames turns a pixel's distance from the edges into coverage. All lengths
 * are fractions of the output's shorter side, so a frame keeps its proportions at every size. The
 * filter and the black-and-white parameters fill the same settings, the latter read last.
 */
#include "corrections/analog/Frames.h"

#include "corrections/analog/AnalogStack.h"
#include "corrections/analog/Common.h"
#include "render/Pipeline.h"

#include <array>

namespace Orv::render::analog {

namespace {

enum class Look { Plain, Rounded, Double, Keyline, Instant, Rebate, LightStruck };

// On an output of 4000 by 3000 a width of 0.03 is 90 pixels on every side, since both directions
// are measured against the shorter one.
struct FrameType {
    float width;     // fraction of the shorter side
    float feather;   // edge softness, same unit
    float roughness; // edge displacement, in widths
    float tone;      // p-domain value of the frame: 0 black .. 0.97 white
    Look look = Look::Plain;
};

// The position is the meaning: borderType 1 reads the first entry. Reordering the rows would
// change what stored numbers draw, and would no longer fit the list in frameKeys.
const std::array<FrameType, kFrameTypeCount> kTypes{{
    {0.012f, 0.0012f, 0.0f, 0.0f},                     // 1 thin black
    {0.03f, 0.0015f, 0.05f, 0.0f},                     // 2 black
    {0.06f, 0.0015f, 0.05f, 0.0f},                     // 3 thick black
    {0.012f, 0.0012f, 0.0f, 0.97f},                    // 4 thin white
    {0.05f, 0.001f, 0.0f, 0.97f},                      // 5 white print border
    {0.03f, 0.0015f, 0.0f, 0.0f, Look::Rounded},       // 6 rounded black
    {0.035f, 0.004f, 0.6f, 0.0f},                      // 7 torn black
    {0.04f, 0.003f, 0.5f, 0.97f},                      // 8 deckled white
    {0.03f, 0.001f, 0.0f, 0.97f, Look::Double},        // 9 white with a black line
    {0.05f, 0.03f, 0.15f, 0.0f},                       // 10 soft black
    {0.05f, 0.001f, 0.0f, 0.95f, Look::Instant},       // 11 instant print
    {0.045f, 0.001f, 0.0f, 0.97f, Look::Keyline},      // 12 white with a black keyline
    {0.07f, 0.002f, 0.1f, 0.02f, Look::Rebate},        // 13 film rebate
    {0.08f, 0.06f, 0.3f, 1.1f, Look::LightStruck},     // 14 light struck
}};

// Coverage is 1 near the edge, a half at the width itself and 0 beyond it. With width 0.03 and
// feather 0.0015 the fade runs from 0.0285 to 0.0315. The feather must be above zero, or the two
// ends of the step coincide.
float cover(float d, float width, float feather)
{
    return 1.0f - smoothstep(width - feather, width + feather, d);
}

} // namespace

void applyFrames(FloatImage& band, const BandGeometry& geometry, const FramesParams& p)
{
    // The upper limit guards the table lookup below, where the type less one is the index.
    if (!p.active() || p.type > kFrameTypeCount)
        return;
    const FrameType& t = kTypes[std::size_t(p.type - 1)];
    const OutputFrame frame(geometry);
    const float S = std::min(frame.width, frame.height);
    // Size works as a power of two, so 0 keeps the table's width: 0.03 becomes 0.015 at -1 and
    // 0.06 at 1.
    const float width = t.width * std::exp2(std::clamp(p.size, -1.0f, 1.0f));
    // Spread ranges from a quarter to four times the table's feather. The added half pixel of the
    // level keeps the edge smooth when the feather is finer than the pixels, and keeps it above
    // zero.
    const float feather = t.feather * std::exp2(2.0f * std::clamp(p.spread, -1.0f, 1.0f)) + 0.5f * frame.scale / S;
    // Scaling alone would leave types with no roughness clean at any setting, so positive values
    // also add a share: thin black at 1 gets 0.3, torn black about 2.0. Negative values only
    // reduce what the type has.
    const float rough = t.roughness * std::exp2(1.5f * std::clamp(p.roughness, -1.0f, 1.0f)) +
                        (p.roughness > 0.0f ? 0.3f * p.roughness : 0.0f);
    // Unsigned arithmetic wraps around, and the large odd factor sets neighbouring pattern numbers
    // far apart.
    const std::uint32_t seed = 0xF4A3u + p.seed * 2654435761u;
    const float W = frame.width / S, H = frame.height / S; // in shorter sides
    // How far in, in widths, a frame of the type covers before its rough edge.
    const float reach = t.look == Look::Instant ? 4.2f : t.look == Look::Rounded ? 1.7f : 1.2f;
    for (int y = 0; y < band.height(); ++y) {
        const float oy = frame.y(y) / S;
        for (int x = 0; x < band.width(); ++x) {
            const float ox = frame.x(x) / S;
            const float left = ox, right = W - ox, top = oy, bottom = H - oy;
            float d = std::min(std::min(left, right), std::min(top, bottom));
            // Leaves the picture's interior early. The bound must exceed the farthest point any
            // look can cover, or frames would be cut off: the rounded corner reaches about 1.59
            // widths along its diagonal, against a reach of 1.7, and the instant print's lower
            // strip 4, against 4.2. Roughness and feather are added on top.
            if (d > (reach + rough) * width + 4.0f * feather)
                continue;
            // The noise shifts the distance, so the edge wanders in and out by up to this many
            // widths. It is taken at output positions, about 60 cells along the shorter side, and
            // thus joins up between bands.
            if (rough > 0.0f)
                d += rough * width * fractalNoise(ox * 60.0f, oy * 60.0f, 4, seed);
            float coverage = 0.0f, tone = t.tone;
            switch (t.look) {
            case Look::Plain: coverage = cover(d, width, feather); break;
            case Look::Rounded: {
                // Outside the picture: a rectangle inset by the width, with
                // round corners.
                const float r = 2.0f * width;
                // The signed distance to a rounded rectangle, negative inside the picture. Beside
                // a straight side it comes to width minus ox: with width 0.03, a point at 0.01 is
                // 0.02 outside and covered.
                const float qx = std::abs(ox - 0.5f * W) - (0.5f * W - width - r);
                const float qy = std::abs(oy - 0.5f * H) - (0.5f * H - width - r);
                const float mx = std::max(qx, 0.0f), my = std::max(qy, 0.0f);
                const float outside = std::sqrt(mx * mx + my * my) + std::min(std::max(qx, qy), 0.0f) - r;
                // Subtracting the plain edge distance from d recovers the noise shift alone, which
                // is then applied to the rounded outline.
                coverage = smoothstep(-feather, feather, outside + (d - std::min(std::min(left, right), std::min(top, bottom))));
                break;
            }
            case Look::Double: {
                // The line is centred at three quarters of the width and spans about 0.63 to 0.87
                // of it, leaving white on both sides.
                const float line = cover(std::abs(d - 0.75f * width), 0.12f * width, feather);
                coverage = std::max(cover(d, width, feather), line);
                tone = line > cover(d, 0.6f * width, feather) ? 0.0f : t.tone;
                break;
            }
            case Look::Keyline: {
                const float border = cover(d, width, feather);
                // This line straddles the border's inner edge, from about 0.92 to 1.08 widths.
                // Taking the larger coverage carries it past the point where the white has faded.
                const float key = cover(std::abs(d - width), 0.08f * width, feather);
                coverage = std::max(border, key);
                tone = key > 0.5f ? 0.0f : t.tone;
                break;
            }
            case Look::Instant: {
                // A wider strip below, where the chemistry was.
                const float rough = d - std::min(std::min(left, right), std::min(top, bottom));
                // The lower strip is four times as wide, so it needs its own distance from the
                // bottom instead of d. Here rough is this pixel's shift, added to both distances
                // alike.
                coverage = std::max(cover(std::min(std::min(left, right), top) + rough, width, feather),
                                    cover(bottom + rough, 4.0f * width, feather));
                break;
            }
            case Look::Rebate: {
                // Black along the top and bottom with the film's perforations.
                const float side = std::min(left, right);
                const float strip = std::min(top, bottom);
                coverage = std::max(cover(side, 0.2f * width, feather), cover(strip, width, feather));
                // Holes repeat every 0.9 widths and fill the middle half of each step, so they are
                // 0.45 widths long and 0.4 high. Counting from the output's left edge keeps them
                // in line across bands.
                const float pitch = 0.9f * width;
                const float along = std::fmod(ox, pitch) / pitch;
                const bool hole = strip > 0.3f * width && strip < 0.7f * width && along > 0.25f && along < 0.75f;
                if (hole)
                    tone = 0.85f;
                break;
            }
            case Look::LightStruck: coverage = cover(d, width, feather); break;
            }
            if (coverage <= 0.0f)
                continue;
            for (int c = 0; c < 3; ++c) {
                float& v = band.at(c, x, y);
                // Light goes only 80 percent of the way, so some of the picture shows through: 0.5
                // under full coverage and tone 1.1 becomes 0.98. The other looks replace the pixel
                // entirely at full coverage.
                if (t.look == Look::LightStruck)
                    v = std::min(v + coverage * (tone - v) * 0.8f, std::max(v, tone));
                else
                    v += coverage * (tone - v);
            }
        }
    }
}

namespace {

// Both key groups use this one list, and readFrame reads either by the same names.
std::vector<KeySpec> frameKeys()
{
    return {{"borderType", KeyKind::Number, 0, kFrameTypeCount, 0,
             "the frame: 0 none, 1 thin black, 2 black, 3 thick black, 4 thin white, 5 white print border, 6 rounded "
             "black, 7 torn black, 8 deckled white, 9 white with a black line, 10 soft black, 11 instant print, 12 "
             "white with a black keyline, 13 film rebate, 14 light struck (whole numbers)"},
            slider("borderSize", "width: -100 half .. 100 twice the frame's own"),
            slider("borderSpread", "edge: -100 sharper .. 100 softer"),
            slider("borderGrunge", "edge: -100 clean .. 100 rough"),
            {"borderRandom", KeyKind::Number, 0, 9999, 0, "another pattern of the rough edge (whole numbers)"}};
}

class FramesGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "frames"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = [] {
            std::vector<Key> k = filterKeys("FerrikFrames", frameKeys());
            addKeys(k, keysAt({"DuvuroLumoParams/FinishingAdjustments"}, frameKeys()));
            return k;
        }();
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        if (const auto f = findFilter(keys(), in.parameters, "FerrikFrames"))
            readFrame(*f, out.analog.frames);
        if (top.isGroup("DuvuroLumoParams"))
            readFrame(top.at("DuvuroLumoParams").at("FinishingAdjustments"), out.analog.frames);
    }

    bool active(const RenderSettings& s) const override { return s.analog.frames.active(); }
    void apply(Band& band, const RenderSettings& s) const override
    {
        applyFrames(band.image, band.geometry, s.analog.frames);
    }

private:
    static void readFrame(const KeyReader& r, FramesParams& p)
    {
        // Numbers arrive as floating point and are rounded, not cut off: 2.6 selects type 3.
        p.type = int(std::lround(r.number("borderType")));
        p.size = r.slider("borderSize");
        p.spread = r.slider("borderSpread");
        p.roughness = r.slider("borderGrunge");
        p.seed = std::uint32_t(std::lround(r.number("borderRandom")));
    }
};

} // namespace

const CorrectionGroup& framesGroup()
{
    static const FramesGroup group;
    return group;
}

} // namespace Orv::render::analog
