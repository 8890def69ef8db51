/*
 * Draws a dirt mask over the image by pulling each channel towards one grey level, by as much as
 * the mask covers the pixel. The group turns the filter's keys into a texture, a placement and two
 * amounts; applyDirt maps the texture onto the band and lets overTexture call back for the pixels
 * to change. Without a texture or with no strength the band stays as it is.
 */
#include "corrections/analog/DirtAndScratches.h"

#include "corrections/analog/AnalogStack.h"
#include "corrections/analog/TextureLibrary.h"
#include "render/Pipeline.h"

namespace Orv::render::analog {

void applyDirt(FloatImage& band, const BandGeometry& geometry, const DirtParams& p)
{
    if (!p.active())
        return;
    const Texture& texture = *p.texture;
    const TextureMapping mapping(texture, geometry, p.placement);
    const FloatImage& t = mapping.pixels();
    // Lightness -1 gives a target of 0, 0 gives mid grey at 0.5, and 1 gives 1. The clamp keeps
    // the target within 0 to 1.
    const float target = 0.5f * (1.0f + std::clamp(p.lightness, -1.0f, 1.0f));
    overTexture(band, mapping, [&](float* const* c, int x, float u, float v) {
        // Only the mask's first channel counts. The product is the share of the way to the target:
        // with 0.5, a value of 0.2 moves to 0.6 for a target of 1.
        const float m = p.strength * texture.sample(t, 0, u, v);
        if (m > 0.0f)
            for (int k = 0; k < 3; ++k)
                c[k][x] += m * (target - c[k][x]);
    });
}

namespace {

constexpr const char* kFilter = "FerrikTextureDirt";

class DirtGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "dirt and scratches"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = filterKeys(
            kFilter, {{"dirtTexture", KeyKind::Text, 0, 0, 0, "the dirt (the engine's list \"dirtTexture\"); none: no dirt"},
                      {"dirtStrength", KeyKind::Number, 0, 100, 60, "how far the dirt is drawn"},
                      {"dirtLightness", KeyKind::Number, -100, 100, 100, "-100 black dirt (on a print) .. 100 white (on a negative)"},
                      {"dirtRotation", KeyKind::Number, 0, 360, 0, "turns the dirt clockwise on the screen, degrees"},
                      {"posXScratch", KeyKind::Number, 0, 1, 0.5, "the dirt's middle, normalised input coordinates"},
                      {"posYScratch", KeyKind::Number, 0, 1, 0.5, "the dirt's middle, normalised input coordinates"}});
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const auto f = findFilter(keys(), in.parameters, kFilter);
        if (!f)
            return;
        DirtParams& p = out.analog.dirt;
        // A null texture makes the settings inactive, whatever the other values say.
        p.texture = namedTexture(TextureKind::Dirt, f->text("dirtTexture"), "dirt");
        p.strength = float(f->number("dirtStrength") / 100.0);
        p.lightness = f->slider("dirtLightness");
        p.placement = {float(f->number("posXScratch")), float(f->number("posYScratch")), float(f->number("dirtRotation")),
                       0.0f};
    }

    bool active(const RenderSettings& s) const override { return s.analog.dirt.active(); }
    void apply(Band& band, const RenderSettings& s) const override { applyDirt(band.image, band.geometry, s.analog.dirt); }
};

} // namespace

const CorrectionGroup& dirtGroup()
{
    static const DirtGroup group;
    return group;
}

} // namespace Orv::render::analog
