/*
 * Reads the settings of the global tone mapping and runs the ToneMapper on each band. read()
 * blends plain sliders with the named choices of an HDR method into exposure, compression,
 * saturation and range compression. The mapper also needs statistics of the source image, which
 * toLevel() requests ahead and apply() passes on. Without the parameter group nothing is switched
 * on here.
 */
#include "corrections/ToneMappingGroup.h"

#include "render/Pipeline.h"
#include "render/SourceImage.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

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
                               slider("Saturation", "saturation after the compression, kept inside the gamut"),
                               slider("strength", "tone compression: the luminance's range around the log average pulled in (an exponent down to 0.5) or spread (up to 1.5)"),
                               {"styleStrength", KeyKind::Number, 0, 100, 50, "strength of the HDR method: its depth (range compression) and drama (saturation) times this / 100"},
                               {"depthRadioButtons", KeyKind::Text, 0, 0, 0, "the method's depth: \"Off\" 0, \"Soft\" 0.15, \"Normal\" (default) 0.3, \"Strong\" 0.5, of range compression"},
                               {"dramaRadioButtons", KeyKind::Text, 0, 0, 0, "its drama: \"Flat\" -0.3, \"Natural\" (default) 0, \"Deep\" 0.25, \"Dramatic\" 0.5, of saturation"},
                               {"detailRadioButtons", KeyKind::Text, 0, 0, 0, "accepted, not rendered"}}));
            return k;
        }();
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        // Returning early leaves out.toneMap as it was.
        if (!top.isGroup("HDRLumoToneMappingParams"))
            return;
        const KeyReader h = top.at("HDRLumoToneMappingParams");
        ToneMapParams& t = out.toneMap;
        // The group's presence alone turns the mapping on, even if its keys all keep their
        // defaults.
        t.active = true;
        t.exposure = float(h.number("Exposure"));
        // The default of 50 becomes 0.5, which puts the knee at 1 - 0.8 x 0.5 = 0.6.
        t.compression = float(h.number("ToneCompression") / 100.0);
        t.saturation = h.slider("Saturation");
        double range = h.number("strength") / 100.0;
        // The method's depth and drama count when styleStrength itself is given; without it their
        // texts are ignored.
        if (h.has("styleStrength")) {
            const double style = h.number("styleStrength") / 100.0;
            // "Normal" is not listed because it shares the fallback 0.3 with a missing or unknown
            // text. Strength 20 with styleStrength 50 and "Strong" gives 0.2 + 0.5 x 0.5 = 0.45.
            range += style * option(h.text("depthRadioButtons"), {{"Off", 0.0}, {"Soft", 0.15}, {"Strong", 0.5}}, 0.3);
            // "Natural" likewise falls back to 0. The drama adds to the Saturation slider, and the
            // sum is not limited here: 100 on the slider plus a full "Dramatic" makes 1.5.
            t.saturation += float(style * option(h.text("dramaRadioButtons"), {{"Flat", -0.3}, {"Deep", 0.25}, {"Dramatic", 0.5}}, 0.0));
        }
        // Slider and method together can leave the range, for example 1 + 0.5, so the limit is
        // applied after both are summed.
        t.rangeCompression = float(std::clamp(range, -1.0, 1.0));
    }

    // The value of a named option, the fallback for any other text.
    static double option(const std::string& text, std::initializer_list<std::pair<const char*, double>> options,
                         double fallback)
    {
        // Compares the characters exactly, so a different case or a stray space selects the
        // fallback.
        for (const auto& [name, value] : options)
            if (text == name)
                return value;
        return fallback;
    }

    void toLevel(RenderSettings& s, int, const SourceImage& source) const override
    {
        // The returned statistics are dropped; the call is made for its effect on the source. The
        // level goes unused, as none of these parameters is measured in pixels.
        if (s.toneMap.active)
            source.statistics();
    }

    bool active(const RenderSettings& s) const override { return s.toneMap.active; }
    bool linear() const override { return true; }

    void apply(Band& band, const RenderSettings& s) const override
    {
        // The statistics describe the source and not the band, so neighbouring bands are mapped
        // alike and no edge appears between them.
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
