/*
 * Scales linear light outside a rounded rectangle by a gain that depends on the distance from its
 * outline. read() fills the parameters from the filter's keys, and apply() hands them to
 * applyLensVignette() with the band's geometry. Outline and distance are worked out in the output
 * frame's coordinates, not the band's, so neighbouring bands join without a seam.
 */
#include "corrections/analog/LensVignette.h"

#include "corrections/analog/AnalogStack.h"
#include "corrections/analog/Common.h"
#include "render/Pipeline.h"

namespace Orv::render::analog {

void applyLensVignette(FloatImage& band, const BandGeometry& geometry, const LensVignetteParams& p)
{
    if (!p.active())
        return;
    const OutputFrame frame(geometry);
    const float W = frame.width, H = frame.height, D = frame.halfDiagonal();
    // Size 0 gives S = 1 and size 100 gives 0.5. For a 3000 x 2000 output D is about 1803; at size
    // 0, shape 100 leaves hx at 1803, takes 500 off hy for 1303, and rounds the corners by half of
    // that, about 651. Shape 0 makes hx, hy and rho all equal D, a circle that reaches the corners
    // when centred.
    const float S = (200.0f - p.size) * 0.005f;
    const float hx = (D - p.shape * std::max(H - W, 0.0f) * 0.005f) * S;
    const float hy = (D - p.shape * std::max(W - H, 0.0f) * 0.005f) * S;
    const float rho = (200.0f - p.shape) * std::min(hx, hy) * 0.005f;
    // From 5 % to 80 % of the half diagonal. The 5 % keeps the division by width below from being
    // by zero at transition 0.
    const float width = D * (0.05f + 0.75f * p.transition);
    float cx, cy;
    frame.fromInput(p.centerX, p.centerY, cx, cy);
    for (int y = 0; y < band.height(); ++y) {
        float* c[3] = {band.row(0, y), band.row(1, y), band.row(2, y)};
        // Measured from an inner rectangle smaller by rho on each side; taking rho off the
        // distance later rounds the corners.
        const float qy = std::abs(frame.y(y) - cy) - (hy - rho);
        for (int x = 0; x < band.width(); ++x) {
            // Signed distance to the rounded rectangle.
            const float qx = std::abs(frame.x(x) - cx) - (hx - rho);
            // Beyond a corner both parts count and the distance is Euclidean; beside an edge only
            // one does. Inside, both are 0 and the min() term makes d negative.
            const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - rho;
            if (d <= 0.0f)
                continue;
            // A gain of the light, as a lens gathers less of it.
            const float gain = std::max(1.0f + p.strength * smoothstep(0.0f, 1.0f, d / width), 0.0f);
            // One gain for the three channels keeps their ratios. At strength -0.5 and half the
            // width, smoothstep gives 0.5 and the gain is 0.75; the floor at 0 stops light from
            // going negative.
            for (float* ch : c)
                ch[x] *= gain;
        }
    }
}

namespace {

constexpr const char* kFilter = "FerrikLensVignette";

class LensVignetteGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "lens vignette"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = filterKeys(
            kFilter, {slider("vigStrength", "light outside the outline: negative darkens, positive lightens"),
                      {"vigSize", KeyKind::Number, 0, 100, 30, "0 the largest outline (the half diagonal) .. 100 half of it"},
                      {"vigShape", KeyKind::Number, 0, 100, 0, "0 a circle .. 100 a rounded rectangle of the output's sides"},
                      {"vigTransition", KeyKind::Number, 0, 100, 50, "width of the falloff outside the outline"},
                      {"vignetteCenterX", KeyKind::Number, 0, 1, 0.5, "centre, normalised input coordinates"},
                      {"vignetteCenterY", KeyKind::Number, 0, 1, 0.5, "centre, normalised input coordinates"}});
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const auto f = findFilter(keys(), in.parameters, kFilter);
        // Without the filter the settings are left untouched.
        if (!f)
            return;
        LensVignetteParams& v = out.analog.lensVignette;
        v.strength = f->slider("vigStrength");
        // Size and shape stay 0 to 100, the scale the outline's formulas divide by; only the
        // transition becomes 0 to 1.
        v.size = float(f->number("vigSize"));
        v.shape = float(f->number("vigShape"));
        v.transition = float(f->number("vigTransition") / 100.0);
        v.centerX = float(f->number("vignetteCenterX"));
        v.centerY = float(f->number("vignetteCenterY"));
    }

    bool linear() const override { return true; }
    bool active(const RenderSettings& s) const override { return s.analog.lensVignette.active(); }
    void apply(Band& band, const RenderSettings& s) const override
    {
        applyLensVignette(band.image, band.geometry, s.analog.lensVignette);
    }
};

} // namespace

const CorrectionGroup& lensVignetteGroup()
{
    static const LensVignetteGroup group;
    return group;
}

} // namespace Orv::render::analog
