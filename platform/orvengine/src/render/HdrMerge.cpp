/*
 * Combines differently exposed frames of one scene into a single linear picture. Shift and
 * relative exposure are estimated on luminance planes, the shift first because relativeExposure
 * pairs pixels by it; both then travel in MergeInput to mergeExposures, which reads the frames at
 * full size in parallel bands. An exposure is a frame's light over the reference's, so dividing by
 * it brings pixels to the reference's scale.
 */
#include "render/HdrMerge.h"

#include "render/ColorManagement.h"
#include "render/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orv::render {

namespace {

float encodeSrgb(float l)
{
    l = std::clamp(l, 0.0f, 1.0f);
    return l <= 0.0031308f ? 12.92f * l : 1.055f * std::pow(l, 1.0f / 2.4f) - 0.055f;
}

// Luminance plane (p-domain) of an image at a level.
std::vector<float> lumaAt(const SourceImage& image, int level, int& w, int& h)
{
    w = levelSide(image.width(), level);
    h = levelSide(image.height(), level);
    FloatImage rgb(w, h, 3);
    if (level > 0)
        image.ensureLevel(level);
    image.fetchLinear(level, {0, 0, w, h}, rgb, 0, 0);
    std::vector<float> l(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            l[std::size_t(y) * w + x] =
                toP(std::max(0.0f, kLumaR * rgb.at(0, x, y) + kLumaG * rgb.at(1, x, y) + kLumaB * rgb.at(2, x, y)));
    return l;
}

struct Bitmaps {
    int w = 0, h = 0;
    std::vector<std::uint8_t> bits, mask; // above the median; far enough from it to count
};

// Each frame is split at its own median: a longer exposure brightens the pixels but keeps their
// order, so the same scene gives nearly the same bits.
Bitmaps thresholdBitmaps(const std::vector<float>& luma, int w, int h)
{
    std::vector<float> sorted = luma;
    auto mid = sorted.begin() + std::ptrdiff_t(sorted.size() / 2);
    std::nth_element(sorted.begin(), mid, sorted.end());
    const float median = *mid;
    Bitmaps b;
    b.w = w;
    b.h = h;
    b.bits.resize(luma.size());
    b.mask.resize(luma.size());
    for (std::size_t i = 0; i < luma.size(); ++i) {
        b.bits[i] = luma[i] > median;
        // Noise alone could flip pixels this close to the median, so they take no part in the
        // comparison.
        b.mask[i] = std::abs(luma[i] - median) > 0.012f;
    }
    return b;
}

// Disagreements of the bitmaps at one shift, per compared pixel.
double mismatch(const Bitmaps& ref, const Bitmaps& img, int dx, int dy)
{
    long long bad = 0, counted = 0;
    for (int y = std::max(0, -dy); y < std::min(ref.h, img.h - dy); ++y)
        for (int x = std::max(0, -dx); x < std::min(ref.w, img.w - dx); ++x) {
            const std::size_t a = std::size_t(y) * ref.w + x, b = std::size_t(y + dy) * img.w + (x + dx);
            if (ref.mask[a] && img.mask[b]) {
                ++counted;
                bad += ref.bits[a] != img.bits[b];
            }
        }
    // With no pixel to compare, a shift scores as complete disagreement, so leaving the overlap
    // never looks like a match.
    return counted ? double(bad) / double(counted) : 1.0;
}

} // namespace

float averageBrightness(const SourceImage& image)
{
    int w, h;
    const std::vector<float> l = lumaAt(image, image.statisticsLevel(), w, h);
    double sum = 0;
    // The mean is taken over encoded values, so each pixel leaves the p-domain and passes the sRGB
    // curve before it is added.
    for (float p : l)
        sum += encodeSrgb(fromP(p));
    return l.empty() ? 0.0f : float(sum / double(l.size()));
}

void alignTranslation(const SourceImage& reference, const SourceImage& image, int maxShift, int& dx, int& dy)
{
    dx = dy = 0;
    int top = 0;
    // Goes coarser until little search is left or the next level's shorter side would fall under
    // 32 pixels. For maxShift 64 on a large frame this stops at top = 5, where 64 >> 5 is 2.
    while (top < 12 && (maxShift >> top) > 2 && std::min(levelSide(reference.width(), top + 1), levelSide(reference.height(), top + 1)) >= 32)
        ++top;
    for (int level = top; level >= 0; --level) {
        int rw, rh, iw, ih;
        const std::vector<float> refLuma = lumaAt(reference, level, rw, rh);
        const std::vector<float> imgLuma = lumaAt(image, level, iw, ih);
        const Bitmaps ref = thresholdBitmaps(refLuma, rw, rh);
        const Bitmaps img = thresholdBitmaps(imgLuma, iw, ih);
        // One pixel of the coarser level covers two here, so the shift found there doubles.
        dx *= 2;
        dy *= 2;
        if (level == top) {
            dx = dy = 0;
        }
        // Only the top level searches the whole distance, 3 pixels each way in the example of
        // maxShift 64; finer levels correct the doubled shift by at most one pixel.
        const int range = level == top ? std::max(1, (maxShift >> top) + 1) : 1;
        double best = std::numeric_limits<double>::max();
        // Featureless frames score 1.0 at every shift, and the tie rule then leaves them at zero.
        int bx = dx, by = dy;
        for (int sy = dy - range; sy <= dy + range; ++sy)
            for (int sx = dx - range; sx <= dx + range; ++sx) {
                const double m = mismatch(ref, img, sx, sy);
                // Ties go to the smaller shift.
                if (m < best - 1e-9 || (std::abs(m - best) <= 1e-9 && std::abs(sx) + std::abs(sy) < std::abs(bx) + std::abs(by))) {
                    best = m;
                    bx = sx;
                    by = sy;
                }
            }
        dx = bx;
        dy = by;
    }
    // The search can overshoot: 3 pixels at level 5 already stand for 96 at full size, beyond a
    // maxShift of 64.
    dx = std::clamp(dx, -maxShift, maxShift);
    dy = std::clamp(dy, -maxShift, maxShift);
}

// Takes the median of the per-pixel luminance ratios, so moving things hardly change the result
// while they cover a minor part of the pixels used.
double relativeExposure(const SourceImage& reference, const SourceImage& image, int dx, int dy)
{
    const int level = std::max(reference.statisticsLevel() - 1, 0);
    int rw, rh, iw, ih;
    const std::vector<float> a = lumaAt(reference, level, rw, rh);
    const std::vector<float> b = lumaAt(image, level, iw, ih);
    // The shift comes in full-size pixels. The right shift rounds down, so -5 at level 1 becomes
    // -3.
    const int sx = dx >> level, sy = dy >> level;
    std::vector<float> ratios;
    for (int y = 0; y < rh; ++y)
        for (int x = 0; x < rw; ++x) {
            const int ix = x + sx, iy = y + sy;
            if (ix < 0 || iy < 0 || ix >= iw || iy >= ih)
                continue;
            const float la = fromP(a[std::size_t(y) * rw + x]), lb = fromP(b[std::size_t(iy) * iw + ix]);
            // Noise near black and clipping near white would distort the ratio, so both pixels
            // must lie between. A pair of 0.2 and 0.4 gives 2, one stop brighter.
            if (la > 0.02f && la < 0.7f && lb > 0.02f && lb < 0.7f)
                ratios.push_back(lb / la);
        }
    if (ratios.size() < 16)
        return 1.0;
    auto mid = ratios.begin() + std::ptrdiff_t(ratios.size() / 2);
    std::nth_element(ratios.begin(), mid, ratios.end());
    return double(*mid);
}

bool mergeExposures(const std::vector<MergeInput>& inputs, int reference, float ghostReduction,
                    std::vector<float>& out, const std::function<bool(double)>& poll)
{
    const SourceImage& ref = *inputs[std::size_t(reference)].image;
    const int w = ref.width(), h = ref.height();
    out.assign(std::size_t(w) * h * 3, 0.0f);
    const int n = int(inputs.size());
    // The disagreement tolerated, in stops: 0.35 at full ghost reduction, 1.6 at half.
    const float sigma = 0.35f + 2.5f * (1.0f - std::clamp(ghostReduction, 0.0f, 1.0f));
    constexpr int kBand = 32;
    const int bands = (h + kBand - 1) / kBand;
    // Rises from 0 at 0.0015 to 1 at 0.03, holds to 0.72 and is back at 0 from 0.94. It takes
    // values before the division by exposure, because clipping depends on what the frame itself
    // recorded.
    auto wellExposed = [](float l) {
        auto step = [](float e0, float e1, float x) {
            const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
            return t * t * (3 - 2 * t);
        };
        return step(0.0015f, 0.03f, l) * (1.0f - step(0.72f, 0.94f, l));
    };
    // Each band writes only its own rows of out, so the threads need no lock.
    auto body = [&](int band) {
        const int y0 = band * kBand, y1 = std::min(h, y0 + kBand);
        for (int y = y0; y < y1; ++y) {
            // One row of every input, shifted onto the reference.
            std::vector<std::vector<float>> rgb(static_cast<std::size_t>(n));
            std::vector<std::vector<std::uint8_t>> valid(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                const MergeInput& in = inputs[std::size_t(i)];
                rgb[std::size_t(i)].assign(std::size_t(w) * 3, 0.0f);
                valid[std::size_t(i)].assign(std::size_t(w), 0);
                const int iy = y + in.dy;
                if (iy < 0 || iy >= in.image->height())
                    continue;
                const int x0 = std::max(0, -in.dx), x1 = std::min(w, in.image->width() - in.dx);
                if (x1 <= x0)
                    continue;
                FloatImage row(x1 - x0, 1, 3);
                in.image->fetchLinear(0, {x0 + in.dx, iy, x1 - x0, 1}, row, 0, 0);
                for (int x = x0; x < x1; ++x) {
                    for (int c = 0; c < 3; ++c)
                        rgb[std::size_t(i)][std::size_t(x) * 3 + c] = row.at(c, x - x0, 0);
                    valid[std::size_t(i)][std::size_t(x)] = 1;
                }
            }
            float* o = out.data() + std::size_t(y) * w * 3;
            for (int x = 0; x < w; ++x) {
                const float* r0 = &rgb[std::size_t(reference)][std::size_t(x) * 3];
                const float refMax = std::max({r0[0], r0[1], r0[2]});
                const float refWeight = wellExposed(refMax);
                // Not divided by an exposure: the comparison with yi holds only if the reference's
                // own exposure is 1.0.
                const float refY = kLumaR * r0[0] + kLumaG * r0[1] + kLumaB * r0[2];
                double acc[3] = {0, 0, 0}, total = 0;
                int darkest = -1, brightest = -1;
                for (int i = 0; i < n; ++i) {
                    if (!valid[std::size_t(i)][std::size_t(x)])
                        continue;
                    const float* p = &rgb[std::size_t(i)][std::size_t(x) * 3];
                    const double e = inputs[std::size_t(i)].exposure;
                    if (darkest < 0 || e < inputs[std::size_t(darkest)].exposure)
                        darkest = i;
                    if (brightest < 0 || e > inputs[std::size_t(brightest)].exposure)
                        brightest = i;
                    float weight = wellExposed(std::max({p[0], p[1], p[2]}));
                    if (i != reference && refWeight > 0.3f && ghostReduction > 0.0f) {
                        const float yi = float((kLumaR * p[0] + kLumaG * p[1] + kLumaB * p[2]) / e);
                        // A difference of one sigma scales the weight by exp(-1), about 0.37. The
                        // 1e-4 keeps black pixels from reaching log2(0).
                        const float d = std::log2((yi + 1e-4f) / (refY + 1e-4f)) / sigma;
                        weight *= std::exp(-d * d);
                    }
                    if (i == reference)
                        weight = std::max(weight, 1e-3f); // the reference always has a say
                    for (int c = 0; c < 3; ++c)
                        acc[c] += double(weight) * p[c] / e;
                    total += weight;
                }
                // The reference's floor of 1e-3 stays below this limit, so it cannot hide a pixel
                // that no frame shows well.
                if (total < 1e-2) {
                    // Nothing well exposed: clipped everywhere. Bright pixels
                    // come from the darkest frame, dark ones from the brightest.
                    const int pick = refMax > 0.5f ? darkest : brightest;
                    // A negative pick means no frame covers the pixel; the reference's row is
                    // still zero there, so black comes out.
                    const int use = pick >= 0 ? pick : reference;
                    const float* p = &rgb[std::size_t(use)][std::size_t(x) * 3];
                    const double e = inputs[std::size_t(use)].exposure;
                    for (int c = 0; c < 3; ++c)
                        o[3 * x + c] = float(p[c] / e);
                } else {
                    for (int c = 0; c < 3; ++c)
                        o[3 * x + c] = float(acc[c] / total);
                }
            }
        }
    };
    ThreadPool::Poll p;
    // An empty poll leaves p empty, since calling an empty std::function throws. Otherwise 16 of
    // 64 finished bands report 0.25.
    if (poll)
        p = [&](int finished) { return poll(double(finished) / bands); };
    return ThreadPool::instance().parallelFor(bands, body, p);
}

} // namespace Orv::render
