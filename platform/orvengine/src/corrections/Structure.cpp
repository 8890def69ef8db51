/*
 * Adds local contrast by pushing each pixel away from, or toward, a wide blur of the luminance.
 * The group's read() sums sliders from several parameter groups into one amount plus three zone
 * weights, and toLevel() then scales the blur to the pyramid level. apply() takes the luminance
 * and its blur from the band's planes and hands both to addStructure(), which writes the image in
 * place. reach() and apply() derive the box radius from the same sigma, so toLevel() has to run
 * before either of them.
 */
#include "corrections/Structure.h"

#include "corrections/ToneColor.h"
#include "render/Filters.h"
#include "render/Kernels.h"
#include "render/PixelMath.h"
#include "render/Pipeline.h"
#include "render/VectorKernels.h"

#include <algorithm>
#include <cmath>

namespace Orv::render {

int StructureParams::reach() const
{
    return active() ? 3 * boxRadiusForSigma(sigma) + 1 : 0;
}

void addStructure(FloatImage& image, const float* luma, const float* blur, const StructureParams& params)
{
    const int w = image.width(), h = image.height(), stride = image.stride();
    const bool vector = vectorKernels();
    for (int y = 0; y < h; ++y) {
        float* r = image.row(0, y);
        float* g = image.row(1, y);
        float* b = image.row(2, y);
        const float* l = luma + std::size_t(y) * stride;
        const float* m = blur + std::size_t(y) * stride;
        // The vector kernel returns how many pixels of the row it has finished, and the scalar
        // loop takes over from there. Both must follow the same formula, or a seam shows where
        // they meet.
        const int done = vector ? simd::structureDetail(r, g, b, l, m, w, params.amount, params.highlights,
                                                        params.midtones, params.shadows)
                                : 0;
        for (int x = done; x < w; ++x) {
            const float d = l[x] - m[x];
            // The zone weights look at the blur m and not at the pixel, so fine detail does not
            // switch zones from one pixel to the next. Highlights count from 0.5 and fully from
            // 0.85; shadows count fully up to 0.15 and fade out at 0.5.
            const float amount = params.amount + params.highlights * smoothstep(0.5f, 0.85f, m[x]) +
                                 params.midtones * bump(m[x], 0.5f, 0.22f) +
                                 params.shadows * (1.0f - smoothstep(0.15f, 0.5f, m[x]));
            // One delta for all three channels keeps their differences. With amount 1 and d = 0.1
            // it is 0.15 / 1.6, about 0.094; however large d gets, it stays below 0.25 times the
            // amount.
            const float delta = structureDelta(amount, d);
            r[x] += delta;
            g[x] += delta;
            b[x] += delta;
        }
    }
}

namespace {

class StructureGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "structure"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = [] {
            std::vector<Key> k = keysAt({"TamberParams"}, tamberStructureSliders());
            // At the top level the short name "structure" is left out; read() passes the same
            // false, and the two must agree.
            addKeys(k, keysAt({""}, tamberStructureSliders(false)));
            addKeys(k, keysAt({"DuvuroLumoParams/GlobalAdjustments"},
                              {slider("globalStructure", "local contrast"),
                               slider("hiStructure", "local contrast of the highlights"),
                               slider("medStructure", "local contrast of the midtones"),
                               slider("loStructure", "local contrast of the shadows")}));
            addKeys(k, keysAt({"HDRLumoToneMappingParams"}, {slider("Detail", "local contrast")}));
            addKeys(k, keysAt({""}, {slider("OutputRazodivazStructure", "local contrast, half weight (with OutputSharpeningStrength)"),
                                     slider("OutputRazodivazLocalContrast", "local contrast, half weight (with OutputSharpeningStrength)")}));
            return k;
        }();
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        float structure = 0.0f;
        readTamberStructure(top.at("TamberParams"), structure);
        readTamberStructure(top, structure, false);
        if (top.isGroup("DuvuroLumoParams")) {
            const KeyReader g = top.at("DuvuroLumoParams").at("GlobalAdjustments");
            structure += g.slider("globalStructure");
            // The zone weights go straight into the settings, while the global amount is gathered
            // in a local first.
            out.structure.highlights += g.slider("hiStructure");
            out.structure.midtones += g.slider("medStructure");
            out.structure.shadows += g.slider("loStructure");
        }
        if (top.isGroup("HDRLumoToneMappingParams"))
            structure += top.at("HDRLumoToneMappingParams").slider("Detail");
        // These two sliders count when an output sharpening strength is given with them. Both at
        // 100 add 0.5 + 0.5 = 1 to the amount.
        if (top.has("OutputSharpeningStrength"))
            structure += 0.5f * top.slider("OutputRazodivazStructure") + 0.5f * top.slider("OutputRazodivazLocalContrast");
        out.structure.amount += structure;
    }

    void toLevel(RenderSettings& s, int level, const SourceImage&) const override
    {
        // A level is 2^level times smaller, so the blur shrinks with it: sigma 8 becomes 2 at
        // level 2, and 0.5 at level 4, which is raised to 0.6. The result overwrites sigma, so a
        // second call on the same settings would shrink it again.
        s.structure.sigma = std::max(0.6f, s.structure.sigma / float(1 << level));
    }

    bool active(const RenderSettings& s) const override { return s.structure.active(); }
    int reach(const RenderSettings& s) const override { return s.structure.reach(); }

    void apply(Band& band, const RenderSettings& settings) const override
    {
        const StructureParams& params = settings.structure;
        addStructure(band.image, band.planes.luma(), band.planes.smoothLuma(boxRadiusForSigma(params.sigma)), params);
    }
};

} // namespace

const CorrectionGroup& structureGroup()
{
    static const StructureGroup group;
    return group;
}

} // namespace Orv::render
