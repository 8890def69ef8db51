/*
 * Darkens or lightens an image towards its edges and ties that step into the correction pipeline.
 * read() turns the parameter dictionary into VignetteParams, active() tells whether there is
 * anything to do, and apply() hands the band's pixels and geometry to applyVignette(). Distances
 * are measured in normalised input coordinates, not in band pixels, so the falloff follows the
 * whole input and not the band.
 */
#include "corrections/Vignette.h"

#include "render/Kernels.h"
#include "render/PixelMath.h"
#include "render/Pipeline.h"
#include "render/VectorKernels.h"

#include <algorithm>
#include <cmath>

namespace Orv::render {

void applyVignette(FloatImage& image, const BandGeometry& geometry, const VignetteParams& params)
{
    if (!params.active())
        return;
    const float aspect = float(geometry.inputWidth) / float(geometry.inputHeight);
    const float e = std::clamp(params.shape, 1.0f, 8.0f);
    // The cap of 0.98 leaves the ramp some width: it then ends at 1 + 0.02 * 0.4 = 1.008, so the
    // two edges given to smoothstep never meet. A size of 0.5 ramps from 0.5 to 1.2.
    const float inner = std::clamp(params.size, 0.0f, 0.98f);
    // At strength -1 the light falls to 1 - 0.9 = 0.1 and not to black; at +1 it rises to 1.9.
    const float strength = std::clamp(params.strength, -1.0f, 1.0f) * 0.9f;
    const bool vector = vectorKernels();
    // Holds the same terms as the scalar loop below. A change to one must be made in the other, or
    // the pixels the loop finishes at the end of a row would not match the rest.
    const simd::VignetteShape shape{params.centerX, params.centerY, std::sqrt(aspect), e, inner,
                                    1.0f + (1.0f - inner) * 0.4f, strength,
                                    std::max(std::sqrt(aspect), 1.0f / std::sqrt(aspect))};
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        float* r = image.row(0, y);
        float* g = image.row(1, y);
        float* b = image.row(2, y);
        const int done = vector ? simd::vignette(r, g, b, w, geometry.rowPlace(y), shape) : 0;
        for (int x = done; x < w; ++x) {
            float nx, ny;
            geometry.toInput(x, y, nx, ny);
            // Superellipse distance, 1 at the middle of the farthest edge.
            const float dx = std::abs(nx - params.centerX) * 2.0f * std::sqrt(aspect);
            const float dy = std::abs(ny - params.centerY) * 2.0f / std::sqrt(aspect);
            // For a 3:2 input centred at 0.5, the middle of the right edge gives 1.22 / 1.22 = 1
            // and the middle of the top edge 0.82 / 1.22 = 0.67.
            const float d = std::pow(std::pow(dx, e) + std::pow(dy, e), 1.0f / e) /
                            std::max(std::sqrt(aspect), 1.0f / std::sqrt(aspect));
            const float fall = smoothstep(inner, 1.0f + (1.0f - inner) * 0.4f, d);
            // The gain applies to linear light while the pixels hold its square root, so light cut
            // to 0.1 means a factor of 0.32.
            const float factor = std::sqrt(std::max(1.0f + strength * fall, 0.0f));
            r[x] *= factor;
            g[x] *= factor;
            b[x] *= factor;
        }
    }
}

namespace {

const char* const kPlaces[] = {"DuvuroLumoParams/FinishingAdjustments", "HDRLumoToneMappingParams/Vignette"};

class VignetteGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "vignette"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = [] {
            std::vector<Key> k{{"HDRLumoToneMappingParams/Vignette", KeyKind::Group, 0, 0, 0, "the vignette keys below"}};
            addKeys(k, keysAt({kPlaces[0], kPlaces[1]},
                              {slider("vigStrength", "negative darkens the edges, positive lightens them"),
                               {"vigSize", KeyKind::Number, 0, 100, 50, "the untouched middle"},
                               {"vigShape", KeyKind::Number, 2.0, 4.5, 2.0, "2.0 round .. 4.5 nearly rectangular"},
                               {"vignetteCenterX", KeyKind::Number, 0, 1, 0.5, "centre, normalised input coordinates"},
                               {"vignetteCenterY", KeyKind::Number, 0, 1, 0.5, "centre, normalised input coordinates"}}));
            return k;
        }();
        return keys;
    }

    // readVignette() writes all five fields, so the second call leaves nothing of the first. With
    // neither group present, out.vignette stays as it came.
    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        // The tone mapping's vignette, when there is one, takes the place of
        // the black-and-white one.
        if (top.isGroup("DuvuroLumoParams"))
            readVignette(top.at("DuvuroLumoParams").at("FinishingAdjustments"), out.vignette);
        if (top.isGroup("HDRLumoToneMappingParams"))
            readVignette(top.at("HDRLumoToneMappingParams").at("Vignette"), out.vignette);
    }

    bool active(const RenderSettings& s) const override { return s.vignette.active(); }
    void apply(Band& band, const RenderSettings& s) const override
    {
        applyVignette(band.image, band.geometry, s.vignette);
    }

private:
    static void readVignette(const KeyReader& r, VignetteParams& v)
    {
        v.strength = r.slider("vigStrength");
        v.size = float(r.number("vigSize") / 100.0);
        v.shape = float(r.number("vigShape"));
        v.centerX = float(r.number("vignetteCenterX"));
        v.centerY = float(r.number("vignetteCenterY"));
    }
};

} // namespace

const CorrectionGroup& vignetteGroup()
{
    static const VignetteGroup group;
    return group;
}

} // namespace Orv::render
