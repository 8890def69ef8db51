/*
 * Tints a preview red where the masks of chosen local adjustments lie. Reading collects the ids to
 * show, other groups ask for them through the id lookup and fill the shared mask plane, and the
 * drawing here blends that plane over the image. The plane therefore has to be filled before this
 * group is applied.
 */
#include "corrections/RasterMasks.h"

#include "render/Pipeline.h"

#include <algorithm>

namespace Orv::render {

bool RasterMaskParams::shows(const std::string& id) const
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

namespace {

// How much of the red a pixel under a full mask gets.
constexpr float kOpacity = 0.5f;

class RasterMasksGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "raster masks"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = keysAt(
            {""}, {{"RasterizationMaskArray", KeyKind::List, 0, 0, 0, "previews: the masks of the local adjustments of these ids, in red over the image"},
                   {"RasterizationMaskArray[]", KeyKind::Text, 0, 0, 0, "the id of a local adjustment"}});
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        // Leaving the id list empty is what keeps the group inactive in a final render.
        if (!in.preview)
            return;
        for (const Value& id : KeyReader(keys(), in.parameters).value("RasterizationMaskArray").AsValueArray())
            if (id.GetType() == Value::kString)
                out.rasterMasks.ids.push_back(id.AsString());
    }

    bool active(const RenderSettings& s) const override { return s.rasterMasks.active(); }

    void apply(Band& band, const RenderSettings&) const override
    {
        // No plane means no mask was written for this band, and the image stays as it is.
        const float* mask = band.planes.filled(kRasterMaskSlot);
        if (!mask)
            return;
        FloatImage& image = band.image;
        const int stride = band.planes.stride();
        for (int y = 0; y < image.height(); ++y) {
            float* r = image.row(0, y);
            float* g = image.row(1, y);
            float* b = image.row(2, y);
            const float* m = mask + std::size_t(y) * stride;
            for (int x = 0; x < image.width(); ++x) {
                // A full mask gives a = 0.5, which moves a pixel halfway to pure red: (0.2, 0.6,
                // 0.4) becomes (0.6, 0.3, 0.2). The clamp keeps a mask value outside 0..1 from
                // overshooting that blend.
                const float a = kOpacity * std::clamp(m[x], 0.0f, 1.0f);
                r[x] += a * (1.0f - r[x]);
                g[x] -= a * g[x];
                b[x] -= a * b[x];
            }
        }
    }
};

} // namespace

const CorrectionGroup& rasterMasksGroup()
{
    static const RasterMasksGroup group;
    return group;
}

} // namespace Orv::render
