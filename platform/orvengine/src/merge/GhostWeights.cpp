#include "merge/GhostWeights.h"

#include "render/Filters.h"
#include "render/ThreadPool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace Orv::merge {

namespace {

using render::FloatImage;

constexpr float kClipped = 0.9f;    // linear, of a frame's own values: at or near its white
constexpr float kBlack = 0.0025f;   // and at its black
constexpr float kFloor = 0.01f;     // noise floor of a frame's own values, added before the logarithm
constexpr int kWiden = 4;           // cells a disagreement is widened by: past the feathering

enum Status : std::uint8_t { kOutside, kValid, kClip, kDark };

// A frame's view of the reference's cells.
struct View {
    FloatImage rgb;                   // radiance in the reference's terms (scaled by the exposure)
    std::vector<std::uint8_t> status; // per cell
    double exposure = 1.0;
    // Tone-dependent bias against the reference: ln of the frame's radiance
    // over the reference's, per channel and per bin of the reference's log2
    // radiance.
    static constexpr int kBins = 20;
    static constexpr float kLowest = -10.0f; // log2 of the lowest bin's radiance
    std::array<std::array<float, kBins>, 3> bias{};

    float biasAt(int c, float radiance) const
    {
        const float t = std::clamp((std::log2(std::max(radiance, 1e-6f)) - kLowest) * 2.0f - 0.5f, 0.0f,
                                   float(kBins - 1));
        const int i = std::min(int(t), kBins - 2);
        return bias[std::size_t(c)][std::size_t(i)] +
               (bias[std::size_t(c)][std::size_t(i) + 1] - bias[std::size_t(c)][std::size_t(i)]) * (t - float(i));
    }
};

float floorFor(double a, double b) { return float(kFloor / std::min(a, b)); }

// The frame's RGB cells laid onto the reference's, blurred over 3 x 3 cells
// so that pixel-scale texture and a sub-pixel remainder of the alignment do
// not count as differences, with each cell's status.
View makeView(const GhostFrame& frame, int level, int width, int height)
{
    const FloatImage& src = frame.planes->rgb;
    const int w = width, h = height;
    View view;
    view.exposure = frame.exposure;
    FloatImage sampled(w, h, 3);
    std::vector<float> brightest(std::size_t(w) * h);
    std::vector<std::uint8_t> inside(std::size_t(w) * h);
    const Similarity s = frame.toFrame.atLevel(level);
    render::ThreadPool::instance().parallelFor(h, [&](int y) {
        for (int x = 0; x < w; ++x) {
            double qx, qy;
            s.map(x + 0.5, y + 0.5, qx, qy);
            const std::size_t i = std::size_t(y) * w + x;
            inside[i] = qx >= 0.0 && qy >= 0.0 && qx <= src.width() && qy <= src.height();
            if (!inside[i]) {
                brightest[i] = 0.0f;
                for (int c = 0; c < 3; ++c)
                    sampled.at(c, x, y) = 0.0f;
                continue;
            }
            const double fx = std::clamp(qx - 0.5, 0.0, src.width() - 1.0);
            const double fy = std::clamp(qy - 0.5, 0.0, src.height() - 1.0);
            const int x0 = std::min(int(fx), src.width() - 2 < 0 ? 0 : src.width() - 2);
            const int y0 = std::min(int(fy), src.height() - 2 < 0 ? 0 : src.height() - 2);
            const int x1 = std::min(x0 + 1, src.width() - 1), y1 = std::min(y0 + 1, src.height() - 1);
            const float tx = float(fx - x0), ty = float(fy - y0);
            float top = 0.0f;
            for (int c = 0; c < 3; ++c) {
                const float a = src.at(c, x0, y0) + (src.at(c, x1, y0) - src.at(c, x0, y0)) * tx;
                const float b = src.at(c, x0, y1) + (src.at(c, x1, y1) - src.at(c, x0, y1)) * tx;
                const float v = a + (b - a) * ty;
                sampled.at(c, x, y) = v;
                top = std::max(top, v);
            }
            brightest[i] = top;
        }
    });
    view.rgb.resize(w, h, 3);
    view.status.assign(std::size_t(w) * h, kOutside);
    const float scale = float(1.0 / frame.exposure);
    render::ThreadPool::instance().parallelFor(h, [&](int y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            if (!inside[i])
                continue;
            float sum[3] = {0, 0, 0};
            float hi = 0.0f, lo = 1e30f;
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= w || yy >= h || !inside[std::size_t(yy) * w + xx])
                        continue;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += sampled.at(c, xx, yy);
                    hi = std::max(hi, brightest[std::size_t(yy) * w + xx]);
                    lo = std::min(lo, brightest[std::size_t(yy) * w + xx]);
                    ++n;
                }
            for (int c = 0; c < 3; ++c)
                view.rgb.at(c, x, y) = std::max(0.0f, sum[c] / float(n)) * scale;
            view.status[i] = hi >= kClipped ? kClip : lo <= kBlack ? kDark : kValid;
        }
    });
    return view;
}

// The median bias of a frame against the reference in each tone bin, from
// the cells both show well; empty bins take their nearest neighbour's.
void measureBias(View& view, const View& ref)
{
    const int w = ref.rgb.width(), h = ref.rgb.height();
    const float eps = floorFor(view.exposure, ref.exposure);
    for (int c = 0; c < 3; ++c) {
        std::array<std::vector<float>, View::kBins> bins;
        for (int y = 0; y < h; y += 2)
            for (int x = 0; x < w; x += 2) {
                const std::size_t i = std::size_t(y) * w + x;
                if (view.status[i] != kValid || ref.status[i] != kValid)
                    continue;
                const float r = ref.rgb.at(c, x, y), f = view.rgb.at(c, x, y);
                const int bin = int(std::floor((std::log2(std::max(r, 1e-6f)) - View::kLowest) * 2.0f));
                if (bin < 0 || bin >= View::kBins)
                    continue;
                bins[std::size_t(bin)].push_back(std::log(f + eps) - std::log(r + eps));
            }
        std::array<bool, View::kBins> known{};
        for (int b = 0; b < View::kBins; ++b) {
            auto& v = bins[std::size_t(b)];
            if (v.size() < 16)
                continue;
            auto mid = v.begin() + std::ptrdiff_t(v.size() / 2);
            std::nth_element(v.begin(), mid, v.end());
            view.bias[std::size_t(c)][std::size_t(b)] = *mid;
            known[std::size_t(b)] = true;
        }
        for (int b = 0; b < View::kBins; ++b) {
            if (known[std::size_t(b)])
                continue;
            int best = -1;
            for (int k = 0; k < View::kBins; ++k)
                if (known[std::size_t(k)] && (best < 0 || std::abs(k - b) < std::abs(best - b)))
                    best = k;
            view.bias[std::size_t(c)][std::size_t(b)] = best >= 0 ? view.bias[std::size_t(c)][std::size_t(best)] : 0.0f;
        }
    }
}

// Largest value within `radius` cells (a square), in place.
void widen(FloatImage& plane, int radius)
{
    const int w = plane.width(), h = plane.height();
    std::vector<float> tmp(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float m = 0.0f;
            for (int dx = -radius; dx <= radius; ++dx)
                m = std::max(m, plane.at(0, std::clamp(x + dx, 0, w - 1), y));
            tmp[std::size_t(y) * w + x] = m;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float m = 0.0f;
            for (int dy = -radius; dy <= radius; ++dy)
                m = std::max(m, tmp[std::size_t(std::clamp(y + dy, 0, h - 1)) * w + x]);
            plane.at(0, x, y) = m;
        }
}

} // namespace

void GhostWeights::sampleRow(const FloatImage& plane, int y, int x0, int count, float* out) const
{
    const float f = std::ldexp(1.0f, -level);
    const float fy = std::clamp((float(y) + 0.5f) * f - 0.5f, 0.0f, float(plane.height() - 1));
    const int y0 = int(fy), y1 = std::min(y0 + 1, plane.height() - 1);
    const float ty = fy - float(y0);
    const float* r0 = plane.row(0, y0);
    const float* r1 = plane.row(0, y1);
    const int last = plane.width() - 1;
    // The row between the two cell rows, over the cells the pixels reach.
    const int c0 = std::clamp(int((float(x0) + 0.5f) * f - 0.5f), 0, last);
    const int c1 = std::clamp(int((float(x0 + count) + 0.5f) * f - 0.5f) + 1, 0, last);
    thread_local std::vector<float> line;
    line.resize(std::size_t(c1 - c0 + 2));
    for (int c = c0; c <= c1; ++c)
        line[std::size_t(c - c0)] = r0[c] + (r1[c] - r0[c]) * ty;
    line[std::size_t(c1 - c0 + 1)] = line[std::size_t(c1 - c0)];
    for (int i = 0; i < count; ++i) {
        const float fx = std::clamp((float(x0 + i) + 0.5f) * f - 0.5f, float(c0), float(c1));
        const int a = int(fx);
        const float tx = fx - float(a);
        const float* p = line.data() + (a - c0);
        out[i] = p[0] + (p[1] - p[0]) * tx;
    }
}

bool GhostWeights::constantOver(const FloatImage& plane, int x, int y, int width, int height, float& value) const
{
    const float f = std::ldexp(1.0f, -level);
    auto cell = [&](int p, int last) { return std::clamp(int(std::floor((float(p) + 0.5f) * f - 0.5f)), 0, last); };
    const int x0 = cell(x, plane.width() - 1), x1 = std::min(cell(x + width - 1, plane.width() - 1) + 1, plane.width() - 1);
    const int y0 = cell(y, plane.height() - 1), y1 = std::min(cell(y + height - 1, plane.height() - 1) + 1, plane.height() - 1);
    value = plane.at(0, x0, y0);
    for (int yy = y0; yy <= y1; ++yy) {
        const float* row = plane.row(0, yy);
        for (int xx = x0; xx <= x1; ++xx)
            if (row[xx] != value)
                return false;
    }
    return true;
}

GhostWeights ghostWeights(const std::vector<GhostFrame>& frames, int reference, float strength)
{
    const AnalysisPlanes& refPlanes = *frames[std::size_t(reference)].planes;
    const int w = refPlanes.rgb.width(), h = refPlanes.rgb.height();
    const int n = int(frames.size());
    GhostWeights out;
    out.level = refPlanes.ghostLevel;
    out.agree.resize(std::size_t(n));
    out.decide.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        out.agree[std::size_t(i)].resize(w, h, 1);
        out.decide[std::size_t(i)].resize(w, h, 1);
        for (int y = 0; y < h; ++y) {
            std::fill(out.agree[std::size_t(i)].row(0, y), out.agree[std::size_t(i)].row(0, y) + w, 1.0f);
            std::fill(out.decide[std::size_t(i)].row(0, y), out.decide[std::size_t(i)].row(0, y) + w,
                      i == reference ? 1.0f : 0.0f);
        }
    }
    if (strength <= 0.0f || n < 2)
        return out;
    const float tau = 0.12f + 0.5f * (1.0f - std::min(strength, 1.0f));

    std::vector<View> views;
    views.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        views.push_back(makeView(frames[std::size_t(i)], out.level, w, h));
    const View& ref = views[std::size_t(reference)];
    for (int i = 0; i < n; ++i)
        if (i != reference)
            measureBias(views[std::size_t(i)], ref);

    // Where the reference is clipped the darker frames decide, nearest first;
    // where it is black the brighter ones.
    std::vector<int> darker, brighter;
    for (int i = 0; i < n; ++i) {
        if (views[std::size_t(i)].exposure < ref.exposure)
            darker.push_back(i);
        else if (i != reference)
            brighter.push_back(i);
    }
    std::sort(darker.begin(), darker.end(), [&](int a, int b) { return views[std::size_t(a)].exposure > views[std::size_t(b)].exposure; });
    std::sort(brighter.begin(), brighter.end(), [&](int a, int b) { return views[std::size_t(a)].exposure < views[std::size_t(b)].exposure; });

    // Where the reference is clipped (black), it still tells that the light
    // is at least its white (at most its black). Walks the frames that may
    // decide there, nearest exposure first: frames that contradict what is
    // known are rejected, and the first consistent one decides. Frames that
    // `distrusted` marks are passed over.
    auto walk = [&](int x, int y, const std::vector<FloatImage>* distrusted, std::vector<std::uint8_t>& rejected) {
        const std::size_t cell = std::size_t(y) * w + x;
        const std::uint8_t refStatus = ref.status[cell];
        if (refStatus != kClip && refStatus != kDark)
            return reference;
        const bool clipped = refStatus == kClip;
        std::array<bool, 3> censored{};
        for (int c = 0; c < 3; ++c)
            censored[std::size_t(c)] = !clipped || ref.rgb.at(c, x, y) * float(ref.exposure) >= 0.8f * kClipped;
        float bound = float((clipped ? kClipped : kBlack) / ref.exposure);
        for (int j : clipped ? darker : brighter) {
            const View& v = views[std::size_t(j)];
            const std::uint8_t st = v.status[cell];
            if (st == kOutside)
                continue;
            if (distrusted && (*distrusted)[std::size_t(j)].at(0, x, y) > 0.0f) {
                rejected[std::size_t(j)] = 1;
                continue;
            }
            if (st == (clipped ? kClip : kDark)) {
                // Censored the same way: the bound only tightens.
                const float own = float((clipped ? kClipped : kBlack) / v.exposure);
                bound = clipped ? std::max(bound, own) : std::min(bound, own);
                continue;
            }
            // How far the frame falls short of (goes beyond) the bound in
            // the channel that contradicts it most.
            const float eps = floorFor(v.exposure, ref.exposure);
            float worst = 0.0f;
            for (int c = 0; c < 3; ++c) {
                if (!censored[std::size_t(c)])
                    continue;
                const float value = st == kValid ? v.rgb.at(c, x, y) : float((clipped ? kBlack : kClipped) / v.exposure);
                const float d = std::log(value + eps) - std::log(bound + eps);
                worst = std::max(worst, clipped ? -d : d);
            }
            if (worst > tau)
                rejected[std::size_t(j)] = 1;
            else if (st == kValid)
                return j;
        }
        return reference;
    };
    // A frame rejected there is distrusted over the whole region around it,
    // so that the edge of a thing that moved does not decide either.
    std::vector<FloatImage> distrusted(static_cast<std::size_t>(n));
    for (auto& p : distrusted) {
        p.resize(w, h, 1);
        for (int y = 0; y < h; ++y)
            std::fill(p.row(0, y), p.row(0, y) + w, 0.0f);
    }
    render::ThreadPool::instance().parallelFor(h, [&](int y) {
        std::vector<std::uint8_t> rejected(static_cast<std::size_t>(n));
        for (int x = 0; x < w; ++x) {
            std::fill(rejected.begin(), rejected.end(), 0);
            walk(x, y, nullptr, rejected);
            for (int i = 0; i < n; ++i)
                distrusted[std::size_t(i)].at(0, x, y) = rejected[std::size_t(i)];
        }
    });
    for (auto& p : distrusted)
        widen(p, kWiden);

    std::vector<FloatImage> apart(static_cast<std::size_t>(n));
    for (auto& p : apart)
        p.resize(w, h, 1);
    render::ThreadPool::instance().parallelFor(h, [&](int y) {
        std::vector<std::uint8_t> rejected(static_cast<std::size_t>(n));
        for (int x = 0; x < w; ++x) {
            const std::size_t cell = std::size_t(y) * w + x;
            std::fill(rejected.begin(), rejected.end(), 0);
            const int decider = walk(x, y, &distrusted, rejected);
            out.decide[std::size_t(reference)].at(0, x, y) = decider == reference ? 1.0f : 0.0f;
            out.decide[std::size_t(decider)].at(0, x, y) = 1.0f;
            const View& d = views[std::size_t(decider)];
            for (int i = 0; i < n; ++i) {
                float& a = apart[std::size_t(i)].at(0, x, y);
                a = 0.0f;
                if (i == decider)
                    continue;
                if (rejected[std::size_t(i)]) {
                    a = 1.0f;
                    continue;
                }
                const View& v = views[std::size_t(i)];
                const std::uint8_t st = v.status[cell];
                if (st == kOutside || d.status[cell] != kValid)
                    continue; // nothing to compare
                const float eps = floorFor(v.exposure, d.exposure);
                auto bias = [&](int c, float r) { return v.biasAt(c, r) - (decider != reference ? d.biasAt(c, r) : 0.0f); };
                float worst = 0.0f;
                if (st == kValid) {
                    for (int c = 0; c < 3; ++c) {
                        const float r = d.rgb.at(c, x, y);
                        worst = std::max(worst, std::abs(std::log(v.rgb.at(c, x, y) + eps) - std::log(r + eps) - bias(c, r)));
                    }
                } else {
                    // A clipped (black) frame only tells that the light is at
                    // least its white (at most its black): it disagrees when
                    // the deciding frame shows clearly less (more).
                    int c = 0;
                    for (int k = 1; k < 3; ++k)
                        if (d.rgb.at(k, x, y) > d.rgb.at(c, x, y))
                            c = k;
                    const float r = d.rgb.at(c, x, y);
                    const float bound = float((st == kClip ? kClipped : kBlack) / v.exposure);
                    const float gap = std::log(bound + eps) - std::log(r + eps) - bias(c, r);
                    worst = st == kClip ? gap : -gap;
                }
                a = std::clamp((worst - tau) / tau, 0.0f, 1.0f);
            }
        }
    });
    // A disagreement stands for the region it belongs to: widened over its
    // border, then feathered.
    for (int i = 0; i < n; ++i) {
        FloatImage& a = apart[std::size_t(i)];
        widen(a, kWiden);
        render::smoothBlur(a.plane(0), a.plane(0), w, h, a.stride(), 1);
        FloatImage& agree = out.agree[std::size_t(i)];
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                agree.at(0, x, y) = std::clamp(1.0f - a.at(0, x, y), 0.0f, 1.0f);
        FloatImage& decide = out.decide[std::size_t(i)];
        render::boxBlur(decide.plane(0), decide.plane(0), w, h, decide.stride(), 1);
    }
    return out;
}

} // namespace Orv::merge
