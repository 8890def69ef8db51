/*
 * Brightens and darkens a band's three color rows by the relief of a texture. The group's read()
 * turns the filter's keys into SurfaceParams inside the render settings, active() tells from them
 * whether there is anything to draw, and apply() passes the band on to applySurface. The settings
 * carry everything from read() to apply(), and the group itself holds no state of a render.
 */
#include "corrections/analog/Surfaces.h"

#include "corrections/analog/AnalogStack.h"
#include "corrections/analog/TextureLibrary.h"
#include "render/Pipeline.h"

namespace Orv::render::analog {

void applySurface(FloatImage& band, const BandGeometry& geometry, const SurfaceParams& p)
{
    // Also guards the dereference below: active() is false while the texture is null.
    if (!p.active())
        return;
    const Texture& texture = *p.texture;
    const TextureMapping mapping(texture, geometry, p.placement);
    const FloatImage& t = mapping.pixels();
    overTexture(band, mapping, [&](float* const* c, int x, float u, float v) {
        // A relief of 1 at strength 0.5 gives a gain of 1.175 and a lift of 0.02, so 0 becomes
        // 0.02 and 1 becomes 1.195.
        const float relief = p.strength * texture.sample(t, 0, u, v);
        // Mostly a gain, so highlights show it, and a little added, so that
        // shadows do too.
        const float gain = 1.0f + 0.35f * relief, lift = 0.04f * relief;
        for (int k = 0; k < 3; ++k)
            c[k][x] = c[k][x] * gain + lift;
    });
}

namespace {

constexpr const char* kFilter = "FerrikTextures";

class SurfaceGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "surfaces"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = filterKeys(
            kFilter, {{"surfaceTexture", KeyKind::Text, 0, 0, 0, "the surface (the engine's list \"surfaceTexture\"); none: no surface"},
                      {"surfaceStrength", KeyKind::Number, 0, 100, 50, "how deep its relief shows"},
                      {"surfaceScale", KeyKind::Number, 50, 200, 100, "size of a tile of paper or canvas, percent of a sixth of the longer side"}});
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const auto f = findFilter(keys(), in.parameters, kFilter);
        if (!f)
            return;
        SurfaceParams& p = out.analog.surface;
        const std::string name = f->text("surfaceTexture");
        p.texture = namedTexture(TextureKind::Surface, name, "surface");
        p.strength = float(f->number("surfaceStrength") / 100.0);
        // At a scale of 100 a tile's side is a sixth of the longer side, at 200 a third. 0 makes
        // TextureMapping lay one texture over the whole output.
        p.placement.tile = surfaceIsTiled(name) ? float(f->number("surfaceScale") / 100.0 / 6.0) : 0.0f;
    }

    bool active(const RenderSettings& s) const override { return s.analog.surface.active(); }
    void apply(Band& band, const RenderSettings& s) const override
    {
        applySurface(band.image, band.geometry, s.analog.surface);
    }
};

} // namespace

const CorrectionGroup& surfaceGroup()
{
    static const SurfaceGroup group;
    return group;
}

} // namespace Orv::render::analog
