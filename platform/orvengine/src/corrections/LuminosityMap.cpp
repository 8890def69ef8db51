/*
 * Replaces the three channels of a pixel with its own luminance, which leaves the band gray. The
 * switch read from the parameters lands in the render settings and decides there whether the group
 * is active.
 */
#include "corrections/LuminosityMap.h"

#include "render/ColorManagement.h"
#include "render/Pipeline.h"

namespace Orv::render {

namespace {

class LuminosityMapGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "luminosity map"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys =
            keysAt({""}, {{"LuminosityMapActive", KeyKind::Switch, 0, 0, 0, "the output is its own luminance in every channel (gray)"}});
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        out.luminosityMap = KeyReader(keys(), in.parameters).flag("LuminosityMapActive");
    }

    bool active(const RenderSettings& s) const override { return s.luminosityMap; }

    void apply(Band& band, const RenderSettings&) const override
    {
        FloatImage& image = band.image;
        for (int y = 0; y < image.height(); ++y) {
            float* r = image.row(0, y);
            float* g = image.row(1, y);
            float* b = image.row(2, y);
            for (int x = 0; x < image.width(); ++x) {
                // The weights apply to values that fromP has taken out of the p-domain, and toP
                // brings the sum back; weighting the p values directly would give a different gray
                // unless that curve were a straight line.
                const float l = toP(kLumaR * fromP(r[x]) + kLumaG * fromP(g[x]) + kLumaB * fromP(b[x]));
                r[x] = g[x] = b[x] = l;
            }
        }
    }
};

} // namespace

const CorrectionGroup& luminosityMapGroup()
{
    static const LuminosityMapGroup group;
    return group;
}

} // namespace Orv::render
