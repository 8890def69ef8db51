#pragma once

#include "corrections/CorrectionGroup.h"

#include <array>
#include <string>
#include <vector>

namespace Orv::render {

// Hue, saturation and lightness: a master channel for the whole image and
// hue channels ("slices") that act on the pixels whose hue lies in their
// range, fading in and out at its soft edges, and the more the more
// saturated a pixel is. An editor of the color filters holds one; its keys
// lie in the filter's parameters.
struct HslParams {
    bool active = false;
    float masterHue = 0.0f;        // degrees
    float masterSaturation = 0.0f; // -1..1
    float masterLightness = 0.0f;  // -1..1
    float vibrance = 0.0f;         // -1..1
    // What the slices do at each whole degree of hue (0..359): hue shift in
    // degrees, saturation and lightness in -1..1, added up over the slices.
    std::array<float, 360> hue{}, saturation{}, lightness{};
};

// The keys of an editor at a place: "HSLActive", "VibrancyIntensity",
// "HSLMaster" {"HSLHue", "HSLSaturation", "HSLLuminance"} and "HSLHueSlices"
// [{the three sliders, "FadeInStart", "FadeInEnd", "FadeOutStart", "FadeOutEnd"}].
std::vector<Key> hslKeysAt(const std::string& place);
HslParams readHsl(const KeyReader& at);
// How much of a slice acts at a hue (0..1): full in the inner range from
// fadeInEnd to fadeOutStart, fading over the edges; ranges may wrap through 0.
float sliceWeight(float hue, int fadeInStart, int fadeInEnd, int fadeOutStart, int fadeOutEnd);
void applyHsl(FloatImage& image, const HslParams& params);

} // namespace Orv::render
