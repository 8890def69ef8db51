// The 8-bit image operations of the RGB block: point operations, noise,
// blurs, edges, relief and a rank filter. The hidden filters' steps do not
// use them; they complete the framework's operation set.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <utility>

#include "ModePixelBlocks.h"
#include "Random.h"

namespace KERNEL {

namespace {

// The samples of a block at image positions through its cursor (edge pixels
// repeat), as bytes; a working-mode block is read and written on its scale.
class cSamples {
public:
    explicit cSamples(const cPixelBlock& b) : b_(b), wide_(b.bytesPerSample == 4) {}
    uint8_t* At(int32_t x, int32_t y) const
    {
        cPixel p;
        b_.GetCursor(p, x, y);
        return p.ch[0];
    }
    int32_t Get(const uint8_t* p, int c) const
    {
        return wide_ ? reinterpret_cast<const int32_t*>(p)[c] >> 8 : p[c];
    }
    void Set(uint8_t* p, int c, int32_t v) const
    {
        if (wide_)
            reinterpret_cast<int32_t*>(p)[c] = v * 256;
        else
            p[c] = uint8_t(v);
    }
    int32_t Get(int32_t x, int32_t y, int c) const { return Get(At(x, y), c); }
    bool Valid() const { return b_.data && b_.sampling > 0; }

private:
    const cPixelBlock& b_;
    bool wide_;
};

int32_t clamp8(int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, 255)); }

// The operation frame: the inner rectangles widened by the extension, every
// stored pixel of the source's with the destination's pixel at the same offset
// from its own inner corner.
template <class Visit> void frame(cPixelBlock& source, cPixelBlock* dst, Extension e, Visit visit)
{
    cWidened widened(&source, dst, e);
    const cSamples from(source), to(*dst);
    if (!from.Valid() || !to.Valid())
        return;
    const int32_t s = source.sampling;
    const cRect& r = source.inner;
    const int32_t dx = dst->inner.x0 - r.x0, dy = dst->inner.y0 - r.y0;
    for (int32_t y = r.y0; y < r.y1; y += s)
        for (int32_t x = r.x0; x < r.x1; x += s)
            visit(from, to, from.At(x, y), to.At(x + dx, y + dy), x, y);
}

// The frame for operations whose destination may be the source: they read an
// untouched copy.
template <class Visit> void copyingFrame(cPixelBlock& self, cPixelBlock* dst, Extension e, Visit visit)
{
    std::unique_ptr<cPixelBlock> copy;
    cPixelBlock* source = &self;
    if (dst == &self) {
        copy.reset(self.Clone());
        copy->Lock();
        source = copy.get();
    }
    frame(*source, dst, e, visit);
}

} // namespace

void cRGBPixelBlock::Invert(cPixelBlock* dst, Extension e)
{
    frame(*this, dst, e, [](const cSamples& f, const cSamples& t, const uint8_t* p, uint8_t* q, int32_t, int32_t) {
        for (int c = 0; c < 3; ++c)
            t.Set(q, c, 255 - f.Get(p, c));
    });
}

// Within the inner rectangle only: walking its far edges too would write a
// row and a column that belong to the neighbouring tiles.
void cRGBPixelBlock::Desaturate(cPixelBlock* dst, Extension e)
{
    frame(*this, dst, e, [](const cSamples& f, const cSamples& t, const uint8_t* p, uint8_t* q, int32_t, int32_t) {
        const int32_t g = (f.Get(p, 0) + f.Get(p, 1) + 2 * f.Get(p, 2)) >> 2;
        for (int c = 0; c < 3; ++c)
            t.Set(q, c, g);
    });
}

void cRGBPixelBlock::EmphasizeChannel(int32_t channel, int32_t strength, cPixelBlock* dst, Extension e)
{
    const int32_t k = std::clamp(channel, 0, 2);
    const auto S = int64_t(1.28 * double(float(strength)));
    frame(*this, dst, e, [&](const cSamples& f, const cSamples& t, const uint8_t* p, uint8_t* q, int32_t, int32_t) {
        const int32_t c[3] = {f.Get(p, 0), f.Get(p, 1), f.Get(p, 2)};
        const int32_t m = ((c[1] + c[2]) * 2) >> 2;
        const int64_t d = ((c[k] - m) * S) >> 7;
        for (int j = 0; j < 3; ++j)
            t.Set(q, j, clamp8(c[j] + d));
    });
}

namespace {
// Amounts and distances beyond a sample's range change nothing more.
int32_t boundedAmount(int32_t a) { return std::clamp(a, -4096, 4096); }
} // namespace

void cRGBPixelBlock::AddNoise(int32_t amount, cPixelBlock* dst, Extension e)
{
    const int64_t a = boundedAmount(amount);
    cRandom::Seed(uint32_t(inner.x0 + inner.y0 + int64_t(cRandom::Now())));
    const double root = std::sqrt(double(sampling));
    copyingFrame(*this, dst, e, [&](const cSamples& f, const cSamples& t, const uint8_t* p, uint8_t* q, int32_t, int32_t) {
        const int64_t n = a == 0 ? 0 : int64_t(double(cRandom::Next() % (4 * a) - 2 * a) / root);
        for (int c = 0; c < 3; ++c)
            t.Set(q, c, clamp8(f.Get(p, c) + n));
    });
}

void cRGBPixelBlock::AddGrain(int32_t amount, cPixelBlock* dst, Extension e)
{
    const int64_t a = boundedAmount(amount);
    cRandom::Seed(uint32_t(cRandom::Now()));
    const double root = std::sqrt(double(sampling));
    copyingFrame(*this, dst, e, [&](const cSamples& f, const cSamples& t, const uint8_t* p, uint8_t* q, int32_t, int32_t) {
        int64_t n = 0;
        if (a != 0) {
            const int64_t r1 = cRandom::Next() % (2 * a), r2 = cRandom::Next() % (2 * a), r3 = cRandom::Next() % (2 * a);
            n = int64_t(double(r1 + r2 + r3 - 3 * a) / root);
        }
        for (int c = 0; c < 3; ++c)
            t.Set(q, c, clamp8(f.Get(p, c) + n));
    });
}

void cRGBPixelBlock::Scatter(int32_t distance, cPixelBlock* dst, Extension e)
{
    const int64_t d = boundedAmount(distance);
    cRandom::Seed(uint32_t(cRandom::Now()));
    copyingFrame(*this, dst, e, [&](const cSamples& f, const cSamples& t, const uint8_t* p, uint8_t* q, int32_t x, int32_t y) {
        if (d != 0) {
            const auto off = int32_t(cRandom::Next() % (2 * d) - d);
            p = f.At(x + off, y + off);
        }
        for (int c = 0; c < 3; ++c)
            t.Set(q, c, f.Get(p, c));
    });
}

void cRGBPixelBlock::Fill(int32_t c0, int32_t c1, int32_t c2)
{
    const cSamples b(*this);
    if (!b.Valid())
        return;
    for (int32_t y = inner.y0; y < inner.y1; y += sampling)
        for (int32_t x = inner.x0; x < inner.x1; x += sampling) {
            uint8_t* p = b.At(x, y);
            p[0] = uint8_t(c0), p[1] = uint8_t(c1), p[2] = uint8_t(c2);
        }
}

void cRGBPixelBlock::FindEdges(cPixelBlock* dst, Extension e)
{
    copyingFrame(*this, dst, e, [](const cSamples& f, const cSamples& t, const uint8_t*, uint8_t* q, int32_t x, int32_t y) {
        for (int c = 0; c < 3; ++c)
            t.Set(q, c, std::min(std::abs(f.Get(x, y + 1, c) - f.Get(x + 1, y, c)) +
                                     std::abs(f.Get(x, y, c) - f.Get(x + 1, y + 1, c)), 255));
    });
}

void cRGBPixelBlock::FindEdgesGray(cPixelBlock* dst, Extension e)
{
    copyingFrame(*this, dst, e, [](const cSamples& f, const cSamples& t, const uint8_t*, uint8_t* q, int32_t x, int32_t y) {
        int32_t sum = 0;
        for (int c = 0; c < 3; ++c)
            sum += std::abs(f.Get(x, y + 1, c) - f.Get(x + 1, y, c)) + std::abs(f.Get(x, y, c) - f.Get(x + 1, y + 1, c));
        for (int c = 0; c < 3; ++c)
            t.Set(q, c, std::min(sum, 255));
    });
}

namespace {

// The neighbour's offset of the directional operations, never (0, 0).
std::pair<int32_t, int32_t> directionalOffset(float distance, float angle)
{
    if (!std::isfinite(distance) || !std::isfinite(angle))
        distance = 0, angle = 0;
    float d = std::clamp(distance, -10000.0f, 10000.0f);
    for (;;) {
        const auto ox = int32_t(std::cos(angle) * d), oy = int32_t(std::sin(angle) * d);
        if (std::abs(ox) + std::abs(oy) != 0)
            return {ox, oy};
        d += 0.25f;
    }
}

int32_t luminance(const cSamples& f, const uint8_t* p) { return (f.Get(p, 0) + f.Get(p, 1) + 2 * f.Get(p, 2)) >> 2; }

enum class eDirectional { Difference, Emboss, Relief };

// Within the inner rectangle only, as Desaturate.
void directional(cPixelBlock& self, eDirectional kind, float distance, float angle, int32_t strength,
                 cPixelBlock* dst, Extension e)
{
    const auto [ox, oy] = directionalOffset(distance, angle);
    const int32_t s = std::max(self.sampling, 1);
    const int64_t k = std::clamp(strength, -100000, 100000);
    copyingFrame(self, dst, e, [&](const cSamples& f, const cSamples& t, const uint8_t* p, uint8_t* q, int32_t x, int32_t y) {
        const uint8_t* n = f.At(x + ox * s, y + oy * s);
        auto scaled = [&](int64_t difference) { return k * difference / s / 100; };
        if (kind == eDirectional::Difference) {
            for (int c = 0; c < 3; ++c)
                t.Set(q, c, int32_t((scaled(f.Get(p, c) - f.Get(n, c)) + 128) & 0xFF));
            return;
        }
        const int64_t d = scaled(luminance(f, p) - luminance(f, n));
        for (int c = 0; c < 3; ++c)
            t.Set(q, c, kind == eDirectional::Emboss ? int32_t((d + 128) & 0xFF) : clamp8(f.Get(p, c) + d));
    });
}

} // namespace

void cRGBPixelBlock::DirectionalDifference(float distance, float angle, int32_t strength, cPixelBlock* dst, Extension e)
{
    directional(*this, eDirectional::Difference, distance, angle, strength, dst, e);
}

void cRGBPixelBlock::Emboss(float distance, float angle, int32_t strength, cPixelBlock* dst, Extension e)
{
    directional(*this, eDirectional::Emboss, distance, angle, strength, dst, e);
}

void cRGBPixelBlock::Relief(float distance, float angle, int32_t strength, cPixelBlock* dst, Extension e)
{
    directional(*this, eDirectional::Relief, distance, angle, strength, dst, e);
}

namespace {

// The largest radius the blurs take: wider windows reach past every tile.
constexpr double kMaximumRadius = 200;

// One pass of a separable filter from `from` into `to` along one direction,
// over the rows (or columns) of `area`: out = value(taps) for every channel.
template <class Value>
void separablePass(const cPixelBlock& from, cPixelBlock& to, const cRect& area, bool horizontal, Value value)
{
    const cSamples in(from), out(to);
    const int32_t s = from.sampling;
    // Positions past the destination would all land on its edge pixels.
    const int32_t x0 = std::max<int32_t>(area.x0, to.outer.x0), x1 = std::min<int32_t>(area.x1, to.outer.x1);
    const int32_t y0 = std::max<int32_t>(area.y0, to.outer.y0), y1 = std::min<int32_t>(area.y1, to.outer.y1);
    for (int32_t y = y0; y < y1; y += s)
        for (int32_t x = x0; x < x1; x += s) {
            uint8_t* q = out.At(x, y);
            for (int c = 0; c < 3; ++c)
                out.Set(q, c, value([&](int32_t offset) {
                    return horizontal ? in.Get(x + offset, y, c) : in.Get(x, y + offset, c);
                }));
        }
}

} // namespace

void cRGBPixelBlock::GaussianBlur(double radius, cPixelBlock* dst, Extension e)
{
    if (sampling <= 0 || !data || !std::isfinite(radius))
        return;
    radius = std::min(radius, kMaximumRadius);
    uint8_t weights[601] = {};
    const int32_t h = cRGB32PixelBlock::GaussianWeights(radius, weights);
    const int32_t s = sampling, g = h - h % s;
    int32_t sum = weights[0];
    for (int32_t j = s; j <= g; j += s)
        sum += 2 * weights[j];
    auto gaussian = [&](auto tap) {
        int64_t total = 0;
        for (int32_t t = -g; t <= g; t += s)
            total += int64_t(weights[std::abs(t)]) * tap(t);
        return int32_t(total / sum);
    };
    std::unique_ptr<cPixelBlock> copy;
    cPixelBlock* source = this;
    if (dst == this) {
        copy.reset(Clone());
        copy->Lock();
        source = copy.get();
    }
    cWidened widened(source, dst, e);
    // The horizontal pass covers rows above and below for the vertical one.
    const auto grow = int32_t(radius + 1);
    cRect rows = source->inner;
    rows.y0 = int16_t(rows.y0 - grow), rows.y1 = int16_t(rows.y1 + grow);
    separablePass(*source, *dst, rows, true, gaussian);
    std::unique_ptr<cPixelBlock> across(dst->Clone());
    across->Lock();
    separablePass(*across, *dst, source->inner, false, gaussian);
}

void cRGBPixelBlock::BoxBlur(float radius, cPixelBlock* dst, Extension e)
{
    if (sampling <= 0 || !data || !std::isfinite(radius) || radius < 0)
        return;
    radius = std::min(radius, float(kMaximumRadius));
    const auto r = int32_t(radius);
    const int32_t s = sampling, half = r / s, window = 2 * half + 1;
    const int32_t passes = radius - float(r) >= 0.5f ? 3 : 2;
    const float scale = 1.0f / float(window);
    auto average = [&](auto tap) {
        int32_t total = 0;
        for (int32_t t = -half; t <= half; ++t)
            total += tap(t * s);
        return int32_t(float(total) * scale);
    };
    std::unique_ptr<cPixelBlock> a(Clone()), b(Clone());
    a->Lock(), b->Lock();
    cWidened widened(this, dst, e);
    cPixelBlock* from = a.get();
    cPixelBlock* to = b.get();
    // Each pass covers what the passes after it read.
    for (int32_t k = 1; k <= passes; ++k, std::swap(from, to)) {
        cRect area = inner;
        const int32_t extra = half * s * (passes - k), rows = 3 * half * s;
        area.x0 = int16_t(area.x0 - extra), area.x1 = int16_t(area.x1 + extra);
        area.y0 = int16_t(area.y0 - rows), area.y1 = int16_t(area.y1 + rows);
        separablePass(*from, *to, area, true, average);
    }
    for (int32_t k = 1; k <= passes; ++k, std::swap(from, to)) {
        cRect area = inner;
        const int32_t extra = half * s * (passes - k);
        area.y0 = int16_t(area.y0 - extra), area.y1 = int16_t(area.y1 + extra);
        separablePass(*from, *to, area, false, average);
    }
    // `from` holds the last pass.
    const cSamples result(*from), out(*dst);
    for (int32_t y = dst->inner.y0; y < dst->inner.y1; y += s)
        for (int32_t x = dst->inner.x0; x < dst->inner.x1; x += s) {
            const uint8_t* p = result.At(x, y);
            uint8_t* q = out.At(x, y);
            for (int c = 0; c < 3; ++c)
                out.Set(q, c, result.Get(p, c));
        }
}

double cRGBPixelBlock::GaussianRadiusFor(double radius)
{
    const double u = 1.6 * radius;
    if (u <= 1.5)
        return u - 0.1;
    if (u <= 1.8)
        return u;
    if (u <= 2.1)
        return u + 0.1;
    return u + 0.2;
}

void cRGBPixelBlock::Blur(double radius, cPixelBlock* dst, Extension e)
{
    const double r = std::max(radius, 0.2);
    if (r >= 2.5)
        BoxBlur(float(r), dst, e);
    else
        GaussianBlur(GaussianRadiusFor(r), dst, e);
}

void cRGBPixelBlock::PyramidBlur(float radius, cPixelBlock* dst, Extension e)
{
    if (sampling <= 0 || !data || !std::isfinite(radius))
        return;
    radius = std::min(radius, float(kMaximumRadius));
    std::unique_ptr<cPixelBlock> p(Clone()), q(Clone());
    p->Lock(), q->Lock();
    cWidened widened(this, dst, e);
    cPixelBlock* from = p.get();
    cPixelBlock* to = q.get();
    auto grown = [&](float c) {
        const auto g = int32_t(3 * c);
        const cRect& r = p->inner;
        return cRect(int16_t(r.x0 - g), int16_t(r.x1 + g), int16_t(r.y0 - g), int16_t(r.y1 + g));
    };
    if (double(radius) > 0.3) {
        for (float c = radius, b = 1;; c /= 2, b *= 2) {
            int32_t g = 223, ew = 1000, h = 1650, f = 4096;
            if (c < 2) {
                ew = int32_t(1000.0f * std::exp(-1.0f / (2 * c - 2)));
                g = int32_t(1000.0f * std::exp(-4.0f / (2 * c - 2)));
                h = 1000, f = 2 * g + 2 * ew + 1000;
            }
            const auto d = int32_t(b) * sampling;
            separablePass(*from, *to, grown(c), true, [&](auto tap) {
                return int32_t((int64_t(g) * (tap(-2 * d) + tap(2 * d)) + int64_t(ew) * (tap(-d) + tap(d)) + h * tap(0)) / f);
            });
            std::swap(from, to);
            if (!(c >= 2 && double(c / 2) > 0.3))
                break;
        }
        for (float x = radius, b = 1;; x /= 2, b *= 2) {
            const auto d = int32_t(b) * sampling;
            separablePass(*from, *to, grown(x), false, [&](auto tap) {
                return int32_t(float(tap(-2 * d) + tap(2 * d)) * (223.0f / 4096.0f) +
                               float(tap(-d) + tap(d)) * (1000.0f / 4096.0f) + float(tap(0)) * (1650.0f / 4096.0f));
            });
            std::swap(from, to);
            if (!(x >= 2 && double(x / 2) > 0.3))
                break;
        }
    }
    from->CopyTo(dst);
}

void cRGBPixelBlock::UnsharpMask(float radius, int32_t amount, cPixelBlock* dst, Extension e)
{
    std::unique_ptr<cPixelBlock> blurred(Clone());
    blurred->Lock();
    blurred->BoxBlur(radius, blurred.get(), e);
    const cSamples b(*blurred);
    const int64_t k = std::clamp(amount, -100000, 100000);
    copyingFrame(*this, dst, e, [&](const cSamples& f, const cSamples& t, const uint8_t* p, uint8_t* q, int32_t x, int32_t y) {
        for (int c = 0; c < 3; ++c) {
            const int32_t v = f.Get(p, c);
            t.Set(q, c, clamp8(v + (k * (v - b.Get(x, y, c))) / 100));
        }
    });
}

void cRGBPixelBlock::HighPass(float radius, cPixelBlock* dst, Extension e)
{
    std::unique_ptr<cPixelBlock> blurred(Clone());
    blurred->Lock();
    blurred->BoxBlur(radius, blurred.get(), e);
    const cSamples b(*blurred);
    copyingFrame(*this, dst, e, [&](const cSamples& f, const cSamples& t, const uint8_t* p, uint8_t* q, int32_t x, int32_t y) {
        for (int c = 0; c < 3; ++c)
            t.Set(q, c, clamp8(f.Get(p, c) - b.Get(x, y, c) + 128));
    });
}

void cRGBPixelBlock::RankFilter(int32_t radius, int32_t, int32_t, cPixelBlock* dst, Extension e)
{
    if (sampling <= 0 || radius < 0)
        return;
    const int32_t s = sampling;
    const int32_t r = std::min(radius, int32_t(kMaximumRadius)) / s;
    const int32_t target = std::max(2 * r * r, 1);
    copyingFrame(*this, dst, e, [&](const cSamples& f, const cSamples& t, const uint8_t*, uint8_t* q, int32_t x, int32_t y) {
        int32_t counts[256] = {};
        for (int32_t j = -r; j <= r; ++j)
            for (int32_t i = -r; i <= r; ++i)
                ++counts[std::clamp(f.Get(x + i * s, y + j * s, 0), 0, 255)];
        int32_t v = 0, cumulative = counts[0];
        while (cumulative < target && v < 255)
            cumulative += counts[++v];
        t.Set(q, 0, v);
    });
}

} // namespace KERNEL
