#include "render/Filters.h"

#include "render/Kernels.h"
#include "render/VectorKernels.h"

#include <algorithm>
#include <cmath>

namespace Orv::render {

namespace {

// Grows only, so a thread reusing it stops allocating.
std::vector<float>& scratch(int slot, std::size_t size)
{
    thread_local std::vector<float> buffers[6];
    std::vector<float>& b = buffers[slot];
    if (b.size() < size)
        b.resize(size);
    return b;
}

void boxRows(const float* src, float* dst, int width, int height, int stride, int r)
{
    // Four rows at a time: their running sums are independent, so the four
    // chains of additions overlap instead of waiting on each other.
    constexpr int kRows = 4;
    const std::size_t padded = std::size_t(width + 2 * r + 1);
    std::vector<float>& lines = scratch(0, kRows * padded);
    const float inv = 1.0f / float(2 * r + 1);
    for (int y0 = 0; y0 < height; y0 += kRows) {
        const int rows = std::min(kRows, height - y0);
        float* p[kRows];
        float* d[kRows];
        double sum[kRows];
        for (int k = 0; k < rows; ++k) {
            const float* s = src + std::size_t(y0 + k) * stride;
            d[k] = dst + std::size_t(y0 + k) * stride;
            p[k] = lines.data() + std::size_t(k) * padded;
            for (int i = 0; i < r; ++i)
                p[k][i] = s[0];
            std::copy(s, s + width, p[k] + r);
            for (int i = 0; i < r; ++i)
                p[k][r + width + i] = s[width - 1];
            sum[k] = 0.0;
            for (int i = 0; i < 2 * r + 1; ++i)
                sum[k] += p[k][i];
            d[k][0] = float(sum[k]) * inv;
        }
        if (rows == kRows) {
            double s0 = sum[0], s1 = sum[1], s2 = sum[2], s3 = sum[3];
            const float *p0 = p[0], *p1 = p[1], *p2 = p[2], *p3 = p[3];
            float *d0 = d[0], *d1 = d[1], *d2 = d[2], *d3 = d[3];
            for (int x = 1; x < width; ++x) {
                s0 += double(p0[x + 2 * r]) - double(p0[x - 1]);
                s1 += double(p1[x + 2 * r]) - double(p1[x - 1]);
                s2 += double(p2[x + 2 * r]) - double(p2[x - 1]);
                s3 += double(p3[x + 2 * r]) - double(p3[x - 1]);
                d0[x] = float(s0) * inv;
                d1[x] = float(s1) * inv;
                d2[x] = float(s2) * inv;
                d3[x] = float(s3) * inv;
            }
            continue;
        }
        for (int k = 0; k < rows; ++k)
            for (int x = 1; x < width; ++x) {
                sum[k] += double(p[k][x + 2 * r]) - double(p[k][x - 1]);
                d[k][x] = float(sum[k]) * inv;
            }
    }
}

void boxColumns(const float* src, float* dst, int width, int height, int stride, int r)
{
    // Running sums over rows, vectorised across the row, in double so that
    // the result does not depend on where the band starts. dst is not src.
    thread_local std::vector<double> accumulator;
    if (accumulator.size() < std::size_t(width))
        accumulator.resize(std::size_t(width));
    const float inv = 1.0f / float(2 * r + 1);
    auto rowAt = [&](int y) { return src + std::size_t(std::clamp(y, 0, height - 1)) * stride; };
    double* a = accumulator.data();
    std::fill(a, a + width, 0.0);
    const bool vector = vectorKernels();
    for (int y = -r; y <= r; ++y) {
        const float* s = rowAt(y);
        for (int x = vector ? simd::accumulate(a, s, width) : 0; x < width; ++x)
            a[x] += s[x];
    }
    for (int y = 0; y < height; ++y) {
        float* o = dst + std::size_t(y) * stride;
        for (int x = vector ? simd::scaleSums(a, o, width, inv) : 0; x < width; ++x)
            o[x] = float(a[x]) * inv;
        const float* add = rowAt(y + r + 1);
        const float* sub = rowAt(y - r);
        for (int x = vector ? simd::slide(a, add, sub, width) : 0; x < width; ++x)
            a[x] += double(add[x]) - double(sub[x]);
    }
}

} // namespace

void boxBlur(const float* src, float* dst, int width, int height, int stride, int radius)
{
    if (radius <= 0 || width <= 0 || height <= 0) {
        if (src != dst)
            for (int y = 0; y < height; ++y)
                std::copy(src + std::size_t(y) * stride, src + std::size_t(y) * stride + width,
                          dst + std::size_t(y) * stride);
        return;
    }
    // Rows into a scratch plane, columns from it into dst: no pass reads
    // what it writes, so dst may be src.
    float* rows = scratch(2, std::size_t(height) * std::size_t(stride)).data();
    boxRows(src, rows, width, height, stride, radius);
    boxColumns(rows, dst, width, height, stride, radius);
}

void smoothBlur(const float* src, float* dst, int width, int height, int stride, int radius)
{
    boxBlur(src, dst, width, height, stride, radius);
    boxBlur(dst, dst, width, height, stride, radius);
    boxBlur(dst, dst, width, height, stride, radius);
}

int boxRadiusForSigma(float sigma)
{
    // Three passes of radius r have variance r (r + 1).
    if (sigma <= 0.5f)
        return 0;
    return std::max(1, int(std::lround((-1.0 + std::sqrt(1.0 + 4.0 * double(sigma) * sigma)) / 2.0)));
}

int gaussianReach(float sigma)
{
    return sigma <= 0.0f ? 0 : std::max(1, int(std::ceil(3.0f * sigma)));
}

void gaussianBlur(const float* src, float* dst, int width, int height, int stride, float sigma)
{
    const int r = gaussianReach(sigma);
    if (r == 0 || width <= 0 || height <= 0) {
        boxBlur(src, dst, width, height, stride, 0);
        return;
    }
    // The kernel reaches as far as gaussianReach says, 3 sigma, so that the
    // bands' margins and the blur agree at every radius.
    std::vector<float>& taps = scratch(5, std::size_t(2 * r + 1));
    float* kernel = taps.data();
    double total = 0.0;
    for (int i = -r; i <= r; ++i) {
        const double v = std::exp(-0.5 * double(i) * i / (double(sigma) * sigma));
        kernel[i + r] = float(v);
        total += v;
    }
    for (int i = 0; i < 2 * r + 1; ++i)
        kernel[i] = float(kernel[i] / total);

    // Horizontal: pad each row, then one vectorisable pass per tap.
    const bool vector = vectorKernels();
    std::vector<float>& line = scratch(3, std::size_t(width + 2 * r));
    std::vector<float>& tmp = scratch(4, std::size_t(height) * stride);
    for (int y = 0; y < height; ++y) {
        const float* s = src + std::size_t(y) * stride;
        float* p = line.data();
        for (int i = 0; i < r; ++i) {
            p[i] = s[0];
            p[r + width + i] = s[width - 1];
        }
        std::copy(s, s + width, p + r);
        float* t = tmp.data() + std::size_t(y) * stride;
        std::fill(t, t + width, 0.0f);
        for (int k = 0; k < 2 * r + 1; ++k) {
            const float w = kernel[k];
            const float* q = p + k;
            for (int x = vector ? simd::addScaled(t, q, w, width) : 0; x < width; ++x)
                t[x] += w * q[x];
        }
    }
    // Vertical.
    for (int y = 0; y < height; ++y) {
        float* d = dst + std::size_t(y) * stride;
        std::fill(d, d + width, 0.0f);
        for (int k = -r; k <= r; ++k) {
            const float w = kernel[k + r];
            const float* q = tmp.data() + std::size_t(std::clamp(y + k, 0, height - 1)) * stride;
            for (int x = vector ? simd::addScaled(d, q, w, width) : 0; x < width; ++x)
                d[x] += w * q[x];
        }
    }
}

} // namespace Orv::render

namespace Orv::render {

namespace {

// The least value over windows of 2r + 1 of a line of n values (van Herk /
// Gil-Werman: a running minimum forward and backward within blocks of the
// window's length), written `step` apart. Beyond the line the edge value
// repeats.
void minLine(const float* in, float* out, int n, std::ptrdiff_t step, int r, std::vector<float>& ext,
             std::vector<float>& fwd, std::vector<float>& bwd)
{
    const int k = 2 * r + 1;
    const int m = n + 2 * r;
    const int padded = (m + k - 1) / k * k;
    ext.resize(std::size_t(padded));
    fwd.resize(std::size_t(padded));
    bwd.resize(std::size_t(padded));
    for (int i = 0; i < padded; ++i)
        ext[std::size_t(i)] = in[std::clamp(i - r, 0, n - 1)];
    for (int b = 0; b < padded; b += k) {
        fwd[std::size_t(b)] = ext[std::size_t(b)];
        for (int i = b + 1; i < b + k; ++i)
            fwd[std::size_t(i)] = std::min(fwd[std::size_t(i) - 1], ext[std::size_t(i)]);
        bwd[std::size_t(b + k - 1)] = ext[std::size_t(b + k - 1)];
        for (int i = b + k - 2; i >= b; --i)
            bwd[std::size_t(i)] = std::min(bwd[std::size_t(i) + 1], ext[std::size_t(i)]);
    }
    // The window of output i is ext[i .. i + 2r].
    for (int i = 0; i < n; ++i)
        out[std::ptrdiff_t(i) * step] = std::min(bwd[std::size_t(i)], fwd[std::size_t(i + 2 * r)]);
}

} // namespace

void minFilter(const float* src, float* dst, int width, int height, int stride, int radius)
{
    if (width <= 0 || height <= 0)
        return;
    if (radius <= 0) {
        if (src != dst)
            for (int y = 0; y < height; ++y)
                std::copy(src + std::size_t(y) * stride, src + std::size_t(y) * stride + width, dst + std::size_t(y) * stride);
        return;
    }
    thread_local std::vector<float> ext, fwd, bwd, line;
    for (int y = 0; y < height; ++y) {
        const float* in = src + std::size_t(y) * stride;
        line.assign(in, in + width);
        minLine(line.data(), dst + std::size_t(y) * stride, width, 1, radius, ext, fwd, bwd);
    }
    line.resize(std::size_t(height));
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            line[std::size_t(y)] = dst[std::size_t(y) * stride + x];
        minLine(line.data(), dst + x, height, stride, radius, ext, fwd, bwd);
    }
}

} // namespace Orv::render
