/*
 * Keeps the luminance of the current band and its blurs in reusable buffers, so a plane asked for
 * twice is computed once. A request searches the entries for its kind, parameter and generation;
 * on a miss it takes the next buffer, records it and fills it, and the blurs get their luminance
 * by the same route. begin() has to come before any request, since it sets the band pointer and
 * the sizes they work with.
 */
#include "corrections/BandPlanes.h"

#include "render/ColorManagement.h"
#include "render/Filters.h"
#include "render/Kernels.h"
#include "render/VectorKernels.h"

#include <algorithm>
#include <stdexcept>

namespace Orv::render {

void lumaPlane(const FloatImage& image, float* luma)
{
    const int w = image.width(), stride = image.stride();
    for (int y = 0; y < image.height(); ++y) {
        const float* r = image.row(0, y);
        const float* g = image.row(1, y);
        const float* b = image.row(2, y);
        float* l = luma + std::size_t(y) * stride;
        for (int x = vectorKernels() ? simd::luma(r, g, b, l, w) : 0; x < w; ++x)
            l[x] = kLumaR * r[x] + kLumaG * g[x] + kLumaB * b[x];
    }
}

void BandPlanes::begin(const FloatImage& band, std::size_t largestPlane)
{
    m_band = &band;
    m_largestPlane = largestPlane;
    m_width = band.width();
    m_height = band.height();
    m_stride = band.stride();
    m_generation = 0;
    m_entries.clear();
    m_filled.clear();
}

BandPlanes::Entry* BandPlanes::find(Kind kind, float parameter, int generation)
{
    for (Entry& e : m_entries)
        if (e.kind == kind && e.parameter == parameter && e.generation == generation)
            return &e;
    return nullptr;
}

// Pointers handed out earlier stay good while planes are added: growing m_buffers moves the inner
// vectors, and a moved vector keeps its storage. The plane may still hold values from an earlier
// band, so the caller has to write it before reading.
float* BandPlanes::add(Kind kind, float parameter, int generation)
{
    const std::size_t index = m_entries.size();
    if (m_buffers.size() <= index)
        m_buffers.resize(index + 1);
    std::vector<float>& buffer = m_buffers[index];
    const std::size_t size = std::size_t(m_stride) * std::size_t(m_height);
    if (buffer.capacity() < std::max(size, m_largestPlane)) {
        // Its contents need not survive: a fresh buffer, not a copy.
        std::vector<float>().swap(buffer);
        buffer.reserve(std::max(size, m_largestPlane));
    }
    if (buffer.size() < size)
        buffer.resize(size);
    m_entries.push_back({kind, parameter, generation, index});
    return buffer.data();
}

const float* BandPlanes::luma(int generation)
{
    if (Entry* e = find(Kind::Luma, 0.0f, generation))
        return m_buffers[e->buffer].data();
    // m_band points at the live image, which shows the current generation, so an older luminance
    // can only come from an entry made at that time.
    if (generation != m_generation)
        throw std::logic_error("the luminance of an earlier band generation was never taken");
    float* plane = add(Kind::Luma, 0.0f, generation);
    lumaPlane(*m_band, plane);
    return plane;
}

const float* BandPlanes::smoothLuma(int radius, int generation)
{
    if (Entry* e = find(Kind::Smooth, float(radius), generation))
        return m_buffers[e->buffer].data();
    const float* l = luma(generation);
    float* plane = add(Kind::Smooth, float(radius), generation);
    smoothBlur(l, plane, m_width, m_height, m_stride, radius);
    return plane;
}

const float* BandPlanes::gaussianLuma(float sigma, int generation)
{
    if (Entry* e = find(Kind::Gaussian, sigma, generation))
        return m_buffers[e->buffer].data();
    const float* l = luma(generation);
    float* plane = add(Kind::Gaussian, sigma, generation);
    gaussianBlur(l, plane, m_width, m_height, m_stride, sigma);
    return plane;
}

float* BandPlanes::scratch(int slot)
{
    // The generation is 0 whatever the current one is, so a slot keeps its plane when the band
    // advances.
    if (Entry* e = find(Kind::Scratch, float(slot), 0))
        return m_buffers[e->buffer].data();
    return add(Kind::Scratch, float(slot), 0);
}

const float* BandPlanes::filled(int slot) const
{
    // Asking for a scratch plane is not enough: the result is null until markFilled() has named
    // the slot.
    if (std::find(m_filled.begin(), m_filled.end(), slot) == m_filled.end())
        return nullptr;
    for (const Entry& e : m_entries)
        if (e.kind == Kind::Scratch && e.parameter == float(slot))
            return m_buffers[e.buffer].data();
    return nullptr;
}

void BandPlanes::markFilled(int slot)
{
    if (std::find(m_filled.begin(), m_filled.end(), slot) == m_filled.end())
        m_filled.push_back(slot);
}

} // namespace Orv::render
