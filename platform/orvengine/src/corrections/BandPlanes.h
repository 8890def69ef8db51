#pragma once

#include "render/FloatImage.h"

#include <vector>

namespace Orv::render {

// The planes that several correction groups read from one band, computed
// once per band on first request: the luminance and its blurs. Each plane
// shows the band as it stood at a generation: the pipeline moves to the next
// generation after every group that ran, and a group may ask for the planes
// of the band as an earlier group saw it (local adjustments read the detail
// of the band before the global structure changed it). A plane of an earlier
// generation is still there when a group asked for it then, or can be made
// from that generation's luminance.
class BandPlanes {
public:
    // A new band: every plane is forgotten. A plane buffer is made, once,
    // with room for `largestPlane` floats: the largest band of the render.
    void begin(const FloatImage& band, std::size_t largestPlane = 0);
    // The band changed.
    void advance() { ++m_generation; }
    int generation() const { return m_generation; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; }

    // Rec. 709 weights on the p-domain values (an approximation of the
    // luminance, good enough to steer detail and masks).
    const float* luma() { return luma(m_generation); }
    const float* luma(int generation);
    // The luminance through three box passes of the radius (Filters.h).
    const float* smoothLuma(int radius) { return smoothLuma(radius, m_generation); }
    const float* smoothLuma(int radius, int generation);
    // The luminance through a Gaussian of sigma.
    const float* gaussianLuma(float sigma) { return gaussianLuma(sigma, m_generation); }
    const float* gaussianLuma(float sigma, int generation);

    // A plane of the band's size that a group fills and reads within its
    // band function, or hands to a later group (the effect of a correction
    // for the display modes); `slot` tells a group's planes apart.
    float* scratch(int slot);
    // A plane another group filled in this band, or null.
    const float* filled(int slot) const;
    void markFilled(int slot);

private:
    enum class Kind { Luma, Smooth, Gaussian, Scratch };
    struct Entry {
        Kind kind;
        float parameter;
        int generation;
        std::size_t buffer;
    };
    Entry* find(Kind kind, float parameter, int generation);
    float* add(Kind kind, float parameter, int generation);

    const FloatImage* m_band = nullptr;
    int m_width = 0, m_height = 0, m_stride = 0;
    int m_generation = 0;
    std::size_t m_largestPlane = 0;
    std::vector<Entry> m_entries;
    std::vector<std::vector<float>> m_buffers; // reused from band to band
    std::vector<int> m_filled;
};

// Luminance of p-domain RGB (see BandPlanes::luma) into a plane of the
// image's stride.
void lumaPlane(const FloatImage& image, float* luma);

} // namespace Orv::render
