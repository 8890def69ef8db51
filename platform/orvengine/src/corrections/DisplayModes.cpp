/*
 * Replaces the pixels of a preview with what the chosen display mode shows. For previews alone,
 * read() looks the option up in a table of modes; apply() then rewrites each pixel from its own
 * channels or from a plane that holds what the noise reduction or the sharpening changed there.
 * Those planes must be filled in the same band before this group runs.
 */
#include "corrections/DisplayModes.h"

#include "render/ColorManagement.h"
#include "render/Pipeline.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace Orv::render {

namespace {

using Mode = DisplayModeParams::Mode;

// The options the applications send, and what each shows.
const std::pair<const char*, Mode> kOptions[] = {
    {"RGB", Mode::Image},
    {"SharpeningSoftProof", Mode::Image},
    {"R", Mode::Red},
    {"G", Mode::Green},
    {"B", Mode::Blue},
    {"Luminance", Mode::Luminance},
    {"Chrominance", Mode::Chrominance},
    {"QuellContrastNoiseMask", Mode::NoiseLuminanceMask},
    {"QuellColorNoiseMask", Mode::NoiseColorMask},
    {"OutputRazodivazEffectOverlay", Mode::SharpeningOverlay},
    {"OutputRazodivazEffectMask", Mode::SharpeningMask},
    {"VorUduzorariEffectOverlay", Mode::SharpeningOverlay},
    {"VorUduzorariEffectMask", Mode::SharpeningMask},
};

// A change of this size (p-domain) shows as white in a mask.
constexpr float kMaskFullScale = 0.08f;
// A middle gray in the p-domain, under the chroma.
constexpr float kGray = 0.5f;

// Each pixel depends on its own position alone, so the default reach of 0 holds.
class DisplayModesGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "display modes"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = keysAt(
            {""}, {{"DisplayModeActive", KeyKind::Switch, 0, 0, 0, "previews show the display mode below"},
                   {"DisplayModeOption", KeyKind::Text, 0, 0, 0,
                    "\"RGB\", \"SharpeningSoftProof\": the image; \"R\", \"G\", \"B\", \"Luminance\": that as gray; "
                    "\"Chrominance\": the chroma on middle gray; \"QuellContrastNoiseMask\", \"QuellColorNoiseMask\": "
                    "what the noise reduction took from the luminance or the color, as gray; "
                    "\"OutputRazodivazEffectOverlay\", \"VorUduzorariEffectOverlay\": the image, red where the "
                    "sharpening acts; \"OutputRazodivazEffectMask\", \"VorUduzorariEffectMask\": where it acts, as gray"}});
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        // Leaving here keeps the mode at its default, Image, for which active() is false.
        if (!in.preview || !top.flag("DisplayModeActive"))
            return;
        const std::string option = top.text("DisplayModeOption");
        // An option that is not in the table sets nothing, so an unknown name shows the plain
        // image.
        for (const auto& [name, mode] : kOptions)
            if (option == name)
                out.display.mode = mode;
    }

    bool active(const RenderSettings& s) const override { return s.display.active(); }

    void apply(Band& band, const RenderSettings& s) const override
    {
        FloatImage& image = band.image;
        const int stride = band.planes.stride();
        // A null plane counts as no change: the masks turn black and the overlay leaves the image
        // as it is.
        const float* noiseLuminance = band.planes.filled(kNoiseLuminanceEffectSlot);
        const float* noiseColor = band.planes.filled(kNoiseColorEffectSlot);
        const float* sharpening = band.planes.filled(kSharpeningEffectSlot);
        for (int y = 0; y < image.height(); ++y) {
            float* r = image.row(0, y);
            float* g = image.row(1, y);
            float* b = image.row(2, y);
            for (int x = 0; x < image.width(); ++x) {
                const std::size_t i = std::size_t(y) * stride + std::size_t(x);
                // The channels are weighed in linear light, so each goes through fromP() first and
                // the sum comes back through toP(). It is taken before the switch, whose cases
                // overwrite the channels.
                const float l = toP(kLumaR * fromP(r[x]) + kLumaG * fromP(g[x]) + kLumaB * fromP(b[x]));
                auto gray = [&](float v) { r[x] = g[x] = b[x] = v; };
                // The sign is dropped, so brightening and darkening look alike: a change of -0.02
                // shows as 0.25, and 0.08 or more as white.
                auto mask = [&](const float* plane) {
                    gray(plane ? std::min(1.0f, std::abs(plane[i]) / kMaskFullScale) : 0.0f);
                };
                switch (s.display.mode) {
                // The group is inactive in this mode; the case is there to complete the switch.
                case Mode::Image: break;
                case Mode::Red: gray(r[x]); break;
                case Mode::Green: gray(g[x]); break;
                case Mode::Blue: gray(b[x]); break;
                case Mode::Luminance: gray(l); break;
                // A channel equal to the luminance lands on 0.5 and one 0.1 above it on 0.6.
                // Nothing is clamped, so strong colors can leave 0..1: a red of 0.9 over a
                // luminance of 0.3 gives 1.1.
                case Mode::Chrominance:
                    r[x] = kGray + (r[x] - l);
                    g[x] = kGray + (g[x] - l);
                    b[x] = kGray + (b[x] - l);
                    break;
                case Mode::NoiseLuminanceMask: mask(noiseLuminance); break;
                case Mode::NoiseColorMask: mask(noiseColor); break;
                case Mode::SharpeningMask: mask(sharpening); break;
                case Mode::SharpeningOverlay: {
                    // The blend toward red stops at 0.7, so the image still shows through where
                    // the effect is strongest. A change of 0.04 gives a = 0.35, which turns a gray
                    // of 0.5 into 0.675, 0.325, 0.325.
                    const float a = sharpening ? 0.7f * std::min(1.0f, std::abs(sharpening[i]) / kMaskFullScale) : 0.0f;
                    r[x] += a * (1.0f - r[x]);
                    g[x] -= a * g[x];
                    b[x] -= a * b[x];
                    break;
                }
                }
            }
        }
    }
};

} // namespace

const CorrectionGroup& displayModesGroup()
{
    static const DisplayModesGroup group;
    return group;
}

} // namespace Orv::render
