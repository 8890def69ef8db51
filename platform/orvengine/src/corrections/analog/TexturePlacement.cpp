/*
 * Finds a pixel's texture coordinates by turning its offset from the placement's centre and
 * scaling it to the texture. The constructor settles what holds for the whole band, row() adds the
 * part that depends on y, and u() and v() add that of x.
 */
#include "corrections/analog/TexturePlacement.h"

#include <numbers>

namespace Orv::render::analog {

TextureMapping::TextureMapping(const Texture& texture, const BandGeometry& geometry, const TexturePlacement& placement)
    : m_frame(geometry)
{
    m_frame.fromInput(placement.centerX, placement.centerY, m_cx, m_cy);
    const float a = -placement.rotation * std::numbers::pi_v<float> / 180.0f;
    m_cos = std::cos(a);
    m_sin = std::sin(a);
    if (placement.tile > 0.0f) {
        const float side = placement.tile * std::max(m_frame.width, m_frame.height);
        m_sx = m_sy = 1.0f / side;
        // Puts a corner of a tile at the centre; the default 0.5 puts the texture's middle there.
        m_offset = 0.0f;
    } else {
        m_sx = 1.0f / m_frame.width;
        m_sy = 1.0f / m_frame.height;
    }
    // Texture pixels one pixel of the level spans.
    const float texels = m_frame.scale * std::max(m_sx * float(texture.width()), m_sy * float(texture.height()));
    m_pixels = &texture.level(texture.levelFor(texels));
}

void TextureMapping::row(int y, float& ru, float& rv) const
{
    const float dy = m_frame.y(y) - m_cy;
    ru = m_offset - (m_cx * m_cos + dy * m_sin) * m_sx;
    rv = m_offset + (dy * m_cos - m_cx * m_sin) * m_sy;
}

} // namespace Orv::render::analog
