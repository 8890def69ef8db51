/*
 * Turns stored samples into linear RGB at a requested resolution level and derives image-wide
 * figures from them. Level 0 is decoded from the stored samples on each request, while coarser
 * levels come from averaging 2 x 2 blocks, either held in m_levels or, for level 1, made on the
 * way. Fetches end in storedRows at the bottom, which hides whether samples lie in memory or are
 * read on demand. One mutex guards the pyramid and the cached statistics, so code that runs while
 * it is held may fetch level 0 but no other level.
 */
#include "render/SourceImage.h"

#include "render/Filters.h"
#include "render/Kernels.h"
#include "render/NoiseReduction.h"
#include "render/ThreadPool.h"

#include <algorithm>
#include <cmath>

namespace Orv::render {

namespace {

// One row of the next level: each pixel the mean of the up to four pixels
// of rows a and b it covers (fewer at an odd edge).
void averageRows(const float* a, const float* b, int srcWidth, float* d)
{
    // With srcWidth 5, full is 2 and levelSide gives 3: d[0] and d[1] average four samples each,
    // and d[2] averages a[4] and b[4] alone.
    const int full = srcWidth / 2;
    for (int x = 0; x < full; ++x)
        d[x] = (a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1]) * 0.25f;
    if (full < levelSide(srcWidth, 1)) // odd width: the last pixel covers one column
        d[full] = (a[2 * full] + b[2 * full]) * 0.5f;
}

} // namespace

void downsample(const FloatImage& src, FloatImage& dst)
{
    const int w = levelSide(src.width(), 1), h = levelSide(src.height(), 1);
    dst.resize(w, h, src.channels());
    ThreadPool::instance().parallelFor(h, [&](int y) {
        // At an odd height the last output row has one source row. Height 5 gives y0 = y1 = 4 for
        // y = 2, so that row is averaged with itself and keeps its plain horizontal mean.
        const int y0 = 2 * y, y1 = std::min(2 * y + 1, src.height() - 1);
        for (int c = 0; c < src.channels(); ++c)
            averageRows(src.row(c, y0), src.row(c, y1), src.width(), dst.row(c, y));
    });
}

// The decoder is built from m_profile because the parameter has been moved from by then. This
// relies on m_profile being declared before m_decoder in the class.
SourceImage::SourceImage(SourcePixels pixels, std::shared_ptr<const Profile> profile)
    : m_pixels(pixels), m_profile(std::move(profile)), m_decoder(m_profile, pixels.kind, pixels.channels)
{
    // Slot 0 stays null so that an index equals its level. A size of 1 therefore means that there
    // is no pyramid yet.
    m_levels.resize(1);
}

int SourceImage::statisticsLevel() const
{
    int level = 0;
    // For 6000 x 4000 the longer side goes 6000, 3000, 1500, 750, 375, so the answer is 4. An
    // image of at most 512 on its longer side gives 0.
    while (std::max(levelSide(width(), level), levelSide(height(), level)) > 512)
        ++level;
    return level;
}

void SourceImage::levelOneRow(int y, FloatImage& stored, FloatImage& out, int outY) const
{
    // The caller's scratch image holds the two decoded rows, so a thread that makes many rows can
    // reuse it.
    stored.resize(width(), 2, 3);
    const int y0 = 2 * y, y1 = std::min(2 * y + 1, height() - 1);
    fetchLinear(0, {0, y0, width(), 1}, stored, 0, 0);
    fetchLinear(0, {0, y1, width(), 1}, stored, 0, 1);
    for (int c = 0; c < 3; ++c)
        averageRows(stored.row(c, 0), stored.row(c, 1), width(), out.row(c, outY));
}

void SourceImage::ensureLevel(int n) const
{
    // The lock is held for the whole build, so a second caller waits and then finds the level
    // there. The loops below run on other threads meanwhile and must not take this mutex: they
    // fetch level 0, which doesn't.
    std::lock_guard lock(m_mutex);
    const int w1 = levelSide(width(), 1), h1 = levelSide(height(), 1);
    if (n >= 2 && m_levels.size() == 1) {
        // Level 2 and coarser are what a fit of the photograph reads: level 1
        // (four times the stored samples of an 8-bit photograph) is made row
        // by row on the way, by the same sums, and kept only once a render
        // asks for it.
        auto two = std::make_unique<FloatImage>();
        two->resize(levelSide(w1, 1), levelSide(h1, 1), 3);
        FloatImage& out = *two;
        ThreadPool::instance().parallelFor(out.height(), [&](int y) {
            thread_local FloatImage stored;
            thread_local FloatImage one;
            one.resize(w1, 2, 3);
            levelOneRow(2 * y, stored, one, 0);
            levelOneRow(std::min(2 * y + 1, h1 - 1), stored, one, 1);
            for (int c = 0; c < 3; ++c)
                averageRows(one.row(c, 0), one.row(c, 1), w1, out.row(c, y));
        });
        // The null entry keeps level 2 at index 2. From here on the size of the vector alone does
        // not tell whether level 1 is held; its pointer has to be tested too.
        m_levels.push_back(nullptr);
        m_levels.push_back(std::move(two));
    }
    // Level 1 is missing either because nothing has been built or because the build of level 2
    // left a null in its place. The two cases are stored differently below.
    if (n == 1 && (m_levels.size() == 1 || !m_levels[1])) {
        // Level 1 straight from the stored pixels: decode two rows, average.
        auto one = std::make_unique<FloatImage>();
        one->resize(w1, h1, 3);
        FloatImage& out = *one;
        ThreadPool::instance().parallelFor(h1, [&](int y) {
            thread_local FloatImage stored;
            levelOneRow(y, stored, out, y);
        });
        if (m_levels.size() == 1)
            m_levels.push_back(std::move(one));
        else
            m_levels[1] = std::move(one);
    }
    // The last entry is never null here: for n of 2 or more it is level 1 itself or a coarser one,
    // and for n = 1 the loop has nothing to add.
    while (int(m_levels.size()) <= n) {
        auto next = std::make_unique<FloatImage>();
        downsample(*m_levels.back(), *next);
        m_levels.push_back(std::move(next));
    }
}

int SourceImage::builtLevels() const
{
    std::lock_guard lock(m_mutex);
    // The count includes a level 1 that is still null, so 2 can be returned while holdsLevel(1) is
    // false.
    return int(m_levels.size()) - 1;
}

bool SourceImage::holdsLevel(int n) const
{
    std::lock_guard lock(m_mutex);
    return n >= 1 && n < int(m_levels.size()) && m_levels[std::size_t(n)];
}

void SourceImage::releaseLevels() const
{
    std::lock_guard lock(m_mutex);
    // Slot 0 is kept, which puts the vector back in its state after construction. References
    // handed out by level() end here.
    m_levels.resize(1);
}

const FloatImage& SourceImage::level(int n) const
{
    ensureLevel(n);
    // The lock is taken again because another thread may be growing the vector. The reference
    // outlives the lock since growth moves the pointers and not the images they own.
    std::lock_guard lock(m_mutex);
    return *m_levels[n];
}

const std::uint8_t* SourceImage::storedRows(const PixelRect& rect, std::size_t& rowBytes,
                                           std::vector<std::uint8_t>& buffer) const
{
    const int bytesPerSample = m_pixels.kind == SampleKind::UInt8 ? 1 : m_pixels.kind == SampleKind::UInt16 ? 2 : 4;
    const std::size_t pixelBytes = std::size_t(bytesPerSample) * std::size_t(m_pixels.channels);
    // In memory, the result points into the source and keeps its row stride. Otherwise the rows
    // are packed tightly in the buffer, and the result is valid as long as the buffer is left
    // alone.
    if (!m_pixels.rows) {
        rowBytes = m_pixels.rowBytes;
        return static_cast<const std::uint8_t*>(m_pixels.data) + std::size_t(rect.y) * m_pixels.rowBytes +
               std::size_t(rect.x) * pixelBytes;
    }
    rowBytes = std::size_t(rect.width) * pixelBytes;
    buffer.resize(rowBytes * std::size_t(rect.height));
    m_pixels.rows->read(rect, buffer.data(), rowBytes);
    return buffer.data();
}

void SourceImage::fetchLinear(int lvl, const PixelRect& rect, FloatImage& out, int outX, int outY) const
{
    if (lvl == 0) {
        std::size_t rowBytes = 0;
        std::vector<std::uint8_t> buffer;
        const std::uint8_t* stored = storedRows(rect, rowBytes, buffer);
        for (int y = 0; y < rect.height; ++y)
            m_decoder.decodeLinear(stored + std::size_t(y) * rowBytes, rect.width, out.row(0, outY + y) + outX,
                                   out.row(1, outY + y) + outX, out.row(2, outY + y) + outX);
        return;
    }
    // The pointer is copied under the lock and read after it is released, which is why no level
    // may be let go during a fetch.
    const FloatImage* held = nullptr;
    if (lvl == 1) {
        std::lock_guard lock(m_mutex);
        if (m_levels.size() > 1)
            held = m_levels[1].get();
    }
    if (lvl == 1 && !held) {
        // Level 1 is not held: its rows made from the stored pixels on the
        // way, by the very sums that build it. The stored columns are read
        // from a multiple of 64 on, so that every vector kernel takes each
        // pixel in the same lanes as across the whole row.
        const int from = 2 * rect.x / 64 * 64, to = std::min(width(), (2 * rect.right() + 63) / 64 * 64);
        // For x = 50 and width 20 in a wide image, columns 64 to 191 are decoded, first is 36 and
        // columns is 40. At the right edge of an odd width columns comes out odd, and averageRows
        // then ends on a single column.
        const int first = 2 * rect.x - from, columns = std::min(2 * rect.width, width() - 2 * rect.x);
        thread_local FloatImage stored;
        stored.resize(to - from, 2, 3);
        for (int y = 0; y < rect.height; ++y) {
            const int y0 = 2 * (rect.y + y), y1 = std::min(y0 + 1, height() - 1);
            fetchLinear(0, {from, y0, to - from, 1}, stored, 0, 0);
            fetchLinear(0, {from, y1, to - from, 1}, stored, 0, 1);
            for (int c = 0; c < 3; ++c)
                averageRows(stored.row(c, 0) + first, stored.row(c, 1) + first, columns, out.row(c, outY + y) + outX);
        }
        return;
    }
    // A missing level 2 or coarser is built and kept here, unlike level 1 above.
    const FloatImage& src = held ? *held : level(lvl);
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < rect.height; ++y) {
            const float* s = src.row(c, rect.y + y) + rect.x;
            std::copy(s, s + rect.width, out.row(c, outY + y) + outX);
        }
}

void SourceImage::fetchThrough(const PixelRect& rect, const std::array<std::vector<float>, 3>& tables,
                               FloatImage& out, int outX, int outY) const
{
    const float* t0 = tables[0].data();
    const float* t1 = tables[1].data();
    const float* t2 = tables[2].data();
    const bool vector = vectorKernels();
    std::size_t rowBytes = 0;
    std::vector<std::uint8_t> buffer;
    const std::uint8_t* stored = storedRows(rect, rowBytes, buffer);
    for (int y = 0; y < rect.height; ++y) {
        const std::uint8_t* s = stored + std::size_t(y) * rowBytes;
        float* r = out.row(0, outY + y) + outX;
        float* g = out.row(1, outY + y) + outX;
        float* b = out.row(2, outY + y) + outX;
        // The vector kernel returns how many pixels it has done and the scalar loop takes up from
        // there. Samples index the tables directly, so they must be 8-bit with three interleaved
        // channels.
        for (int i = vector ? lookUpVector(s, rect.width, t0, t1, t2, r, g, b) : 0; i < rect.width; ++i) {
            r[i] = t0[s[3 * i]];
            g[i] = t1[s[3 * i + 1]];
            b[i] = t2[s[3 * i + 2]];
        }
    }
}

namespace {

// The pixels from one noise tile (32 across) to the next, each way, between
// the grid's least and largest sizes.
constexpr int kNoiseTileSpacing = 48;

std::array<float, 3> hazeAirlight(const FloatImage& linear)
{
    const int w = linear.width(), h = linear.height();
    std::vector<float> dark(std::size_t(w) * h), eroded(dark.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dark[std::size_t(y) * w + x] =
                toP(std::min({linear.at(0, x, y), linear.at(1, x, y), linear.at(2, x, y)}));
    minFilter(dark.data(), eroded.data(), w, h, w, std::max(1, std::max(w, h) / 100));
    // Pixel indices are sorted rather than values, so that the colors of the chosen pixels can be
    // looked up afterwards.
    std::vector<std::size_t> order(dark.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const std::size_t count = std::max<std::size_t>(1, order.size() / 1000);
    // A partial sort is enough, as just the set of the first count entries matters. Equal values
    // are ordered by index, so the same pixels are chosen on every run.
    std::nth_element(order.begin(), order.begin() + std::ptrdiff_t(count - 1), order.end(),
                     [&](std::size_t a, std::size_t b) { return eroded[a] > eroded[b] || (eroded[a] == eroded[b] && a < b); });
    std::array<double, 3> sum{};
    for (std::size_t k = 0; k < count; ++k) {
        const int x = int(order[k] % std::size_t(w)), y = int(order[k] / std::size_t(w));
        for (int c = 0; c < 3; ++c)
            sum[std::size_t(c)] += toP(linear.at(c, x, y));
    }
    std::array<float, 3> a{};
    for (int c = 0; c < 3; ++c)
        a[std::size_t(c)] = std::clamp(float(sum[std::size_t(c)] / double(count)), 0.2f, 1.5f);
    return a;
}

} // namespace

const SourceImage::Statistics& SourceImage::statistics() const
{
    {
        // The lock covers just the look at the cache. It has to be free during the computation,
        // because fetchLinear and level() take it themselves.
        std::lock_guard lock(m_mutex);
        if (m_haveStatistics)
            return m_statistics;
    }
    Statistics s;
    const int lvl = statisticsLevel();
    FloatImage image;
    const int w = levelSide(width(), lvl), h = levelSide(height(), lvl);
    image.resize(w, h, 3);
    fetchLinear(lvl, {0, 0, w, h}, image, 0, 0);
    std::vector<float> lum;
    lum.reserve(std::size_t(w) * h);
    double logSum = 0.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Negative luminance is cut to 0 and the logarithm gets a small offset, so black
            // pixels give a finite term. A wholly black image ends at about 0.0001.
            const float l = std::max(0.0f, kLumaR * image.at(0, x, y) + kLumaG * image.at(1, x, y) +
                                               kLumaB * image.at(2, x, y));
            lum.push_back(l);
            logSum += std::log(double(l) + 1e-4);
        }
    s.logAverageLuminance = float(std::exp(logSum / double(lum.size())));
    auto top = lum.begin() + std::ptrdiff_t(double(lum.size() - 1) * 0.999);
    // This reorders lum, which no longer matches pixel positions afterwards. With 187500 values
    // the entry at index 187311 is taken, so a few extreme pixels don't set the maximum.
    std::nth_element(lum.begin(), top, lum.end());
    s.maxLuminance = std::max(*top, 1e-3f);
    s.airlight = hazeAirlight(image);

    // Noise at full resolution, from 32 x 32 tiles on a grid over the image:
    // at least 16 x 12 of them, and one every 48 pixels each way up to 64 x
    // 48 (a photograph of fur, moss or foliage throughout has its few flat
    // places somewhere), measured on the render threads.
    NoiseProfileEstimator noise;
    const int tileSide = std::min({32, width(), height()});
    if (tileSide >= 8) {
        // A 6000 x 4000 image gives 125 and 83, clamped to 64 x 48 tiles. In a small image the
        // lower bounds win and tiles may overlap.
        const int across = std::clamp(width() / kNoiseTileSpacing, 16, 64);
        const int down = std::clamp(height() / kNoiseTileSpacing, 12, 48);
        noise.addTiles(across * down, [&](int i, FloatImage& tile, PixelRect& where) {
            // Tiles are numbered row by row. The odd numerators 2 * tx + 1 and 2 * ty + 1 centre
            // each in its share of the free room, so none crosses the border: at width 6000 the
            // first starts at 46 and the last at 5921.
            const int tx = i % across, ty = i / across;
            where = {(width() - tileSide) * (2 * tx + 1) / (2 * across), (height() - tileSide) * (2 * ty + 1) / (2 * down),
                     tileSide, tileSide};
            tile.resize(tileSide, tileSide, 3);
            fetchLinear(0, where, tile, 0, 0);
        });
    }
    s.noise = sparingNoiseLikeTexture(noise.profile(), width(), height(), [&](const PixelRect& where, FloatImage& image) {
        image.resize(where.width, where.height, 3);
        fetchLinear(0, where, image, 0, 0);
        toPDomain(image);
    });
    s.noiseAreas = noise.measuredAreas();
    std::lock_guard lock(m_mutex);
    m_statistics = s;
    m_haveStatistics = true;
    return m_statistics;
}

std::array<float, 3> SourceImage::colorAt(float nx, float ny) const
{
    const int cx = int(clampIndex(nx * float(width()), 0.0f, float(width() - 1)));
    const int cy = int(clampIndex(ny * float(height()), 0.0f, float(height() - 1)));
    // At a border the window shrinks to what lies inside, 2 x 2 in a corner, and the mean below
    // divides by the actual area.
    const PixelRect area = PixelRect{cx - 1, cy - 1, 3, 3}.intersected({0, 0, width(), height()});
    FloatImage patch(area.width, area.height, 3);
    fetchLinear(0, area, patch, 0, 0);
    std::array<float, 3> sum{};
    for (int c = 0; c < 3; ++c) {
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x)
                sum[c] += patch.at(c, x, y);
        // The mean is taken in linear light and converted once, rather than averaging converted
        // values.
        sum[c] = toP(sum[c] / float(area.width * area.height));
    }
    return sum;
}

} // namespace Orv::render
