#pragma once

#include "corrections/CorrectionGroup.h"

namespace Orv::render {

// The display modes of the previews ("DisplayModeActive",
// "DisplayModeOption"): one channel or the luminance as gray, the chroma on
// gray, where the noise reduction or the sharpening acts. Final renders
// never show them.
struct DisplayModeParams {
    enum class Mode {
        Image,
        Red,
        Green,
        Blue,
        Luminance,
        Chrominance,
        NoiseLuminanceMask, // what the noise reduction took from the luminance
        NoiseColorMask,     // ... from the color
        SharpeningOverlay,  // the image, red where the sharpening acts
        SharpeningMask,     // where it acts, as gray
    };
    Mode mode = Mode::Image;
    bool active() const { return mode != Mode::Image; }
    bool needsNoiseEffect() const { return mode == Mode::NoiseLuminanceMask || mode == Mode::NoiseColorMask; }
    bool needsSharpeningEffect() const { return mode == Mode::SharpeningOverlay || mode == Mode::SharpeningMask; }
};

// The planes the noise reduction and the sharpening fill for the masks:
// what they changed at each pixel (p-domain).
inline constexpr int kNoiseLuminanceEffectSlot = 0xD1500;
inline constexpr int kNoiseColorEffectSlot = 0xD1501;
inline constexpr int kSharpeningEffectSlot = 0xD1502;

const CorrectionGroup& displayModesGroup();

} // namespace Orv::render
