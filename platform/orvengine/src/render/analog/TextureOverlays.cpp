/*
 * Lays a texture over a band in one of three ways: as added light, as a mask pulling towards a
 * gray, or as a relief that scales the pixels. Each effect first builds a Mapping, which fixes the
 * texture's place on the output and the texture level to read. It then asks the mapping for the
 * start and step of every row and walks along it, sampling as it goes. Light leaks work in linear
 * light, the other two directly on the band's stored values.
 */
#include "render/analog/TextureOverlays.h"

#include "render/ColorManagement.h"
#include "render/analog/Common.h"

#include <numbers>

namespace Orv::render::analog {

namespace {

// Texture coordinates of band pixels: (u, v) = (u0 + x du, v0 + x dv) along
// a row, as the placement puts the texture on the output.
class Mapping {
public:
    Mapping(const Texture& texture, const BandGeometry& geometry, const TexturePlacement& placement)
        : m_frame(geometry)
    {
        m_frame.fromInput(placement.centerX, placement.centerY, m_cx, m_cy);
        // Negated because the mapping runs from output to texture, so it has to undo the clockwise
        // turn of the placement.
        const float a = -placement.rotation * std::numbers::pi_v<float> / 180.0f;
        m_cos = std::cos(a);
        m_sin = std::sin(a);
        if (placement.tile > 0.0f) {
            // One length for both axes keeps the tiles square: tile 0.25 on a 4000 x 3000 output
            // gives 1000 pixels a side.
            const float side = placement.tile * std::max(m_frame.width, m_frame.height);
            m_sx = m_sy = 1.0f / side;
            m_offset = 0.0f;
        } else {
            // Width and height are scaled separately, so an unturned, centred texture stretches to
            // run from 0 to 1 along both axes, with 0.5 at the centre.
            m_sx = 1.0f / m_frame.width;
            m_sy = 1.0f / m_frame.height;
            m_offset = 0.5f;
        }
        // Texture pixels one pixel of the level spans.
        m_level = texture.levelFor(m_frame.scale * std::max(m_sx * float(texture.width()), m_sy * float(texture.height())));
    }
    int level() const { return m_level; }
    void row(int y, float& u0, float& v0, float& du, float& dv) const
    {
        // The offset is turned while still in output pixels and scaled afterwards, so a turn stays
        // a true rotation on an output that is not square.
        const float dx = m_frame.x(0) - m_cx, dy = m_frame.y(y) - m_cy;
        u0 = m_offset + (dx * m_cos - dy * m_sin) * m_sx;
        v0 = m_offset + (dx * m_sin + dy * m_cos) * m_sy;
        du = m_frame.scale * m_cos * m_sx;
        dv = m_frame.scale * m_sin * m_sy;
    }

private:
    OutputFrame m_frame;
    float m_cx = 0, m_cy = 0, m_cos = 1, m_sin = 0, m_sx = 1, m_sy = 1, m_offset = 0.5f;
    int m_level = 0;
};

// Turns colors about the gray axis by an angle, as "TamberHue" does.
Matrix3 hueRotation(float degrees)
{
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(a), s = std::sin(a), k = 1.0f / 3.0f, q = std::sqrt(k);
    Matrix3 m{};
    // A rotation about the (1, 1, 1) axis, each row summing to 1 so that grays stay as they are.
    // At 120 degrees it moves red to green, green to blue and blue to red.
    const float v[3][3] = {{c + (1 - c) * k, k * (1 - c) - q * s, k * (1 - c) + q * s},
                           {k * (1 - c) + q * s, c + k * (1 - c), k * (1 - c) - q * s},
                           {k * (1 - c) - q * s, k * (1 - c) + q * s, c + k * (1 - c)}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[std::size_t(3 * i + j)] = v[i][j];
    return m;
}

} // namespace

void applyLightLeak(FloatImage& band, const BandGeometry& geometry, const LightLeakParams& p)
{
    // Must come first: active() also checks the texture pointer that is dereferenced below.
    if (!p.active())
        return;
    const Texture& texture = *p.texture;
    const Mapping mapping(texture, geometry, p.placement);
    const FloatImage& t = texture.level(mapping.level());
    const Matrix3 hue = hueRotation(p.hue);
    for (int y = 0; y < band.height(); ++y) {
        float u, v, du, dv;
        mapping.row(y, u, v, du, dv);
        float* r = band.row(0, y);
        float* g = band.row(1, y);
        float* b = band.row(2, y);
        for (int x = 0; x < band.width(); ++x, u += du, v += dv) {
            float leak[3];
            texture.sampleRgb(t, u, v, leak);
            float* px[3] = {r + x, g + x, b + x};
            for (int c = 0; c < 3; ++c) {
                // Turning a saturated color can make a component negative, and the floor at 0
                // keeps the leak from taking light away.
                const float light =
                    p.strength * std::max(0.0f, hue[std::size_t(3 * c)] * leak[0] + hue[std::size_t(3 * c + 1)] * leak[1] +
                                                    hue[std::size_t(3 * c + 2)] * leak[2]);
                // Screened over the image in linear light: the leak adds
                // light, never more than what is left below white.
                const float lin = fromP(*px[c]);
                *px[c] = toP(lin + light * (1.0f - std::clamp(lin, 0.0f, 1.0f)));
            }
        }
    }
}

void applyDirt(FloatImage& band, const BandGeometry& geometry, const DirtParams& p)
{
    if (!p.active())
        return;
    const Texture& texture = *p.texture;
    const Mapping mapping(texture, geometry, p.placement);
    const FloatImage& t = texture.level(mapping.level());
    // Runs from 0 at lightness -1 through 0.49 at 0 to 0.98 at 1, the same for all channels, so
    // the dirt is neutral.
    const float target = 0.49f * (1.0f + std::clamp(p.lightness, -1.0f, 1.0f));
    for (int y = 0; y < band.height(); ++y) {
        float u, v, du, dv;
        mapping.row(y, u, v, du, dv);
        float* c[3] = {band.row(0, y), band.row(1, y), band.row(2, y)};
        for (int x = 0; x < band.width(); ++x, u += du, v += dv) {
            const float m = p.strength * texture.sample(t, 0, u, v);
            if (m <= 0.0f)
                continue;
            // A mix by the mask: with m 0.5 and target 0.98, a value of 0.2 becomes 0.59.
            for (float* ch : c)
                ch[x] += m * (target - ch[x]);
        }
    }
}

void applySurface(FloatImage& band, const BandGeometry& geometry, const SurfaceParams& p)
{
    if (!p.active())
        return;
    const Texture& texture = *p.texture;
    const Mapping mapping(texture, geometry, p.placement);
    const FloatImage& t = texture.level(mapping.level());
    for (int y = 0; y < band.height(); ++y) {
        float u, v, du, dv;
        mapping.row(y, u, v, du, dv);
        float* c[3] = {band.row(0, y), band.row(1, y), band.row(2, y)};
        for (int x = 0; x < band.width(); ++x, u += du, v += dv) {
            // Signed: positive relief brightens, negative darkens, and 0 leaves the pixel
            // unchanged. At 0.5 the gain is 1.175 and the lift 0.02, taking 0.8 to 0.96 and 0 to
            // 0.02.
            const float relief = p.strength * texture.sample(t, 0, u, v);
            // Mostly a gain, so highlights show it, and a little added, so
            // that shadows do too.
            const float gain = 1.0f + 0.35f * relief, lift = 0.04f * relief;
            for (float* ch : c)
                ch[x] = ch[x] * gain + lift;
        }
    }
}

} // namespace Orv::render::analog
