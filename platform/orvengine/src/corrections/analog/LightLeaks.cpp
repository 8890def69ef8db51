/*
 * Screens a colored texture over the band in linear light. read() resolves the texture by name and
 * stores strength, hue and placement. applyLightLeak() then maps the texture to the output through
 * the band's geometry, samples it per pixel, turns its hue if asked and adds it to the three
 * channels.
 */
#include "corrections/analog/LightLeaks.h"

#include "corrections/analog/AnalogStack.h"
#include "corrections/analog/TextureLibrary.h"
#include "render/ColorManagement.h"
#include "render/Pipeline.h"

#include <numbers>

namespace Orv::render::analog {

namespace {

// Turns colors about the gray axis by an angle.
Matrix3 hueRotation(float degrees)
{
    // Rotation about the axis (1, 1, 1), with k = 1/3 and q = 1/sqrt(3) from its unit vector. Rows
    // are stored one after another and each sums to 1, so grays stay as they are. At 120 degrees
    // it becomes a pure swap: red turns to green, green to blue and blue to red.
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(a), s = std::sin(a), k = 1.0f / 3.0f, q = std::sqrt(k);
    return {c + (1 - c) * k,     k * (1 - c) - q * s, k * (1 - c) + q * s, k * (1 - c) + q * s, c + k * (1 - c),
            k * (1 - c) - q * s, k * (1 - c) - q * s, k * (1 - c) + q * s, c + k * (1 - c)};
}

} // namespace

void applyLightLeak(FloatImage& band, const BandGeometry& geometry, const LightLeakParams& p)
{
    // This check also guarantees that the texture pointer dereferenced next is not null.
    if (!p.active())
        return;
    const Texture& texture = *p.texture;
    const TextureMapping mapping(texture, geometry, p.placement);
    const FloatImage& t = mapping.pixels();
    const Matrix3 m = hueRotation(p.hue);
    // At hue 0 the matrix would be the identity, so the sample is used directly.
    const bool turned = p.hue != 0.0f;
    overTexture(band, mapping, [&](float* const* c, int x, float u, float v) {
        // The whole sample is read before the channel loop, because a turned channel mixes all
        // three.
        float leak[3];
        texture.sampleRgb(t, u, v, leak);
        // Turning a saturated color can make a channel negative; it is cut at 0 so that a leak
        // never removes light. With strength 0.6, light 0.5 and a pixel at 0.25, the pixel gains
        // 0.6 * 0.5 * 0.75 = 0.225. A pixel at or above 1 gains nothing and is not pulled down.
        for (int k = 0; k < 3; ++k) {
            const float light =
                turned ? std::max(0.0f, m[std::size_t(3 * k)] * leak[0] + m[std::size_t(3 * k + 1)] * leak[1] +
                                            m[std::size_t(3 * k + 2)] * leak[2])
                       : leak[k];
            // Screened over the image: the leak adds light, never more than
            // is left below white.
            c[k][x] += p.strength * light * (1.0f - std::clamp(c[k][x], 0.0f, 1.0f));
        }
    });
}

namespace {

constexpr const char* kFilter = "FerrikTextureLightLeak";

class LightLeakGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "light leaks"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = filterKeys(
            kFilter, {{"lightLeakTexture", KeyKind::Text, 0, 0, 0, "the light leak (the engine's list \"lightLeakTexture\"); none: no leak"},
                      {"lightLeakStrength", KeyKind::Number, 0, 100, 60, "how much of its light is added (screened, linear light)"},
                      {"lightLeakRotation", KeyKind::Number, 0, 360, 0, "turns the leak clockwise on the screen, degrees"},
                      {"lightLeakHue", KeyKind::Number, -180, 180, 0, "turns its colors about the gray axis, degrees"},
                      {"posXLightLeak", KeyKind::Number, 0, 1, 0.5, "the leak's middle, normalised input coordinates"},
                      {"posYLightLeak", KeyKind::Number, 0, 1, 0.5, "the leak's middle, normalised input coordinates"}});
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const auto f = findFilter(keys(), in.parameters, kFilter);
        if (!f)
            return;
        LightLeakParams& p = out.analog.lightLeak;
        // active() tests this pointer, so with no texture the pass does not run, whatever the
        // strength.
        p.texture = namedTexture(TextureKind::LightLeak, f->text("lightLeakTexture"), "light leak");
        p.strength = float(f->number("lightLeakStrength") / 100.0);
        p.hue = float(f->number("lightLeakHue"));
        // Order matters here: x, y, rotation in degrees, then a last value that no key sets.
        p.placement = {float(f->number("posXLightLeak")), float(f->number("posYLightLeak")),
                       float(f->number("lightLeakRotation")), 0.0f};
    }

    // Light adds up as a plain sum only on linear values, which the screening above relies on.
    bool linear() const override { return true; }
    bool active(const RenderSettings& s) const override { return s.analog.lightLeak.active(); }
    void apply(Band& band, const RenderSettings& s) const override
    {
        applyLightLeak(band.image, band.geometry, s.analog.lightLeak);
    }
};

} // namespace

const CorrectionGroup& lightLeakGroup()
{
    static const LightLeakGroup group;
    return group;
}

} // namespace Orv::render::analog
