/*
 * Works out the strength, size, softness and seed of the film's grain and hands them to
 * applyGrain, which draws it. The values come from the film filter, adjusted by the character its
 * grain type names, or from the black-and-white film parameters. The latter are read last and set
 * all four values, so they win when both are present.
 */
#include "corrections/analog/FilmGrain.h"

#include "corrections/analog/AnalogStack.h"
#include "render/Pipeline.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Orv::render::analog {

// Names must match the table exactly. Any other text, including an empty one, gets a
// default-constructed character.
GrainCharacter grainCharacter(const std::string& grainType)
{
    // Slow films have fine, soft grain; fast films coarse, hard grain;
    // slides are finer than negatives, instant film soft and large.
    static const std::map<std::string, GrainCharacter> types{
        {"Color Negative 100", {0.8f, 0.7f, 0.3f}},  {"Color Negative 200", {1.0f, 0.85f, 0.2f}},
        {"Color Negative 400", {1.25f, 1.0f, 0.1f}}, {"Color Negative 800", {1.6f, 1.25f, 0.0f}},
        {"Slide 50", {0.6f, 0.55f, 0.35f}},          {"Slide 100", {0.75f, 0.7f, 0.3f}},
        {"Instant", {2.0f, 0.8f, 0.6f}},             {"Ortho 25", {0.6f, 0.6f, -0.2f}},
        {"Pan 25", {0.6f, 0.6f, 0.1f}},              {"Pan 50", {0.7f, 0.7f, 0.1f}},
        {"Pan 100", {0.9f, 0.85f, 0.0f}},            {"Pan 125", {1.0f, 0.9f, 0.0f}},
        {"Pan 200", {1.15f, 1.0f, -0.1f}},           {"Pan 400", {1.4f, 1.15f, -0.2f}},
        {"Pan 800", {1.8f, 1.35f, -0.3f}},           {"Pan 1600", {2.3f, 1.6f, -0.4f}},
        {"Infrared 200", {1.5f, 1.2f, 0.2f}},
    };
    const auto it = types.find(grainType);
    return it == types.end() ? GrainCharacter{} : it->second;
}

// Works on a copy and leaves the caller's parameters alone. Intensity and size are scaled, while
// softness is shifted. The limits matter at the ends: a size of 1 scaled by 0.4 stays at 0.5, and
// softness 0.8 shifted by 0.6 stops at 1.
GrainParams withCharacter(GrainParams g, const GrainCharacter& c)
{
    g.intensity *= c.intensity;
    g.size = std::max(0.5f, g.size * c.size);
    g.softness = std::clamp(g.softness + c.softness, -1.0f, 1.0f);
    return g;
}

namespace {

constexpr const char* kFilter = "FilmType";
constexpr std::uint32_t kFilmGrainSeed = 0xF11A5EEDu;

class FilmGrainGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "film grain"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = [] {
            std::vector<Key> k = filterKeys(
                kFilter, {{"GrainIntensity", KeyKind::Number, 0, 200, 35, "the film's grain"},
                          {"GrainSize", KeyKind::Number, 1, 10, 1.5, "grains of this many full-resolution pixels"},
                          {"GrainType", KeyKind::Text, 0, 0, 0, "the grain's character (a grain identifier)"}},
                false);
            addKeys(k, keysAt({"DuvuroLumoParams/FilmTypes"},
                              {{"grainSliderStrength", KeyKind::Number, 1, 500, 500,
                                "grains per pixel: 1 the coarsest grain .. 500 so fine that none shows"},
                               slider("grainSliderSoftness", "-100 soft .. 100 hard grain")}));
            return k;
        }();
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        GrainParams& g = out.analog.filmGrain;
        if (const auto f = findFilter(keys(), in.parameters, kFilter)) {
            g.intensity = float(f->number("GrainIntensity") / 100.0);
            g.size = float(f->number("GrainSize"));
            g.seed = kFilmGrainSeed;
            // The character needs the slider values set above, so it is applied after them. It
            // scales what is already there, and applying it twice would scale twice.
            g = withCharacter(g, grainCharacter(f->text("GrainType")));
        }
        const KeyReader top(keys(), in.parameters);
        if (top.isGroup("DuvuroLumoParams")) {
            const KeyReader film = top.at("DuvuroLumoParams").at("FilmTypes");
            // 500 grains to a pixel average out to nothing; one grain a
            // pixel is the coarsest.
            const float coarse = 1.0f - float(std::log(film.number("grainSliderStrength")) / std::log(500.0));
            // The logarithm spreads the slider evenly by ratio. A value of 1 gives coarse 1, so
            // intensity 0.9 and size 3; about 22, the square root of 500, gives 0.5, so 0.45 and
            // 2; 500 gives intensity 0, so no grain.
            g.intensity = 0.9f * coarse;
            g.size = 1.0f + 2.0f * coarse;
            // The slider's positive end means hard grain while the field counts softness, hence
            // the change of sign.
            g.softness = -film.slider("grainSliderSoftness");
            // A seed of its own gives this grain another pattern than the filter's.
            g.seed = kFilmGrainSeed + 1;
        }
    }

    bool active(const RenderSettings& s) const override { return s.analog.filmGrain.active(); }
    void apply(Band& band, const RenderSettings& s) const override
    {
        applyGrain(band.image, band.geometry, s.analog.filmGrain);
    }
};

} // namespace

const CorrectionGroup& filmGrainGroup()
{
    static const FilmGrainGroup group;
    return group;
}

} // namespace Orv::render::analog
