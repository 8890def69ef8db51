#include "merge/Alignment.h"

#include "render/ThreadPool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <numeric>
#include <vector>

namespace Orv::merge {

namespace {

// Luminance below this is noise, above it near clipping: such pixels say
// nothing about where the frame lies.
constexpr float kDarkest = 0.002f;
constexpr float kBrightest = 0.85f;
// The logarithm is taken of the luminance plus this, which keeps the noise
// of the shadows from dominating.
constexpr float kLogFloor = 0.004f;

// An array left uninitialised, so that the threads that fill it are the
// first to touch its pages.
template <class T> class Raw {
public:
    void resize(std::size_t n)
    {
        m_data.reset(new T[n]);
        m_size = n;
    }
    std::size_t size() const { return m_size; }
    T& operator[](std::size_t i) { return m_data[i]; }
    const T& operator[](std::size_t i) const { return m_data[i]; }
    const T* begin() const { return m_data.get(); }
    const T* end() const { return m_data.get() + m_size; }

private:
    std::unique_ptr<T[]> m_data;
    std::size_t m_size = 0;
};

// One level of a log-luminance pyramid.
struct Plane {
    int w = 0, h = 0;
    Raw<float> v;            // log2(luminance + floor)
    Raw<std::uint8_t> valid; // neither too dark nor clipped, nor next to such a pixel

    float at(int x, int y) const { return v[std::size_t(y) * w + x]; }
    bool ok(int x, int y) const { return valid[std::size_t(y) * w + x] != 0; }

    // Bilinear value at continuous position (x, y) (pixel centres at +0.5);
    // false outside or next to an invalid pixel.
    bool sample(double x, double y, float& out) const
    {
        const double fx = x - 0.5, fy = y - 0.5;
        const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
        if (x0 < 0 || y0 < 0 || x0 + 1 >= w || y0 + 1 >= h)
            return false;
        const std::size_t i = std::size_t(y0) * w + x0;
        if (!valid[i] || !valid[i + 1] || !valid[i + w] || !valid[i + w + 1])
            return false;
        const float tx = float(fx - x0), ty = float(fy - y0);
        const float top = v[i] + (v[i + 1] - v[i]) * tx;
        const float bottom = v[i + w] + (v[i + w + 1] - v[i + w]) * tx;
        out = top + (bottom - top) * ty;
        return true;
    }
};

// The pyramid of a luminance plane, finest first, down to a side of 64.
std::vector<Plane> pyramid(const render::FloatImage& luma)
{
    render::ThreadPool& pool = render::ThreadPool::instance();
    std::vector<Plane> levels;
    int w = luma.width(), h = luma.height();
    // The linear luminance of the level being made and whether each pixel is
    // usable; the finest level reads the plane itself.
    Raw<float> linear, nextLinear;
    Raw<std::uint8_t> usable, nextUsable;
    bool finest = true;
    auto lumaAt = [&](int x, int y) { return finest ? luma.at(0, x, y) : linear[std::size_t(y) * w + x]; };
    usable.resize(std::size_t(w) * h);
    pool.parallelFor(h, [&](int y) {
        for (int x = 0; x < w; ++x) {
            const float l = luma.at(0, x, y);
            usable[std::size_t(y) * w + x] = l >= kDarkest && l <= kBrightest;
        }
    });
    while (true) {
        Plane p;
        p.w = w;
        p.h = h;
        p.v.resize(std::size_t(w) * h);
        p.valid.resize(std::size_t(w) * h);
        pool.parallelFor(h, [&](int y) {
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y) * w + x;
                p.v[i] = std::log2(std::max(lumaAt(x, y), 0.0f) + kLogFloor);
                // Gradients need the neighbours too.
                p.valid[i] = x > 0 && y > 0 && x + 1 < w && y + 1 < h && usable[i] && usable[i - 1] &&
                             usable[i + 1] && usable[i - w] && usable[i + w];
            }
        });
        levels.push_back(std::move(p));
        if (std::min(w, h) < 64 || levels.size() >= 12)
            break;
        const int nw = (w + 1) / 2, nh = (h + 1) / 2;
        nextLinear.resize(std::size_t(nw) * nh);
        nextUsable.resize(std::size_t(nw) * nh);
        pool.parallelFor(nh, [&](int y) {
            for (int x = 0; x < nw; ++x) {
                float sum = 0.0f;
                int count = 0;
                bool all = true;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        const int sx = 2 * x + dx, sy = 2 * y + dy;
                        if (sx >= w || sy >= h)
                            continue;
                        sum += lumaAt(sx, sy);
                        all = all && usable[std::size_t(sy) * w + sx];
                        ++count;
                    }
                nextLinear[std::size_t(y) * nw + x] = sum / float(count);
                nextUsable[std::size_t(y) * nw + x] = all;
            }
        });
        std::swap(linear, nextLinear);
        std::swap(usable, nextUsable);
        finest = false;
        w = nw;
        h = nh;
    }
    return levels;
}

// Whole-pixel shift of `frame` onto `reference` by median-threshold bitmaps:
// each plane split at its own median, which no exposure change moves.
void coarseShift(const Plane& reference, const Plane& frame, int range, int& bestX, int& bestY)
{
    auto bitmaps = [](const Plane& p, std::vector<std::uint8_t>& bits, std::vector<std::uint8_t>& counted) {
        std::vector<float> sorted(p.v.begin(), p.v.end());
        auto mid = sorted.begin() + std::ptrdiff_t(sorted.size() / 2);
        std::nth_element(sorted.begin(), mid, sorted.end());
        const float median = *mid;
        bits.resize(p.v.size());
        counted.resize(p.v.size());
        for (std::size_t i = 0; i < p.v.size(); ++i) {
            bits[i] = p.v[i] > median;
            counted[i] = std::abs(p.v[i] - median) > 0.05f; // too close to call
        }
    };
    std::vector<std::uint8_t> rb, rc, fb, fc;
    bitmaps(reference, rb, rc);
    bitmaps(frame, fb, fc);
    const int n = 2 * range + 1;
    std::vector<double> cost(std::size_t(n) * n, 2.0);
    render::ThreadPool::instance().parallelFor(n * n, [&](int k) {
        const int dx = k % n - range, dy = k / n - range;
        long long bad = 0, all = 0;
        for (int y = std::max(0, -dy); y < std::min(reference.h, frame.h - dy); ++y)
            for (int x = std::max(0, -dx); x < std::min(reference.w, frame.w - dx); ++x) {
                const std::size_t a = std::size_t(y) * reference.w + x;
                const std::size_t b = std::size_t(y + dy) * frame.w + (x + dx);
                if (rc[a] && fc[b]) {
                    ++all;
                    bad += rb[a] != fb[b];
                }
            }
        cost[std::size_t(k)] = all > 0 ? double(bad) / double(all) : 2.0;
    });
    double best = std::numeric_limits<double>::max();
    bestX = bestY = 0;
    for (int k = 0; k < n * n; ++k) {
        const int dx = k % n - range, dy = k / n - range;
        const double c = cost[std::size_t(k)];
        // Ties go to the smaller shift.
        if (c < best - 1e-9 || (std::abs(c - best) <= 1e-9 && std::abs(dx) + std::abs(dy) < std::abs(bestX) + std::abs(bestY))) {
            best = c;
            bestX = dx;
            bestY = dy;
        }
    }
}

// A reference position and where it was found in the frame.
struct Match {
    double px, py, qx, qy;
    double weight;
    // The tile had enough detail to be matched, and the frame shows it (not
    // clipped, nor black, nor outside, nor lost in noise), or it matched:
    // only such a tile tells whether the frame lies where the transform puts
    // it.
    bool eligible = false;
    bool matched = false;
};

constexpr float kDetail = 0.002f;  // smallest mean structure (log2 units squared per pixel)
constexpr double kAgreement = 0.5; // smallest correlation of a matched tile
// The least share of the reference's contrast of a tile that the frame must
// show there for the tile to count.
constexpr double kShownContrast = 0.5;
constexpr double kEnoughTiles = 3.0;
// The precision one tile's match reaches (pixels of its level), and how
// uncertain a transform may be at worst over the frame, in full-resolution
// pixels, for the tiles to be sure of it.
constexpr double kMatchPrecision = 0.05;
constexpr double kTolerance = 0.5;

// The variance of a plane's noise over a square (robust: the median
// absolute residue of each pixel against its two neighbours along a row or
// a column, whichever leaves less, so that edges count little); fine
// texture reads as noise too, which only makes a tile count less.
double noiseVariance(const Plane& p, int x0, int y0, int side)
{
    thread_local std::vector<float> residues[2];
    for (auto& r : residues)
        r.clear();
    const int x1 = std::min(x0 + side, p.w - 1), y1 = std::min(y0 + side, p.h - 1);
    for (int y = std::max(y0, 1); y < y1; ++y)
        for (int x = std::max(x0, 1); x < x1; ++x) {
            if (!p.ok(x, y))
                continue;
            const float v = p.at(x, y);
            residues[0].push_back(std::abs(v - 0.5f * (p.at(x - 1, y) + p.at(x + 1, y))));
            residues[1].push_back(std::abs(v - 0.5f * (p.at(x, y - 1) + p.at(x, y + 1))));
        }
    double least = std::numeric_limits<double>::max();
    for (auto& r : residues) {
        if (r.size() < 16)
            return 0.0;
        auto mid = r.begin() + std::ptrdiff_t(r.size() / 2);
        std::nth_element(r.begin(), mid, r.end());
        const double sigma = 1.4826 * *mid;
        least = std::min(least, sigma * sigma / 1.5);
    }
    return least;
}

// Lucas-Kanade for the residual shift of one tile against the current
// transform, on values normalised to zero mean and unit variance within
// the tile (so that gain and offset of the frame's log luminance drop out).
Match matchTile(const Plane& ref, const Plane& frame, const Similarity& s, int x0, int y0, int side)
{
    Match m;
    m.px = x0 + side / 2.0;
    m.py = y0 + side / 2.0;
    struct Pixel {
        double x, y;
        float r, gx, gy;
    };
    thread_local std::vector<Pixel> pixels;
    pixels.clear();
    double jxx = 0, jxy = 0, jyy = 0;
    for (int y = y0; y < y0 + side; ++y)
        for (int x = x0; x < x0 + side; ++x) {
            if (!ref.ok(x, y))
                continue;
            const float gx = 0.5f * (ref.at(x + 1, y) - ref.at(x - 1, y));
            const float gy = 0.5f * (ref.at(x, y + 1) - ref.at(x, y - 1));
            pixels.push_back({x + 0.5, y + 0.5, ref.at(x, y), gx, gy});
            jxx += gx * gx;
            jxy += gx * gy;
            jyy += gy * gy;
        }
    const double n = double(pixels.size());
    if (n < 0.6 * side * side)
        return m;
    // The smaller eigenvalue of the structure tensor: detail in both directions.
    const double tr = (jxx + jyy) / n, det = (jxx * jyy - jxy * jxy) / (n * n);
    const double lambda = 0.5 * tr - std::sqrt(std::max(0.0, 0.25 * tr * tr - det));
    if (lambda < kDetail)
        return m;

    thread_local std::vector<float> f;
    thread_local std::vector<std::uint8_t> used;
    f.resize(pixels.size());
    used.resize(pixels.size());
    double dx = 0.0, dy = 0.0, rho = 0.0;
    for (int iteration = 0; iteration < 12; ++iteration) {
        double count = 0, sr = 0, srr = 0, sf = 0, sff = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            double qx, qy;
            s.map(pixels[i].x, pixels[i].y, qx, qy);
            used[i] = frame.sample(qx + dx, qy + dy, f[i]);
            if (!used[i])
                continue;
            ++count;
            sr += pixels[i].r;
            srr += double(pixels[i].r) * pixels[i].r;
            sf += f[i];
            sff += double(f[i]) * f[i];
        }
        if (count < 0.5 * side * side)
            return m;
        const double mr = sr / count, mf = sf / count;
        const double dr = std::sqrt(std::max(srr / count - mr * mr, 1e-8));
        const double df = std::sqrt(std::max(sff / count - mf * mf, 1e-8));
        // Where the transform puts it, the frame shows the tile with its
        // detail: the log luminance keeps its contrast under any exposure
        // but where the frame's tone curve flattens it towards its white or
        // black. A frame that shows less of it can tell nothing here.
        // The noise of either takes its share of the contrast: a tile whose
        // detail both show above their noise (a dark frame's shadows may
        // show noise alone) could match, at best, as well as that lets it.
        if (iteration == 0) {
            double qx0, qy0;
            s.map(m.px, m.py, qx0, qy0);
            const double refSignal = std::max(dr * dr - noiseVariance(ref, x0, y0, side), 0.0);
            const double frameSignal = std::max(
                df * df - noiseVariance(frame, int(std::floor(qx0 - side / 2.0)), int(std::floor(qy0 - side / 2.0)), side), 0.0);
            const double best = std::sqrt(refSignal / (dr * dr) * frameSignal / (df * df));
            m.eligible = frameSignal >= kShownContrast * kShownContrast * refSignal && best >= kAgreement;
        }
        double hxx = 0, hxy = 0, hyy = 0, bx = 0, by = 0, e2 = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            if (!used[i])
                continue;
            const double e = (f[i] - mf) / df - (pixels[i].r - mr) / dr;
            const double gx = pixels[i].gx / dr, gy = pixels[i].gy / dr;
            hxx += gx * gx;
            hxy += gx * gy;
            hyy += gy * gy;
            bx += gx * e;
            by += gy * e;
            e2 += e * e;
        }
        rho = 1.0 - 0.5 * e2 / count;
        const double d = hxx * hyy - hxy * hxy;
        if (d <= 1e-12)
            return m;
        const double ux = -(hyy * bx - hxy * by) / d, uy = -(hxx * by - hxy * bx) / d;
        dx += std::clamp(ux, -2.0, 2.0);
        dy += std::clamp(uy, -2.0, 2.0);
        if (std::abs(dx) > side / 2.0 || std::abs(dy) > side / 2.0)
            return m;
        if (std::hypot(ux, uy) < 0.003)
            break;
    }
    if (rho < kAgreement)
        return m;
    double qx, qy;
    s.map(m.px, m.py, qx, qy);
    m.qx = qx + dx;
    m.qy = qy + dy;
    m.weight = rho;
    m.matched = true;
    // A tile that matched could tell, whatever its noise let one expect.
    m.eligible = true;
    return m;
}

// Fits the transform to the matches, weighing down those that disagree
// (Tukey's biweight on the distances); keeps the rotation and scale it is
// given when the matches are too close together to tell them. Returns the final
// weight of each match.
std::vector<double> fit(const std::vector<Match>& matches, Similarity& s, double minSide)
{
    std::vector<double> weight(matches.size(), 0.0);
    std::vector<std::size_t> use;
    for (std::size_t i = 0; i < matches.size(); ++i)
        if (matches[i].matched)
            use.push_back(i);
    if (use.empty())
        return weight;
    for (std::size_t i : use)
        weight[i] = matches[i].weight;
    // Spread of the matches: rotation and scale need distance.
    double mx = 0, my = 0, total = 0;
    for (std::size_t i : use) {
        mx += matches[i].px;
        my += matches[i].py;
        total += 1;
    }
    mx /= total;
    my /= total;
    double spread = 0;
    for (std::size_t i : use)
        spread += std::pow(matches[i].px - mx, 2) + std::pow(matches[i].py - my, 2);
    const bool full = use.size() >= 4 && std::sqrt(spread / total) >= 0.1 * minSide;

    Similarity current = s;
    for (int iteration = 0; iteration < 8; ++iteration) {
        Similarity next = current;
        if (full) {
            // Normal equations of q - c = [a -b; b a](p - c) + t.
            double m[4][5] = {};
            for (std::size_t i : use) {
                const double wgt = weight[i];
                if (wgt <= 0)
                    continue;
                const double u = matches[i].px - s.cx, v = matches[i].py - s.cy;
                const double rx[4] = {u, -v, 1, 0}, ry[4] = {v, u, 0, 1};
                const double ox = matches[i].qx - s.cx, oy = matches[i].qy - s.cy;
                for (int r = 0; r < 4; ++r) {
                    for (int c = 0; c < 4; ++c)
                        m[r][c] += wgt * (rx[r] * rx[c] + ry[r] * ry[c]);
                    m[r][4] += wgt * (rx[r] * ox + ry[r] * oy);
                }
            }
            bool solved = true;
            for (int c = 0; c < 4 && solved; ++c) {
                int pivot = c;
                for (int r = c + 1; r < 4; ++r)
                    if (std::abs(m[r][c]) > std::abs(m[pivot][c]))
                        pivot = r;
                if (std::abs(m[pivot][c]) < 1e-12) {
                    solved = false;
                    break;
                }
                std::swap(m[c], m[pivot]);
                for (int r = 0; r < 4; ++r)
                    if (r != c) {
                        const double f = m[r][c] / m[c][c];
                        for (int k = c; k < 5; ++k)
                            m[r][k] -= f * m[c][k];
                    }
            }
            if (!solved)
                return std::vector<double>(matches.size(), 0.0);
            next.a = m[0][4] / m[0][0];
            next.b = m[1][4] / m[1][1];
            next.tx = m[2][4] / m[2][2];
            next.ty = m[3][4] / m[3][3];
        } else {
            double sx = 0, sy = 0, sw = 0;
            for (std::size_t i : use) {
                double qx, qy;
                Similarity rotationOnly = current;
                rotationOnly.tx = rotationOnly.ty = 0;
                rotationOnly.map(matches[i].px, matches[i].py, qx, qy);
                sx += weight[i] * (matches[i].qx - qx);
                sy += weight[i] * (matches[i].qy - qy);
                sw += weight[i];
            }
            if (sw <= 0)
                break;
            next.tx = sx / sw;
            next.ty = sy / sw;
        }
        // Residuals and the robust scale of them.
        std::vector<double> residual(use.size());
        for (std::size_t k = 0; k < use.size(); ++k) {
            const Match& mt = matches[use[k]];
            double qx, qy;
            next.map(mt.px, mt.py, qx, qy);
            residual[k] = std::hypot(qx - mt.qx, qy - mt.qy);
        }
        std::vector<double> sorted = residual;
        std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() / 2), sorted.end());
        const double cutoff = std::max(4.685 * 1.4826 * sorted[sorted.size() / 2], 0.5);
        for (std::size_t k = 0; k < use.size(); ++k) {
            const double t = residual[k] / cutoff;
            weight[use[k]] = t < 1.0 ? matches[use[k]].weight * (1 - t * t) * (1 - t * t) : 0.0;
        }
        current = next;
    }
    // A hand-held camera neither zooms nor turns much between exposures: a
    // fit beyond that is a wrong one, and the shift alone is kept.
    if (std::abs(current.scale() - 1.0) > 0.05 || std::abs(current.rotationDegrees()) > 5.0) {
        current.a = s.a;
        current.b = s.b;
    }
    s = current;
    return weight;
}

struct Pass {
    std::vector<Match> matches;
    std::vector<double> weights;
};

// The tiles of a level: up to 32 x 32 squares of up to 32 pixels, spread
// evenly over it.
std::vector<std::array<int, 2>> tileOrigins(const Plane& ref, int& side)
{
    side = std::clamp(std::min(ref.w, ref.h) / 6, 8, 32);
    const int across = std::clamp(ref.w / side, 1, 32), down = std::clamp(ref.h / side, 1, 32);
    std::vector<std::array<int, 2>> origins;
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i) {
            const int x = across == 1 ? (ref.w - side) / 2 : 1 + (ref.w - side - 2) * i / (across - 1);
            const int y = down == 1 ? (ref.h - side) / 2 : 1 + (ref.h - side - 2) * j / (down - 1);
            if (x >= 1 && y >= 1 && x + side < ref.w && y + side < ref.h)
                origins.push_back({x, y});
        }
    return origins;
}

std::vector<Match> matchTiles(const Plane& ref, const Plane& frame, const Similarity& s)
{
    int side = 0;
    const std::vector<std::array<int, 2>> origins = tileOrigins(ref, side);
    std::vector<Match> matches(origins.size());
    render::ThreadPool::instance().parallelFor(int(origins.size()), [&](int k) {
        matches[std::size_t(k)] = matchTile(ref, frame, s, origins[std::size_t(k)][0], origins[std::size_t(k)][1], side);
    });
    return matches;
}

Pass matchAndFit(const Plane& ref, const Plane& frame, Similarity& s)
{
    Pass pass;
    pass.matches = matchTiles(ref, frame, s);
    pass.weights = fit(pass.matches, s, std::min(ref.w, ref.h));
    return pass;
}

// How far the transform may lie from the truth, at worst over the frame, as
// far as the agreeing tiles tell (pixels of their level): the standard error
// of a similarity fitted to where they were found, from how they scatter
// about it, at the frame's corners. Tiles bunched in one part of the frame
// (the lights of a dark frame's horizon) leave its turn and scale loose, and
// the corners far from them with it.
double uncertainty(const std::vector<const Match*>& agreeing, const Similarity& s, double width, double height)
{
    const double n = double(agreeing.size());
    if (n < 1)
        return std::numeric_limits<double>::infinity();
    double mx = 0, my = 0, squares = 0;
    for (const Match* m : agreeing) {
        mx += m->px / n;
        my += m->py / n;
        double qx, qy;
        s.map(m->px, m->py, qx, qy);
        squares += (qx - m->qx) * (qx - m->qx) + (qy - m->qy) * (qy - m->qy);
    }
    double spread = 0;
    for (const Match* m : agreeing)
        spread += ((m->px - mx) * (m->px - mx) + (m->py - my) * (m->py - my)) / n;
    // Per coordinate, over the degrees of freedom the fit leaves; never
    // below what the matching itself reaches.
    const double variance = std::max(squares / (2.0 * std::max(n - 2.0, 1.0)), kMatchPrecision * kMatchPrecision);
    double worst = 0;
    for (const double x : {0.0, width})
        for (const double y : {0.0, height}) {
            const double d2 = (x - mx) * (x - mx) + (y - my) * (y - my);
            worst = std::max(worst, std::sqrt(2.0 * variance * (1.0 + d2 / std::max(spread, 1.0)) / n));
        }
    return worst;
}

// How sure tiles are of a transform: the share of those that can tell where
// the frame lies (detail in the reference that the frame shows) which agree
// with it, times how well they match, less where fewer than three can tell
// (two tiles that agree with a transform at a fraction of a pixel do not
// agree by chance), and less where they leave the transform uncertain by
// more than half a pixel of the full image somewhere in the frame.
double confidenceOf(int eligible, int agreeing, double agreement, double uncertainty)
{
    if (eligible <= 0 || agreeing <= 0)
        return 0.0;
    return double(agreeing) / eligible * (agreement / agreeing) * std::min(1.0, eligible / kEnoughTiles) *
           std::min(1.0, kTolerance / uncertainty);
}

// The confidence a coarser level gives a transform found on the finest one:
// its tiles, twice and four times as large in the image, see through noise
// that hides the finest tiles' detail (a dark frame's shadows), and agree
// where the transform puts them within half a pixel of the level.
constexpr double kAgreeingShift = 0.5;
constexpr int kConfidenceLevels = 2;

double confidenceAt(const Plane& ref, const Plane& frame, const Similarity& s, double toFull)
{
    int eligible = 0;
    double agreement = 0.0;
    const std::vector<Match> matches = matchTiles(ref, frame, s);
    std::vector<const Match*> agreeing;
    for (const Match& m : matches) {
        eligible += m.eligible;
        if (!m.matched)
            continue;
        double qx, qy;
        s.map(m.px, m.py, qx, qy);
        if (std::hypot(m.qx - qx, m.qy - qy) <= kAgreeingShift) {
            agreeing.push_back(&m);
            agreement += m.weight;
        }
    }
    return confidenceOf(eligible, int(agreeing.size()), agreement,
                        toFull * uncertainty(agreeing, s, ref.w, ref.h));
}

} // namespace

struct Aligner::Pyramid {
    std::vector<Plane> levels;
};

Aligner::Aligner(const AnalysisPlanes& reference, int width, int height)
    : m_reference(std::make_shared<Pyramid>(Pyramid{pyramid(reference.luma)})), m_width(width), m_height(height),
      m_base(reference.alignLevel)
{
}

Alignment Aligner::align(const AnalysisPlanes& frame, double maxShift) const
{
    const std::vector<Plane>& refs = m_reference->levels;
    const std::vector<Plane> frames = pyramid(frame.luma);
    const int levels = int(std::min(refs.size(), frames.size()));
    const int base = m_base;
    // The coarse shift at the finest level of at most 320 pixels a side
    // where the search reaches at most 9 pixels each way.
    auto reach = [&](int level) { return int(std::ceil(maxShift / std::ldexp(1.0, base + level))) + 1; };
    int top = 0;
    while (top + 1 < levels &&
           (std::max(refs[std::size_t(top)].w, refs[std::size_t(top)].h) > 320 || reach(top) > 9))
        ++top;
    const int range = reach(top);
    int sx = 0, sy = 0;
    coarseShift(refs[std::size_t(top)], frames[std::size_t(top)], range, sx, sy);

    Similarity s = Similarity::identity(m_width, m_height).atLevel(base + top);
    s.tx = sx;
    s.ty = sy;
    Pass last;
    for (int level = top; level >= 0; --level) {
        if (level != top) {
            s.tx *= 2;
            s.ty *= 2;
            s.cx *= 2;
            s.cy *= 2;
        }
        const Plane& r = refs[std::size_t(level)];
        const Plane& f = frames[std::size_t(level)];
        for (int round = 0; round < 2; ++round)
            last = matchAndFit(r, f, s);
    }

    Alignment result;
    Similarity full = s;
    full.tx = std::ldexp(s.tx, base);
    full.ty = std::ldexp(s.ty, base);
    full.cx = m_width / 2.0;
    full.cy = m_height / 2.0;
    result.transform = full;

    // On the finest level the tiles that the fit kept agree.
    int eligible = 0;
    double agreement = 0;
    std::vector<const Match*> inliers;
    for (std::size_t i = 0; i < last.matches.size(); ++i) {
        eligible += last.matches[i].eligible;
        if (last.weights[i] > 0.5 * last.matches[i].weight && last.matches[i].matched) {
            inliers.push_back(&last.matches[i]);
            agreement += last.matches[i].weight;
        }
    }
    const Plane& finest = refs.front();
    result.confidence = confidenceOf(eligible, int(inliers.size()), agreement,
                                     std::ldexp(uncertainty(inliers, s, finest.w, finest.h), base));
    Similarity coarser = s;
    for (int level = 1; level <= kConfidenceLevels && level < levels; ++level) {
        coarser.tx /= 2;
        coarser.ty /= 2;
        coarser.cx /= 2;
        coarser.cy /= 2;
        const double c = confidenceAt(refs[std::size_t(level)], frames[std::size_t(level)], coarser,
                                      std::ldexp(1.0, base + level));
        result.confidence = std::max(result.confidence, c);
    }
    return result;
}

} // namespace Orv::merge
