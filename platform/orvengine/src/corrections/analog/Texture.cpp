/*
 * Builds a texture's chain of smaller versions, each from the one before, until the longer side is
 * 8 pixels or less.
 */
#include "corrections/analog/Texture.h"

#include "render/SourceImage.h"

namespace Orv::render::analog {

Texture::Texture(FloatImage base, Edge edge) : m_edge(edge)
{
    m_levels.push_back(std::move(base));
    while (std::max(m_levels.back().width(), m_levels.back().height()) > 8) {
        FloatImage next;
        downsample(m_levels.back(), next);
        m_levels.push_back(std::move(next));
    }
}

} // namespace Orv::render::analog
