// A smear of length L along a direction is the mean of N = 2^k samples
// spaced L / N apart. It is built by doubling: the band shifted back by half
// the smear, then k times added to itself shifted by 1, 2, 4 ... spacings.
// Every shift is one bilinear step by a fixed offset, so the work per pixel
// grows with log2 L, and a pixel's value depends only on the pixels around
// it, the same in every band.
#include "render/analog/MotionBlur.h"

#include "render/ColorManagement.h"
#include "render/analog/Common.h"
#include "render/analog/Zones.h"

#include <numbers>
#include <vector>

namespace Orv::render::analog {

namespace {

float levelLength(const MotionBlurParams::Point& p, float diagonal, int level)
{
    return std::clamp(p.length, 0.0f, 1.0f) * kMaxMotionLength * diagonal / float(1 << level);
}

// dst = src at (x + vx, y + vy), bilinear, reading the band's edge beyond it
// (dst may not be src).
void shift(const float* src, float* dst, int w, int h, int stride, float vx, float vy)
{
    const float fx = std::floor(vx), fy = std::floor(vy);
    const int ix = int(fx), iy = int(fy);
    const float tx = vx - fx, ty = vy - fy;
    const float w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty), w01 = (1 - tx) * ty, w11 = tx * ty;
    const int lo = std::clamp(-ix, 0, w), hi = std::clamp(w - 1 - ix - 1, lo, w); // x + ix and x + ix + 1 inside
    for (int y = 0; y < h; ++y) {
        const float* r0 = src + std::size_t(std::clamp(y + iy, 0, h - 1)) * stride;
        const float* r1 = src + std::size_t(std::clamp(y + iy + 1, 0, h - 1)) * stride;
        float* d = dst + std::size_t(y) * stride;
        auto edge = [&](int x) {
            const int a = std::clamp(x + ix, 0, w - 1), b = std::clamp(x + ix + 1, 0, w - 1);
            d[x] = w00 * r0[a] + w10 * r0[b] + w01 * r1[a] + w11 * r1[b];
        };
        for (int x = 0; x < lo; ++x)
            edge(x);
        const float* a0 = r0 + ix;
        const float* a1 = r1 + ix;
        for (int x = lo; x < hi; ++x)
            d[x] = w00 * a0[x] + w10 * a0[x + 1] + w01 * a1[x] + w11 * a1[x + 1];
        for (int x = std::max(hi, lo); x < w; ++x)
            edge(x);
    }
}

// The smear of one plane: into out, using `work` (a plane) as scratch.
void smear(const float* src, float* out, float* work, int w, int h, int stride, float length, float dx, float dy)
{
    int n = 2;
    while (float(n) < length)
        n *= 2;
    const float step = length / float(n);
    const float back = -0.5f * float(n - 1) * step;
    shift(src, out, w, h, stride, back * dx, back * dy);
    const std::size_t size = std::size_t(h) * stride;
    for (int span = 1; span < n; span *= 2) {
        shift(out, work, w, h, stride, float(span) * step * dx, float(span) * step * dy);
        for (std::size_t i = 0; i < size; ++i)
            out[i] += work[i];
    }
    const float norm = 1.0f / float(n);
    for (std::size_t i = 0; i < size; ++i)
        out[i] *= norm;
}

} // namespace

int MotionBlurParams::reach(int inputWidth, int inputHeight, int level) const
{
    const float diagonal = std::hypot(float(inputWidth), float(inputHeight));
    float longest = 0.0f;
    for (int i = 0; i < count; ++i)
        longest = std::max(longest, levelLength(points[std::size_t(i)], diagonal, level));
    return longest < 1.0f ? 0 : int(std::ceil(0.5f * longest)) + 3;
}

void applyMotionBlur(FloatImage& band, const BandGeometry& geometry, const MotionBlurParams& p)
{
    if (!p.active())
        return;
    const int w = band.width(), h = band.height(), stride = band.stride();
    const std::size_t size = band.planeSize();
    const float diagonal = geometry.inputDiagonal();
    const OutputFrame frame(geometry);

    thread_local std::vector<float> buffers;
    buffers.resize(10 * size);
    float* linear = buffers.data();       // 3 planes
    float* sum = linear + 3 * size;       // 3 planes
    float* weights = sum + 3 * size;      // 1 plane
    float* smeared = weights + size;      // 1 plane
    float* work = smeared + size;         // 1 plane
    float* pointWeight = work + size;     // 1 plane
    for (int c = 0; c < 3; ++c)
        for (std::size_t i = 0; i < size; ++i)
            linear[c * size + i] = fromP(band.plane(c)[i]);
    std::fill(sum, sum + 3 * size, 0.0f);
    std::fill(weights, weights + size, 0.0f);

    bool any = false;
    for (int k = 0; k < p.count; ++k) {
        const MotionBlurParams::Point& point = p.points[std::size_t(k)];
        const float length = levelLength(point, diagonal, geometry.level);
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
        any = any || length >= 1.0f;
    }
    if (!any)
        return;

    const MotionBlurParams::Point& main = p.points[0];
    const EllipseZone zone(frame, main.centerX, main.centerY, p.innerRadiusX, p.innerRadiusY, p.outerRadiusFactor,
                           p.alpha);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * stride + x;
            const float m = zone(frame.x(x), frame.y(y));
            for (int c = 0; c < 3; ++c) {
                const float lin = linear[c * size + i];
                band.plane(c)[i] = toP(lin + m * (sum[c * size + i] / weights[i] - lin));
            }
        }
}

} // namespace Orv::render::analog
