/*
 * Builds small 8-bit images in memory, renders them into float planes and measures the result. An
 * Rgb8 is filled by a callback or from a generated frame and handed on through source(); render()
 * turns that source into Planes. The remaining helpers compare two Planes, cut a rectangle out of
 * one, or reduce one to a few numbers. They check no sizes or bounds, so callers must pass
 * matching images and rectangles that lie inside them.
 */
#pragma once

#include "render/ColorManagement.h"
#include "render/Pipeline.h"
#include "render/SourceImage.h"

#include <samplegen/RgbImage.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orvtest {

using namespace Orv::render;

// An 8-bit sRGB image held by the test, as the renderer's source.
struct Rgb8 {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bytes;
    Rgb8(int w, int h) : width(w), height(h), bytes(std::size_t(w) * h * 3) {}
    // An 8-bit frame of the sample generator.
    explicit Rgb8(const samplegen::RgbImage& frame)
        : width(frame.width()), height(frame.height()),
          bytes(reinterpret_cast<const std::uint8_t*>(frame.data()),
                reinterpret_cast<const std::uint8_t*>(frame.data()) + frame.sizeBytes())
    {
    }
    // Pixels are packed in row order with three bytes each and no row padding: at width 4, px(1,
    // 2) starts at byte (2 * 4 + 1) * 3 = 27. Widening y first keeps the product out of int range
    // limits.
    std::uint8_t* px(int x, int y) { return bytes.data() + (std::size_t(y) * width + x) * 3; }
    const std::uint8_t* px(int x, int y) const { return bytes.data() + (std::size_t(y) * width + x) * 3; }
    void fill(const std::function<void(int x, int y, std::uint8_t* rgb)>& f)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                f(x, y, px(x, y));
    }
    SourceImage source() const
    {
        return SourceImage({bytes.data(), width, height, std::size_t(width) * 3, SampleKind::UInt8, 3}, Profile::sRGB());
    }
};

// A rendered area as p-domain planes.
struct Planes {
    int width = 0, height = 0;
    std::vector<float> r, g, b;
    // Channel 0 is r and 1 is g; any other value selects b.
    float& at(int c, int x, int y) { return (c == 0 ? r : c == 1 ? g : b)[std::size_t(y) * width + x]; }
    float at(int c, int x, int y) const { return (c == 0 ? r : c == 1 ? g : b)[std::size_t(y) * width + x]; }
};

inline Planes render(const SourceImage& source, const RenderSettings& settings, int level, PixelRect area = {})
{
    // An empty area stands for the whole output at this level, whose size also depends on the
    // rotation in the settings.
    if (area.empty()) {
        int w, h;
        outputLevelSize(source, settings.rotation, level, w, h);
        area = {0, 0, w, h};
    }
    Planes out;
    out.width = area.width;
    out.height = area.height;
    const std::size_t n = std::size_t(area.width) * area.height;
    // The planes get their full size up front because the callback writes each run at its own
    // offset, so the order in which runs arrive does not matter.
    out.r.resize(n);
    out.g.resize(n);
    out.b.resize(n);
    renderArea(source, settings, level, area,
               [&](int x, int y, const float* r, const float* g, const float* b, int count) {
                   // x and y count from the corner of the area, not of the whole image, so the row
                   // stride is the area's width.
                   const std::ptrdiff_t at = std::ptrdiff_t(y) * area.width + x;
                   std::copy(r, r + count, out.r.begin() + at);
                   std::copy(g, g + count, out.g.begin() + at);
                   std::copy(b, b + count, out.b.begin() + at);
               });
    return out;
}

// Takes v scaled to 0..1, not 0..255; 0.5 gives about 0.214.
inline float srgbToLinear(float v)
{
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

// The loop runs over a's size, so b must hold at least as many pixels; empty planes give 0.
inline double maxAbsDiff(const Planes& a, const Planes& b)
{
    double m = 0;
    for (std::size_t i = 0; i < a.r.size(); ++i)
        m = std::max({m, double(std::abs(a.r[i] - b.r[i])), double(std::abs(a.g[i] - b.g[i])),
                      double(std::abs(a.b[i] - b.b[i]))});
    return m;
}

// The area of a whole render.
inline Planes cutOut(const Planes& whole, const PixelRect& area)
{
    Planes cut;
    cut.width = area.width;
    cut.height = area.height;
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            cut.r.push_back(whole.at(0, area.x + x, area.y + y));
            cut.g.push_back(whole.at(1, area.x + x, area.y + y));
            cut.b.push_back(whole.at(2, area.x + x, area.y + y));
        }
    return cut;
}

// How far a coarse render lies from the full render averaged down in linear
// light, as the pyramid averages: the mean and the largest difference.
struct LevelDifference {
    double mean = 0, worst = 0;
};
inline LevelDifference toDownscaled(const Planes& full, const Planes& coarse, int level)
{
    // One coarse pixel covers an f by f block, so level 2 gives 4 by 4.
    const int f = 1 << level;
    LevelDifference d;
    for (int y = 0; y < coarse.height; ++y)
        for (int x = 0; x < coarse.width; ++x)
            for (int c = 0; c < 3; ++c) {
                double acc = 0;
                int n = 0;
                // Blocks are clipped at the right and bottom edges, and n counts only the pixels
                // really summed. With a full width of 10 and f = 4, column 2 averages just columns
                // 8 and 9.
                for (int yy = y * f; yy < std::min(full.height, (y + 1) * f); ++yy)
                    for (int xx = x * f; xx < std::min(full.width, (x + 1) * f); ++xx, ++n)
                        acc += fromP(full.at(c, xx, yy));
                // The average is taken in linear light, but the difference is measured after
                // converting back to p.
                const double e = std::abs(toP(float(acc / n)) - coarse.at(c, x, y));
                d.worst = std::max(d.worst, e);
                d.mean += e;
            }
    d.mean /= 3.0 * coarse.width * coarse.height;
    return d;
}

// Mean and standard deviation of one channel over a rectangle.
inline void stats(const Planes& p, int c, PixelRect r, double& mean, double& sd)
{
    double s = 0, s2 = 0;
    for (int y = r.y; y < r.bottom(); ++y)
        for (int x = r.x; x < r.right(); ++x) {
            const double v = p.at(c, x, y);
            s += v;
            s2 += v * v;
        }
    const double n = double(r.width) * r.height;
    mean = s / n;
    // Rounding can push the variance of a flat area slightly below zero, which would make the root
    // NaN, hence the clamp. Values 1 and 3 give mean 2, variance 5 - 4 = 1 and sd 1. The rectangle
    // must not be empty, since n divides.
    sd = std::sqrt(std::max(0.0, s2 / n - mean * mean));
}

} // namespace orvtest
