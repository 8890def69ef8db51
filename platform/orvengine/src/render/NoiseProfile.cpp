#include "render/NoiseProfile.h"

#include "render/ColorManagement.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orv::render {

__attribute__((target_clones("avx2", "default")))
void toYuvRow(const float* __restrict r, const float* __restrict g, const float* __restrict b, float* __restrict y,
              float* __restrict u, float* __restrict v, int n)
{
    for (int x = 0; x < n; ++x)
        toYuv(r[x], g[x], b[x], y[x], u[x], v[x]);
}

__attribute__((target_clones("avx2", "default")))
void fromYuvRow(const float* __restrict y, const float* __restrict u, const float* __restrict v, float* __restrict r,
                float* __restrict g, float* __restrict b, int n)
{
    for (int x = 0; x < n; ++x)
        fromYuv(y[x], u[x], v[x], r[x], g[x], b[x]);
}

float NoiseProfile::at(int channel, float y) const
{
    const auto& s = sigma[std::size_t(channel)];
    // Written so that a NaN brightness reads as 0.
    const float t = (y > 0.0f ? (y < 1.0f ? y : 1.0f) : 0.0f) * float(kNodes - 1);
    const int i = std::min(int(t), kNodes - 2);
    const float f = t - float(i);
    return s[std::size_t(i)] + f * (s[std::size_t(i) + 1] - s[std::size_t(i)]);
}

NoiseProfile NoiseProfile::scaled(float factor) const
{
    NoiseProfile p = *this;
    for (auto& channel : p.sigma)
        for (float& s : channel)
            s *= factor;
    return p;
}

namespace {

// The robust sigma of white noise in a tile that may hold texture: each
// pixel less the mean of its two neighbours along a row, a column or a
// diagonal (1.5 sigma^2 for noise alone), the median absolute residue of
// each direction, and the least of the four: strands, hair, lines and
// edges run along some direction, where they leave little.
float directionalSigma(const float* p, int width, int height, int stride)
{
    if (width < 3 || height < 3)
        return 0.0f;
    static constexpr int kSteps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    std::vector<float> d;
    d.reserve(std::size_t(width - 2) * std::size_t(height - 2));
    float least = 0.0f;
    for (int k = 0; k < 4; ++k) {
        const std::ptrdiff_t step = std::ptrdiff_t(kSteps[k][1]) * stride + kSteps[k][0];
        d.clear();
        for (int y = 1; y < height - 1; ++y) {
            const float* row = p + std::ptrdiff_t(y) * stride;
            for (int x = 1; x < width - 1; ++x)
                d.push_back(std::abs(row[x] - 0.5f * (row[x - step] + row[x + step])));
        }
        auto mid = d.begin() + std::ptrdiff_t(d.size() / 2);
        std::nth_element(d.begin(), mid, d.end());
        const float sigma = 1.4826f * *mid / std::sqrt(1.5f);
        least = k == 0 ? sigma : std::min(least, sigma);
    }
    // The least of four estimates of noise alone runs 4% low.
    return least * 1.043f;
}

} // namespace

void NoiseProfileEstimator::addTile(const FloatImage& linear, const PixelRect& where)
{
    const int w = linear.width(), h = linear.height(), stride = linear.stride();
    if (w < 8 || h < 8)
        return;
    std::vector<float> planes(3 * linear.planeSize());
    float* yuv[3] = {planes.data(), planes.data() + linear.planeSize(), planes.data() + 2 * linear.planeSize()};
    double sum = 0.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * stride + x;
            toYuv(toP(linear.at(0, x, y)), toP(linear.at(1, x, y)), toP(linear.at(2, x, y)), yuv[0][i], yuv[1][i],
                  yuv[2][i]);
            sum += yuv[0][i];
        }
    Tile t;
    t.where = where;
    t.brightness = float(sum / (double(w) * h));
    for (int c = 0; c < 3; ++c)
        t.sigma[std::size_t(c)] = directionalSigma(yuv[c], w, h, stride);
    m_tiles.push_back(t);
}

namespace {

// The brightness node a tile counts for.
int nodeOf(float brightness)
{
    return std::clamp(int(std::lround(brightness * float(NoiseProfile::kNodes - 1))), 0, NoiseProfile::kNodes - 1);
}

// A node needs this many tiles for a figure of its own.
constexpr std::size_t kTilesPerNode = 3;

} // namespace

std::vector<PixelRect> NoiseProfileEstimator::measuredAreas() const
{
    std::array<std::vector<std::pair<float, std::size_t>>, NoiseProfile::kNodes> bins;
    for (std::size_t i = 0; i < m_tiles.size(); ++i)
        bins[std::size_t(nodeOf(m_tiles[i].brightness))].emplace_back(m_tiles[i].sigma[0], i);
    std::vector<PixelRect> areas;
    for (auto& bin : bins) {
        if (bin.size() < kTilesPerNode)
            continue;
        auto q = bin.begin() + std::ptrdiff_t(bin.size() / 4);
        std::nth_element(bin.begin(), q, bin.end());
        areas.push_back(m_tiles[q->second].where);
    }
    return areas;
}

NoiseProfile NoiseProfileEstimator::profile() const
{
    NoiseProfile p;
    if (m_tiles.empty())
        return p;
    constexpr int kNodes = NoiseProfile::kNodes;
    auto quiet = [](std::vector<float> v) {
        auto q = v.begin() + std::ptrdiff_t(v.size() / 4);
        std::nth_element(v.begin(), q, v.end());
        return *q;
    };
    for (int c = 0; c < 3; ++c) {
        std::vector<float> all;
        std::array<std::vector<float>, kNodes> bins;
        for (const Tile& t : m_tiles) {
            all.push_back(t.sigma[std::size_t(c)]);
            bins[std::size_t(nodeOf(t.brightness))].push_back(t.sigma[std::size_t(c)]);
        }
        const float base = quiet(all);
        std::array<float, kNodes> measured{};
        std::array<bool, kNodes> have{};
        for (int i = 0; i < kNodes; ++i)
            if (bins[std::size_t(i)].size() >= kTilesPerNode) {
                measured[std::size_t(i)] = std::clamp(quiet(bins[std::size_t(i)]), 0.5f * base, 2.0f * base);
                have[std::size_t(i)] = true;
            }
        // Brightness nodes no tile shows: linear between the measured
        // neighbours, constant beyond the outermost ones.
        auto& out = p.sigma[std::size_t(c)];
        for (int i = 0; i < kNodes; ++i) {
            int lo = i, hi = i;
            while (lo >= 0 && !have[std::size_t(lo)])
                --lo;
            while (hi < kNodes && !have[std::size_t(hi)])
                ++hi;
            if (lo < 0 && hi >= kNodes)
                out[std::size_t(i)] = base;
            else if (lo < 0)
                out[std::size_t(i)] = measured[std::size_t(hi)];
            else if (hi >= kNodes || lo == hi)
                out[std::size_t(i)] = measured[std::size_t(lo)];
            else
                out[std::size_t(i)] = measured[std::size_t(lo)] +
                    (measured[std::size_t(hi)] - measured[std::size_t(lo)]) * float(i - lo) / float(hi - lo);
        }
    }
    return p;
}

} // namespace Orv::render
