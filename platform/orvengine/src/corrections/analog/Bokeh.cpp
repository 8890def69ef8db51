// The aperture blur is a sum over the rows of the aperture's shape, each row
// one or two runs of pixels; a run is the difference of two entries of a
// row's running sum. The running sums hold the values in fixed point and
// wrap around, so a run's sum is exact wherever the running sum began: a
// pixel gets the same value in every band. Large blurs run on a coarser
// grid (2, 4 or 8 pixels a cell, the cells on the whole level's grid), which
// keeps their cost that of a blur of at most 24 cells.
#include "corrections/analog/Bokeh.h"

#include "aperture/ApertureOutline.h"
#include "corrections/analog/AnalogStack.h"
#include "render/ColorManagement.h"
#include "render/Pipeline.h"
#include "corrections/analog/Common.h"
#include "corrections/analog/Zones.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace Orv::render::analog {

namespace {

constexpr float kMaxCellRadius = 24.0f;
constexpr float kFixedOne = 65536.0f;

struct Run {
    int dy, from, to; // offsets dx from..to inclusive
};

struct ApertureKernel {
    VelBokehApertureParams aperture;
    float radius = 0;
    int reach = 0;
    std::vector<Run> runs;
};

ApertureKernel makeKernel(const VelBokehApertureParams& aperture, float radius)
{
    ApertureKernel k{aperture, radius, int(std::ceil(radius)), {}};
    const aperture::Outline outline(aperture);
    for (int dy = -k.reach; dy <= k.reach; ++dy) {
        int start = 0;
        bool inside = false;
        for (int dx = -k.reach; dx <= k.reach + 1; ++dx) {
            bool in = false;
            // A point of light spreads over the shape itself: the sum runs
            // over the shape turned by half a turn.
            if (dx <= k.reach)
                in = (dx == 0 && dy == 0) ||
                     std::hypot(double(dx), double(dy)) <= double(radius) * outline(std::atan2(double(-dy), double(-dx)));
            if (in && !inside)
                start = dx;
            if (!in && inside)
                k.runs.push_back({dy, start, dx - 1});
            inside = in;
        }
    }
    return k;
}

// Kernels are made once for the renders of one setting (every band of every
// render of a level asks for the same one).
std::shared_ptr<const ApertureKernel> kernel(const VelBokehApertureParams& aperture, float radius)
{
    static std::mutex mutex;
    static std::list<std::shared_ptr<const ApertureKernel>> kernels;
    std::lock_guard lock(mutex);
    for (auto it = kernels.begin(); it != kernels.end(); ++it) {
        const ApertureKernel& k = **it;
        if (k.radius == radius && k.aperture.type == aperture.type && k.aperture.rotation == aperture.rotation &&
            k.aperture.parameter == aperture.parameter) {
            kernels.splice(kernels.begin(), kernels, it);
            return kernels.front();
        }
    }
    kernels.push_front(std::make_shared<const ApertureKernel>(makeKernel(aperture, radius)));
    if (kernels.size() > 16)
        kernels.pop_back();
    return kernels.front();
}

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Cells of 2^k pixels, k the least for which the blur is at most 24 cells.
int cellSize(float radius)
{
    int f = 1;
    while (radius / float(f) > kMaxCellRadius)
        f *= 2;
    return f;
}

// How much of the blur a point of the output gets: 0 in the sharp zone.
class Zone {
public:
    Zone(const BokehParams& p, const OutputFrame& frame)
        : m_p(p), m_ellipse(frame, p.centerX, p.centerY, p.zone)
    {
    }
    float operator()(float ox, float oy) const
    {
        if (!m_p.tilt)
            return m_ellipse(ox, oy);
        // A band along the zone's x axis.
        float along, across;
        m_ellipse.axes(ox, oy, along, across);
        const bool positive = across >= 0.0f;
        const float lower = (positive ? m_p.lowerPositive : m_p.lowerNegative) * 0.96f + 0.02f;
        const float upper = std::max((positive ? m_p.upperPositive : m_p.upperNegative) * 0.96f + 0.04f, lower + 1e-3f);
        return smoothstep(lower, upper, std::abs(across) / m_ellipse.halfDiagonal());
    }

private:
    const BokehParams& m_p;
    EllipseZone m_ellipse;
};

// A run of at most 49 cells of at most 256 stays inside 31 bits.
std::int32_t fixedPoint(float v) { return std::int32_t(std::clamp(v, -256.0f, 256.0f) * kFixedOne); }

} // namespace

int BokehParams::reach() const
{
    return active() ? int(std::ceil(levelRadius)) + 2 * cellSize(levelRadius) + 1 : 0;
}

void applyBokeh(FloatImage& band, const BandGeometry& geometry, const BokehParams& p)
{
    if (!p.active())
        return;
    const OutputFrame frame(geometry);
    const float radius = p.levelRadius;
    const int w = band.width(), h = band.height();

    // The blur's share of every pixel.
    thread_local std::vector<float> share;
    share.resize(std::size_t(w) * std::size_t(h));
    const Zone zone(p, frame);
    bool any = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float m = zone(frame.x(x), frame.y(y));
            share[std::size_t(y) * w + x] = m;
            any = any || m > 0.0f;
        }
    if (!any)
        return;

    // Cells of the coarser grid, on the level's grid.
    const int f = cellSize(radius);
    const int cx0 = floorDiv(geometry.originX, f), cy0 = floorDiv(geometry.originY, f);
    const int nx = floorDiv(geometry.originX + w - 1, f) + 1 - cx0;
    const int ny = floorDiv(geometry.originY + h - 1, f) + 1 - cy0;
    const std::size_t cells = std::size_t(nx) * std::size_t(ny);

    // Linear light weighted by its brightness, so that highlights spread
    // into the aperture's shape: planes w R, w G, w B and w, cell means.
    thread_local std::vector<float> weighted;
    thread_local std::vector<int> counts;
    weighted.assign(4 * cells, 0.0f);
    counts.assign(cells, 0);
    const float boost = 8.0f * std::clamp(p.brightness, 0.0f, 1.0f);
    for (int y = 0; y < h; ++y) {
        const std::size_t cy = std::size_t(floorDiv(geometry.originY + y, f) - cy0);
        const float* r = band.row(0, y);
        const float* g = band.row(1, y);
        const float* b = band.row(2, y);
        for (int x = 0; x < w; ++x) {
            const std::size_t cell = cy * std::size_t(nx) + std::size_t(floorDiv(geometry.originX + x, f) - cx0);
            const float lr = std::clamp(r[x], -2.0f, 16.0f), lg = std::clamp(g[x], -2.0f, 16.0f),
                        lb = std::clamp(b[x], -2.0f, 16.0f);
            const float lum = std::max(0.0f, kLumaR * lr + kLumaG * lg + kLumaB * lb);
            const float t = smoothstep(0.4f, 1.0f, lum);
            const float weight = 1.0f + boost * t * t;
            weighted[cell] += weight * lr;
            weighted[cells + cell] += weight * lg;
            weighted[2 * cells + cell] += weight * lb;
            weighted[3 * cells + cell] += weight;
            ++counts[cell];
        }
    }
    for (std::size_t c = 0; c < cells; ++c)
        for (int k = 0; k < 4; ++k)
            weighted[k * cells + c] /= float(counts[c]);

    // Running sums of every cell row, widened at both ends by the edge cell.
    const float cellRadius = std::round(radius / float(f) * 16.0f) / 16.0f;
    const std::shared_ptr<const ApertureKernel> shape = kernel(p.aperture, cellRadius);
    const ApertureKernel& k = *shape;
    const int R = k.reach, width = nx + 2 * R + 1;
    thread_local std::vector<std::uint32_t> sums;
    sums.resize(4 * std::size_t(ny) * std::size_t(width));
    auto sumRow = [&](int plane, int row) { return sums.data() + (std::size_t(plane) * ny + row) * std::size_t(width); };
    for (int plane = 0; plane < 4; ++plane)
        for (int row = 0; row < ny; ++row) {
            const float* v = weighted.data() + plane * cells + std::size_t(row) * nx;
            std::uint32_t* s = sumRow(plane, row);
            s[0] = 0;
            for (int i = 0; i < width - 1; ++i)
                s[i + 1] = s[i] + std::uint32_t(fixedPoint(v[std::clamp(i - R, 0, nx - 1)]));
        }

    // Which cell rows the pixels that get some blur read.
    thread_local std::vector<char> needed;
    needed.assign(std::size_t(ny), 0);
    for (int y = 0; y < h; ++y) {
        bool blurred = false;
        for (int x = 0; x < w && !blurred; ++x)
            blurred = share[std::size_t(y) * w + x] > 0.0f;
        if (!blurred)
            continue;
        const int c = int(std::floor((float(geometry.originY + y) + 0.5f) / float(f) - 0.5f)) - cy0;
        for (int r = c; r <= c + 1; ++r)
            needed[std::size_t(std::clamp(r, 0, ny - 1))] = 1;
    }

    thread_local std::vector<std::int64_t> acc;
    thread_local std::vector<float> blurred;
    acc.resize(4 * std::size_t(nx));
    blurred.assign(3 * cells, 0.0f);
    for (int row = 0; row < ny; ++row) {
        if (!needed[std::size_t(row)])
            continue;
        std::fill(acc.begin(), acc.end(), 0);
        for (const Run& run : k.runs) {
            const int source = std::clamp(row + run.dy, 0, ny - 1);
            for (int plane = 0; plane < 4; ++plane) {
                const std::uint32_t* s = sumRow(plane, source);
                const std::uint32_t* hi = s + R + run.to + 1;
                const std::uint32_t* lo = s + R + run.from;
                std::int64_t* a = acc.data() + std::size_t(plane) * nx;
                for (int x = 0; x < nx; ++x)
                    a[x] += std::int32_t(hi[x] - lo[x]);
            }
        }
        for (int x = 0; x < nx; ++x) {
            const double weight = double(acc[3 * std::size_t(nx) + x]);
            for (int c = 0; c < 3; ++c)
                blurred[c * cells + std::size_t(row) * nx + x] = float(double(acc[std::size_t(c) * nx + x]) / weight);
        }
    }

    // Back to the pixels: the blur between the cells, mixed in by its share.
    for (int y = 0; y < h; ++y) {
        const float fy = (float(geometry.originY + y) + 0.5f) / float(f) - 0.5f - float(cy0);
        const int y0 = int(std::floor(fy));
        const float ty = fy - float(y0);
        const std::size_t r0 = std::size_t(std::clamp(y0, 0, ny - 1)) * nx, r1 = std::size_t(std::clamp(y0 + 1, 0, ny - 1)) * nx;
        for (int x = 0; x < w; ++x) {
            const float m = share[std::size_t(y) * w + x];
            if (m <= 0.0f)
                continue;
            const float fx = (float(geometry.originX + x) + 0.5f) / float(f) - 0.5f - float(cx0);
            const int x0 = int(std::floor(fx));
            const float tx = fx - float(x0);
            const std::size_t a = std::size_t(std::clamp(x0, 0, nx - 1)), b = std::size_t(std::clamp(x0 + 1, 0, nx - 1));
            for (int c = 0; c < 3; ++c) {
                const float* plane = blurred.data() + std::size_t(c) * cells;
                const float top = plane[r0 + a] + (plane[r0 + b] - plane[r0 + a]) * tx;
                const float bottom = plane[r1 + a] + (plane[r1 + b] - plane[r1 + a]) * tx;
                float& v = band.at(c, x, y);
                v += m * (top + (bottom - top) * ty - v);
            }
        }
    }
}

namespace {

constexpr const char* kFilter = "FerrikBokehEllipse";

class BokehGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "bokeh"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = [] {
            std::vector<KeySpec> k{
                {"BokehSwitcher", KeyKind::Integer, 0, 1, 0, "the sharp zone: 0 an ellipse about the centre, 1 a band through it"},
                {"centerX", KeyKind::Number, 0, 1, 0.5, "centre of the sharp zone, normalised input coordinates"},
                {"centerY", KeyKind::Number, 0, 1, 0.5, "centre of the sharp zone, normalised input coordinates"},
                {"bokehStrength", KeyKind::Number, 0, 100, 60, "radius of the blur: 100 is 2 % of the diagonal"},
                {"bokehBrightness", KeyKind::Number, 0, 100, 40, "how much more highlights weigh, so that they spread into the aperture's shape"},
                {"apertureType", KeyKind::Integer, 0, kApertureTypeCount - 1, 0,
                 "the aperture: 0 round, 1..6 3 to 8 straight blades, 7 a five-pointed star (as the aperture picture)"},
                {"apertureRotation", KeyKind::Number, 0, 360, 0, "turns the aperture clockwise, degrees"},
                {"apertureParameter", KeyKind::Number, 0, 1, 0, "bends the blades into a circle, or deepens the star"},
                {"lowerRadiusPositive", KeyKind::Number, 0, 1, 0.15, "band: sharp half-width on one side, value * 0.96 + 0.02 half diagonals"},
                {"lowerRadiusNegative", KeyKind::Number, 0, 1, 0.15, "band: sharp half-width on the other side"},
                {"upperRadiusPositive", KeyKind::Number, 0, 1, 0.35, "band: where the blur is whole on one side, value * 0.96 + 0.04"},
                {"upperRadiusNegative", KeyKind::Number, 0, 1, 0.35, "band: where the blur is whole on the other side"}};
            for (const KeySpec& e : ellipseKeys(0.2f, 2.0f))
                k.push_back(e);
            return filterKeys(kFilter, k);
        }();
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const auto f = findFilter(keys(), in.parameters, kFilter);
        if (!f)
            return;
        BokehParams& p = out.analog.bokeh;
        p.tilt = f->number("BokehSwitcher") != 0.0;
        p.centerX = float(f->number("centerX"));
        p.centerY = float(f->number("centerY"));
        p.zone = readEllipse(*f);
        p.lowerPositive = float(f->number("lowerRadiusPositive"));
        p.lowerNegative = float(f->number("lowerRadiusNegative"));
        p.upperPositive = float(f->number("upperRadiusPositive"));
        p.upperNegative = float(f->number("upperRadiusNegative"));
        p.aperture.type = int(f->number("apertureType"));
        p.aperture.rotation = float(f->number("apertureRotation"));
        p.aperture.parameter = float(f->number("apertureParameter"));
        p.radius = float(f->number("bokehStrength") / 100.0) * kMaxBokehRadius;
        p.brightness = float(f->number("bokehBrightness") / 100.0);
    }

    void toLevel(RenderSettings& s, int level, const SourceImage& source) const override
    {
        BokehParams& p = s.analog.bokeh;
        p.levelRadius = p.radius * std::hypot(float(source.width()), float(source.height())) / float(1 << level);
    }

    bool linear() const override { return true; }
    bool active(const RenderSettings& s) const override { return s.analog.bokeh.active(); }
    int reach(const RenderSettings& s) const override { return s.analog.bokeh.reach(); }
    void apply(Band& band, const RenderSettings& s) const override { applyBokeh(band.image, band.geometry, s.analog.bokeh); }
};

} // namespace

const CorrectionGroup& bokehGroup()
{
    static const BokehGroup group;
    return group;
}

} // namespace Orv::render::analog
