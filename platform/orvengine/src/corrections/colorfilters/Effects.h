#pragma once

#include "corrections/ToneColor.h"
#include "corrections/colorfilters/ColorFilter.h"
#include "corrections/colorfilters/FilterTools.h"

#include <array>

// Effects that several color filters are made of.
namespace Orv::render::colorfilters {

// A per-pixel effect made of a function: the kernels of other groups with
// their settings, a curve, a color.
using Apply = std::function<void(FloatImage& image, const BandGeometry& geometry)>;
EffectPtr effectOf(Apply apply);

// The effects one after the other, without the null ones; null when none is left.
EffectPtr chain(std::vector<EffectPtr> effects);

// Tone and color of the whole image; null when neutral.
EffectPtr toneEffect(const ToneParams& tone);

// Per-channel gains that follow a smooth weight over the image: each channel
// is multiplied by base + slope * weight. A weight that is itself the factor
// has base 0 and slope 1.
class GainFieldEffect final : public FilterEffect {
public:
    using MakeField = std::function<Field(const BandGeometry&)>;
    GainFieldEffect(MakeField field, std::array<float, 3> base, std::array<float, 3> slope);
    void apply(FloatImage& image, const BandGeometry& geometry) const override;

private:
    MakeField m_field;
    std::array<float, 3> m_base, m_slope;
};

// An exposure that follows a smooth weight w over the image: from + (to -
// from) w, in units of `ev` EV (sliders of -1..1).
EffectPtr exposureField(GainFieldEffect::MakeField weight, float from, float to, float ev);

// Local contrast of the luminance, by tone: the structure correction's
// detail (luminance minus its blur, soft-limited) with amounts for the
// whole image and for highlights, midtones and shadows.
struct DetailAmounts {
    float amount = 0.0f, highlights = 0.0f, midtones = 0.0f, shadows = 0.0f;
    float sigma = 8.0f; // full-resolution pixels
    bool active() const { return amount != 0 || highlights != 0 || midtones != 0 || shadows != 0; }
};
EffectPtr detailEffect(const DetailAmounts& detail);

// Each pixel moved towards a blurred copy of the image by a weight: a
// constant or a smooth weight over the image.
class BlurMixEffect final : public FilterEffect {
public:
    using MakeField = std::function<Field(const BandGeometry&)>;
    BlurMixEffect(float sigma, float amount, MakeField weight = {});
    int reach(int level) const override;
    void apply(FloatImage& image, const BandGeometry& geometry) const override;

private:
    float m_sigma;
    float m_amount;
    MakeField m_weight;
};

} // namespace Orv::render::colorfilters
