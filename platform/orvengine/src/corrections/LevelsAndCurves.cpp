/*
 * Turns the curve groups of the parameters into sampled tables and runs the image through them. On
 * reading, each channel group becomes a table through ComputeLAC, readCurves gathers the tables
 * into sets in CurvesParams, and luminosity curves are merged into one table. On rendering,
 * applyCurves goes through the sets in the order they were added and then applies the merged
 * luminosity table. An empty table stands for "no change" throughout, so it is skipped rather than
 * looked up. The correction group at the end declares the keys and fixes the order in which the
 * three places are read.
 */
#include "corrections/LevelsAndCurves.h"

#include "render/ColorManagement.h"
#include "render/Kernels.h"
#include "render/PixelMath.h"
#include "render/Pipeline.h"
#include "render/VectorKernels.h"

#include <orv/LevelsAndCurves.h>

#include <algorithm>
#include <cmath>

namespace Orv::render {

namespace {

constexpr int kSize = CurvesParams::kTableSize;
// With 8192 steps over [0, 2], p = 1 falls on index 4096 and p = 2 on the last index, 8192. Tables
// therefore hold kSize + 1 samples.
constexpr int kUnit = kSize / 2; // the sample at p = 1

// A table's value at p: interpolated inside [0, 2], slope 1 outside.
float lookUp(const std::vector<float>& t, float p)
{
    // The negated test catches NaN as well as zero and below, so NaN is handed back here and never
    // reaches the conversion to int.
    if (!(p > 0.0f))
        return std::isnan(p) ? p : t[0] + p;
    const float f = p * float(kUnit);
    // Values from p = 2 up, infinity included, leave here, which keeps i + 1 inside the table
    // below. For p = 2.5 the result is the last sample plus 0.5.
    if (f >= float(kSize))
        return t[kSize] + (p - 2.0f);
    // For p = 0.3, f is 1228.8: the result lies 0.8 of the way from sample 1228 to sample 1229.
    const int i = int(f);
    return t[std::size_t(i)] + (t[std::size_t(i) + 1] - t[std::size_t(i)]) * (f - float(i));
}

// One channel's curve as a table, or empty when the group is missing or
// its curve changes nothing.
std::vector<float> channelTable(const KeyReader& channel)
{
    const LACPoint low{float(channel.number("lowNodeX")), float(channel.number("lowNodeY"))};
    const LACPoint high{float(channel.number("highNodeX")), float(channel.number("highNodeY"))};
    const float gamma = float(channel.number("gamma"));
    std::vector<LACPoint> middle;
    for (const KeyReader& point : channel.elements("points"))
        middle.push_back({float(point.number("X")), float(point.number("Y"))});
    // Only the editor's range 0..1 is drawn by ComputeLAC, at 4097 evenly spaced x; the upper half
    // of the table is added further down.
    std::vector<LACPoint> samples(kUnit + 1);
    for (int i = 0; i <= kUnit; ++i)
        samples[std::size_t(i)].x = float(i) / float(kUnit);
    ComputeLAC(gamma, low, high, middle, samples);
    std::vector<float> t(kSize + 1);
    // A curve counts as identity only if every sample lies within 1e-6 of its own x. Returning an
    // empty table then lets applyCurves skip the channel altogether.
    bool identity = true;
    for (int i = 0; i <= kUnit; ++i) {
        t[std::size_t(i)] = samples[std::size_t(i)].y;
        identity = identity && std::abs(t[std::size_t(i)] - samples[std::size_t(i)].x) < 1e-6f;
    }
    if (identity)
        return {};
    // Above the editor's range the curve goes on with slope 1.
    for (int i = kUnit + 1; i <= kSize; ++i)
        t[std::size_t(i)] = t[kUnit] + float(i - kUnit) / float(kUnit);
    return t;
}

// first, then second.
std::vector<float> compose(const std::vector<float>& first, const std::vector<float>& second)
{
    // Empty means identity, so the other table is already the composition; two empty tables give
    // an empty one.
    if (first.empty())
        return second;
    if (second.empty())
        return first;
    std::vector<float> t(kSize + 1);
    // The first curve's output may lie outside [0, 2]; lookUp goes on with slope 1 there, so no
    // clamping is needed.
    for (int i = 0; i <= kSize; ++i)
        t[std::size_t(i)] = lookUp(second, first[std::size_t(i)]);
    return t;
}

const char* const kHdrPlace = "HDRLumoToneMappingParams/LevelsAndCurves";
const char* const kFilmPlace = "DuvuroLumoParams/FilmTypes";

const CurveChannels kLocalApplicationChannels{"TamberLACPoints_Red", "TamberLACPoints_Green", "TamberLACPoints_Blue",
                                              "TamberLACPoints_RGB", ""};
const CurveChannels kFilmChannels{"", "", "", "lacdata", ""};

} // namespace

CurveChannels filterCurveChannels()
{
    return {"lacdataR", "lacdataG", "lacdataB", "lacdataRGB", "lacdataSmartBrightness"};
}

std::vector<KeySpec> curveChannelKeys()
{
    return {{"lowNodeX", KeyKind::Number, 0, 1, 0, "x of the low (black) point"},
            {"lowNodeY", KeyKind::Number, 0, 1, 0, "y of the low point"},
            {"highNodeX", KeyKind::Number, 0, 1, 1, "x of the high (white) point"},
            {"highNodeY", KeyKind::Number, 0, 1, 1, "y of the high point"},
            {"gamma", KeyKind::Number, -1, 1, 0, "midtone: positive brightens"},
            {"points", KeyKind::List, 0, 0, 0, "middle points {\"X\", \"Y\"} in curve coordinates"},
            {"points[]/X", KeyKind::Number, 0, 1, 0.5, "a middle point's place between the low and the high point"},
            {"points[]/Y", KeyKind::Number, -100, 100, 0.5, "its height in curve coordinates"}};
}

std::vector<Key> curveKeysAt(const std::string& place, const CurveChannels& c)
{
    std::vector<Key> keys;
    // Keys are declared as place/channel, for example
    // "HDRLumoToneMappingParams/LevelsAndCurves/lacdataR", with the group's own key put in before
    // those of its members.
    for (const std::string* channel : {&c.red, &c.green, &c.blue, &c.rgb, &c.luminosity}) {
        if (channel->empty())
            continue;
        const std::string at = place.empty() ? *channel : place + "/" + *channel;
        keys.push_back({at, KeyKind::Group, 0, 0, 0, "a channel of levels and curves"});
        addKeys(keys, keysAt({at}, curveChannelKeys()));
    }
    return keys;
}

void readCurves(const KeyReader& at, const CurveChannels& c, CurvesParams& curves)
{
    // A channel the set does not have and a group missing from the parameters both end as an empty
    // table.
    auto table = [&](const std::string& channel) {
        return channel.empty() || !at.isGroup(channel) ? std::vector<float>() : channelTable(at.at(channel));
    };
    CurvesParams::Set set;
    set.rgb = table(c.rgb);
    bool any = !set.rgb.empty();
    const std::string* own[3] = {&c.red, &c.green, &c.blue};
    for (int ch = 0; ch < 3; ++ch) {
        set.channels[std::size_t(ch)] = table(*own[ch]);
        any = any || !set.channels[std::size_t(ch)].empty();
    }
    // A set whose four curves all change nothing is not stored, so CurvesParams::active() stays
    // false when there is nothing to do.
    if (any)
        curves.sets.push_back(std::move(set));
    if (const std::vector<float> l = table(c.luminosity); !l.empty()) {
        // The curve already gathered runs first and the new one on its result. Merging them means
        // one luminance pass per pixel however many places bring a curve.
        curves.luminosity = compose(curves.luminosity, l);
        curves.luminosityActive = true;
    }
}

void applyCurves(FloatImage& image, const CurvesParams& curves)
{
    const int w = image.width();
    // The vector kernels return how many pixels of the row they did, and the scalar loops carry on
    // from there. If a kernel handles 96 of 100 pixels, lookUp does the last four; without vector
    // kernels x starts at 0.
    const bool vector = vectorKernels();
    for (const CurvesParams::Set& set : curves.sets) {
        for (int c = 0; c < 3; ++c) {
            const std::vector<float>& t = set.channels[std::size_t(c)];
            if (t.empty())
                continue;
            for (int y = 0; y < image.height(); ++y) {
                float* v = image.row(c, y);
                for (int x = vector ? simd::toneCurve(v, w, t.data(), kSize) : 0; x < w; ++x)
                    v[x] = lookUp(t, v[x]);
            }
        }
        if (set.rgb.empty())
            continue;
        const auto curve = [&t = set.rgb](float p) { return lookUp(t, p); };
        for (int y = 0; y < image.height(); ++y) {
            float* r = image.row(0, y);
            float* g = image.row(1, y);
            float* b = image.row(2, y);
            for (int x = vector ? simd::toneCurveKeepingHue(r, g, b, w, set.rgb.data(), kSize) : 0; x < w; ++x)
                curveKeepingHue(r[x], g[x], b[x], curve);
        }
    }
    if (curves.luminosityActive) {
        // The row buffers are kept per thread, so they are not allocated anew for each band, and
        // are resized because the width can differ between calls.
        thread_local std::vector<float> luma, mapped;
        luma.resize(std::size_t(w));
        mapped.resize(std::size_t(w));
        const float* table = curves.luminosity.data();
        for (int y = 0; y < image.height(); ++y) {
            float* r = image.row(0, y);
            float* g = image.row(1, y);
            float* b = image.row(2, y);
            float* l = luma.data();
            float* to = mapped.data();
            for (int x = vector ? simd::luma(r, g, b, l, w) : 0; x < w; ++x)
                l[x] = kLumaR * r[x] + kLumaG * g[x] + kLumaB * b[x];
            // The curve works in place, so it gets a copy: the untouched luminance in l is still
            // needed for the ratio below.
            std::copy(l, l + w, to);
            for (int x = vector ? simd::toneCurve(to, w, table, kSize) : 0; x < w; ++x)
                to[x] = lookUp(curves.luminosity, to[x]);
            for (int x = 0; x < w; ++x) {
                // Near black a factor means nothing: the change itself.
                const bool scale = l[x] > 1e-4f;
                // Luminance 0.4 mapped to 0.5 gives k = 1.25, so (0.2, 0.4, 0.8) becomes (0.25,
                // 0.5, 1.0). At luminance 0 mapped to 0.02, k stays 1 and 0.02 is added to each
                // channel, which avoids dividing by zero. Negative luminance takes the additive
                // way too.
                const float k = scale ? to[x] / l[x] : 1.0f, add = scale ? 0.0f : to[x] - l[x];
                r[x] = r[x] * k + add;
                g[x] = g[x] * k + add;
                b[x] = b[x] * k + add;
            }
        }
    }
}

namespace {

class LevelsAndCurvesGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "levels and curves"; }

    const std::vector<Key>& keys() const override
    {
        // Built once, on the first call; the returned reference stays valid for the readers made
        // from it.
        static const std::vector<Key> keys = [] {
            std::vector<Key> k{{kHdrPlace, KeyKind::Group, 0, 0, 0, "the HDR application's curves"}};
            addKeys(k, curveKeysAt(kHdrPlace, filterCurveChannels()));
            addKeys(k, curveKeysAt("", kLocalApplicationChannels));
            addKeys(k, curveKeysAt(kFilmPlace, kFilmChannels));
            return k;
        }();
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        // Each call appends to out.curves, so this order is also the order of application: HDR
        // curves, then the application's own channels, then the film's. Swapping the calls would
        // change the picture, since curves do not commute.
        readCurves(top.at("HDRLumoToneMappingParams").at("LevelsAndCurves"), filterCurveChannels(), out.curves);
        readCurves(top, kLocalApplicationChannels, out.curves);
        readCurves(top.at("DuvuroLumoParams").at("FilmTypes"), kFilmChannels, out.curves);
    }

    bool active(const RenderSettings& s) const override { return s.curves.active(); }
    void apply(Band& band, const RenderSettings& s) const override { applyCurves(band.image, s.curves); }
};

} // namespace

const CorrectionGroup& levelsAndCurvesGroup()
{
    static const LevelsAndCurvesGroup group;
    return group;
}

} // namespace Orv::render
