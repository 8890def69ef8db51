#include "render/Filters.h"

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
    std::vector<float>& line = scratch(0, std::size_t(width + 2 * r + 1));
    const float inv = 1.0f / float(2 * r + 1);
    for (int y = 0; y < height; ++y) {
        const float* s = src + std::size_t(y) * stride;
        float* d = dst + std::size_t(y) * stride;
        float* p = line.data();
        for (int i = 0; i < r; ++i)
            p[i] = s[0];
        std::copy(s, s + width, p + r);
        for (int i = 0; i < r; ++i)
            p[r + width + i] = s[width - 1];
        double sum = 0.0;
        for (int i = 0; i < 2 * r + 1; ++i)
            sum += p[i];
        d[0] = float(sum) * inv;
        for (int x = 1; x < width; ++x) {
            sum += double(p[x + 2 * r]) - double(p[x - 1]);
            d[x] = float(sum) * inv;
        }
    }
}

void boxColumns(const float* src, float* dst, int width, int height, int stride, int r)
{
    // Running sums over rows, vectorised across the row, in double so that
    // the result does not depend on where the band starts. The results go
    // to a scratch plane first because dst may be src.
    thread_local std::vector<double> accumulator;
    if (accumulator.size() < std::size_t(width))
        accumulator.resize(std::size_t(width));
    std::vector<float>& out = scratch(2, std::size_t(width) * std::size_t(height));
    const float inv = 1.0f / float(2 * r + 1);
    auto rowAt = [&](int y) { return src + std::size_t(std::clamp(y, 0, height - 1)) * stride; };
    double* a = accumulator.data();
    std::fill(a, a + width, 0.0);
    for (int y = -r; y <= r; ++y) {
        const float* s = rowAt(y);
        for (int x = 0; x < width; ++x)
            a[x] += s[x];
    }
    for (int y = 0; y < height; ++y) {
        float* o = out.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x)
            o[x] = float(a[x]) * inv;
        const float* add = rowAt(y + r + 1);
        const float* sub = rowAt(y - r);
        for (int x = 0; x < width; ++x)
            a[x] += double(add[x]) - double(sub[x]);
    }
    for (int y = 0; y < height; ++y) {
        const float* o = out.data() + std::size_t(y) * width;
        std::copy(o, o + width, dst + std::size_t(y) * stride);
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
    boxRows(src, dst, width, height, stride, radius);
    boxColumns(dst, dst, width, height, stride, radius);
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
            for (int x = 0; x < width; ++x)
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
            for (int x = 0; x < width; ++x)
                d[x] += w * q[x];
        }
    }
}

} // namespace Orv::render
