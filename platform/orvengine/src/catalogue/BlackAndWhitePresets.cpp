// The preset lists of the black-and-white application: color filters, film
// types, toning, vignettes and burned edges.
#include "catalogue/PresetList.h"

#include <array>

namespace Orv::catalogue {

namespace {

// Both names are matched exactly by VelGetPresetParameters against what its caller passes, so
// changing either makes the lookups of the lists below fail with a warning instead of returning
// values.
constexpr const char* kParams = "DuvuroLumoParams";
constexpr const char* kFinishing = "FinishingAdjustments";

// A strength of 0 still writes both keys, so choosing "Neutral" overwrites the hue and strength
// left by an earlier filter.
Preset colorFilter(const char* key, const char* header, double hue, double strength)
{
    return {key, header, numbers({{"colorFilterHue", hue}, {"colorFilterStrength", strength}})};
}

// A film: its sensitivity by hue (red, yellow, green, cyan, blue, magenta),
// its grain (grains per pixel, 500 the finest; hardness) and its curve.
struct Film {
    const char* key;
    const char* header;
    // Read by position in film(), so the order of the six numbers is part of the data: swapping
    // two entries compiles but gives the film another hue response.
    double sensitivity[6];
    double grainPerPixel;
    double grainHardness;
    Dictionary curve;
};

// Flattens a film into engine values. "Ortho 25" with {-80, -40, 10, 30, 40, 0} becomes sensR -80,
// sensYe -40, sensG 10, sensCy 30, sensB 40 and sensMg 0, with grain 460 and hardness 30 beside
// them.
Preset film(const Film& f)
{
    Dictionary values = numbers({{"sensR", f.sensitivity[0]},
                                 {"sensYe", f.sensitivity[1]},
                                 {"sensG", f.sensitivity[2]},
                                 {"sensCy", f.sensitivity[3]},
                                 {"sensB", f.sensitivity[4]},
                                 {"sensMg", f.sensitivity[5]},
                                 {"grainSliderStrength", f.grainPerPixel},
                                 {"grainSliderSoftness", f.grainHardness}});
    // The curve is a nested dictionary, which numbers() cannot hold since it takes doubles only,
    // so it is added separately.
    values.SetValueForKey("lacdata", Value(f.curve));
    return {f.key, f.header, std::move(values)};
}

// Tone curves of the films: an S of some strength, lifted blacks for the
// fast films.
Dictionary sCurve(float strength, float blacks = 0.0f)
{
    // The quarter point drops and the three-quarter point rises by the same strength: 0.06 gives
    // (0.25, 0.19) and (0.75, 0.81). Lifted blacks move only the low end point; "Pan 1600" with
    // 0.02 and 0.05 starts at (0, 0.05) and passes (0.25, 0.23) and (0.75, 0.77). Strength must
    // stay below 0.25 to keep both points inside the unit square.
    return curveChannel({0, blacks}, {1, 1}, {{0.25f, 0.25f - strength}, {0.75f, 0.75f + strength}});
}

// Six doubles in a row give the compiler nothing to check, so mind the order: overall strength,
// low hue and strength, balance, then high hue and strength. The balance sits between the two
// pairs.
Preset toning(const char* key, const char* header, double strength, double lowHue, double lowStrength,
              double balance, double highHue, double highStrength)
{
    return {key, header,
            numbers({{"toningStrength", strength},
                     {"toneHueLow", lowHue},
                     {"toneStrengthLow", lowStrength},
                     {"toneHueBalance", balance},
                     {"toneHueHigh", highHue},
                     {"toneStrengthHigh", highStrength}})};
}

// Strength, size and transition of each side: left, top, right, bottom.
Preset edges(const char* key, const char* header, std::initializer_list<std::array<double, 3>> sides)
{
    // The position in the braces picks the side, so callers pass exactly four entries. A fifth
    // would read past this array, and a shorter list would leave the keys of the remaining sides
    // unwritten.
    static const char* const kSides[] = {"Left", "Top", "Right", "Bottom"};
    Dictionary values;
    int i = 0;
    for (const auto& side : sides) {
        // Held as a std::string so that the key prefixes below can be joined to it with +, which
        // two character pointers do not allow.
        const std::string name = kSides[i++];
        values.SetValueForKey("beStrength" + name, Value(side[0]));
        values.SetValueForKey("beSize" + name, Value(side[1]));
        values.SetValueForKey("beTransition" + name, Value(side[2]));
    }
    return {key, header, std::move(values)};
}

// Vignettes of both applications: amount (negative darkens), shape (2 round
// .. 4.5 nearly rectangular), size of the untouched middle, centred.
Preset vignette(const char* key, const char* header, double amount, double shape, double size)
{
    // The centre is written with each preset, so applying one also moves a displaced vignette back
    // to the middle.
    return {key, header,
            numbers({{"vigStrength", amount},
                     {"vigShape", shape},
                     {"vigSize", size},
                     {"vignetteCenterX", 0.5},
                     {"vignetteCenterY", 0.5}})};
}

} // namespace

// Outside the unnamed namespace because the HDR lists use it too; an edit here changes the
// vignettes of both applications.
std::vector<Preset> vignettes()
{
    return {vignette("Subtle", "Darken", -30, 2.0, 60),   vignette("Medium", "Darken", -60, 2.0, 45),
            vignette("Strong", "Darken", -90, 2.0, 30),   vignette("Lens", "Darken", -45, 2.6, 70),
            vignette("Rectangular", "Darken", -60, 4.5, 50), vignette("Glow", "Lighten", 35, 2.0, 55),
            vignette("Bright Edges", "Lighten", 70, 2.0, 35)};
}

PresetList colorFilterPresets()
{
    // VelGetPartialPresetEntries hands the presets out in the order written here, so the order is
    // visible to its callers.
    return {kParams,
            "ColorFilter",
            "colorFilterPresets",
            // First the filter of an untouched photograph, which a new image and
            // a reset of the section mark: none at all.
            {colorFilter("Neutral", "No Filter", 0, 0), colorFilter("Red", "Warm Filters", 0, 100),
             colorFilter("Orange", "Warm Filters", 30, 100), colorFilter("Yellow", "Warm Filters", 60, 80),
             colorFilter("Green", "Cool Filters", 120, 100), colorFilter("Cyan", "Cool Filters", 180, 80),
             colorFilter("Blue", "Cool Filters", 230, 100), colorFilter("Deep Red", "Strong Filters", 0, 200),
             colorFilter("Deep Blue", "Strong Filters", 235, 200)},
            {}};
}

PresetList blackAndWhiteFilmTypePresets()
{
    // Apart from "Neutral", the names are the same ten that GetBlackAndWhiteFilmGrainIdentifiers
    // returns from its own table. A film added or renamed here needs the same change there to keep
    // the two in step. "Neutral" has zero sensitivities, the finest grain and a straight curve.
    const Film films[] = {
        {"Neutral", "Fine Grain", {0, 0, 0, 0, 0, 0}, 500, 0, curveChannel({0, 0}, {1, 1})},
        {"Ortho 25", "Fine Grain", {-80, -40, 10, 30, 40, 0}, 460, 30, sCurve(0.06f)},
        {"Pan 25", "Fine Grain", {10, 5, 0, -5, -10, 0}, 450, 25, sCurve(0.07f)},
        {"Pan 50", "Fine Grain", {15, 10, 0, -5, -15, 0}, 400, 20, sCurve(0.06f)},
        {"Pan 100", "Standard", {20, 10, 5, -10, -20, 5}, 300, 10, sCurve(0.05f)},
        {"Pan 125", "Standard", {25, 15, 5, -10, -25, 0}, 260, 10, sCurve(0.05f)},
        {"Pan 200", "Standard", {20, 15, 10, -5, -20, 0}, 200, 0, sCurve(0.04f)},
        {"Pan 400", "Fast", {30, 20, 5, -15, -30, 10}, 120, -10, sCurve(0.04f, 0.02f)},
        {"Pan 800", "Fast", {30, 20, 0, -20, -35, 10}, 80, -20, sCurve(0.03f, 0.03f)},
        {"Pan 1600", "Fast", {35, 25, 0, -20, -40, 10}, 40, -30, sCurve(0.02f, 0.05f)},
        {"Infrared 200", "Special", {80, 50, 60, -40, -80, 20}, 150, 20, sCurve(0.08f)},
    };
    // The last member stays empty, which marks a list without pictures; the presets are filled in
    // by the loop below.
    PresetList list{kParams, "FilmTypes", "filmTypesPresets", {}, {}};
    for (const Film& f : films)
        list.presets.push_back(film(f));
    return list;
}

PresetList toningPresets()
{
    // The three strengths of each preset lie within 0..100, the range VelGetUpdatedToningStrength
    // accepts; a value outside it would make that update refuse the group. "Copper" uses hue 15
    // and strength 70 at both ends, so its tone does not vary between them, while the split
    // tonings pair different hues.
    return {kParams,
            kFinishing,
            "toningPresets",
            {toning("Sepia", "Toning", 100, 30, 60, 0, 40, 40), toning("Selenium", "Toning", 100, 300, 40, 0, 20, 20),
             toning("Gold", "Toning", 100, 220, 30, 0, 50, 10), toning("Copper", "Toning", 100, 15, 70, 0, 15, 70),
             toning("Cyanotype", "Toning", 100, 200, 80, 0, 200, 80),
             toning("Platinum", "Toning", 80, 35, 25, 0, 35, 35),
             toning("Warm Highlights", "Split Toning", 100, 210, 50, 0, 40, 50),
             toning("Cool Highlights", "Split Toning", 100, 30, 50, 0, 200, 50),
             toning("Coffee", "Split Toning", 100, 25, 80, -20, 45, 30)},
            {}};
}

PresetList blackAndWhiteVignettePresets()
{
    // findPresetList searches by model name alone, so this name must differ from the HDR list's
    // "vignettePreset", which carries the same presets.
    return {kParams, kFinishing, "vignettePresets", vignettes(), {}};
}

PresetList burnEdgesPresets()
{
    // Untouched sides are written as zeros and not left out. Applying a preset sets only the keys
    // it contains, so without them "Top" chosen after "All Edges" would keep the other three sides
    // burned.
    constexpr std::array<double, 3> off{0, 0, 0};
    constexpr std::array<double, 3> soft{50, 30, 60};
    constexpr std::array<double, 3> strong{90, 40, 40};
    return {kParams,
            kFinishing,
            "burnEdgesPresets",
            {edges("All Edges", "Burn Edges", {soft, soft, soft, soft}),
             edges("All Edges Strong", "Burn Edges", {strong, strong, strong, strong}),
             edges("Top", "Burn Edges", {off, soft, off, off}), edges("Bottom", "Burn Edges", {off, off, off, soft}),
             edges("Top and Bottom", "Burn Edges", {off, soft, off, soft}),
             edges("Left and Right", "Burn Edges", {soft, off, soft, off})},
            {}};
}

} // namespace Orv::catalogue
