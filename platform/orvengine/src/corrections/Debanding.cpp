/*
 * Takes faint stripes out of each color channel separately. For each channel, apply() subtracts
 * the mean across the bands, limits the remainder, averages it along the bands and takes a share
 * of that off the image, using one scratch plane over again. The window radii come from toLevel(),
 * which has to run after read() and before reach() or apply().
 */
#include "corrections/Debanding.h"

#include "render/Pipeline.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orv::render {

namespace {

// Full resolution: the mean across the bands over 2 x 3 + 1 rows, along them over 2 x 48 + 1 pixels.
constexpr int kAcross = 3, kAlong = 48;
// Only faint differences count as banding (p-domain, about two 8-bit levels).
constexpr float kFaint = 0.012f;
constexpr int kResidueSlot = 0xDEBA0;

// Running mean over 2r + 1 values `step` apart of a line of n (the edge
// value repeating beyond it), from `in` into `out`.
void meanLine(const float* in, float* out, int n, std::ptrdiff_t step, int r)
{
    double sum = 0.0;
    auto at = [&](int i) { return double(in[std::ptrdiff_t(std::clamp(i, 0, n - 1)) * step]); };
    for (int i = -r; i <= r; ++i)
        sum += at(i);
    const double inv = 1.0 / double(2 * r + 1);
    // The results wait in a separate line because `in` and `out` can be the same memory, as in the
    // second pass of apply(), while the sliding sum still needs the old values behind i.
    thread_local std::vector<float> line;
    line.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        line[std::size_t(i)] = float(sum * inv);
        // Moves the window on by one: with r = 3 and i = 10, value 14 enters and value 7 leaves.
        sum += at(i + r + 1) - at(i - r);
    }
    for (int i = 0; i < n; ++i)
        out[std::ptrdiff_t(i) * step] = line[std::size_t(i)];
}

class DebandingGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "debanding"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = keysAt(
            {""}, {{"QuellDebanding", KeyKind::Switch, 0, 0, 0, "debanding (below) is on"},
                   {"QuellDebandingStrength", KeyKind::Number, 0, 200, 100, "takes out 1 - exp(-1.5 x strength / 100) of the banding"},
                   {"QuellDebandingDirection", KeyKind::Text, 0, 0, 0, "\"Horizontal\" (default): bands along the rows; \"Vertical\": along the columns"}});
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        if (!top.flag("QuellDebanding"))
            return;
        // The default of 100 gives about 0.78 and 200 about 0.95, so the banding is never taken
        // out in full; 0 gives 0 and leaves the group inactive.
        out.debanding.strength = float(1.0 - std::exp(-1.5 * top.number("QuellDebandingStrength") / 100.0));
        out.debanding.vertical = top.text("QuellDebandingDirection") == "Vertical";
    }

    void toLevel(RenderSettings& s, int level, const SourceImage&) const override
    {
        // The radii halve with each level down to a floor: level 2 gives 12 along and, since 3 >>
        // 2 is 0, the minimum of 1 across.
        s.debanding.along = std::max(4, kAlong >> level);
        s.debanding.across = std::max(1, kAcross >> level);
    }

    bool active(const RenderSettings& s) const override { return s.debanding.active(); }
    int reach(const RenderSettings& s) const override
    {
        // The two passes run at right angles, so their radii do not add up and the larger one
        // covers both directions.
        return s.debanding.active() ? std::max(s.debanding.along, s.debanding.across) : 0;
    }

    void apply(Band& band, const RenderSettings& s) const override
    {
        const DebandingParams& p = s.debanding;
        FloatImage& image = band.image;
        const int w = image.width(), h = image.height(), stride = image.stride();
        float* residue = band.planes.scratch(kResidueSlot);
        // Rows as bands: across runs down the columns, along runs the rows.
        const int nAcross = p.vertical ? w : h, nAlong = p.vertical ? h : w;
        const std::ptrdiff_t stepAcross = p.vertical ? 1 : stride, stepAlong = p.vertical ? stride : 1;
        for (int c = 0; c < 3; ++c) {
            float* v = image.plane(c);
            for (int line = 0; line < nAlong; ++line)
                meanLine(v + line * stepAlong, residue + line * stepAlong, nAcross, stepAcross, p.across);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // The limit stops edges from counting in full: a difference of 0.2 enters the
                    // average as 0.012.
                    float& d = residue[std::size_t(y) * stride + x];
                    d = std::clamp(v[std::size_t(y) * stride + x] - d, -kFaint, kFaint);
                }
            // Detail of changing sign largely cancels over this long window, while an offset
            // shared by the whole line remains.
            for (int line = 0; line < nAcross; ++line)
                meanLine(residue + line * stepAcross, residue + line * stepAcross, nAlong, stepAlong, p.along);
            // One row 0.01 brighter than flat surroundings leaves 0.01 x 6/7, about 0.0086, at an
            // across radius of 3; the default strength takes off about 0.0067.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    v[std::size_t(y) * stride + x] -= p.strength * residue[std::size_t(y) * stride + x];
        }
    }
};

} // namespace

const CorrectionGroup& debandingGroup()
{
    static const DebandingGroup group;
    return group;
}

} // namespace Orv::render
