/*
 * Turns the sliders of two filters, the global one and the film, into one set of tone values that
 * a single per-pixel pass applies. read() adds the film's scaled values to the global ones and
 * builds the ToneColor; active() and apply() look at nothing else. The film's values come from
 * filmValues(), which lays the filter's own sliders over the named preset. Structure and film
 * grain are only written to the settings here, since apply() touches neither.
 */
#include "corrections/analog/GlobalAdjustments.h"

#include "catalogue/PresetList.h"
#include "corrections/analog/AnalogStack.h"
#include "corrections/analog/GrainTypes.h"
#include "engine/EngineLog.h"
#include "render/Pipeline.h"

namespace Orv::render::analog {

namespace {

constexpr const char* kGlobal = "FerrikGlobalAdjustments";
constexpr const char* kFilm = "FilmType";
// Not the top level's grain again.
constexpr std::uint32_t kFilmGrainSeed = 0xF11A5EEDu;

// t += d * f, for the sliders the film types set.
void addScaled(ToneParams& t, const ToneParams& d, float f)
{
    // A plain sum for each listed slider: contrast 0.2 plus a film's 0.4 at half strength gives
    // 0.4. A tone slider missing from this list would have no effect when it comes from a film.
    for (auto member : {&ToneParams::brightness, &ToneParams::contrast, &ToneParams::highlights, &ToneParams::midtones,
                        &ToneParams::shadows, &ToneParams::blacks, &ToneParams::saturation, &ToneParams::warmth,
                        &ToneParams::red, &ToneParams::green, &ToneParams::blue, &ToneParams::hue})
        t.*member += d.*member * f;
}

// The film-type preset's values with the filter's own over them.
Dictionary filmValues(const KeyReader& film)
{
    // The preset must go in first and the filter's own values second, because the later write
    // wins.
    Dictionary values;
    const std::string name = film.text("filmTypePresets");
    bool found = false;
    if (const catalogue::PresetList* list = catalogue::findPresetList("filmTypePresets"))
        for (const catalogue::Preset& preset : list->presets)
            if (preset.key == name) {
                values = Dictionary(preset.values, true);
                found = true;
            }
    // An unknown name is not an error: the warning is logged and the film's own sliders still
    // count. An empty name passes without a message.
    if (!found && !name.empty())
        ORVENGINE_LOG(engine::kLogWarning, "No film type %s; the film has no look of its own", name.c_str());
    // Looks in the raw dictionary for what the filter really holds, so a slider set to 0 replaces
    // the preset's value while an absent one leaves it alone.
    for (const KeySpec& k : tamberToneSliders()) {
        const Value v = film.dictionary().GetValueForKey(k.path);
        if (v.IsValid())
            values.SetValueForKey(k.path, v);
    }
    return values;
}

class GlobalAdjustmentsGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "global adjustments and film"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = [] {
            std::vector<KeySpec> global = tamberToneSliders();
            for (const KeySpec& k : tamberStructureSliders())
                global.push_back(k);
            // Both filters take the same tone sliders, told apart by the filter name given to
            // filterKeys(). Only the global one has structure.
            std::vector<Key> k = filterKeys(kGlobal, global);
            std::vector<KeySpec> film = tamberToneSliders();
            film.push_back({"filmTypePresets", KeyKind::Text, 0, 0, 0,
                            "the film (a texture of the engine's list \"filmTypePresets\"): its tone and color"});
            film.push_back({"filmStrength", KeyKind::Number, 0, 100, 100, "how much of the film's look shows"});
            film.push_back({"GrainIntensity", KeyKind::Number, 0, 200, 35, "the film's grain"});
            film.push_back({"GrainSize", KeyKind::Number, 1, 10, 1.5, "grains of this many full-resolution pixels"});
            film.push_back({"GrainType", KeyKind::Text, 0, 0, 0, "the grain's character (a grain identifier)"});
            addKeys(k, filterKeys(kFilm, film));
            return k;
        }();
        return keys;
    }

    bool validate(const IReadableDictionary& parameters, std::string& reason) const override
    {
        return validateStack(parameters, reason);
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        // Both filters add into t, so either may be missing.
        ToneParams t;
        if (const auto g = findFilter(keys(), in.parameters, kGlobal)) {
            readTamberTone(*g, t);
            float structure = 0.0f;
            readTamberStructure(*g, structure);
            // Added rather than assigned, so structure already in the settings is kept.
            out.structure.amount += structure;
        }
        if (const auto film = findFilter(keys(), in.parameters, kFilm)) {
            ToneParams look;
            readTamberTone(KeyReader(keys(), filmValues(*film), film->place()), look);
            // The strength scales the filter's own sliders too, as they were merged into the look
            // beforehand. The grain below does not depend on it.
            addScaled(t, look, float(film->number("filmStrength") / 100.0));
            GrainParams grain;
            // The default 35 becomes 0.35. With "Pan 400" the result is intensity 0.35 * 1.15 =
            // 0.4025 and size 1.5 * 1.4 = 2.1.
            grain.intensity = float(film->number("GrainIntensity") / 100.0);
            grain.size = float(film->number("GrainSize"));
            grain.seed = kFilmGrainSeed;
            out.filmGrain = withCharacter(grain, grainCharacter(film->text("GrainType")));
        }
        out.analog.tone = ToneColor(t);
    }

    // Film grain alone does not make this pass run.
    bool active(const RenderSettings& s) const override { return !s.analog.tone.identity(); }

    void apply(Band& band, const RenderSettings& s) const override
    {
        FloatImage& image = band.image;
        for (int y = 0; y < image.height(); ++y)
            s.analog.tone.apply(image.row(0, y), image.row(1, y), image.row(2, y), image.width());
    }
};

} // namespace

const CorrectionGroup& globalAdjustmentsGroup()
{
    static const GlobalAdjustmentsGroup group;
    return group;
}

} // namespace Orv::render::analog
