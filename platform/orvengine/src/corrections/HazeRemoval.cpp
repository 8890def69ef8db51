/*
 * Takes haze out of a band by estimating how much scene light gets through at each pixel and
 * undoing the mix with the airlight. read stores the strength and a radius in full-resolution
 * pixels; toLevel then derives the level's radius and fetches the airlight. HazeParams::active()
 * stays false until both have run, because levelRadius starts at 0. apply works through two
 * scratch planes, one for the dark channel and one for its smoothed form, and writes the result
 * back into the band.
 */
#include "corrections/HazeRemoval.h"

#include "render/Filters.h"
#include "render/Pipeline.h"
#include "render/SourceImage.h"

#include <algorithm>
#include <cmath>

namespace Orv::render {

namespace {

// The least transmission left, so that dense haze does not blow up the noise.
constexpr float kMinTransmission = 0.15f;
constexpr int kDarkSlot = 0xAA2E0, kSmoothSlot = 0xAA2E1;

class HazeRemovalGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "haze removal"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = keysAt(
            {""}, {{"HazeRemovalActive", KeyKind::Switch, 0, 0, 0, "haze removal (the value below) is on"},
                   {"DehazingValue", KeyKind::Number, 0, 100, 0,
                    "how much of the haze is taken out: the transmission from the dark channel over a window of 1/300 of the diagonal, against the image's airlight"}});
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        if (!top.flag("HazeRemovalActive"))
            return;
        out.haze.strength = float(top.number("DehazingValue") / 100.0);
        // The radius follows the image's size: 6000 x 4000 has a diagonal of about 7211 and gives
        // 24 pixels. Diagonals under 600 get the floor of 2.
        out.haze.radius = std::max(2.0f, std::hypot(float(in.source.width()), float(in.source.height())) / 300.0f);
    }

    void toLevel(RenderSettings& s, int level, const SourceImage& source) const override
    {
        if (s.haze.strength <= 0.0f)
            return;
        // A radius of 24 becomes 6 at level 2. The floor of 1 keeps active() true at coarse
        // levels, where rounding would give 0.
        s.haze.levelRadius = std::max(1, int(std::lround(s.haze.radius / float(1 << level))));
        s.haze.airlight = source.statistics().airlight;
    }

    bool active(const RenderSettings& s) const override { return s.haze.active(); }
    // The window's least value, then three box passes of the same radius.
    int reach(const RenderSettings& s) const override { return s.haze.active() ? 4 * s.haze.levelRadius + 1 : 0; }

    void apply(Band& band, const RenderSettings& s) const override
    {
        const HazeParams& p = s.haze;
        FloatImage& image = band.image;
        const int w = image.width(), h = image.height(), stride = image.stride();
        float* dark = band.planes.scratch(kDarkSlot);
        float* smooth = band.planes.scratch(kSmoothSlot);
        // Dividing by the airlight makes 1 mean "as bright as the haze itself" in every channel,
        // so a tinted airlight does not favor one channel. No component may be 0.
        const float inv[3] = {1.0f / p.airlight[0], 1.0f / p.airlight[1], 1.0f / p.airlight[2]};
        for (int y = 0; y < h; ++y) {
            const float* r = image.row(0, y);
            const float* g = image.row(1, y);
            const float* b = image.row(2, y);
            float* d = dark + std::size_t(y) * stride;
            for (int x = 0; x < w; ++x)
                d[x] = std::min({r[x] * inv[0], g[x] * inv[1], b[x] * inv[2]});
        }
        minFilter(dark, dark, w, h, stride, p.levelRadius);
        // The transmission, smoothed so that the window's blocks do not show.
        const float omega = 0.95f * std::clamp(p.strength, 0.0f, 1.0f);
        // At full strength a dark value of 1 gives 1 - 0.95 = 0.05, and a value of 0 gives 1,
        // which leaves the pixel alone. The clamp covers pixels brighter than the airlight.
        for (int y = 0; y < h; ++y) {
            float* d = dark + std::size_t(y) * stride;
            for (int x = 0; x < w; ++x)
                d[x] = 1.0f - omega * std::clamp(d[x], 0.0f, 1.0f);
        }
        smoothBlur(dark, smooth, w, h, stride, p.levelRadius);
        // With airlight 0.9, transmission 0.5 and a value of 0.8, the result is (0.8 - 0.9) / 0.5
        // + 0.9 = 0.7. A value equal to the airlight stays put at any transmission.
        for (int c = 0; c < 3; ++c) {
            const float a = p.airlight[std::size_t(c)];
            for (int y = 0; y < h; ++y) {
                float* v = image.row(c, y);
                const float* t = smooth + std::size_t(y) * stride;
                for (int x = 0; x < w; ++x)
                    v[x] = (v[x] - a) / std::max(t[x], kMinTransmission) + a;
            }
        }
    }
};

} // namespace

const CorrectionGroup& hazeRemovalGroup()
{
    // Built on the first call and shared by all callers; the group has no data members, so
    // settings must travel in RenderSettings.
    static const HazeRemovalGroup group;
    return group;
}

} // namespace Orv::render
