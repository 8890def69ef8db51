// The preset lists of the HDR application: vignettes and levels and curves.
#include "catalogue/PresetList.h"

namespace Orv::catalogue {

namespace {

constexpr const char* kParams = "HDRLumoToneMappingParams";

// The channel that changes nothing: a straight line from corner to corner, without middle points
// and with gamma 0.
Dictionary identity()
{
    return curveChannel({0, 0}, {1, 1});
}

// A preset of all five channels (red, green, blue, all of them, the smart
// brightness): the editor resets every channel before it applies one.
Preset curves(const char* key, const char* header, Dictionary rgb, Dictionary red = identity(),
              Dictionary green = identity(), Dictionary blue = identity(), Dictionary brightness = identity())
{
    // All five keys are written even when a channel is the identity, so no curve of an earlier
    // preset survives. The combined curve comes first in the parameters, before red, green, blue
    // and brightness.
    Dictionary values;
    values.SetValueForKey("lacdataR", Value(red));
    values.SetValueForKey("lacdataG", Value(green));
    values.SetValueForKey("lacdataB", Value(blue));
    values.SetValueForKey("lacdataRGB", Value(rgb));
    values.SetValueForKey("lacdataSmartBrightness", Value(brightness));
    return {key, header, std::move(values)};
}

Dictionary contrast(float amount)
{
    return curveChannel({0, 0}, {1, 1}, {{0.25f, 0.25f - amount}, {0.75f, 0.75f + amount}});
}

} // namespace

PresetList hdrVignettePresets()
{
    // The model name must stay distinct from the black-and-white "vignettePresets", since lists
    // are looked up by it alone.
    return {kParams, "Vignette", "vignettePreset", vignettes(), {}};
}

PresetList hdrLevelsAndCurvesPresets()
{
    // "Matte" narrows the output to 0.08..0.94 through its end points. "Warm" and "Cool" are
    // mirror images, with gamma 0.15 and -0.15 swapped between red and blue. "Lift Shadows" has to
    // spell out four identity channels to reach the brightness parameter.
    return {kParams,
            "LevelsAndCurves",
            "lacPreset",
            {curves("Linear", "Contrast", identity()), curves("Low Contrast", "Contrast", contrast(-0.06f)),
             curves("Medium Contrast", "Contrast", contrast(0.06f)),
             curves("Strong Contrast", "Contrast", contrast(0.12f)),
             curves("Brighten", "Tone", curveChannel({0, 0}, {1, 1}, {}, 0.4f)),
             curves("Darken", "Tone", curveChannel({0, 0}, {1, 1}, {}, -0.4f)),
             curves("Matte", "Tone", curveChannel({0, 0.08f}, {1, 0.94f}, {{0.5f, 0.52f}})),
             curves("Lift Shadows", "Tone", identity(), identity(), identity(), identity(),
                    curveChannel({0, 0}, {1, 1}, {{0.2f, 0.3f}})),
             curves("Warm", "Color", identity(), curveChannel({0, 0}, {1, 1}, {}, 0.15f), identity(),
                    curveChannel({0, 0}, {1, 1}, {}, -0.15f)),
             curves("Cool", "Color", identity(), curveChannel({0, 0}, {1, 1}, {}, -0.15f), identity(),
                    curveChannel({0, 0}, {1, 1}, {}, 0.15f)),
             curves("Cross Process", "Color", identity(), contrast(0.1f), contrast(0.05f),
                    curveChannel({0, 0.12f}, {1, 0.88f}))},
            {}};
}

} // namespace Orv::catalogue
