// A smear of length L along a direction is the mean of N = 2^k samples
// spaced L / N apart. It is built by doubling: the band k times added to
// itself shifted by 1, 2, 4 ... spacings, then shifted back by half the
// smear.
// Every shift is one bilinear step by a fixed offset, so the work per pixel
// grows with log2 L, and a pixel's value depends only on the pixels around
// it, the same in every band.
#include "corrections/analog/MotionBlur.h"

#include "corrections/analog/AnalogStack.h"
#include "render/Pipeline.h"

#include <numbers>
#include <vector>

namespace Orv::render::analog {

namespace {

// dst = src at (x + vx, y + vy), bilinear, reading the band's edge beyond
// it, added to src itself (doubling) or times `scale` (the last step); dst
// may not be src.
enum class Shift { AddToSelf, Scaled };

template <Shift mode>
void shift(const float* src, float* dst, int w, int h, int stride, float vx, float vy, float scale = 1.0f)
{
    const float fx = std::floor(vx), fy = std::floor(vy);
    const int ix = int(fx), iy = int(fy);
    const float tx = vx - fx, ty = vy - fy;
    const float k = mode == Shift::Scaled ? scale : 1.0f;
    const float w00 = k * (1 - tx) * (1 - ty), w10 = k * tx * (1 - ty), w01 = k * (1 - tx) * ty, w11 = k * tx * ty;
    // Columns whose two samples, x + ix and x + ix + 1, lie inside.
    const int lo = std::clamp(-ix, 0, w), hi = std::clamp(w - 1 - ix, lo, w);
    for (int y = 0; y < h; ++y) {
        const float* self = src + std::size_t(y) * stride;
        const float* r0 = src + std::size_t(std::clamp(y + iy, 0, h - 1)) * stride;
        const float* r1 = src + std::size_t(std::clamp(y + iy + 1, 0, h - 1)) * stride;
        float* d = dst + std::size_t(y) * stride;
        auto edge = [&](int x) {
            const int a = std::clamp(x + ix, 0, w - 1), b = std::clamp(x + ix + 1, 0, w - 1);
            const float v = w00 * r0[a] + w10 * r0[b] + w01 * r1[a] + w11 * r1[b];
            d[x] = mode == Shift::AddToSelf ? self[x] + v : v;
        };
        for (int x = 0; x < lo; ++x)
            edge(x);
        const float* a0 = r0 + ix;
        const float* a1 = r1 + ix;
        for (int x = lo; x < hi; ++x) {
            const float v = w00 * a0[x] + w10 * a0[x + 1] + w01 * a1[x] + w11 * a1[x + 1];
            d[x] = mode == Shift::AddToSelf ? self[x] + v : v;
        }
        for (int x = hi; x < w; ++x)
            edge(x);
    }
}

// The smear of one plane into out, using `work` (a plane) as scratch: the
// sums of 1, 2, 4 ... samples ahead of each pixel, then the whole sum read
// back by half the smear. Each sum reads only what lies between the pixel
// and the end of its smear, so no pixel reads beyond half the smear.
void smear(const float* src, float* out, float* work, int w, int h, int stride, float length, float dx, float dy)
{
    int n = 2, doublings = 1;
    while (float(n) < length) {
        n *= 2;
        ++doublings;
    }
    const float step = length / float(n);
    // Ping-pong between the two planes, so that the last step writes out;
    // the first sum reads the band itself.
    const float* from = src;
    float* to = doublings % 2 == 0 ? out : work;
    for (int span = 1; span < n; span *= 2) {
        shift<Shift::AddToSelf>(from, to, w, h, stride, float(span) * step * dx, float(span) * step * dy);
        from = to;
        to = to == work ? out : work;
    }
    const float back = -0.5f * float(n - 1) * step;
    shift<Shift::Scaled>(from, to, w, h, stride, back * dx, back * dy, 1.0f / float(n));
}

} // namespace

int MotionBlurParams::reach() const
{
    float longest = 0.0f;
    for (int i = 0; i < count; ++i)
        longest = std::max(longest, levelLength[std::size_t(i)]);
    return longest < 1.0f ? 0 : int(std::ceil(0.5f * longest)) + 3;
}

void applyMotionBlur(FloatImage& band, const BandGeometry& geometry, const MotionBlurParams& p)
{
    if (!p.active())
        return;
    const int w = band.width(), h = band.height(), stride = band.stride();
    const std::size_t size = band.planeSize();
    const OutputFrame frame(geometry);

    thread_local std::vector<float> buffers;
    buffers.resize(10 * size);
    float* linear = buffers.data();   // 3 planes
    float* sum = linear + 3 * size;   // 3 planes
    float* weights = sum + 3 * size;  // the planes below 1 each
    float* smeared = weights + size;
    float* work = smeared + size;
    float* pointWeight = work + size;
    for (int c = 0; c < 3; ++c)
        std::copy(band.plane(c), band.plane(c) + size, linear + c * size);
    std::fill(sum, sum + 3 * size, 0.0f);
    std::fill(weights, weights + size, 0.0f);

    for (int k = 0; k < p.count; ++k) {
        const MotionBlurParams::Point& point = p.points[std::size_t(k)];
        const float length = p.levelLength[std::size_t(k)];
        // Nearer points weigh more; with one point it is the whole smear.
        float cx, cy;
        frame.fromInput(point.centerX, point.centerY, cx, cy);
        const float d2 = 1.0f / (frame.halfDiagonal() * frame.halfDiagonal());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float dx = frame.x(x) - cx, dy = frame.y(y) - cy;
                pointWeight[std::size_t(y) * stride + x] = p.count == 1 ? 1.0f : 1.0f / (0.01f + (dx * dx + dy * dy) * d2);
            }
        const float a = point.angle * std::numbers::pi_v<float> / 180.0f;
        for (int c = 0; c < 3; ++c) {
            const float* source = linear + c * size;
            if (length >= 1.0f)
                smear(source, smeared, work, w, h, stride, length, std::cos(a), -std::sin(a));
            else
                std::copy(source, source + size, smeared);
            float* s = sum + c * size;
            for (std::size_t i = 0; i < size; ++i)
                s[i] += pointWeight[i] * smeared[i];
        }
        for (std::size_t i = 0; i < size; ++i)
            weights[i] += pointWeight[i];
    }

    const MotionBlurParams::Point& main = p.points[0];
    const EllipseZone zone(frame, main.centerX, main.centerY, p.protect);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * stride + x;
            const float m = zone(frame.x(x), frame.y(y));
            for (int c = 0; c < 3; ++c) {
                const float lin = linear[c * size + i];
                band.plane(c)[i] = lin + m * (sum[c * size + i] / weights[i] - lin);
            }
        }
}

namespace {

constexpr const char* kFilter = "MultiDirectionalBlur";

class MotionBlurGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "motion blur"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = [] {
            std::vector<KeySpec> k;
            for (int n = 0; n < 8; ++n) {
                const std::string i = std::to_string(n);
                const std::string which = n == 0 ? "the main blur point" : "blur point " + i;
                k.push_back({"angle" + i, KeyKind::Number, 0, 360, 45, "direction of " + which + ", degrees counter-clockwise on the screen"});
                k.push_back({"length" + i, KeyKind::Number, 0, 1, 0.5, "strength of " + which + ": 1 smears over 4 % of the diagonal"});
                k.push_back({"centerX" + i, KeyKind::Number, 0, 1, 0.5, "centre of " + which + ", normalised input coordinates"});
                k.push_back({"centerY" + i, KeyKind::Number, 0, 1, 0.5, "centre of " + which + ", normalised input coordinates"});
                if (n > 0)
                    k.push_back({"onoff" + i, KeyKind::Switch, 0, 0, 0,
                                 which + " is there: each pixel takes the points' smears weighted by its nearness to them"});
            }
            for (const KeySpec& e : ellipseKeys(0.0f, 1.5f))
                k.push_back(e);
            return filterKeys(kFilter, k);
        }();
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const auto f = findFilter(keys(), in.parameters, kFilter);
        if (!f)
            return;
        MotionBlurParams& p = out.analog.motionBlur;
        p.count = 0;
        for (int n = 0; n < 8; ++n) {
            const std::string i = std::to_string(n);
            if (n > 0 && !f->flag("onoff" + i))
                continue;
            p.points[std::size_t(p.count++)] = {float(f->number("centerX" + i)), float(f->number("centerY" + i)),
                                                float(f->number("angle" + i)), float(f->number("length" + i))};
        }
        p.protect = readEllipse(*f);
    }

    void toLevel(RenderSettings& s, int level, const SourceImage& source) const override
    {
        MotionBlurParams& p = s.analog.motionBlur;
        const float diagonal = std::hypot(float(source.width()), float(source.height()));
        for (int i = 0; i < p.count; ++i)
            p.levelLength[std::size_t(i)] = p.points[std::size_t(i)].length * kMaxMotionLength * diagonal / float(1 << level);
    }

    bool linear() const override { return true; }
    bool active(const RenderSettings& s) const override { return s.analog.motionBlur.active(); }
    int reach(const RenderSettings& s) const override { return s.analog.motionBlur.reach(); }
    void apply(Band& band, const RenderSettings& s) const override
    {
        applyMotionBlur(band.image, band.geometry, s.analog.motionBlur);
    }
};

} // namespace

const CorrectionGroup& motionBlurGroup()
{
    static const MotionBlurGroup group;
    return group;
}

} // namespace Orv::render::analog
