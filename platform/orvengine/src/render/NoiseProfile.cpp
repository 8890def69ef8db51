#include "render/NoiseProfile.h"

#include "render/ColorManagement.h"
#include "render/ThreadPool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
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
void toYuvInPlace(float* __restrict r, float* __restrict g, float* __restrict b, int n)
{
    for (int x = 0; x < n; ++x) {
        const float red = r[x], green = g[x], blue = b[x];
        toYuv(red, green, blue, r[x], g[x], b[x]);
    }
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

NoiseProfile NoiseProfile::atLevel(int level) const
{
    NoiseProfile p = *this;
    for (int c = 0; c < 3; ++c)
        for (float& s : p.sigma[std::size_t(c)])
            s *= shape.factor(c, level);
    p.shape = shape.atLevel(level);
    return p;
}

std::array<std::array<NoiseShape::Spectrum, 3>, 2> NoiseShape::white()
{
    std::array<std::array<Spectrum, 3>, 2> w;
    for (auto& level : w)
        for (Spectrum& s : level)
            s.fill(1.0f);
    return w;
}

void NoiseShape::copyChannel(const NoiseShape& from, int c)
{
    for (int n = 0; n < kLevels; ++n)
        levelFactor[std::size_t(n)][std::size_t(c)] = from.levelFactor[std::size_t(n)][std::size_t(c)];
    for (std::size_t level = 0; level < spectrum.size(); ++level)
        spectrum[level][std::size_t(c)] = from.spectrum[level][std::size_t(c)];
}

float NoiseShape::factor(int channel, int level) const
{
    if (level < kLevels)
        return levelFactor[std::size_t(level)][std::size_t(channel)];
    return levelFactor[kLevels - 1][std::size_t(channel)] * std::ldexp(1.0f, -(level - kLevels + 1));
}

NoiseShape NoiseShape::atLevel(int level) const
{
    if (level == 0)
        return *this;
    NoiseShape s;
    for (int m = 0; m < kLevels; ++m)
        for (int c = 0; c < 3; ++c)
            s.levelFactor[std::size_t(m)][std::size_t(c)] = factor(c, level + m) / std::max(factor(c, level), 1e-6f);
    if (level == 1)
        s.spectrum[0] = spectrum[1];
    return s;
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

namespace {

// The side of the tiles whose shape is measured.
constexpr int kShapeSide = 32;
constexpr int kBlock = 8;

// Plane less its least-squares quadratic surface over kShapeSide^2 samples
// (an orthogonal basis on the centred grid: 1, u, v, u^2 - m, v^2 - m, u v),
// so that shading and gradients do not count as noise.
void removeQuadratic(const float* p, int stride, std::vector<float>& out)
{
    constexpr int n = kShapeSide;
    constexpr float c = 0.5f * float(n - 1);
    float m = 0.0f;
    for (int i = 0; i < n; ++i)
        m += (float(i) - c) * (float(i) - c);
    m /= float(n);
    auto basis = [&](int k, int x, int y) {
        const float u = float(x) - c, v = float(y) - c;
        switch (k) {
        case 0: return 1.0f;
        case 1: return u;
        case 2: return v;
        case 3: return u * u - m;
        case 4: return v * v - m;
        default: return u * v;
        }
    };
    double a[6];
    for (int k = 0; k < 6; ++k) {
        double dot = 0.0, norm = 0.0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const double b = basis(k, x, y);
                dot += b * p[std::ptrdiff_t(y) * stride + x];
                norm += b * b;
            }
        a[k] = dot / norm;
    }
    out.resize(std::size_t(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double fit = 0.0;
            for (int k = 0; k < 6; ++k)
                fit += a[k] * basis(k, x, y);
            out[std::size_t(y) * n + x] = float(p[std::ptrdiff_t(y) * stride + x] - fit);
        }
}

// 2 x 2 means of a square plane of side n.
std::vector<float> halved(const std::vector<float>& v, int n)
{
    const int h = n / 2;
    std::vector<float> out(std::size_t(h) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < h; ++x)
            out[std::size_t(y) * h + x] = 0.25f * (v[std::size_t(2 * y) * n + 2 * x] + v[std::size_t(2 * y) * n + 2 * x + 1] +
                                                  v[std::size_t(2 * y + 1) * n + 2 * x] +
                                                  v[std::size_t(2 * y + 1) * n + 2 * x + 1]);
    return out;
}

// The root mean square of a plane from which a surface of six terms was taken.
float deviation(const std::vector<float>& v)
{
    double sum = 0.0;
    for (float x : v)
        sum += double(x) * x;
    return float(std::sqrt(sum / double(v.size() - 6)));
}

// The mean power of each coefficient of the orthonormal 8 x 8 cosine
// transform over the blocks of a square plane of side n (a multiple of 8).
NoiseShape::Spectrum blockPower(const std::vector<float>& v, int n)
{
    static const auto basis = [] {
        std::array<std::array<float, kBlock>, kBlock> d{};
        for (int k = 0; k < kBlock; ++k)
            for (int i = 0; i < kBlock; ++i)
                d[std::size_t(k)][std::size_t(i)] =
                    float((k == 0 ? std::sqrt(1.0 / kBlock) : std::sqrt(2.0 / kBlock)) *
                          std::cos((2 * i + 1) * k * 3.14159265358979323846 / (2 * kBlock)));
        return d;
    }();
    NoiseShape::Spectrum power{};
    const int blocks = n / kBlock;
    for (int by = 0; by < blocks; ++by)
        for (int bx = 0; bx < blocks; ++bx) {
            float rows[kBlock][kBlock]; // [y][kx]
            for (int y = 0; y < kBlock; ++y)
                for (int k = 0; k < kBlock; ++k) {
                    float sum = 0.0f;
                    for (int x = 0; x < kBlock; ++x)
                        sum += basis[std::size_t(k)][std::size_t(x)] *
                               v[std::size_t(by * kBlock + y) * n + std::size_t(bx * kBlock + x)];
                    rows[y][k] = sum;
                }
            for (int ky = 0; ky < kBlock; ++ky)
                for (int kx = 0; kx < kBlock; ++kx) {
                    float sum = 0.0f;
                    for (int y = 0; y < kBlock; ++y)
                        sum += basis[std::size_t(ky)][std::size_t(y)] * rows[y][kx];
                    power[std::size_t(ky * kBlock + kx)] += sum * sum;
                }
        }
    for (float& p : power)
        p /= float(blocks * blocks);
    return power;
}

} // namespace

void NoiseProfileEstimator::addTile(const FloatImage& linear, const PixelRect& where)
{
    if (std::optional<Tile> t = measure(linear, where))
        m_tiles.push_back(*t);
}

void NoiseProfileEstimator::addTiles(int count, const std::function<void(int, FloatImage&, PixelRect&)>& fetch)
{
    std::vector<std::optional<Tile>> tiles(std::size_t(std::max(count, 0)));
    ThreadPool::instance().parallelFor(count, [&](int i) {
        thread_local FloatImage linear;
        PixelRect where;
        fetch(i, linear, where);
        tiles[std::size_t(i)] = measure(linear, where);
    });
    for (const std::optional<Tile>& t : tiles)
        if (t)
            m_tiles.push_back(*t);
}

std::optional<NoiseProfileEstimator::Tile> NoiseProfileEstimator::measure(const FloatImage& linear, const PixelRect& where)
{
    const int w = linear.width(), h = linear.height(), stride = linear.stride();
    if (w < 8 || h < 8)
        return std::nullopt;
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
    const bool shaped = w >= kShapeSide && h >= kShapeSide;
    std::vector<float> flat;
    for (int c = 0; c < 3; ++c) {
        Channel& ch = t.channel[std::size_t(c)];
        ch.residue = directionalSigma(yuv[c], w, h, stride);
        if (!shaped)
            continue;
        removeQuadratic(yuv[c], stride, flat);
        const std::vector<float> half = halved(flat, kShapeSide), quarter = halved(half, kShapeSide / 2);
        ch.deviation = {deviation(flat), deviation(half), deviation(quarter)};
        ch.power = {blockPower(flat, kShapeSide), blockPower(half, kShapeSide / 2)};
    }
    return t;
}

namespace {

// The brightness node a tile counts for.
int nodeOf(float brightness)
{
    return std::clamp(int(std::lround(brightness * float(NoiseProfile::kNodes - 1))), 0, NoiseProfile::kNodes - 1);
}

// A node needs this many tiles for a figure of its own.
constexpr std::size_t kTilesPerNode = 3;

// The noise's shape is measured on at least this many of the flattest
// tiles, and on all whose deviation over residue lies within this factor of
// the twentieth lowest ratio: a tenth of a small image's tiles, a share of a
// large one's as small as its flat places may be (a photograph of fur, moss
// or foliage throughout has few, and texture only raises the ratio); a
// clean tile (below the residue) tells nothing. The spread of white noise is
// 1; of demosaicked noise up to about 2.
constexpr std::size_t kFlatTiles = 3;
constexpr std::size_t kFlatRank = 19;
constexpr float kFlatRatioWidth = 1.3f;
constexpr float kLeastResidue = 1e-6f;
constexpr float kLeastSpread = 0.8f, kMostSpread = 3.0f;
// A photograph of moss or grass throughout has few flat tiles, and most of
// its textured ones lie within that factor of the lowest ratios: the
// luminance's flat tiles are then mostly texture, and tell a spread and a
// spectrum heavy in the low frequencies. Coarse texture raises a tile's
// deviation of 2 x 2 means over its deviation as well as its ratio, noise
// does not: ranked by the product of both, the luminance's flattest tiles
// are the flat ones. They take the place of those ranked by the ratio alone
// where their spread reads this much less, and still tells spread noise
// (elsewhere fine texture, such as fur, ranks low by both and would pull the
// figures low).
constexpr float kCoarseTextureSpread = 1.05f;
// Such a photograph's quiet tiles are that texture too, and its clean
// picture holds a fine, even grain that no tile tells from the noise: the
// luminance reads high, the more the further the plain ranking's spread lies
// above the coarseness ranking's. Each hundredth beyond the margin above
// takes this many hundredths off the luminance's sigma, down to a floor.
constexpr float kCoarseTextureLowering = 18.0f;
constexpr float kLeastCoarseTextureFactor = 0.5f;

// The factor on the luminance's sigma where the plain ranking's spread is
// `excess` times the coarseness ranking's (more than kCoarseTextureSpread).
float coarseTextureFactor(float excess)
{
    return std::clamp(1.0f - kCoarseTextureLowering * (excess / kCoarseTextureSpread - 1.0f), kLeastCoarseTextureFactor,
                      1.0f);
}

// A brightness takes the tile this far into its tiles by residue, in
// percent. Luminance sits near the quiet end: fur, foliage and shadowed
// grass raise its residue on most tiles of their brightness. Colour sits
// further in: texture raises its residue less than luminance's, and its
// noise differs with the colour (the sky's blue is noisier than the grass),
// so the quietest tiles show less than the brightness holds.
constexpr std::size_t kQuietLuminance = 15, kQuietColour = 25;
// Luminance also reads the noise from the cosine coefficients of these
// frequencies (kx + ky): dark random texture such as foliage raises the
// residue of every tile of its brightness in all four directions, but its
// middle frequencies less, set against the noise's own spectrum there; the
// lowest hold the tile's shading, the highest little noise once it is
// spread over neighbouring pixels. A brightness takes the tile this far into
// its tiles by that figure where it reads less than the residue's: further
// in than the residue's share, so that where flat tiles show the noise,
// the two figures' scatter does not pull it low.
constexpr int kBandFrom = 2, kBandTo = 9;
constexpr std::size_t kQuietBand = 25;
// The quiet tiles of a brightness: within this factor of its figure's residue.
constexpr float kQuietWidth = 1.05f;
// A quiet tile counts as flat for the spread when its luminance's deviation
// over residue lies within this factor of the flattest tiles'.
constexpr float kFlatSpreadWidth = 1.15f;
// A brightness of a photograph's spread noise, from node 1 to the one before
// next to white, of which at least this many tiles, and this share of its
// tiles, are flat tells its noise itself: its colour is its flat tiles'
// middle residue times their own spread (a camera's colour noise, and how
// far demosaicking spreads it, differs with the colour: autumn leaves'
// saturated brightnesses hold more, spread less, than the darker ones), at
// least this share of the whole image's spread (fine texture, such as fur,
// raises the residue more than the deviation), and no darker brightness
// holds it. What it holds others by stays its quiet end's figure.
constexpr std::size_t kOwnFlatTiles = 8;
constexpr float kOwnFlatShare = 0.4f;
constexpr float kLeastOwnSpread = 0.85f;
// How much more noise a brightness node may hold than the next brighter
// one: a camera's shot and read noise, after the square root of the
// p-domain, grows slowly towards the shadows.
constexpr float kDarkerStep = 1.15f;
// The brightest node whose luminance holds darker ones by that step. Beyond
// it a brightness's colours have a channel near white, which clips the
// noise: a photograph's bright leaves read a quarter less there and held
// every darker node as low. (Colour there still holds: a sky's colour
// tells the shadows' colour noise better than their texture.)
constexpr int kLastDarkerHolder = NoiseProfile::kNodes - 3;
// Colour's noise grows faster towards the shadows than luminance's where a
// channel of the colours there is dark (in the p-domain read noise grows as
// one over the channel's level): a darker node's colour may grow as fast as
// its luminance does, per node, times this.
constexpr float kColourOverLuminanceStep = 1.03f;
// Where the noise is a photograph's, which demosaicking spreads over
// neighbouring pixels, a brightness node holds no more noise than a darker
// one: in the p-domain its shot noise stays and its read noise falls towards
// the highlights. Texture that alone shows the brightest nodes (bright
// fabric and hair) then does not pass for noise. White noise, as added to
// the encoded values, grows with the encoding's slope and is left as
// measured. The darkest nodes, whose noise the black level clips at high
// speeds, hold no brighter one: the first that does is this.
constexpr int kFirstBrighterHolder = 2;
// Luminance's next to black holds the brighter ones too, loosely (black
// clips some of its noise at high speeds, and a brighter colour with a dark
// channel holds more): a forest floor's brighter brightnesses show nothing
// but texture.
constexpr int kFirstLuminanceBrighterHolder = 1;
constexpr float kDarkestBrighterStep = 1.1f;
// Where colour's noise is white, luminance's spread is held to this times
// colour's: luminance's quiet end, further into its tiles' scatter, reads a
// few percent less than colour's, which a flat photograph's slightly higher
// luminance spread makes up for.
constexpr float kWhiteLuminanceSpread = 1.05f;
// How far a brightness's luminance may lie above what its colour implies.
constexpr float kImpliedLuminanceWidth = 1.05f;
// A luminance spread beyond this tells a demosaicked photograph's noise.
constexpr float kSpreadNoise = 1.1f;
// Where the noise is white, a brightness node of which at least this share
// of its tiles (and kOwnFlatTiles) are flat tells its luminance by their
// residue this far into them, in percent, where that reads more: the quiet
// end of many flat tiles reads a few percent under their noise, as the
// scatter of their residues has it. Texture's few flat tiles keep the quiet
// end (fine texture, such as fur, passes for flat and raises the middle).
constexpr float kWhiteFlatShare = 0.75f;
constexpr std::size_t kWhiteFlatQuiet = 40;
// The first brightness node whose colour the flat tiles' middle may raise:
// darker ones lie where the black level clips the noise at high speeds.
constexpr std::size_t kFlatColourFrom = 2;

} // namespace

namespace {

float median(std::vector<float> v)
{
    auto mid = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

} // namespace

std::array<NoiseProfileEstimator::NodeFigure, NoiseProfile::kNodes>
NoiseProfileEstimator::nodeFigures(int c, float spread, float luminanceSpread, bool byBand) const
{
    // Each brightness takes the quiet end of its tiles' residues, which
    // texture only raises, times the spread.
    std::array<std::vector<std::size_t>, NoiseProfile::kNodes> nodes;
    for (std::size_t i = 0; i < m_tiles.size(); ++i)
        nodes[std::size_t(nodeOf(m_tiles[i].brightness))].push_back(i);
    const std::vector<float> band = c == 0 && byBand ? bandResidues() : std::vector<float>{};
    std::array<NodeFigure, NoiseProfile::kNodes> figures{};
    for (std::size_t n = 0; n < figures.size(); ++n) {
        std::vector<std::size_t>& tiles = nodes[n];
        if (tiles.size() < kTilesPerNode)
            continue;
        auto residue = [&](std::size_t i) { return m_tiles[i].channel[std::size_t(c)].residue; };
        const std::size_t share = c == 0 ? kQuietLuminance : kQuietColour;
        auto q = tiles.begin() + std::ptrdiff_t(tiles.size() * share / 100);
        std::nth_element(tiles.begin(), q, tiles.end(), [&](std::size_t a, std::size_t b) { return residue(a) < residue(b); });
        NodeFigure& f = figures[n];
        f = {true, spread * residue(*q), m_tiles[*q].where, {}, spread * residue(*q)};
        for (std::size_t i : tiles)
            if (residue(i) <= kQuietWidth * residue(*q))
                f.quiet.push_back(i);
        // The tiles whose luminance is flat, where texture raises no residue.
        std::vector<std::pair<float, std::size_t>> flat;
        if (luminanceSpread > 0.0f)
            for (std::size_t i : tiles) {
                const Channel& y = m_tiles[i].channel[0];
                if (y.residue > kLeastResidue && y.deviation[0] <= kFlatSpreadWidth * luminanceSpread * y.residue)
                    flat.emplace_back(residue(i), i);
            }
        // Where enough of them show a photograph's spread noise, they tell it
        // at this brightness: colour by their middle residue times their own
        // spread, no less than a share of the image's. Not where black and
        // white clip the noise, nor next to white, where a channel of the
        // colours clips it.
        if (luminanceSpread > kSpreadNoise && n > 0 && n + 2 < figures.size() && flat.size() >= kOwnFlatTiles &&
            float(flat.size()) >= kOwnFlatShare * float(tiles.size())) {
            f.flat = true;
            if (c > 0) {
                std::vector<float> ratios;
                for (const auto& [r, i] : flat)
                    ratios.push_back(m_tiles[i].channel[std::size_t(c)].deviation[0] / std::max(r, kLeastResidue));
                const float own =
                    std::clamp(std::max(median(std::move(ratios)), kLeastOwnSpread * spread), kLeastSpread, kMostSpread);
                auto m = flat.begin() + std::ptrdiff_t((flat.size() - 1) / 2);
                std::nth_element(flat.begin(), m, flat.end());
                // Next to black the darkest colours' texture (foliage, fur)
                // raises the middle: there the quiet end, at no less than the
                // image's spread.
                f.sigma = n >= kFlatColourFrom ? own * m->first : std::max(own, spread) * residue(*q);
                f.where = m_tiles[n >= kFlatColourFrom ? m->second : *q].where;
                continue;
            }
        }
        // Colour also by the middle of the tiles whose luminance is flat,
        // where that reads more: the middle stands for the colours of the
        // brightness, whose noise differs with the colour. Not where black
        // and white clip the noise.
        if (c > 0 && luminanceSpread > 0.0f && n >= kFlatColourFrom && n + 1 < figures.size()) {
            if (flat.size() >= kFlatTiles) {
                auto m = flat.begin() + std::ptrdiff_t(flat.size() / 2);
                std::nth_element(flat.begin(), m, flat.end());
                if (spread * m->first > f.sigma) {
                    f.sigma = spread * m->first;
                    f.where = m_tiles[m->second].where;
                }
            }
        }
        // White noise on a brightness that is mostly flat: luminance by its
        // flat tiles (not by the band, whose quiet end reads as low). Not
        // next to white, where a channel of the colours clips the noise (and
        // a raised figure there would hold the darker colours lower).
        if (c == 0 && luminanceSpread > 0.0f && luminanceSpread <= kSpreadNoise && n > 0 && n + 2 < figures.size() &&
            flat.size() >= kOwnFlatTiles && float(flat.size()) >= kWhiteFlatShare * float(tiles.size())) {
            auto m = flat.begin() + std::ptrdiff_t((flat.size() - 1) * kWhiteFlatQuiet / 100);
            std::nth_element(flat.begin(), m, flat.end());
            if (spread * m->first > f.sigma) {
                f.sigma = spread * m->first;
                f.where = m_tiles[m->second].where;
            }
            continue;
        }
        // By the band where that reads less; not at the outermost
        // brightnesses, where black and white clip the noise.
        if (band.empty() || n == 0 || n + 1 == figures.size())
            continue;
        const float quiet = residue(*q);
        auto b = tiles.begin() + std::ptrdiff_t(tiles.size() * kQuietBand / 100);
        std::nth_element(tiles.begin(), b, tiles.end(), [&](std::size_t x, std::size_t y) { return band[x] < band[y]; });
        if (band[*b] < quiet) {
            f.sigma = f.holding = spread * band[*b];
            f.where = m_tiles[*b].where;
        }
    }
    return figures;
}

std::vector<float> NoiseProfileEstimator::bandResidues() const
{
    // The band's power over what the noise's spectrum puts there is the
    // noise's variance as the deviation sees it; over the spread, as the
    // residue would. A tile without coefficients reads nothing.
    NoiseShape shape;
    const float spread = luminanceSpread(shape).spread;
    const NoiseShape::Spectrum& spectrum = shape.spectrum[0][0];
    std::vector<float> band;
    band.reserve(m_tiles.size());
    for (const Tile& t : m_tiles) {
        const NoiseShape::Spectrum& power = t.channel[0].power[0];
        double tile = 0.0, noise = 0.0;
        for (int ky = 0; ky < kBlock; ++ky)
            for (int kx = 0; kx < kBlock; ++kx)
                if (kx + ky >= kBandFrom && kx + ky <= kBandTo) {
                    tile += power[std::size_t(ky * kBlock + kx)];
                    noise += spectrum[std::size_t(ky * kBlock + kx)];
                }
        band.push_back(tile > 0.0 && noise > 0.0 ? float(std::sqrt(tile / noise)) / spread
                                                 : std::numeric_limits<float>::infinity());
    }
    return band;
}

float NoiseProfileEstimator::quietSpread(int c, float luminanceSpread, float fallback) const
{
    // The flattest tiles by deviation over residue lean towards fine
    // texture, which raises the residue more than the deviation, and
    // colour's spread differs with the colour; the tiles quiet for their
    // brightness whose luminance is flat tell it better.
    std::vector<float> ratios;
    for (const NodeFigure& f : nodeFigures(0, 1.0f, 0.0f, false))
        for (std::size_t i : f.quiet) {
            const Channel& y = m_tiles[i].channel[0];
            const Channel& ch = m_tiles[i].channel[std::size_t(c)];
            if (y.residue > kLeastResidue && ch.residue > kLeastResidue &&
                y.deviation[0] <= kFlatSpreadWidth * luminanceSpread * y.residue)
                ratios.push_back(ch.deviation[0] / ch.residue);
        }
    if (ratios.size() < kFlatTiles)
        return fallback;
    return std::clamp(median(std::move(ratios)), kLeastSpread, kMostSpread);
}

std::vector<PixelRect> NoiseProfileEstimator::measuredAreas() const
{
    NoiseShape shape;
    std::vector<PixelRect> areas;
    for (const NodeFigure& f : nodeFigures(0, luminanceSpread(shape).spread))
        if (f.measured)
            areas.push_back(f.where);
    return areas;
}

NoiseProfile NoiseProfileEstimator::profile() const
{
    NoiseProfile p;
    if (m_tiles.empty())
        return p;
    constexpr int kNodes = NoiseProfile::kNodes;
    const LuminanceSpread luminance = luminanceSpread(p.shape);
    const bool spreadNoise = luminance.spread > kSpreadNoise;
    std::array<float, kNodes> luminanceHeld{};
    std::array<std::array<bool, kNodes>, 3> shown{};
    for (int c = 0; c < 3; ++c) {
        NoiseShape shape;
        float spread = quietSpread(c, luminance.spread, measureShape(c, shape));
        if (c > 0)
            p.shape.copyChannel(shape, c);
        else if (luminance.white)
            spread = std::min(spread, luminance.spread);
        std::vector<float> all;
        for (const Tile& t : m_tiles)
            all.push_back(spread * t.channel[std::size_t(c)].residue);
        auto q = all.begin() + std::ptrdiff_t(all.size() / 4);
        std::nth_element(all.begin(), q, all.end());
        const float base = *q;
        const auto figures = nodeFigures(c, spread, luminance.spread);
        std::array<float, kNodes> measured{}, holding{};
        std::array<bool, kNodes> have{};
        for (int i = 0; i < kNodes; ++i)
            if (figures[std::size_t(i)].measured) {
                measured[std::size_t(i)] = std::clamp(figures[std::size_t(i)].sigma, 0.5f * base, 2.0f * base);
                holding[std::size_t(i)] = std::clamp(figures[std::size_t(i)].holding, 0.5f * base, 2.0f * base);
                have[std::size_t(i)] = true;
            }
        // Texture only raises a figure, and the noise grows slowly towards
        // the shadows: a dark brightness that only textured tiles show
        // (fur, foliage) is held near the brighter ones. The outermost
        // nodes, where black and white clip the noise and read noise takes
        // over, are neither held nor hold, and the luminance next to white
        // holds no darker one. Colour may grow towards the shadows as fast as
        // luminance does there. A brighter node is held by the darker ones
        // as the kind of noise has it. What holds is the quiet end's figure,
        // before the flat tiles raised a colour.
        std::array<float, kNodes> held = measured;
        for (int i = 1; i < kNodes - 1; ++i) {
            if (!have[std::size_t(i)])
                continue;
            for (int j = i + 1; j < (c == 0 ? kLastDarkerHolder + 1 : kNodes - 1); ++j) {
                if (!have[std::size_t(j)])
                    continue;
                float step = kDarkerStep;
                if (c > 0 && luminanceHeld[std::size_t(j)] > 0.0f)
                    step = std::max(step, kColourOverLuminanceStep *
                                              std::pow(luminanceHeld[std::size_t(i)] / luminanceHeld[std::size_t(j)],
                                                       1.0f / float(j - i)));
                held[std::size_t(i)] = std::min(held[std::size_t(i)], holding[std::size_t(j)] * std::pow(step, float(j - i)));
            }
            // A brightness whose flat tiles tell its noise is held by no darker one.
            const bool own = figures[std::size_t(i)].flat;
            for (int j = c == 0 ? kFirstLuminanceBrighterHolder : kFirstBrighterHolder; j < i && spreadNoise && !own; ++j)
                if (have[std::size_t(j)])
                    held[std::size_t(i)] = std::min(
                        held[std::size_t(i)],
                        holding[std::size_t(j)] * (j < kFirstBrighterHolder ? std::pow(kDarkestBrighterStep, float(i - j)) : 1.0f));
        }
        if (c == 0)
            luminanceHeld = held;
        shown[std::size_t(c)] = have;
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
                out[std::size_t(i)] = held[std::size_t(hi)];
            else if (hi >= kNodes || lo == hi)
                out[std::size_t(i)] = held[std::size_t(lo)];
            else
                out[std::size_t(i)] = held[std::size_t(lo)] +
                    (held[std::size_t(hi)] - held[std::size_t(lo)]) * float(i - lo) / float(hi - lo);
        }
    }
    // Where the noise is not spread, texture alone may show a brightness
    // (a forest floor's); colour, which texture raises less, tells its
    // luminance. Noise independent per channel of sigmas r, g, b has
    // Y^2 = (r^2 + g^2 + b^2) / 9, U^2 = (r^2 + b^2) / 4 and
    // V^2 = (4 g^2 + r^2 + b^2) / 16, so Y = sqrt(3 U^2 + 4 V^2) / 3 whatever
    // the channels' levels; noise shared by the channels raises Y over that
    // by a factor of its own, the least that the brightnesses show (texture
    // only raises it). Each brightness's luminance is held near that.
    // Where the luminance's flat tiles are ranked by coarseness (moss or
    // grass throughout), its figure holds the photograph's own grain: the
    // reduction would take it off with the noise.
    if (luminance.coarseTexture > 1.0f)
        for (float& s : p.sigma[0])
            s *= coarseTextureFactor(luminance.coarseTexture);
    if (!spreadNoise) {
        auto implied = [&](int i) {
            const float u = p.sigma[1][std::size_t(i)], v = p.sigma[2][std::size_t(i)];
            return std::sqrt(3.0f * u * u + 4.0f * v * v) / 3.0f;
        };
        float least = std::numeric_limits<float>::infinity();
        for (int i = 1; i < kNodes - 1; ++i)
            if (shown[0][std::size_t(i)] && shown[1][std::size_t(i)] && shown[2][std::size_t(i)] && implied(i) > 0.0f)
                least = std::min(least, p.sigma[0][std::size_t(i)] / implied(i));
        if (std::isfinite(least))
            for (int i = 0; i < kNodes; ++i)
                p.sigma[0][std::size_t(i)] =
                    std::min(p.sigma[0][std::size_t(i)], kImpliedLuminanceWidth * least * implied(i));
    }
    return p;
}

NoiseProfileEstimator::LuminanceSpread NoiseProfileEstimator::luminanceSpread(NoiseShape& shape) const
{
    // Texture raises luminance's deviation over residue on every tile of a
    // photograph textured throughout (a forest floor, moss), colour's much
    // less. Where colour's noise is white, the noise is independent from
    // pixel to pixel, and luminance's is as white as colour's.
    float coarseTexture = 1.0f;
    const float measured = measureShape(0, shape, &coarseTexture);
    float colour = 0.0f;
    for (int c = 1; c < 3; ++c) {
        NoiseShape s;
        colour = std::max(colour, quietSpread(c, measured, measureShape(c, s)));
    }
    colour *= kWhiteLuminanceSpread;
    if (colour > kSpreadNoise || measured <= colour)
        return {measured, false, coarseTexture};
    const NoiseShape white;
    shape.copyChannel(white, 0);
    return {colour, true, 1.0f};
}

float NoiseProfileEstimator::measureShape(int c, NoiseShape& shape, float* coarseTexture) const
{
    // On a flat tile the deviation from a smooth surface is the noise
    // itself, and it stands to the residue as the noise's spread has it;
    // texture only raises the ratio. The tiles near the lowest ratios are the
    // flat ones.
    struct Ranked {
        float rank;  // what the tiles are sorted by
        float ratio; // deviation over residue
        const Channel* channel;
    };
    std::vector<Ranked> ratios;
    for (const Tile& t : m_tiles) {
        const Channel& ch = t.channel[std::size_t(c)];
        if (ch.residue > kLeastResidue && ch.deviation[0] > 0.0f)
            ratios.push_back({ch.deviation[0] / ch.residue, ch.deviation[0] / ch.residue, &ch});
    }
    if (ratios.size() < kFlatTiles)
        return 1.0f;
    // Sorts by rank and counts the flat tiles; returns their median ratio.
    std::size_t flat = kFlatTiles;
    std::vector<float> v;
    auto rankFlat = [&] {
        std::sort(ratios.begin(), ratios.end(), [](const Ranked& a, const Ranked& b) { return a.rank < b.rank; });
        const float low = ratios[std::min(ratios.size() - 1, kFlatRank)].rank;
        flat = kFlatTiles;
        while (flat < ratios.size() && ratios[flat].rank <= kFlatRatioWidth * low)
            ++flat;
        v.clear();
        for (std::size_t i = 0; i < flat; ++i)
            v.push_back(ratios[i].ratio);
        return median(v);
    };
    const float byRatio = rankFlat();
    if (c == 0) {
        for (Ranked& r : ratios)
            r.rank = r.ratio * r.channel->deviation[1] / r.channel->deviation[0];
        const float byCoarseness = rankFlat();
        if (byRatio <= kCoarseTextureSpread * byCoarseness || byCoarseness <= kSpreadNoise) {
            for (Ranked& r : ratios)
                r.rank = r.ratio;
            rankFlat();
        } else if (coarseTexture) {
            *coarseTexture = byRatio / byCoarseness;
        }
    }
    auto medianOver = [&](auto value) {
        v.clear();
        for (std::size_t i = 0; i < flat; ++i)
            v.push_back(value(*ratios[i].channel, ratios[i].ratio));
        return median(v);
    };
    for (int n = 1; n < NoiseShape::kLevels; ++n)
        shape.levelFactor[std::size_t(n)][std::size_t(c)] =
            std::clamp(medianOver([&](const Channel& ch, float) { return ch.deviation[std::size_t(n)] / ch.deviation[0]; }),
                       std::ldexp(1.0f, -n), 1.0f);
    // The power of each coefficient as a share of the block's AC power, the
    // median over the flat tiles (which a tile's structure at the scale of
    // the tile, in its blocks' means, does not touch), then scaled so that
    // all coefficients hold the noise's variance: 64 sigma^2, of which the
    // mean of an 8 x 8 block takes as much as the level factors tell.
    const float f1 = shape.levelFactor[1][std::size_t(c)], f2 = shape.levelFactor[2][std::size_t(c)];
    const float blockMean[2] = {0.5f * f2, 0.25f * f2 / f1}; // the sigma of 8 x 8 means over the level's
    for (int level = 0; level < 2; ++level) {
        NoiseShape::Spectrum& spectrum = shape.spectrum[std::size_t(level)][std::size_t(c)];
        const float dc = float(NoiseShape::kCoefficients) * blockMean[level] * blockMean[level];
        float total = 0.0f;
        for (int k = 1; k < NoiseShape::kCoefficients; ++k) {
            spectrum[std::size_t(k)] = medianOver([&](const Channel& ch, float) {
                const NoiseShape::Spectrum& power = ch.power[std::size_t(level)];
                float ac = 0.0f;
                for (int j = 1; j < NoiseShape::kCoefficients; ++j)
                    ac += power[std::size_t(j)];
                return ac > 0.0f ? power[std::size_t(k)] / ac : 0.0f;
            });
            total += spectrum[std::size_t(k)];
        }
        for (int k = 1; k < NoiseShape::kCoefficients; ++k)
            spectrum[std::size_t(k)] = total > 0.0f ? spectrum[std::size_t(k)] * (float(NoiseShape::kCoefficients) - dc) / total : 1.0f;
        spectrum[0] = dc;
    }
    return std::clamp(medianOver([](const Channel&, float r) { return r; }), kLeastSpread, kMostSpread);
}

} // namespace Orv::render
