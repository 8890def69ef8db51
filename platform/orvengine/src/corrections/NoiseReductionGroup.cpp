#include "corrections/NoiseReductionGroup.h"

#include "render/Pipeline.h"
#include "render/SourceImage.h"

namespace Orv::render {

namespace {

class NoiseReductionGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "noise reduction"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = keysAt(
            {""},
            {{"QuellContrastNoise", KeyKind::Number, 0, 200, 100, "noise reduction of the luminance: 0 none, 100 the recommended strength, 200 the strongest"},
             {"QuellColorNoise", KeyKind::Number, 0, 200, 100, "noise reduction of the color"},
             {"QuellEdgePreservation", KeyKind::Switch, 0, 0, 0, "weakens the luminance smoothing (with the strength below)"},
             {"QuellEdgePreservationStrength", KeyKind::Number, 0, 1, 0.5, "the luminance strength times 1 - strength / 2"}});
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        if (!top.has("QuellContrastNoise") && !top.has("QuellColorNoise"))
            return;
        NoiseParams& n = out.noise;
        n.luminance = float(top.number("QuellContrastNoise") / 100.0);
        n.chrominance = float(top.number("QuellColorNoise") / 100.0);
        if (top.flag("QuellEdgePreservation"))
            n.luminance *= 1.0f - 0.5f * float(top.number("QuellEdgePreservationStrength"));
    }

    void toLevel(RenderSettings& s, int level, const SourceImage& source) const override
    {
        if (s.noise.active())
            s.noise = s.noise.atLevel(source.statistics().noise, level);
    }

    bool active(const RenderSettings& s) const override { return s.noise.active(); }
    int reach(const RenderSettings& s) const override { return s.noise.reach(); }

    void apply(Band& band, const RenderSettings& s) const override
    {
        applyNoiseReduction(band.image, band.geometry.originX, band.geometry.originY, s.noise);
    }
};

} // namespace

const CorrectionGroup& noiseReductionGroup()
{
    static const NoiseReductionGroup group;
    return group;
}

} // namespace Orv::render
