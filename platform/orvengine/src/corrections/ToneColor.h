#pragma once

#include "corrections/CorrectionGroup.h"

#include <array>
#include <vector>

namespace Orv::render {

// Tone and color: one per-pixel pass over p-domain working RGB. Every amount
// is normalised: sliders of -100..100 come in as -1..1.
struct ToneParams {
    float exposure = 0.0f;    // EV
    float brightness = 0.0f;  // midtone lift
    float contrast = 0.0f;
    float highlights = 0.0f;
    float midtones = 0.0f;
    float shadows = 0.0f;
    float blacks = 0.0f;
    float whites = 0.0f;
    float saturation = 0.0f;
    float vibrance = 0.0f;
    float warmth = 0.0f;      // + warmer (red up, blue down)
    float tint = 0.0f;        // + magenta
    float red = 0.0f;         // channel gains
    float green = 0.0f;
    float blue = 0.0f;
    float hue = 0.0f;         // degrees
    // An optional user curve over encoded values: y = curve(x), both 0..1,
    // sampled uniformly (at least two samples).
    std::vector<float> curve;

    bool neutral() const;
};

class ToneColor {
public:
    ToneColor() = default;
    explicit ToneColor(const ToneParams& params);

    bool identity() const { return m_identity; }
    void apply(float* r, float* g, float* b, int count) const;
    // apply in two steps: the part that treats each channel on its own (its
    // gain) for one value of channel c, and the rest (the tone curve, which
    // keeps each pixel's hue, then saturation, hue and vibrance), which
    // mixes the channels.
    float channelPart(int c, float p) const;
    void applyAfterGains(float* r, float* g, float* b, int count) const;
    // Saturation, hue and vibrance alone.
    void applyColor(float* r, float* g, float* b, int count) const;
    // One pixel, for local adjustments and tests.
    void applyPixel(float& r, float& g, float& b) const;
    // The tone curve alone (p-domain in, p-domain out).
    float curveAt(float p) const;

private:
    static constexpr int kCurveSize = 8192; // samples over p in [0, 2]
    float curveValue(float p) const;
    bool m_identity = true;
    bool m_curveIdentity = true;
    bool m_colorIdentity = true;
    std::array<float, 3> m_gain{1.0f, 1.0f, 1.0f};
    std::vector<float> m_curve;
    std::array<float, 9> m_chroma{}; // saturation and hue on (x - Y)
    float m_vibrance = 0.0f;
};

// The sliders of "TamberParams", which local adjustments hold too: tone and
// color, and the structure ("TamberStructure" and the short "structure",
// read by the structure group).
std::vector<KeySpec> tamberToneSliders(bool shortNames = true);
std::vector<KeySpec> tamberStructureSliders(bool shortNames = true);
// Add what they set to the tone and to the structure amount (-1..1).
void readTamberTone(const KeyReader& sliders, ToneParams& tone, bool shortNames = true);
void readTamberStructure(const KeyReader& sliders, float& structure, bool shortNames = true);

const CorrectionGroup& toneColorGroup();

} // namespace Orv::render
