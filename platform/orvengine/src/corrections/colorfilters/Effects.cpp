/*
 * Builds the reusable effects from which the filters are composed. The factory functions return
 * null for settings they recognise as neutral, and chain() drops those nulls, so a filter can list
 * its parts without checking them. Effects that blur scale their full-resolution sigma to the
 * band's level, in reach() as well as in apply(), so that both speak of the same blur.
 */
#include "corrections/colorfilters/Effects.h"

#include "corrections/Structure.h"
#include "render/Filters.h"
#include "render/PixelMath.h"

#include <algorithm>
#include <cmath>

namespace Orv::render::colorfilters {

namespace {

// Inherits a reach of 0, so the wrapped function must not depend on neighbouring pixels.
class FunctionEffect final : public FilterEffect {
public:
    explicit FunctionEffect(Apply apply) : m_apply(std::move(apply)) {}
    void apply(FloatImage& image, const BandGeometry& geometry) const override { m_apply(image, geometry); }

private:
    Apply m_apply;
};

class DetailEffect final : public FilterEffect {
public:
    explicit DetailEffect(const DetailAmounts& d) : m_detail(d) {}
    int reach(int level) const override { return blurReach(radiusAtLevel(m_detail.sigma, level)); }
    void apply(FloatImage& image, const BandGeometry& geometry) const override
    {
        StructureParams params;
        params.amount = m_detail.amount;
        params.highlights = m_detail.highlights;
        params.midtones = m_detail.midtones;
        params.shadows = m_detail.shadows;
        params.sigma = radiusAtLevel(m_detail.sigma, geometry.level);
        float* luma = scratchPlane(0, image);
        float* blur = scratchPlane(1, image);
        // Luma and blur need separate planes, and both are filled before the image is changed.
        lumaPlane(image, luma);
        smoothBlur(luma, blur, image.width(), image.height(), image.stride(), boxRadiusForSigma(params.sigma));
        addStructure(image, luma, blur, params);
    }

private:
    DetailAmounts m_detail;
};

} // namespace

EffectPtr effectOf(Apply apply)
{
    return std::make_shared<FunctionEffect>(std::move(apply));
}

EffectPtr chain(std::vector<EffectPtr> effects)
{
    effects.erase(std::remove(effects.begin(), effects.end(), nullptr), effects.end());
    if (effects.empty())
        return nullptr;
    // A single remaining effect is returned as it is, without a chain around it.
    return effects.size() == 1 ? effects.front() : std::make_shared<EffectChain>(std::move(effects));
}

EffectPtr toneEffect(const ToneParams& tone)
{
    if (tone.neutral())
        return nullptr;
    // The color settings are prepared once, when the effect is made, and reused for every band.
    return effectOf([color = ToneColor(tone)](FloatImage& image, const BandGeometry&) {
        for (int y = 0; y < image.height(); ++y)
            color.apply(image.row(0, y), image.row(1, y), image.row(2, y), image.width());
    });
}

EffectPtr detailEffect(const DetailAmounts& detail)
{
    return detail.active() ? std::make_shared<DetailEffect>(detail) : nullptr;
}

GainFieldEffect::GainFieldEffect(MakeField field, std::array<float, 3> base, std::array<float, 3> slope)
    : m_field(std::move(field)), m_base(base), m_slope(slope)
{
}

void GainFieldEffect::apply(FloatImage& image, const BandGeometry& geometry) const
{
    // The field is made once per band, its weights once per row, and all three channels share
    // them. A base of 1, a slope of -0.5 and a weight of 0.4 multiply the pixel by 0.8.
    const Field field = m_field(geometry);
    float* weight = scratchPlane(0, image);
    for (int y = 0; y < image.height(); ++y) {
        fieldRow(geometry, y, image.width(), field, weight);
        for (int c = 0; c < 3; ++c) {
            float* p = image.row(c, y);
            const float base = m_base[c], slope = m_slope[c];
            for (int x = 0; x < image.width(); ++x)
                p[x] *= base + slope * weight[x];
        }
    }
}

EffectPtr exposureField(GainFieldEffect::MakeField weight, float from, float to, float ev)
{
    if (from == 0.0f && to == 0.0f)
        return nullptr;
    return std::make_shared<GainFieldEffect>(
        [=](const BandGeometry& g) {
            // Held by value in the returned field, which outlives this call. From 0 to 1 at 2 EV,
            // a weight of 0.5 gives exp2(0.5), about 1.41 in the p-domain, which is one stop.
            const Field w = weight(g);
            // p-domain values take the square root of the factor.
            return Field([=](float nx, float ny) { return std::exp2(0.5f * ev * (from + (to - from) * w(nx, ny))); });
        },
        std::array<float, 3>{0, 0, 0}, std::array<float, 3>{1, 1, 1});
}

BlurMixEffect::BlurMixEffect(float sigma, float amount, MakeField weight)
    : m_sigma(sigma), m_amount(amount), m_weight(std::move(weight))
{
}

int BlurMixEffect::reach(int level) const
{
    return blurReach(radiusAtLevel(m_sigma, level));
}

void BlurMixEffect::apply(FloatImage& image, const BandGeometry& geometry) const
{
    const FloatImage& blurred = blurredCopy(image, radiusAtLevel(m_sigma, geometry.level));
    const Field field = m_weight ? m_weight(geometry) : Field();
    float* weight = scratchPlane(0, image);
    const int w = image.width();
    // Without a field this one row of constant weights serves the whole image; with one, each row
    // is overwritten and then scaled by the amount.
    std::fill(weight, weight + w, m_amount);
    for (int y = 0; y < image.height(); ++y) {
        if (field) {
            fieldRow(geometry, y, w, field, weight);
            for (int x = 0; x < w; ++x)
                weight[x] *= m_amount;
        }
        // A weight of 0.25 moves 0.4 towards a blurred 0.8 by a quarter of the way, to 0.5.
        for (int c = 0; c < 3; ++c) {
            float* p = image.row(c, y);
            const float* q = blurred.row(c, y);
            for (int x = 0; x < w; ++x)
                p[x] += weight[x] * (q[x] - p[x]);
        }
    }
}

} // namespace Orv::render::colorfilters
