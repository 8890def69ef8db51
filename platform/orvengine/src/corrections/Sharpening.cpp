#include "corrections/Sharpening.h"

#include "render/Filters.h"
#include "render/Kernels.h"
#include "render/Pipeline.h"
#include "render/VectorKernels.h"

#include <algorithm>
#include <cmath>

namespace Orv::render {

int SharpenParams::reach() const
{
    return active() ? gaussianReach(radius) : 0;
}

namespace {

class SharpeningGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "sharpening"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = [] {
            std::vector<Key> k = keysAt(
                {""},
                {{"UnsharpMaskRadius", KeyKind::Number, 0.1, 20, 1.0, "unsharp mask on the luminance: Gaussian sigma, its kernel reaching 3 sigma"},
                 {"UnsharpMaskAmount", KeyKind::Number, 0, 500, 0, "its amount, %"},
                 {"UnsharpMaskThreshold", KeyKind::Number, 0, 255, 0, "details below it untouched, ramping in over one more threshold"},
                 {"OutputSharpeningStrength", KeyKind::Number, 0, 200, 100, "unsharp mask of amount strength / 100"},
                 slider("OutputRazodivazFocus", "radius 1.2 x 2^-focus of the output sharpening"),
                 {"VorUduzorariStrength", KeyKind::Number, 0, 100, 50, "unsharp mask of radius 0.8, amount strength / 100"}});
            addKeys(k, keysAt({"DuvuroLumoParams/GlobalAdjustments"},
                              {slider("fineStructure", "positive: unsharp mask of radius 1")}));
            return k;
        }();
        return keys;
    }

    // The plain unsharp mask, the output sharpening, the adaptive
    // pre-sharpening and the fine structure all drive the one unsharp mask.
    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        SharpenParams& s = out.sharpen;
        if (top.isGroup("DuvuroLumoParams")) {
            const float fine = top.at("DuvuroLumoParams").at("GlobalAdjustments").slider("fineStructure");
            if (fine > 0.0f) {
                s.radius = std::max(s.radius, 1.0f);
                s.amount += fine;
            }
        }
        if (top.has("UnsharpMaskAmount")) {
            s.radius = float(top.number("UnsharpMaskRadius"));
            s.amount += float(top.number("UnsharpMaskAmount") / 100.0);
            s.threshold = float(top.number("UnsharpMaskThreshold") / 255.0);
        }
        if (top.has("OutputSharpeningStrength")) {
            const float focus = top.slider("OutputRazodivazFocus");
            s.radius = std::max(s.radius, 1.2f * std::exp2(-focus));
            s.amount += float(top.number("OutputSharpeningStrength") / 100.0);
        }
        if (top.has("VorUduzorariStrength")) {
            s.radius = std::max(s.radius, 0.8f);
            s.amount += float(top.number("VorUduzorariStrength") / 100.0);
        }
    }

    void toLevel(RenderSettings& settings, int level, const SourceImage&) const override
    {
        SharpenParams& s = settings.sharpen;
        s.radius = s.radius / float(1 << level);
        if (s.radius < 0.35f)
            s.amount = 0.0f; // finer than a pixel of this level: nothing to see
    }

    bool active(const RenderSettings& s) const override { return s.sharpen.active(); }
    int reach(const RenderSettings& s) const override { return s.sharpen.reach(); }

    void apply(Band& band, const RenderSettings& settings) const override
    {
        const SharpenParams& params = settings.sharpen;
        FloatImage& image = band.image;
        const int w = image.width(), h = image.height(), stride = image.stride();
        const float* luma = band.planes.luma();
        const float* blur = band.planes.gaussianLuma(params.radius);
        const float amount = params.amount, thr = params.threshold;
        const float soft = 1.0f / std::max(thr, 1e-4f);
        const bool vector = vectorKernels();
        for (int y = 0; y < h; ++y) {
            float* r = image.row(0, y);
            float* g = image.row(1, y);
            float* b = image.row(2, y);
            const float* l = luma + std::size_t(y) * stride;
            const float* m = blur + std::size_t(y) * stride;
            for (int x = vector ? simd::sharpenDetail(r, g, b, l, m, w, amount, thr) : 0; x < w; ++x) {
                const float d = l[x] - m[x];
                // Details below the threshold stay as they are; above it the
                // gain ramps in over one more threshold width.
                const float weight = std::clamp((std::abs(d) - thr) * soft, 0.0f, 1.0f);
                const float delta = amount * d * (thr > 0.0f ? weight : 1.0f);
                r[x] += delta;
                g[x] += delta;
                b[x] += delta;
            }
        }
    }
};

} // namespace

const CorrectionGroup& sharpeningGroup()
{
    static const SharpeningGroup group;
    return group;
}

} // namespace Orv::render
