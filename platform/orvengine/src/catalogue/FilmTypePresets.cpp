// The film types of the analog-effects application: nineteen films in five
// families (natural, cool, warm, faded, vivid), each in three strengths. A
// film's textures form a group named after the film; their names begin with
// it ("Akan 1" .. "Akan 3"). A texture's values are the tone and color keys
// of "TamberParams" and the grain keys, flat, as the film-type filter holds
// them; its thumbnail is the generated sample rendered with them.
#include "catalogue/PresetList.h"

#include <algorithm>
#include <string>

namespace Orv::catalogue {

namespace {

// The look of a film at full strength (-100..100, hue in degrees).
struct Look {
    double brightness, contrast, saturation, warmth, hue, highlights, shadows, red, green, blue;
};

struct Film {
    const char* name;
    Look look;
};

// Natural, cool, warm, faded and vivid films, in the order of their family.
const Film kFilms[] = {
    {"Akan", {0, 12, 8, 5, 0, 0, 0, 0, 0, 0}},
    {"Bolton", {5, 8, 12, 10, 0, -5, 5, 0, 0, 0}},
    {"Nikko", {0, 18, 4, 0, 2, -10, 0, 0, 5, 0}},
    {"Glacier", {0, 10, -10, -35, 0, 0, 0, 0, 0, 10}},
    {"Saikai", {-5, 15, -5, -25, -6, 0, 5, 0, 5, 5}},
    {"Bennett", {5, 5, -15, -40, 4, -10, 10, -5, 0, 10}},
    {"Oze", {5, 10, 10, 35, 0, 0, 5, 5, 0, 0}},
    {"Sable", {0, 15, 5, 45, -4, -5, 0, 10, 0, -5}},
    {"Fundy", {10, 5, 0, 25, 6, -10, 10, 0, 0, -10}},
    {"Asai", {0, 20, 15, 30, 0, 0, 0, 5, 5, -5}},
    {"Snowdonia", {5, -25, -30, 10, 0, -20, 30, 0, 0, 0}},
    {"Dartmoor", {0, -20, -40, 15, 5, -25, 25, 5, 0, -5}},
    {"Exmoor", {10, -30, -25, 5, -5, -15, 35, 0, 5, 0}},
    {"Pembrokeshire", {5, -15, -35, -10, 0, -20, 20, 0, 0, 5}},
    {"Northumberland", {0, -35, -45, 20, 8, -30, 40, 5, 0, -5}},
    {"Paklenica", {0, 35, 40, 5, 0, 10, -10, 0, 0, 0}},
    {"Risnjak", {-5, 40, 30, -5, -4, 5, -15, 0, 5, 0}},
    {"Mljet", {5, 30, 45, 15, 4, 0, -10, 5, 0, 0}},
    {"Kornati", {0, 45, 35, 0, 0, 15, -20, 0, 0, 5}},
};

// Strength 1, 2 and 3: half the look, the look, and half again; the grain
// grows with it.
Preset texture(const Film& film, int strength)
{
    const double f = 0.5 * strength;
    auto scaled = [f](double v, double limit) { return std::clamp(v * f, -limit, limit); };
    const Look& l = film.look;
    Dictionary values = numbers({
        {"TamberBrightness", scaled(l.brightness, 100)},
        {"TamberContrast", scaled(l.contrast, 100)},
        {"TamberSaturation", scaled(l.saturation, 100)},
        {"TamberWarmth", scaled(l.warmth, 100)},
        {"TamberHue", scaled(l.hue, 180)},
        {"LightingV3Highlights", scaled(l.highlights, 100)},
        {"TamberShadow", scaled(l.shadows, 100)},
        {"TamberRed", scaled(l.red, 100)},
        {"TamberGreen", scaled(l.green, 100)},
        {"TamberBlue", scaled(l.blue, 100)},
        {"GrainIntensity", 15.0 + 20.0 * strength},
        {"GrainSize", 0.5 + 0.5 * strength},
    });
    return {std::string(film.name) + " " + std::to_string(strength), film.name, std::move(values)};
}

const char* const kGrainKeys[] = {"GrainIntensity", "GrainSize"};

// The texture's look as the renderer takes it: the tone keys in
// "TamberParams", the grain switched on at the top.
Dictionary thumbnailParameters(const Dictionary& values)
{
    Dictionary tone(values, false);
    Dictionary parameters;
    for (const char* key : kGrainKeys) {
        parameters.SetValueForKey(key, values.GetValueForKey(key));
        tone.RemoveValueForKey(key);
    }
    parameters.SetValueForKey("GrainActive", Value(true));
    parameters.SetValueForKey("TamberParams", Value(tone));
    return parameters;
}

} // namespace

PresetList analogFilmTypePresets()
{
    PresetList list{"ZozuraLumoParams", "FilmType", "filmTypePresets", {}, thumbnailParameters};
    for (const Film& film : kFilms)
        for (int strength = 1; strength <= 3; ++strength)
            list.presets.push_back(texture(film, strength));
    // The engine lists them by name; the film-type selector puts them in its own order.
    std::sort(list.presets.begin(), list.presets.end(),
              [](const Preset& a, const Preset& b) { return a.key < b.key; });
    return list;
}

} // namespace Orv::catalogue
