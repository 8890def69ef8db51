/*
 * Blends differently exposed frames into one linear image, and separately resamples stored pixels
 * through a transform. mergeExposures works tile by tile in parallel: it first lays each frame's
 * pixels onto the tile, then prepares the ghost weights, then blends pixel by pixel. A NaN in the
 * red channel carries "outside the frame" from the first step to the last. Both paths share the
 * same bicubic taps and weights, but warpStoredPixels keeps the sample type and does no exposure
 * scaling or weighting.
 */
#include "merge/ExposureMerge.h"

#include "render/ColorManagement.h"
#include "render/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Orv::merge {

namespace {

using render::FloatImage;
using render::PixelRect;

// Catmull-Rom weights of the taps at -1, 0, 1, 2 for a position t (0..1)
// after tap 0: sharp, and exact for linear ramps.
inline void cubicWeights(float t, float* w)
{
    // The four weights sum to 1. At t = 0 they are 0, 1, 0, 0, so an unshifted pixel is kept
    // exactly; at t = 0.5 they are -0.0625, 0.5625, 0.5625, -0.0625. The negative outer weights
    // mean that a result can overshoot the range of its inputs.
    const float t2 = t * t, t3 = t2 * t;
    w[0] = 0.5f * (-t3 + 2.0f * t2 - t);
    w[1] = 0.5f * (3.0f * t3 - 5.0f * t2 + 2.0f);
    w[2] = 0.5f * (-3.0f * t3 + 4.0f * t2 + t);
    w[3] = 0.5f * (t3 - t2);
}

// Taps of a continuous position (pixel centres at +0.5) along one axis of
// `size` samples, clamped into it; false when the position is outside.
inline bool taps(double q, int size, int* index, float* weight)
{
    if (q < 0.0 || q > size)
        return false;
    const double f = q - 0.5;
    // f is at least -0.5 here, so f + 1 is positive and the cast rounds down. For q = 0.2, f is
    // -0.3, i is -1 and t is 0.7; the taps -2, -1, 0, 1 are then clamped to 0, 0, 0, 1, which
    // repeats the edge pixel.
    const int i = int(f + 1.0) - 1; // floor for f >= -1
    cubicWeights(float(f - i), weight);
    if (i >= 1 && i + 2 < size) {
        for (int k = 0; k < 4; ++k)
            index[k] = i - 1 + k;
    } else {
        for (int k = 0; k < 4; ++k)
            index[k] = std::clamp(i - 1 + k, 0, size - 1);
    }
    return true;
}

// The frame area a reference rectangle needs through the transform, with
// the taps' reach, inside the frame; empty when none of it lies there.
PixelRect sourceArea(const Similarity& s, const PixelRect& r, int width, int height)
{
    // A similarity turns the rectangle into another, possibly rotated, rectangle, so the extremes
    // of the four mapped corners bound everything inside it.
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
    // The taps reach up to two pixels beyond the position's own pixel. The margin of 3 covers
    // that, so clamping to the area happens only where the area ends at the frame's own edge; a
    // smaller margin would make seams between tiles.
    const int l = std::max(0, int(std::floor(x0)) - 3), t = std::max(0, int(std::floor(y0)) - 3);
    const int rr = std::min(width, int(std::ceil(x1)) + 3), b = std::min(height, int(std::ceil(y1)) + 3);
    if (rr <= l || b <= t)
        return {};
    return {l, t, rr - l, b - t};
}

// Weight of a frame's own linear value, before exposure scaling: 0 up to 0.0015, rising smoothly
// to 1 at 0.03, flat until 0.72 and back to 0 at 0.94. Halfway down, at 0.83, it is 0.5.
float wellExposed(float v)
{
    auto step = [](float e0, float e1, float x) {
        const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
        return t * t * (3 - 2 * t);
    };
    return step(0.0015f, 0.03f, v) * (1.0f - step(0.72f, 0.94f, v));
}

// NaN cannot be confused with a real dark pixel, but it does not compare equal to itself, so it
// has to be tested with std::isnan.
constexpr float kOutside = std::numeric_limits<float>::quiet_NaN();
constexpr int kTileWidth = 256;
constexpr int kTileHeight = 32;

} // namespace

// Needs a valid reference index, a non-zero exposure for each frame, and one agree and one decide
// plane per frame in the same order. Tiles are written straight into out, so a stopped call may
// leave it partly filled.
bool mergeExposures(const std::vector<MergeFrame>& frames, int reference, const GhostWeights& ghosts, float* out,
                    const std::function<bool(double)>& poll)
{
    const render::SourceImage& ref = *frames[std::size_t(reference)].image;
    const int w = ref.width(), h = ref.height();
    const int n = int(frames.size());
    const int across = (w + kTileWidth - 1) / kTileWidth, down = (h + kTileHeight - 1) / kTileHeight;
    std::vector<float> inverse(static_cast<std::size_t>(n));
    // Multiplying by this brings a frame's values to the reference's exposure: a frame with
    // exposure 4 is scaled by 0.25.
    for (int i = 0; i < n; ++i)
        inverse[std::size_t(i)] = float(1.0 / frames[std::size_t(i)].exposure);

    auto body = [&](int index) {
        // Tiles are numbered row by row, and those at the right and bottom are cut to the image.
        // With w = 6000 there are 24 across, the last one 6000 - 23 * 256 = 112 wide. Tiles do not
        // overlap, so threads need no lock on out.
        const PixelRect tile{(index % across) * kTileWidth, (index / across) * kTileHeight,
                             std::min(kTileWidth, w - (index % across) * kTileWidth),
                             std::min(kTileHeight, h - (index / across) * kTileHeight)};
        const int tw = tile.width;
        // Each frame's pixels of the tile, laid onto the reference; a pixel
        // outside the frame has no red (NaN).
        thread_local std::vector<FloatImage> laid, area;
        laid.resize(std::size_t(n));
        area.resize(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            const MergeFrame& f = frames[std::size_t(i)];
            FloatImage& dst = laid[std::size_t(i)];
            dst.resize(tw, tile.height, 3);
            // Without warp the transform is not consulted. A tile that is not wholly inside the
            // frame is marked outside as a whole.
            if (!f.warp) {
                if (tile.intersected({0, 0, f.image->width(), f.image->height()}) == tile)
                    f.image->fetchLinear(0, tile, dst, 0, 0);
                else
                    for (int y = 0; y < tile.height; ++y)
                        std::fill(dst.row(0, y), dst.row(0, y) + tw, kOutside);
                continue;
            }
            const PixelRect src = sourceArea(f.toFrame, tile, f.image->width(), f.image->height());
            FloatImage& a = area[std::size_t(i)];
            // With an empty area the buffer still holds an earlier tile's pixels, so the code
            // below checks src before it reads from it.
            if (!src.empty()) {
                a.resize(src.width, src.height, 3);
                f.image->fetchLinear(0, src, a, 0, 0);
            }
            const Similarity& s = f.toFrame;
            for (int y = 0; y < tile.height; ++y) {
                float* d[3] = {dst.row(0, y), dst.row(1, y), dst.row(2, y)};
                double qx0, qy0, qx1, qy1;
                // The map is linear, so the first and last pixel centres bound the whole row, and
                // each step in x adds (s.a, s.b) to the position.
                s.map(tile.x + 0.5, tile.y + y + 0.5, qx0, qy0);
                s.map(tile.x + tw - 0.5, tile.y + y + 0.5, qx1, qy1);
                // Rows whose taps all lie inside the area need no clamping.
                const bool inner = !src.empty() && std::min(qx0, qx1) - src.x >= 2.5 &&
                                   std::max(qx0, qx1) - src.x <= src.width - 2.5 && std::min(qy0, qy1) - src.y >= 2.5 &&
                                   std::max(qy0, qy1) - src.y <= src.height - 2.5 && std::min(qx0, qx1) >= 0.0 &&
                                   std::min(qy0, qy1) >= 0.0 && std::max(qx0, qx1) <= f.image->width() &&
                                   std::max(qy0, qy1) <= f.image->height();
                if (inner) {
                    // Coordinates relative to the area stay small, which keeps float precise
                    // enough. The 2.5 margin puts ix between 2 and width - 3, so the taps ix - 1
                    // to ix + 2 stay inside, and the casts round down because the values are
                    // positive.
                    const float fx0 = float(qx0 - 0.5 - src.x), fy0 = float(qy0 - 0.5 - src.y);
                    const float ax = float(s.a), by = float(s.b);
                    for (int x = 0; x < tw; ++x) {
                        const float fx = fx0 + ax * float(x), fy = fy0 + by * float(x);
                        const int ix = int(fx), iy = int(fy);
                        float wx[4], wy[4];
                        cubicWeights(fx - float(ix), wx);
                        cubicWeights(fy - float(iy), wy);
                        for (int c = 0; c < 3; ++c) {
                            const float* r0 = a.row(c, iy - 1) + ix - 1;
                            const std::size_t stride = std::size_t(a.stride());
                            float v = 0.0f;
                            for (int j = 0; j < 4; ++j) {
                                const float* row = r0 + j * stride;
                                v += wy[j] * (wx[0] * row[0] + wx[1] * row[1] + wx[2] * row[2] + wx[3] * row[3]);
                            }
                            d[c][x] = v;
                        }
                    }
                    continue;
                }
                double qx = qx0, qy = qy0;
                for (int x = 0; x < tw; ++x, qx += s.a, qy += s.b) {
                    int ix[4], iy[4];
                    float wx[4], wy[4];
                    if (src.empty() || qx < 0 || qy < 0 || qx > f.image->width() || qy > f.image->height() ||
                        !taps(qx - src.x, src.width, ix, wx) || !taps(qy - src.y, src.height, iy, wy)) {
                        // Marking red is enough: the blend skips the pixel before it uses green or
                        // blue, which are left unset here.
                        d[0][x] = kOutside;
                        continue;
                    }
                    for (int c = 0; c < 3; ++c) {
                        float v = 0.0f;
                        for (int j = 0; j < 4; ++j) {
                            const float* row = a.row(c, iy[j]);
                            v += wy[j] * (wx[0] * row[ix[0]] + wx[1] * row[ix[1]] + wx[2] * row[ix[2]] + wx[3] * row[ix[3]]);
                        }
                        d[c][x] = v;
                    }
                }
            }
        }

        thread_local std::vector<float> agree, decide;
        agree.resize(std::size_t(n) * tw);
        decide.resize(std::size_t(n) * tw);
        // Most tiles lie where the ghost weights do not change at all.
        thread_local std::vector<std::uint8_t> varies;
        varies.resize(std::size_t(2 * n));
        for (int i = 0; i < n; ++i) {
            const FloatImage* planes[2] = {&ghosts.agree[std::size_t(i)], &ghosts.decide[std::size_t(i)]};
            float* rows[2] = {agree.data() + std::size_t(i) * tw, decide.data() + std::size_t(i) * tw};
            for (int k = 0; k < 2; ++k) {
                float value;
                // Entry 2i belongs to the agree plane and 2i + 1 to the decide plane. A constant
                // row is filled once and stays valid for the whole tile, because the loop below
                // resamples only the rows that vary.
                varies[std::size_t(2 * i + k)] = !ghosts.constantOver(*planes[k], tile.x, tile.y, tw, tile.height, value);
                if (!varies[std::size_t(2 * i + k)])
                    std::fill(rows[k], rows[k] + tw, value);
            }
        }
        for (int y = 0; y < tile.height; ++y) {
            for (int i = 0; i < n; ++i) {
                if (varies[std::size_t(2 * i)])
                    ghosts.sampleRow(ghosts.agree[std::size_t(i)], tile.y + y, tile.x, tw, agree.data() + std::size_t(i) * tw);
                if (varies[std::size_t(2 * i + 1)])
                    ghosts.sampleRow(ghosts.decide[std::size_t(i)], tile.y + y, tile.x, tw, decide.data() + std::size_t(i) * tw);
            }
            float* o = out + (std::size_t(tile.y + y) * w + tile.x) * 3;
            for (int x = 0; x < tw; ++x) {
                const FloatImage& r = laid[std::size_t(reference)];
                // The reference's brightest channel tells the fallback below whether the pixel is
                // bright or dark.
                const float refMax = std::max({r.at(0, x, y), r.at(1, x, y), r.at(2, x, y)});
                float acc[3] = {0, 0, 0}, total = 0;
                int darkest = -1, brightest = -1;
                for (int i = 0; i < n; ++i) {
                    const FloatImage& l = laid[std::size_t(i)];
                    const float red = l.at(0, x, y), green = l.at(1, x, y), blue = l.at(2, x, y);
                    if (std::isnan(red))
                        continue; // outside the frame
                    const float g = agree[std::size_t(i) * tw + x];
                    const float d = decide[std::size_t(i) * tw + x];
                    // Only frames that at least half agree, or that decide here, may serve as the
                    // fallback. A larger inverse means a shorter exposure, so it marks the darker
                    // frame; on a tie the earlier frame stays.
                    if (g >= 0.5f || d >= 0.5f) {
                        if (darkest < 0 || inverse[std::size_t(i)] > inverse[std::size_t(darkest)])
                            darkest = i;
                        if (brightest < 0 || inverse[std::size_t(i)] < inverse[std::size_t(brightest)])
                            brightest = i;
                    }
                    // The frame that decides here always has a say.
                    const float weight = std::max(wellExposed(std::max({red, green, blue})), 1e-3f * d) * g;
                    if (weight <= 0.0f)
                        continue;
                    // The colour is scaled by the exposure but total is not, so the quotient is a
                    // weighted mean of radiance. A value of 0.2 at exposure 1 and one of 0.8 at
                    // exposure 4 both contribute 0.2, whatever their weights.
                    const float k = weight * inverse[std::size_t(i)];
                    acc[0] += k * red;
                    acc[1] += k * green;
                    acc[2] += k * blue;
                    total += weight;
                }
                // The limit lies above the 1e-3 a deciding frame is granted, so that share alone
                // still leads to the fallback instead of being scaled up.
                if (total < 1e-2f) {
                    // Nothing well exposed: clipped everywhere. Bright pixels
                    // come from the darkest frame, dark ones from the brightest.
                    const int pick = refMax > 0.5f ? darkest : brightest;
                    // With no candidate at all, the reference's own value is used.
                    const int use = pick >= 0 ? pick : reference;
                    const FloatImage& l = laid[std::size_t(use)];
                    for (int c = 0; c < 3; ++c)
                        o[3 * x + c] = l.at(c, x, y) * inverse[std::size_t(use)];
                } else {
                    const float inv = 1.0f / total;
                    for (int c = 0; c < 3; ++c)
                        o[3 * x + c] = acc[c] * inv;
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
    // The output rows are tightly packed, while the source is read through its own rowBytes. The
    // zero fill is what makes skipped pixels black, in all channels.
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
                // Integer samples are rounded and clamped before the cast, because overshoot would
                // otherwise wrap around. For 8-bit neighbours 0, 255, 255, 0 at t = 0.5 the sum is
                // 286.875, rounded to 287 and stored as 255. Float samples keep their overshoot.
                if constexpr (std::is_same_v<T, float>)
                    dst[std::size_t(x) * ch + c] = float(v);
                else
                    dst[std::size_t(x) * ch + c] = T(std::clamp(std::lround(v), 0L, long(top)));
            }
        }
    });
}

} // namespace

// Picks the sample type that matches the stored pixels; the output has the source's size and
// replaces what out held.
void warpStoredPixels(const render::SourcePixels& source, const Similarity& toFrame, std::vector<std::uint8_t>& out)
{
    switch (source.kind) {
    case render::SampleKind::UInt8: warpRows<std::uint8_t>(source, toFrame, out); break;
    case render::SampleKind::UInt16: warpRows<std::uint16_t>(source, toFrame, out); break;
    case render::SampleKind::Float32: warpRows<float>(source, toFrame, out); break;
    }
}

} // namespace Orv::merge
