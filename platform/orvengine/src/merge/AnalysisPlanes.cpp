/*
 * Reduces an image to two small averaged planes and measures brightness and exposure on the
 * coarser one. The level functions derive the plane sizes from the image size alone, so frames of
 * equal size get planes of equal size. makeAnalysisPlanes fills both planes in parallel, one ghost
 * row per task, and has to finish before averageBrightness or relativeExposure can read them.
 */
#include "merge/AnalysisPlanes.h"

#include "render/ColorManagement.h"
#include "render/ThreadPool.h"

#include <algorithm>
#include <cmath>

namespace Orv::merge {

using render::FloatImage;
using render::levelSide;

int alignmentLevel(int width, int height)
{
    int level = 0;
    // The product is taken in double so that large sides cannot overflow an int. With sides
    // halving per level, 6000 x 4000 is 24 million pixels and level 1 is 6 million, which gives 1.
    while (double(levelSide(width, level)) * levelSide(height, level) > 8.0e6)
        ++level;
    return level;
}

int ghostLevel(int width, int height)
{
    // Starting no finer than the alignment level makes a ghost cell span whole alignment cells,
    // which makeAnalysisPlanes relies on. For 6000 x 4000 the longer side goes 3000, 1500, 750,
    // which gives 3.
    int level = std::max(1, alignmentLevel(width, height));
    while (std::max(levelSide(width, level), levelSide(height, level)) > 1024)
        ++level;
    return level;
}

bool makeAnalysisPlanes(const render::SourceImage& image, AnalysisPlanes& planes,
                        const std::function<bool(double)>& poll)
{
    const int w = image.width(), h = image.height();
    const int a = planes.alignLevel = alignmentLevel(w, h);
    const int g = planes.ghostLevel = ghostLevel(w, h);
    const int aw = levelSide(w, a), ah = levelSide(h, a);
    const int gw = levelSide(w, g), gh = levelSide(h, g);
    planes.luma.resize(aw, ah, 1);
    planes.rgb.resize(gw, gh, 3);
    const int block = 1 << g, cell = 1 << a;

    // One row of ghost cells at a time: its full-resolution rows decoded,
    // then averaged into the alignment rows and the ghost row they cover.
    auto body = [&](int gy) {
        thread_local FloatImage rows;
        thread_local std::vector<float> luma;
        const int y0 = gy * block, y1 = std::min(h, y0 + block);
        rows.resize(w, y1 - y0, 3);
        image.fetchLinear(0, {0, y0, w, y1 - y0}, rows, 0, 0);
        luma.resize(std::size_t(w));
        // As g is at least a, y0 falls on an alignment cell's edge and no two tasks write the same
        // alignment row. With a = 1 and g = 3, gy = 2 covers rows 16 to 23 and alignment rows 8 to
        // 11.
        for (int ay = y0 >> a; ay << a < y1; ++ay) {
            float* out = planes.luma.row(0, ay);
            std::fill(out, out + aw, 0.0f);
            const int r0 = (ay << a) - y0, r1 = std::min(y1 - y0, r0 + cell);
            for (int r = r0; r < r1; ++r) {
                const float* R = rows.row(0, r);
                const float* G = rows.row(1, r);
                const float* B = rows.row(2, r);
                for (int x = 0; x < w; ++x)
                    out[x >> a] += render::kLumaR * R[x] + render::kLumaG * G[x] + render::kLumaB * B[x];
            }
            const float full = 1.0f / float(cell * (r1 - r0));
            // The last column may cover fewer pixels, so its divisor is corrected. With w = 4001,
            // a = 1 and two rows, column 2000 holds one pixel per row: 2 / 1 * 1/4 = 1/2.
            for (int x = 0; x < aw; ++x)
                out[x] *= (x + 1) << a <= w ? full : float(cell) / float(w - (x << a)) * full;
        }
        for (int c = 0; c < 3; ++c) {
            float* out = planes.rgb.row(c, gy);
            std::fill(out, out + gw, 0.0f);
            for (int r = 0; r < y1 - y0; ++r) {
                const float* in = rows.row(c, r);
                for (int x = 0; x < w; ++x)
                    out[x >> g] += in[x];
            }
            const float full = 1.0f / float(block * (y1 - y0));
            for (int x = 0; x < gw; ++x)
                out[x] *= (x + 1) << g <= w ? full : float(block) / float(w - (x << g)) * full;
        }
    };
    render::ThreadPool::Poll p;
    if (poll)
        p = [&](int finished) { return poll(double(finished) / gh); };
    return render::ThreadPool::instance().parallelFor(gh, body, p);
}

float averageBrightness(const AnalysisPlanes& planes)
{
    const FloatImage& rgb = planes.rgb;
    double sum = 0.0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            // Clamped before encoding, so a highlight above 1 counts no more than white and pow
            // gets no negative base.
            const float l = std::clamp(render::kLumaR * rgb.at(0, x, y) + render::kLumaG * rgb.at(1, x, y) +
                                           render::kLumaB * rgb.at(2, x, y),
                                       0.0f, 1.0f);
            sum += l <= 0.0031308f ? 12.92f * l : 1.055f * std::pow(l, 1.0f / 2.4f) - 0.055f;
        }
    return rgb.empty() ? 0.0f : float(sum / (double(rgb.width()) * rgb.height()));
}

double relativeExposure(const AnalysisPlanes& reference, const AnalysisPlanes& frame, const Similarity& toFrame)
{
    const FloatImage& a = reference.rgb;
    const FloatImage& b = frame.rgb;
    const Similarity s = toFrame.atLevel(reference.ghostLevel);
    auto luma = [](const FloatImage& p, int x, int y) {
        return render::kLumaR * p.at(0, x, y) + render::kLumaG * p.at(1, x, y) + render::kLumaB * p.at(2, x, y);
    };
    std::vector<float> ratios;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            double qx, qy;
            s.map(x + 0.5, y + 0.5, qx, qy);
            // The nearest cell is enough for a median. A plain cast would turn -0.4 into 0 and let
            // a position outside the frame pass the test below.
            const int ix = int(std::floor(qx)), iy = int(std::floor(qy));
            if (ix < 0 || iy < 0 || ix >= b.width() || iy >= b.height())
                continue;
            const float la = luma(a, x, y), lb = luma(b, ix, iy);
            if (la > 0.02f && la < 0.7f && lb > 0.02f && lb < 0.7f)
                ratios.push_back(lb / la);
        }
    if (ratios.size() < 16)
        return 1.0;
    // For an even count this is the upper middle value, such as index 8 of 16.
    auto mid = ratios.begin() + std::ptrdiff_t(ratios.size() / 2);
    std::nth_element(ratios.begin(), mid, ratios.end());
    return double(*mid);
}

} // namespace Orv::merge
