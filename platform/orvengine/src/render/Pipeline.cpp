#include "render/Pipeline.h"

#include "corrections/LuminosityMap.h"
#include "corrections/NoiseReductionGroup.h"
#include "corrections/ToneMappingGroup.h"
#include "render/ColorManagement.h"
#include "render/Kernels.h"
#include "render/ThreadPool.h"
#include "render/VectorKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

namespace Orv::render {

const std::vector<const CorrectionGroup*>& correctionGroups()
{
    static const std::vector<const CorrectionGroup*> groups{
        &analog::opticsGroup(),
        &toneMappingGroup(),
        &analog::doubleExposureGroup(),
        &analog::motionBlurGroup(),
        &analog::bokehGroup(),
        &analog::lensVignetteGroup(),
        &analog::lightLeakGroup(),
        &colorRangesGroup(),
        &noiseReductionGroup(),
        &debandingGroup(),
        &hazeRemovalGroup(),
        &whiteBalanceGroup(),
        &toneColorGroup(),
        &analog::globalAdjustmentsGroup(),
        &structureGroup(),
        &localAdjustmentsGroup(),
        &colorFilterStackGroup(),
        &blackAndWhiteGroup(),
        &levelsAndCurvesGroup(),
        &toningGroup(),
        &sharpeningGroup(),
        &vignetteGroup(),
        &grainGroup(),
        &analog::dirtGroup(),
        &analog::surfaceGroup(),
        &analog::burnEdgesGroup(),
        &analog::framesGroup(),
        &luminosityMapGroup(),
        &displayModesGroup(),
        &rasterMasksGroup(),
    };
    return groups;
}

bool RenderSettings::anyLocalStructure() const
{
    return std::any_of(locals.begin(), locals.end(), [](const LocalAdjustment& a) { return a.structure != 0.0f; });
}

void outputLevelSize(const SourceImage& source, int rotation, int level, int& width, int& height)
{
    const int w = levelSide(source.width(), level), h = levelSide(source.height(), level);
    const bool swap = (rotation & 1) != 0;
    width = swap ? h : w;
    height = swap ? w : h;
}

namespace {

// A band's planes (12 bytes a pixel) should stay in a core's own cache while
// the per-pixel passes go over them one after the other.
constexpr int kBandCachePixels = 32 * 1024;
// With spatial filters a band with its margins takes up to 24 bytes a pixel
// in its thread's buffers: wider areas are cut into tiles of at most this
// many pixels, margins included, so that every thread's share stays small.
constexpr int kTilePixels = 256 * 1024;

struct Tiling {
    int width = 0;
    int height = 0;
};

// Every tile reads and filters its margins again. Where they are wide
// beside the area, the tiles are cut as nearly square as the threads allow,
// in whole rounds of the threads (a last round that keeps only some of them
// busy takes as long as a full one), and within the threads' buffers.
Tiling tilesWithMargins(const PixelRect& area, int margin, int threads)
{
    Tiling best;
    double bestCost = 0.0;
    bool bestFits = false;
    const int most = 8 * threads;
    for (int columns = 1; columns <= std::min(most, std::max(1, area.width / 8)); ++columns) {
        const int width = (area.width + columns - 1) / columns;
        const int cutColumns = (area.width + width - 1) / width;
        for (int rows = 1; rows <= std::max(1, area.height / 8) && cutColumns * rows <= most; ++rows) {
            const int height = (area.height + rows - 1) / rows;
            const int tiles = cutColumns * ((area.height + height - 1) / height);
            const double pixels = double(width + 2 * margin) * double(height + 2 * margin);
            const bool fits = pixels <= double(kTilePixels);
            const double cost = double((tiles + threads - 1) / threads) * pixels;
            if (best.width == 0 || (fits && !bestFits) || (fits == bestFits && cost < bestCost)) {
                best = {width, height};
                bestCost = cost;
                bestFits = fits;
            }
        }
    }
    return best;
}

// Output rectangle of a level -> the input rectangle it shows.
PixelRect toInputRect(const PixelRect& r, int rotation, int inW, int inH)
{
    switch (rotation & 3) {
    case 1: return {r.y, inH - r.right(), r.height, r.width};
    case 2: return {inW - r.right(), inH - r.bottom(), r.width, r.height};
    case 3: return {inW - r.bottom(), r.x, r.height, r.width};
    default: return r;
    }
}

// Where each channel of the stored 8-bit samples goes through a table of its
// own and nothing mixes the channels before the tone curve, the reading, the
// p-domain and the per-channel part of tone and color are one table per
// channel, computed from the very same steps.
struct ChannelTables {
    bool active = false;
    std::array<std::vector<float>, 3> tables;
};

// Usable at full resolution, when no group runs before tone and color.
ChannelTables channelTables(const SourceImage& source, const RenderSettings& settings, int level,
                            const std::vector<bool>& active)
{
    ChannelTables t;
    if (level != 0 || !source.decoder().decodesChannelsByTable8())
        return t;
    const auto& groups = correctionGroups();
    for (std::size_t i = 0; i < groups.size() && groups[i] != &toneColorGroup(); ++i)
        if (active[i])
            return t;
    t.active = true;
    for (int c = 0; c < 3; ++c) {
        const std::vector<float>& linear = source.decoder().table(c);
        t.tables[c].resize(linear.size());
        for (std::size_t v = 0; v < linear.size(); ++v)
            t.tables[c][v] = settings.tone.channelPart(c, toP(linear[v]));
    }
    return t;
}

// How far the band must reach beyond the pixels it delivers: each active
// group's reach added up from the last group back, where a group that reads
// the band as an earlier group saw it widens that earlier group's margin
// instead. `used` gets, per group, how far beyond the delivered pixels its
// output is read.
int bandMargin(const RenderSettings& settings, const std::vector<bool>& active, std::vector<int>& used)
{
    const auto& groups = correctionGroups();
    std::vector<int> earlier(groups.size(), 0);
    used.assign(groups.size(), 0);
    int need = 0; // at the input of the group being looked at
    for (std::size_t i = groups.size(); i-- > 0;) {
        const int after = need;
        used[i] = after;
        if (active[i]) {
            need = groups[i]->reach(settings) + after;
            if (const CorrectionGroup* k = groups[i]->readsBandOf(settings)) {
                const auto at = std::find(groups.begin(), groups.end(), k);
                if (at != groups.end()) {
                    const std::size_t ki = std::size_t(at - groups.begin());
                    earlier[ki] = std::max(earlier[ki], groups[i]->earlierReach(settings) + after);
                }
            }
        }
        need = std::max(need, earlier[i]);
    }
    return need;
}

// Reads the output rectangle `rect` of the level into `band` (p-domain),
// turning the input as the rotation asks: linear light, or through the
// channel tables when they are active (then the p-domain, with tone and
// color's per-channel part).
void fetchBand(const SourceImage& source, int level, int rotation, const PixelRect& rect, FloatImage& band,
               const ChannelTables& channels)
{
    const int inW = levelSide(source.width(), level), inH = levelSide(source.height(), level);
    band.resize(rect.width, rect.height, 3);
    const auto fetch = [&](const PixelRect& r, FloatImage& out) {
        if (channels.active)
            source.fetchThrough(r, channels.tables, out, 0, 0);
        else
            source.fetchLinear(level, r, out, 0, 0);
    };
    if ((rotation & 3) == 0) {
        fetch(rect, band);
    } else {
        thread_local FloatImage input;
        const PixelRect in = toInputRect(rect, rotation, inW, inH);
        input.resize(in.width, in.height, 3);
        fetch(in, input);
        for (int c = 0; c < 3; ++c)
            for (int y = 0; y < rect.height; ++y) {
                float* d = band.row(c, y);
                for (int x = 0; x < rect.width; ++x) {
                    // Band pixel (x, y) shows input pixel (ix, iy) of `in`.
                    int ix, iy;
                    switch (rotation & 3) {
                    case 1: ix = y; iy = in.height - 1 - x; break;
                    case 2: ix = in.width - 1 - x; iy = in.height - 1 - y; break;
                    default: ix = in.width - 1 - y; iy = x; break;
                    }
                    d[x] = input.at(c, ix, iy);
                }
            }
    }
}

// Counts the finished bands of a render and reports the rows above the first
// band row that is not finished yet.
class BandRows {
public:
    BandRows(int bandRows, int columns, int bandHeight, int height, const RowsDone& report)
        : m_columns(columns), m_bandHeight(bandHeight), m_height(height), m_report(report),
          m_pieces(report ? std::size_t(bandRows) : 0, 0)
    {
    }

    void finished(int band)
    {
        if (!m_report)
            return;
        int rows = 0;
        {
            std::lock_guard lock(m_mutex);
            const std::size_t row = std::size_t(band / m_columns);
            if (++m_pieces[row] < m_columns || row != m_complete)
                return;
            while (m_complete < m_pieces.size() && m_pieces[m_complete] == m_columns)
                ++m_complete;
            rows = std::min(m_height, int(m_complete) * m_bandHeight);
        }
        m_report(rows);
    }

private:
    const int m_columns, m_bandHeight, m_height;
    const RowsDone& m_report;
    std::mutex m_mutex;
    std::vector<int> m_pieces; // finished tiles of each band row
    std::size_t m_complete = 0; // band rows finished from the top
};

// What every band of a render shares: the settings made for the level, the
// groups that act, the channel tables and the margin a band reads.
struct Plan {
    RenderSettings settings;
    std::vector<bool> active;
    ChannelTables channels;
    int level = 0;
    int margin = 0;
    std::vector<int> used; // how far past its band's kept pixels each group's output is read
    int outW = 0;
    int outH = 0;
    BandGeometry geometry;
};

void makePlan(const SourceImage& source, const RenderSettings& settingsIn, int level, Plan& plan)
{
    const auto& groups = correctionGroups();
    plan.level = level;
    plan.settings = settingsIn;
    for (const CorrectionGroup* group : groups)
        group->toLevel(plan.settings, level, source);
    plan.active.assign(groups.size(), false);
    for (std::size_t i = 0; i < groups.size(); ++i)
        plan.active[i] = groups[i]->active(plan.settings);
    plan.channels = channelTables(source, plan.settings, level, plan.active);
    outputLevelSize(source, plan.settings.rotation, level, plan.outW, plan.outH);
    plan.margin = bandMargin(plan.settings, plan.active, plan.used);
    plan.geometry.level = level;
    plan.geometry.rotation = plan.settings.rotation;
    plan.geometry.inputWidth = source.width();
    plan.geometry.inputHeight = source.height();
}

// The planes a band is rendered in.
struct BandBuffers {
    FloatImage image;
    BandPlanes planes;
    std::vector<int> generations;
};

// Renders the band `core` (output pixels of the plan's level) with its
// margins into the buffers and hands its rows to the sink, relative to
// `area`. The buffers are made for bands of up to largestWidth x
// largestHeight pixels.
void renderBand(const SourceImage& source, const Plan& plan, const PixelRect& core, const PixelRect& area,
                int largestWidth, int largestHeight, BandBuffers& buffers, const RowSink& sink)
{
    const auto& groups = correctionGroups();
    const PixelRect padded = core.inflated(plan.margin).intersected({0, 0, plan.outW, plan.outH});
    const std::size_t largestPlane = std::size_t(FloatImage::strideFor(largestWidth)) * std::size_t(largestHeight);
    FloatImage& image = buffers.image;
    BandPlanes& planes = buffers.planes;
    std::vector<int>& generations = buffers.generations;
    image.reserve(largestWidth, largestHeight, 3);
    fetchBand(source, plan.level, plan.settings.rotation, padded, image, plan.channels);
    planes.begin(image, largestPlane);
    generations.assign(groups.size(), -1);
    Band band{image, plan.geometry, planes, &source, plan.channels.active, &generations, {}};
    band.geometry.originX = padded.x;
    band.geometry.originY = padded.y;

    bool pDomain = plan.channels.active;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (!pDomain && !groups[i]->linear()) {
            toPDomain(image);
            planes.advance();
            pDomain = true;
        }
        generations[i] = planes.generation();
        if (!plan.active[i])
            continue;
        band.needed = PixelRect{core.x - padded.x, core.y - padded.y, core.width, core.height}
                          .inflated(plan.used[i])
                          .intersected({0, 0, padded.width, padded.height});
        groups[i]->apply(band, plan.settings);
        planes.advance();
    }
    if (!pDomain)
        toPDomain(image);

    const int dx = core.x - padded.x, dy = core.y - padded.y;
    for (int y = 0; y < core.height; ++y)
        sink(core.x - area.x, core.y - area.y + y, image.row(0, dy + y) + dx, image.row(1, dy + y) + dx,
             image.row(2, dy + y) + dx, core.width);
}

} // namespace

bool renderArea(const SourceImage& source, const RenderSettings& settingsIn, int level, const PixelRect& area,
                const RowSink& sink, const std::function<bool(double done)>& poll, const RowsDone& rowsDone,
                const RowsRoom& room)
{
    if (area.empty())
        return true;
    // Level 1 holds four times the samples of an 8-bit photograph: it is
    // built for a render of a quarter of it or more; a smaller one (a loupe)
    // reads its rows made from the stored pixels on the way.
    if (level > 1 || (level == 1 && 4 * std::int64_t(area.width) * area.height >=
                                        std::int64_t(levelSide(source.width(), 1)) * levelSide(source.height(), 1)))
        source.ensureLevel(level);
    Plan plan;
    makePlan(source, settingsIn, level, plan);
    const int margin = plan.margin;

    // Bands of whole rows: enough of them to keep every core busy and to
    // poll often, small enough to stay in the cache, and tall enough that
    // the margins, read and filtered again by the neighbouring band, stay a
    // small overhead (a band of 12 margins does a sixth more work).
    const int threads = ThreadPool::instance().concurrency();
    const int share = (area.height + 2 * threads - 1) / (2 * threads);
    int bandHeight = std::max({8, (area.height + 4 * threads - 1) / (4 * threads)});
    bandHeight = std::min(bandHeight, std::max(8, kBandCachePixels / std::max(area.width, 1)));
    bandHeight = std::max({bandHeight, 2 * margin, std::min(12 * margin, share)});
    // A reader that takes the rows as they are published (a save writing
    // its strips) runs beside the render: it keeps a processor of its own,
    // or it falls behind and finishes alone after the render.
    const int renderThreads = rowsDone ? std::max(1, threads - 1) : threads;
    int tileWidth = area.width;
    if (margin > 0 && 2 * margin > share) {
        // An area small beside its margins: tiles instead of bands.
        const Tiling tiling = tilesWithMargins(area, margin, renderThreads);
        tileWidth = tiling.width;
        bandHeight = tiling.height;
    } else if (margin > 0) {
        tileWidth = std::min(area.width, std::max(8 * margin, kTilePixels / (bandHeight + 2 * margin) - 2 * margin));
    }
    const int columns = (area.width + tileWidth - 1) / tileWidth;
    const int bands = (area.height + bandHeight - 1) / bandHeight * columns;

    // Every thread's buffers are made once for the largest band with its
    // margins; grown from a first, smaller band they would be made twice.
    const int largestWidth = std::min(tileWidth + 2 * margin, plan.outW);
    const int largestHeight = std::min(bandHeight + 2 * margin, plan.outH);

    // Bands are handed out in order and finish nearly so: the rows above the
    // first band still running are done.
    BandRows finishedRows(bands / columns, columns, bandHeight, area.height, rowsDone);

    auto body = [&](int index) {
        const int y0 = area.y + index / columns * bandHeight;
        const int y1 = std::min(area.bottom(), y0 + bandHeight);
        const int x0 = area.x + index % columns * tileWidth;
        const int x1 = std::min(area.right(), x0 + tileWidth);
        // Bands go out in order: the ones above this, which the room may
        // wait for, are all being rendered or done.
        if (room)
            room(y1 - area.y, (renderThreads + 1) * bandHeight);
        thread_local BandBuffers buffers;
        renderBand(source, plan, PixelRect{x0, y0, x1 - x0, y1 - y0}, area, largestWidth, largestHeight, buffers,
                   sink);
        finishedRows.finished(index);
    };
    ThreadPool::Poll bandPoll;
    if (poll)
        bandPoll = [&](int finished) { return poll(double(finished) / double(bands)); };
    return ThreadPool::instance().parallelFor(bands, body, bandPoll, renderThreads);
}

struct PixelwiseRender::State {
    Plan plan;
};

PixelwiseRender::PixelwiseRender(const SourceImage& source, const RenderSettings& settings)
    : m_source(source), m_state(std::make_unique<State>())
{
    makePlan(source, settings, 0, m_state->plan);
    const auto& active = m_state->plan.active;
    m_usable = std::none_of(active.begin(), active.end(), [](bool on) { return on; }) &&
               m_state->plan.settings.rotation == 0;
}

PixelwiseRender::~PixelwiseRender() = default;

void PixelwiseRender::render(const PixelRect& area, const RowSink& sink) const
{
    if (!m_usable || area.empty())
        return;
    // Buffers of this call: the caller may be reading a band of a render of
    // its own into its thread's buffers.
    BandBuffers buffers;
    for (int y = area.y; y < area.bottom(); ++y)
        renderBand(m_source, m_state->plan, PixelRect{area.x, y, area.width, 1}, area, area.width, 1, buffers, sink);
}

} // namespace Orv::render
