// Each output pixel is the mean of its samples: one, or the points of its
// zoom-and-rotate path, each sample taken where the multilens cell under it
// looks on the source (without the multilens, where the path lies on the
// input, all of a pixel's samples from one level). A sample reads the source's level whose pixels are
// about as far apart as the samples (so a long path or a reduced sub-image
// is smooth); at full resolution, a short path or an enlarged sub-image
// reads the stored pixels, fetched for the band around it.
#include "corrections/analog/Optics.h"

#include "corrections/analog/AnalogStack.h"
#include "render/Pipeline.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace Orv::render::analog {

namespace {

// Paths this long (full-resolution pixels) or shorter read the stored pixels
// of a full-resolution render.
constexpr float kShortPath = 8.0f;
// Levels beyond the rendered one that a sample may read; deepest() allows fewer on small images.
constexpr int kExtraLevels = 6;

// Where the multilens cells look.
class Lenses {
public:
    // Works out each cell's anchor, magnification and turn once, so that the pixel loops only
    // multiply and add. When the multilens is off it stops early with a layout of one cell, and
    // the other methods then pass points through unchanged.
    Lenses(const MultilensParams& p, const OutputFrame& frame) : m_on(p.enabled), m_w(frame.width), m_h(frame.height)
    {
        if (!m_on)
            return;
        m_layout = lensLayout(p.layout);
        for (int r = 0; r < m_layout.rows; ++r)
            for (int k = 0; k < m_layout.columns; ++k) {
                // The settings number the cells across all layouts, m_lenses only within the
                // chosen one: in layout 4 (first 14, two columns) row 1, column 0 is settings cell
                // 16 and lens 2.
                const MultilensParams::Cell& c = p.cells[std::size_t(m_layout.first + r * m_layout.columns + k)];
                Lens& lens = m_lenses[std::size_t(r * m_layout.columns + k)];
                // The sub-image's centre in output pixels. A position of 1 means the left or top
                // edge, hence the subtraction: column 1 of 3 at 0.5 on a 3000 pixel wide output
                // gives (1 + 1 - 0.5) / 3 * 3000 = 1500.
                lens.mx = (float(k) + 1.0f - std::clamp(c.x, 0.0f, 1.0f)) / float(m_layout.columns) * m_w;
                lens.my = (float(r) + 1.0f - std::clamp(c.y, 0.0f, 1.0f)) / float(m_layout.rows) * m_h;
                // At scale 1 the image just covers its cell.
                const float cover = std::max(1.0f / float(m_layout.columns), 1.0f / float(m_layout.rows));
                // Pixels of the unchanged output that one pixel of the cell steps over. Two by two
                // covers at 0.5, so scale 1 gives 2, scale 4 gives 0.5 and scale 0.5 gives 4. The
                // clamp also keeps the divisor above zero.
                lens.magnification = 1.0f / (cover * std::clamp(c.scale, 0.5f, 4.0f));
                const float a = c.angle * std::numbers::pi_v<float> / 180.0f;
                lens.cos = std::cos(a);
                lens.sin = std::sin(a);
            }
    }
    bool on() const { return m_on; }
    int count() const { return m_on ? m_layout.rows * m_layout.columns : 1; }
    // The index returned serves m_lenses and the fetched windows alike. A blur path can leave the
    // output, so the clamps give such a point to the nearest border cell.
    int cellOf(float ox, float oy) const
    {
        if (!m_on)
            return 0;
        const int k = std::clamp(int(ox / m_w * float(m_layout.columns)), 0, m_layout.columns - 1);
        const int r = std::clamp(int(oy / m_h * float(m_layout.rows)), 0, m_layout.rows - 1);
        return r * m_layout.columns + k;
    }
    // The cell's rectangle, full-resolution output pixels.
    void cellRect(int cell, float& x0, float& y0, float& x1, float& y1) const
    {
        const int k = cell % m_layout.columns, r = cell / m_layout.columns;
        x0 = float(k) / float(m_layout.columns) * m_w;
        x1 = float(k + 1) / float(m_layout.columns) * m_w;
        y0 = float(r) / float(m_layout.rows) * m_h;
        y1 = float(r + 1) / float(m_layout.rows) * m_h;
    }
    float magnification(int cell) const { return m_on ? m_lenses[std::size_t(cell)].magnification : 1.0f; }
    // The point of the unchanged output that the cell shows at (ox, oy).
    void map(int cell, float ox, float oy, float& sx, float& sy) const
    {
        if (!m_on) {
            sx = ox;
            sy = oy;
            return;
        }
        const Lens& l = m_lenses[std::size_t(cell)];
        // The anchor shows the centre of the unchanged output, and distances from it grow by the
        // magnification. In a 4000 x 3000 output cut two by two, cell 0 is anchored at (1000,
        // 750); its corner (0, 0) gives dx = -2000 and dy = -1500, which lands on (0, 0) of the
        // image. The result may lie outside the output, and the caller folds it back.
        const float dx = (ox - l.mx) * l.magnification, dy = (oy - l.my) * l.magnification;
        // The sub-image turned counter-clockwise on the screen: turn back.
        sx = 0.5f * m_w + dx * l.cos - dy * l.sin;
        sy = 0.5f * m_h + dx * l.sin + dy * l.cos;
    }

private:
    struct Lens {
        float mx = 0, my = 0, magnification = 1, cos = 1, sin = 0;
    };
    bool m_on;
    float m_w, m_h;
    LensLayout m_layout{1, 1, 0};
    std::array<Lens, 4> m_lenses{};
};

// Mirrors a normalised coordinate at 0 and at 1, once each: -0.2 becomes 0.2 and 1.3 becomes 0.7.
// What is still outside after that stops at the edge, as 2.5 does, going to -0.5 and then 0.
inline float fold01(float t)
{
    if (t < 0.0f)
        t = -t;
    if (t > 1.0f)
        t = 2.0f - t;
    return std::clamp(t, 0.0f, 1.0f);
}

// Adds the bilinear RGB of a plane set at (fx, fy), pixel centres on
// integers, to sum.
inline void addBilinear(const FloatImage& img, float fx, float fy, float* sum)
{
    // Points outside repeat the border pixels, and the second neighbour is held inside too, so
    // that no read leaves the planes. The image needs at least one pixel, or the clamp's bounds
    // would cross.
    const float x = std::clamp(fx, 0.0f, float(img.width() - 1)), y = std::clamp(fy, 0.0f, float(img.height() - 1));
    const int x0 = int(x), y0 = int(y);
    const int x1 = std::min(x0 + 1, img.width() - 1), y1 = std::min(y0 + 1, img.height() - 1);
    const float tx = x - float(x0), ty = y - float(y0);
    for (int c = 0; c < 3; ++c) {
        const float* r0 = img.row(c, y0);
        const float* r1 = img.row(c, y1);
        const float top = r0[x0] + (r0[x1] - r0[x0]) * tx;
        const float bottom = r1[x0] + (r1[x1] - r1[x0]) * tx;
        sum[c] += top + (bottom - top) * ty;
    }
}

// The mean of n samples into a pixel of the band.
inline void storeMean(FloatImage& band, int x, int y, const float* sum, int n)
{
    const float norm = 1.0f / float(n);
    for (int c = 0; c < 3; ++c)
        band.at(c, x, y) = sum[c] * norm;
}

// The part of [a, b] (one axis, 0..n) that a sample folded once at either
// end may read.
void foldedCover(float a, float b, float n, float& lo, float& hi)
{
    // The overhang at one end is mirrored inwards and joined to the range. With n = 100, [-30, 10]
    // becomes [0, 30] and [95, 120] becomes [80, 100]. It has to cover whatever fold01 can return
    // for the range, or samples would fall outside the fetched window.
    lo = std::max(a, 0.0f);
    hi = std::min(b, n);
    if (a < 0.0f)
        hi = std::max(hi, std::min(-a, n));
    if (b > n)
        lo = std::min(lo, std::max(2.0f * n - b, 0.0f));
}

// Starts at the greatest allowed depth and comes back up until the shorter side has at least 2
// pixels, but never above the rendered level.
int deepest(const SourceImage& source, int level)
{
    int deepest = level + kExtraLevels;
    while (deepest > level && levelSide(std::min(source.width(), source.height()), deepest) < 2)
        --deepest;
    // At least 1 even for a tiny image, because a sample that finds no stored pixels falls back to
    // level 1.
    return std::max(deepest, 1);
}

} // namespace

// The first numbers are running sums of the cell counts 3, 3, 4, 4 and 4, which fill the 18 cells
// of MultilensParams. A number outside 1..4 gives three side by side.
LensLayout lensLayout(int layout)
{
    switch (layout) {
    case 1: return {3, 1, 3};
    case 2: return {1, 4, 6};
    case 3: return {4, 1, 10};
    case 4: return {2, 2, 14};
    default: return {1, 3, 0};
    }
}

// Uses the same function as fetchThroughOptics, so the levels built ahead are exactly those the
// bands go on to read.
int opticsLevels(const SourceImage& source, int level)
{
    return deepest(source, level);
}

// Gathers the levels and, at full resolution, a window of stored pixels per cell, then fills the
// band by one of two loops. Without the multilens the paths are laid out in input pixels and each
// is read from one level; with it they are laid out in the output, and each sample picks its own
// cell and level.
void fetchThroughOptics(const SourceImage& source, int level, int rotation, const PixelRect& rect, FloatImage& band,
                        const OpticsParams& params)
{
    BandGeometry g;
    g.originX = rect.x;
    g.originY = rect.y;
    g.level = level;
    g.rotation = rotation;
    g.inputWidth = source.width();
    g.inputHeight = source.height();
    const OutputFrame frame(g);
    const Lenses lenses(params.multilens, frame);
    const bool spiralOn = params.zoomRotate.active();
    const Spiral spiral(params.zoomRotate, frame);
    band.resize(rect.width, rect.height, 3);

    const int maxLevel = deepest(source, level);
    // Indexed by level. Entry 0 stays null, since level 0 is read through the windows instead.
    std::array<const FloatImage*, 40> levels{};
    for (int l = std::max(level, 1); l <= maxLevel; ++l)
        levels[std::size_t(l)] = &source.level(l);

    // Full resolution: the stored pixels that short paths and enlarged
    // sub-images read, one window of the input for each cell.
    struct Window {
        FloatImage pixels;
        int x = 0, y = 0;
        bool present = false;
    };
    // Kept per thread so that the next band can reuse the buffers. Their contents belong to an
    // earlier call, so the flags are cleared before any window counts as filled. Four is the
    // largest number of cells in a layout.
    thread_local std::vector<Window> windows;
    windows.resize(4);
    for (Window& w : windows)
        w.present = false;
    if (level == 0) {
        // Only paths up to kShortPath long read stored pixels, and they lie about their own point,
        // so this margin holds them along with the neighbours that interpolation needs.
        const float reach = kShortPath + 2.0f;
        const float ex0 = float(rect.x) - reach, ey0 = float(rect.y) - reach;
        const float ex1 = float(rect.right()) + reach, ey1 = float(rect.bottom()) + reach;
        for (int cell = 0; cell < lenses.count(); ++cell) {
            float x0 = ex0, y0 = ey0, x1 = ex1, y1 = ey1;
            if (lenses.on()) {
                if (lenses.magnification(cell) >= 2.0f && !spiralOn)
                    continue; // such a cell reads a coarser level
                float cx0, cy0, cx1, cy1;
                lenses.cellRect(cell, cx0, cy0, cx1, cy1);
                x0 = std::max(x0, cx0 - reach);
                y0 = std::max(y0, cy0 - reach);
                x1 = std::min(x1, cx1 + reach);
                y1 = std::min(y1, cy1 + reach);
                // The band does not touch this cell, so its window stays absent.
                if (x0 >= x1 || y0 >= y1)
                    continue;
                // The rectangle's corners as the cell shows them.
                float sx[4], sy[4];
                lenses.map(cell, x0, y0, sx[0], sy[0]);
                lenses.map(cell, x1, y0, sx[1], sy[1]);
                lenses.map(cell, x0, y1, sx[2], sy[2]);
                lenses.map(cell, x1, y1, sx[3], sy[3]);
                // A turned cell shows a slanted rectangle. The mapping is linear, so the box
                // around the four mapped corners holds every point between them.
                x0 = *std::min_element(sx, sx + 4);
                x1 = *std::max_element(sx, sx + 4);
                y0 = *std::min_element(sy, sy + 4);
                y1 = *std::max_element(sy, sy + 4);
            }
            float lx, hx, ly, hy;
            foldedCover(x0, x1, frame.width, lx, hx);
            foldedCover(y0, y1, frame.height, ly, hy);
            // In input pixels: the rotation keeps the rectangle upright.
            float ax, ay, bx, by;
            frame.toInput(lx, ly, ax, ay);
            frame.toInput(hx, hy, bx, by);
            // A quarter turn can swap which corner has the smaller coordinate, hence the min and
            // max. The 2 extra pixels leave room for rounding and for the bilinear neighbours, and
            // the result is cut to the source.
            const int ix0 = std::max(0, int(std::floor(std::min(ax, bx) * float(source.width()))) - 2);
            const int iy0 = std::max(0, int(std::floor(std::min(ay, by) * float(source.height()))) - 2);
            const int ix1 = std::min(source.width(), int(std::ceil(std::max(ax, bx) * float(source.width()))) + 2);
            const int iy1 = std::min(source.height(), int(std::ceil(std::max(ay, by) * float(source.height()))) + 2);
            if (ix0 >= ix1 || iy0 >= iy1)
                continue;
            Window& w = windows[std::size_t(cell)];
            w.pixels.resize(ix1 - ix0, iy1 - iy0, 3);
            source.fetchLinear(0, {ix0, iy0, ix1 - ix0, iy1 - iy0}, w.pixels, 0, 0);
            // The window's corner in input pixels; the loops below subtract it to get from the
            // input to the window.
            w.x = ix0;
            w.y = iy0;
            w.present = true;
        }
    }

    const float scale = frame.scale;
    float xs[kMaxSpiralSamples], ys[kMaxSpiralSamples];
    if (!lenses.on()) {
        // The zoom-and-rotate blur alone: its paths in input pixels, each
        // read from one level.
        const float w0 = float(source.width()), h0 = float(source.height());
        // Hides the spiral about the output's centre. Quarter turns keep distances and angles, so
        // the path can be laid out directly in the input, which saves converting every sample.
        const Spiral spiral(params.zoomRotate, {params.zoomRotate.centerX * w0, params.zoomRotate.centerY * h0},
                            frame.halfDiagonal());
        for (int y = 0; y < rect.height; ++y)
            for (int x = 0; x < rect.width; ++x) {
                float nx, ny, spacing = 0.0f;
                frame.toInput(frame.x(x), frame.y(y), nx, ny);
                const int n = spiral.path(nx * w0, ny * h0, scale, xs, ys, spacing);
                int l = level;
                if (n > 1) {
                    // The level is the whole part of the spacing's base-2 logarithm. At scale 1 a
                    // 60 pixel path has 12 samples 5 pixels apart and reads level 2.
                    l = spacing >= 2.0f ? std::ilogb(spacing) : 0;
                    // A 10 pixel path has 11 samples less than a pixel apart, which alone would
                    // choose level 0, but it is longer than the windows are meant for and so reads
                    // level 1.
                    if (level == 0 && spacing * float(n) > kShortPath)
                        l = std::max(l, 1);
                    l = std::clamp(l, level, maxLevel);
                }
                if (l == 0 && !windows[0].present)
                    l = std::min(1, maxLevel);
                const FloatImage& img = l == 0 ? windows[0].pixels : *levels[std::size_t(l)];
                // Taken from the level's real size, so that the whole input always maps onto the
                // whole level, however its sides were rounded.
                const float sx = l == 0 ? 1.0f : float(img.width()) / w0, sy = l == 0 ? 1.0f : float(img.height()) / h0;
                // The paths count from pixel edges, addBilinear from pixel centres, hence the
                // half. With a window starting at column 90, input position 100.5 is read at 100.5
                // - 0.5 - 90 = 10.
                const float ox = -0.5f - (l == 0 ? float(windows[0].x) : 0.0f), oy = -0.5f - (l == 0 ? float(windows[0].y) : 0.0f);
                float sum[3] = {0, 0, 0};
                for (int i = 0; i < n; ++i)
                    addBilinear(img, xs[i] * sx + ox, ys[i] * sy + oy, sum);
                storeMean(band, x, y, sum, n);
            }
        return;
    }
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x) {
            const float ox = frame.x(x), oy = frame.y(y);
            float spacing = 0.0f;
            int n = 1;
            // The path runs over the output as the cells divide it, so the blur smears the
            // finished multilens picture, borders between cells included.
            if (spiralOn) {
                n = spiral.path(ox, oy, scale, xs, ys, spacing);
            } else {
                xs[0] = ox;
                ys[0] = oy;
            }
            const bool longPath = n > 1 && spacing * float(n) > kShortPath;
            float sum[3] = {0, 0, 0};
            for (int i = 0; i < n; ++i) {
                // Chosen for each sample, not for the pixel: a path that crosses a border mixes
                // light from both cells.
                const int cell = lenses.cellOf(xs[i], ys[i]);
                float sx, sy;
                lenses.map(cell, xs[i], ys[i], sx, sy);
                // How far apart neighbouring samples lie on the source: the path's spacing or the
                // pixel pitch, whichever is larger, times the cell's magnification. A single
                // sample at scale 1 in a cell of magnification 4 gives 4 and so level 2.
                const float footprint = std::max(spacing, scale) * lenses.magnification(cell);
                int l = footprint >= 2.0f ? std::ilogb(footprint) : 0;
                if (longPath)
                    l = std::max(l, 1);
                l = std::clamp(l, level, maxLevel);
                if (l == 0 && !windows[std::size_t(cell)].present)
                    l = std::min(1, maxLevel);
                float nx, ny;
                frame.toInput(sx, sy, nx, ny);
                // Where the sub-image does not fill its cell, the rest shows the image mirrored.
                // The windows were sized for this by foldedCover.
                nx = fold01(nx);
                ny = fold01(ny);
                if (l == 0) {
                    const Window& w = windows[std::size_t(cell)];
                    addBilinear(w.pixels, nx * float(source.width()) - 0.5f - float(w.x),
                                ny * float(source.height()) - 0.5f - float(w.y), sum);
                } else {
                    const FloatImage& img = *levels[std::size_t(l)];
                    addBilinear(img, nx * float(img.width()) - 0.5f, ny * float(img.height()) - 0.5f, sum);
                }
            }
            storeMean(band, x, y, sum, n);
        }
}

namespace {

constexpr const char* kLenses = "Multilens";
constexpr const char* kZoom = "FerrikMotionBlurZoomRotate";

// Names are built as key, cell within the layout, underscore, layout: posX2_4 is the third cell of
// the two by two layout. read() puts the same names together, so the two must change together.
std::vector<KeySpec> lensKeys()
{
    std::vector<KeySpec> k{{"lensLayout", KeyKind::Integer, 0, 4, 0,
                            "the cells: 0 three side by side, 1 three stacked, 2 four side by side, 3 four stacked, 4 two by two"}};
    for (int layout = 0; layout < 5; ++layout) {
        const LensLayout l = lensLayout(layout);
        for (int cell = 0; cell < l.rows * l.columns; ++cell) {
            const std::string i = std::to_string(cell) + "_" + std::to_string(layout);
            k.push_back({"posX" + i, KeyKind::Number, 0, 1, 0.5, "where the sub-image's middle lies in the cell: 0.5 its middle, 1 its left or top edge, 0 its right or bottom edge"});
            k.push_back({"posY" + i, KeyKind::Number, 0, 1, 0.5, "where the sub-image's middle lies in the cell: 0.5 its middle, 1 its left or top edge, 0 its right or bottom edge"});
            k.push_back({"scaleFactor" + i, KeyKind::Number, 0.5, 4, 1, "the sub-image's scale: 1 just covers the cell"});
            k.push_back({"angle" + i, KeyKind::Number, 0, 360, 0, "turns the sub-image counter-clockwise on the screen, degrees"});
        }
    }
    return k;
}

class OpticsGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "multilens and zoom-and-rotate blur"; }

    const std::vector<Key>& keys() const override
    {
        // Built on the first call and shared from then on; both filters' keys go into the one list
        // that read() searches.
        static const std::vector<Key> keys = [] {
            std::vector<Key> k = filterKeys(kLenses, lensKeys());
            addKeys(k, filterKeys(kZoom,
                                  {{"centerX", KeyKind::Number, 0, 1, 0.5, "centre of the blur, normalised input coordinates"},
                                   {"centerY", KeyKind::Number, 0, 1, 0.5, "centre of the blur, normalised input coordinates"},
                                   {"zoomStrength", KeyKind::Number, 0, 100, 40, "zoom blur: at 100 a point is smeared over a quarter of its distance to the centre"},
                                   {"rotateStrength", KeyKind::Number, -360, 360, 0, "rotation blur: a point is smeared over a quarter of this turn, degrees"},
                                   {"protectCenter", KeyKind::Number, 0, 100, 20, "the sharp disc: radius protectCenter * 0.0097 + 0.03 half diagonals; the blur is whole 0.03 + 0.0022 * zoomStrength beyond it"}}));
            return k;
        }();
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        OpticsParams& p = out.analog.optics;
        // A filter that is not found leaves its part of the settings as it was.
        if (const auto f = findFilter(keys(), in.parameters, kLenses)) {
            p.multilens.enabled = true;
            p.multilens.layout = int(f->number("lensLayout"));
            // The cells of all five layouts are read, not only those of the chosen one. posX1_4
            // goes to cell 14 + 1 = 15.
            for (int layout = 0; layout < 5; ++layout) {
                const LensLayout l = lensLayout(layout);
                for (int cell = 0; cell < l.rows * l.columns; ++cell) {
                    const std::string i = std::to_string(cell) + "_" + std::to_string(layout);
                    p.multilens.cells[std::size_t(l.first + cell)] = {float(f->number("posX" + i)), float(f->number("posY" + i)),
                                                                      float(f->number("scaleFactor" + i)),
                                                                      float(f->number("angle" + i))};
                }
            }
        }
        if (const auto f = findFilter(keys(), in.parameters, kZoom))
            p.zoomRotate = {float(f->number("centerX")), float(f->number("centerY")), float(f->number("zoomStrength")),
                            float(f->number("rotateStrength")), float(f->number("protectCenter"))};
    }

    // The coarser levels the samples read are made once, before the bands.
    void toLevel(RenderSettings& s, int level, const SourceImage& source) const override
    {
        // With neither effect on, no coarser levels are asked for here.
        if (s.analog.optics.active())
            source.ensureLevel(opticsLevels(source, level));
    }

    bool linear() const override { return true; }
    bool active(const RenderSettings& s) const override { return s.analog.optics.active(); }
    // Only the band's place and size are used; its pixels are replaced.
    void apply(Band& band, const RenderSettings& s) const override
    {
        const PixelRect rect{band.geometry.originX, band.geometry.originY, band.image.width(), band.image.height()};
        fetchThroughOptics(*band.source, band.geometry.level, band.geometry.rotation, rect, band.image, s.analog.optics);
    }
};

} // namespace

const CorrectionGroup& opticsGroup()
{
    static const OpticsGroup group;
    return group;
}

} // namespace Orv::render::analog
