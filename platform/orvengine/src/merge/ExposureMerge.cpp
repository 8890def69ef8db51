#include "merge/ExposureMerge.h"

#include "render/ColorManagement.h"
#include "render/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orv::merge {

namespace {

using render::FloatImage;
using render::PixelRect;

// Catmull-Rom weights of the taps at -1, 0, 1, 2 for a position t (0..1)
// after tap 0: sharp, and exact for linear ramps.
void cubicWeights(float t, float* w)
{
    const float t2 = t * t, t3 = t2 * t;
    w[0] = 0.5f * (-t3 + 2.0f * t2 - t);
    w[1] = 0.5f * (3.0f * t3 - 5.0f * t2 + 2.0f);
    w[2] = 0.5f * (-3.0f * t3 + 4.0f * t2 + t);
    w[3] = 0.5f * (t3 - t2);
}

// Taps of a continuous position (pixel centres at +0.5) along one axis of
// `size` samples, clamped into it; false when the position is outside.
bool taps(double q, int size, int* index, float* weight)
{
    if (q < 0.0 || q > size)
        return false;
    const double f = q - 0.5;
    const int i = int(std::floor(f));
    cubicWeights(float(f - i), weight);
    for (int k = 0; k < 4; ++k)
        index[k] = std::clamp(i - 1 + k, 0, size - 1);
    return true;
}

// The frame area a reference rectangle needs through the transform, with
// the taps' reach, inside the frame; empty when none of it lies there.
PixelRect sourceArea(const Similarity& s, const PixelRect& r, int width, int height)
{
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (double y : {double(r.y), double(r.bottom())})
        for (double x : {double(r.x), double(r.right())}) {
            double qx, qy;
            s.map(x, y, qx, qy);
            x0 = std::min(x0, qx);
            y0 = std::min(y0, qy);
            x1 = std::max(x1, qx);
            y1 = std::max(y1, qy);
        }
    const int l = std::max(0, int(std::floor(x0)) - 3), t = std::max(0, int(std::floor(y0)) - 3);
    const int rr = std::min(width, int(std::ceil(x1)) + 3), b = std::min(height, int(std::ceil(y1)) + 3);
    if (rr <= l || b <= t)
        return {};
    return {l, t, rr - l, b - t};
}

float wellExposed(float v)
{
    auto step = [](float e0, float e1, float x) {
        const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
        return t * t * (3 - 2 * t);
    };
    return step(0.0015f, 0.03f, v) * (1.0f - step(0.72f, 0.94f, v));
}

constexpr int kTileWidth = 256;
constexpr int kTileHeight = 32;

} // namespace

bool mergeExposures(const std::vector<MergeFrame>& frames, int reference, const GhostWeights& ghosts,
                    std::vector<float>& out, const std::function<bool(double)>& poll)
{
    const render::SourceImage& ref = *frames[std::size_t(reference)].image;
    const int w = ref.width(), h = ref.height();
    const int n = int(frames.size());
    out.assign(std::size_t(w) * h * 3, 0.0f);
    const int across = (w + kTileWidth - 1) / kTileWidth, down = (h + kTileHeight - 1) / kTileHeight;

    auto body = [&](int index) {
        const PixelRect tile{(index % across) * kTileWidth, (index / across) * kTileHeight,
                             std::min(kTileWidth, w - (index % across) * kTileWidth),
                             std::min(kTileHeight, h - (index / across) * kTileHeight)};
        // Each frame's pixels of the tile, laid onto the reference.
        thread_local std::vector<FloatImage> laid, area;
        thread_local std::vector<std::uint8_t> inside;
        laid.resize(std::size_t(n));
        area.resize(std::size_t(n));
        inside.assign(std::size_t(n) * tile.width * tile.height, 0);
        for (int i = 0; i < n; ++i) {
            const MergeFrame& f = frames[std::size_t(i)];
            FloatImage& dst = laid[std::size_t(i)];
            dst.resize(tile.width, tile.height, 3);
            std::uint8_t* in = inside.data() + std::size_t(i) * tile.width * tile.height;
            if (!f.warp) {
                const PixelRect r = tile.intersected({0, 0, f.image->width(), f.image->height()});
                if (r == tile) {
                    f.image->fetchLinear(0, tile, dst, 0, 0);
                    std::fill(in, in + std::size_t(tile.width) * tile.height, 1);
                }
                continue;
            }
            const PixelRect src = sourceArea(f.toFrame, tile, f.image->width(), f.image->height());
            if (src.empty())
                continue;
            FloatImage& a = area[std::size_t(i)];
            a.resize(src.width, src.height, 3);
            f.image->fetchLinear(0, src, a, 0, 0);
            for (int y = 0; y < tile.height; ++y)
                for (int x = 0; x < tile.width; ++x) {
                    double qx, qy;
                    f.toFrame.map(tile.x + x + 0.5, tile.y + y + 0.5, qx, qy);
                    int ix[4], iy[4];
                    float wx[4], wy[4];
                    if (!taps(qx - src.x, src.width, ix, wx) || !taps(qy - src.y, src.height, iy, wy) ||
                        qx > f.image->width() || qy > f.image->height() || qx < 0 || qy < 0)
                        continue;
                    for (int c = 0; c < 3; ++c) {
                        float v = 0.0f;
                        for (int j = 0; j < 4; ++j) {
                            const float* row = a.row(c, iy[j]);
                            v += wy[j] * (wx[0] * row[ix[0]] + wx[1] * row[ix[1]] + wx[2] * row[ix[2]] + wx[3] * row[ix[3]]);
                        }
                        dst.at(c, x, y) = std::max(v, 0.0f); // the taps overshoot at edges
                    }
                    in[std::size_t(y) * tile.width + x] = 1;
                }
        }

        thread_local std::vector<float> agree, decide;
        agree.resize(std::size_t(n));
        decide.resize(std::size_t(n));
        for (int y = 0; y < tile.height; ++y) {
            float* o = out.data() + (std::size_t(tile.y + y) * w + tile.x) * 3;
            for (int x = 0; x < tile.width; ++x) {
                const double px = tile.x + x + 0.5, py = tile.y + y + 0.5;
                const std::size_t k = std::size_t(y) * tile.width + x;
                const FloatImage& r = laid[std::size_t(reference)];
                const float refMax = std::max({r.at(0, x, y), r.at(1, x, y), r.at(2, x, y)});
                double acc[3] = {0, 0, 0}, total = 0;
                int darkest = -1, brightest = -1;
                for (int i = 0; i < n; ++i) {
                    if (!inside[std::size_t(i) * tile.width * tile.height + k])
                        continue;
                    const FloatImage& l = laid[std::size_t(i)];
                    const float g = ghosts.at(ghosts.agree[std::size_t(i)], px, py);
                    const float d = ghosts.at(ghosts.decide[std::size_t(i)], px, py);
                    agree[std::size_t(i)] = g;
                    const double e = frames[std::size_t(i)].exposure;
                    if (g >= 0.5f || d >= 0.5f) {
                        if (darkest < 0 || e < frames[std::size_t(darkest)].exposure)
                            darkest = i;
                        if (brightest < 0 || e > frames[std::size_t(brightest)].exposure)
                            brightest = i;
                    }
                    // The frame that decides here always has a say.
                    const float weight =
                        std::max(wellExposed(std::max({l.at(0, x, y), l.at(1, x, y), l.at(2, x, y)})), 1e-3f * d) * g;
                    if (weight <= 0.0f)
                        continue;
                    for (int c = 0; c < 3; ++c)
                        acc[c] += double(weight) * l.at(c, x, y) / e;
                    total += weight;
                }
                if (total < 1e-2) {
                    // Nothing well exposed: clipped everywhere. Bright pixels
                    // come from the darkest frame, dark ones from the brightest.
                    const int pick = refMax > 0.5f ? darkest : brightest;
                    const int use = pick >= 0 ? pick : reference;
                    const FloatImage& l = laid[std::size_t(use)];
                    const double e = frames[std::size_t(use)].exposure;
                    for (int c = 0; c < 3; ++c)
                        o[3 * x + c] = float(l.at(c, x, y) / e);
                } else {
                    for (int c = 0; c < 3; ++c)
                        o[3 * x + c] = float(acc[c] / total);
                }
            }
        }
    };
    render::ThreadPool::Poll p;
    if (poll)
        p = [&](int finished) { return poll(double(finished) / (across * down)); };
    return render::ThreadPool::instance().parallelFor(across * down, body, p);
}

namespace {

template <class T> void warpRows(const render::SourcePixels& s, const Similarity& t, std::vector<std::uint8_t>& out)
{
    const int ch = s.channels;
    const double top = std::is_same_v<T, float> ? 3.4e38 : double(std::numeric_limits<T>::max());
    const std::size_t rowBytes = std::size_t(s.width) * ch * sizeof(T);
    out.assign(rowBytes * s.height, 0);
    render::ThreadPool::instance().parallelFor(s.height, [&](int y) {
        T* dst = reinterpret_cast<T*>(out.data() + rowBytes * y);
        for (int x = 0; x < s.width; ++x) {
            double qx, qy;
            t.map(x + 0.5, y + 0.5, qx, qy);
            int ix[4], iy[4];
            float wx[4], wy[4];
            if (!taps(qx, s.width, ix, wx) || !taps(qy, s.height, iy, wy))
                continue;
            for (int c = 0; c < ch; ++c) {
                double v = 0.0;
                for (int j = 0; j < 4; ++j) {
                    const T* row = reinterpret_cast<const T*>(static_cast<const std::uint8_t*>(s.data) + s.rowBytes * iy[j]);
                    for (int k = 0; k < 4; ++k)
                        v += double(wy[j]) * wx[k] * double(row[std::size_t(ix[k]) * ch + c]);
                }
                if constexpr (std::is_same_v<T, float>)
                    dst[std::size_t(x) * ch + c] = float(v);
                else
                    dst[std::size_t(x) * ch + c] = T(std::clamp(std::lround(v), 0L, long(top)));
            }
        }
    });
}

} // namespace

void warpStoredPixels(const render::SourcePixels& source, const Similarity& toFrame, std::vector<std::uint8_t>& out)
{
    switch (source.kind) {
    case render::SampleKind::UInt8: warpRows<std::uint8_t>(source, toFrame, out); break;
    case render::SampleKind::UInt16: warpRows<std::uint16_t>(source, toFrame, out); break;
    case render::SampleKind::Float32: warpRows<float>(source, toFrame, out); break;
    }
}

} // namespace Orv::merge
