#include "corrections/ToneMappingGroup.h"

#include "render/Pipeline.h"
#include "render/SourceImage.h"

namespace Orv::render {

namespace {

class ToneMappingGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "tone mapping"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = [] {
            std::vector<Key> k{{"HDRLumoToneMappingParams", KeyKind::Group, 0, 0, 0,
                                "turns on the global tone mapping (the keys below; its Contrast, Detail and Vignette are those of tone and color, structure and vignette)"}};
            addKeys(k, keysAt({"HDRLumoToneMappingParams"},
                              {{"Exposure", KeyKind::Number, -5, 5, 0, "EV on the image's own exposure (a merge's reference frame's)"},
                               {"ToneCompression", KeyKind::Number, 0, 100, 50, "knee at 1 - 0.8 x compression / 100; above it a shoulder brings the 99.9th percentile onto white"},
                               slider("Saturation", "saturation after the compression, kept inside the gamut")}));
            return k;
        }();
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        if (!top.isGroup("HDRLumoToneMappingParams"))
            return;
        const KeyReader h = top.at("HDRLumoToneMappingParams");
        ToneMapParams& t = out.toneMap;
        t.active = true;
        t.exposure = float(h.number("Exposure"));
        t.compression = float(h.number("ToneCompression") / 100.0);
        t.saturation = h.slider("Saturation");
    }

    void toLevel(RenderSettings& s, int, const SourceImage& source) const override
    {
        if (s.toneMap.active)
            source.statistics();
    }

    bool active(const RenderSettings& s) const override { return s.toneMap.active; }
    bool linear() const override { return true; }

    void apply(Band& band, const RenderSettings& s) const override
    {
        ToneMapper(s.toneMap, band.source->statistics()).apply(band.image);
    }
};

} // namespace

const CorrectionGroup& toneMappingGroup()
{
    static const ToneMappingGroup group;
    return group;
}

} // namespace Orv::render
