#include "render/ToneMap.h"

#include "render/Kernels.h"
#include "render/VectorKernels.h"

#include "render/ColorManagement.h"

#include <algorithm>
#include <cmath>

namespace Orv::render {

namespace {

// Colors up to this share of the way from gray to the gamut's edge keep
// their saturation; beyond it the distance is compressed smoothly towards
// (never onto) the edge.
constexpr float kGamutKnee = 0.85f;

} // namespace

ToneMapper::ToneMapper(const ToneMapParams& params, const SourceImage::Statistics& statistics)
{
    m_gain = std::exp2(params.exposure);
    m_knee = 1.0f - 0.8f * std::clamp(params.compression, 0.0f, 1.0f);
    m_exponent = 1.0f - 0.5f * std::clamp(params.rangeCompression, -1.0f, 1.0f);
    m_anchor = std::max(statistics.logAverageLuminance * m_gain, 1e-4f);
    const float white = std::max(ranged(statistics.maxLuminance * m_gain), 1.0f);
    if (m_knee < 1.0f)
        m_white = (white - m_knee) / (1.0f - m_knee);
    m_saturation = 1.0f + params.saturation;
}

float ToneMapper::ranged(float l) const
{
    return m_exponent == 1.0f ? l : m_anchor * std::pow(l / m_anchor, m_exponent);
}

float ToneMapper::shoulder(float x) const
{
    if (x <= m_knee || m_knee >= 1.0f)
        return x; // no compression: what lies above white clips
    // Extended Reinhard on the part above the knee: slope 1 at the knee,
    // m_white onto 1, the identity when nothing lies above white.
    const float u = (x - m_knee) / (1.0f - m_knee);
    return m_knee + (1.0f - m_knee) * u * (1.0f + u / (m_white * m_white)) / (1.0f + u);
}

float ToneMapper::shoulderSlope(float x) const
{
    if (x <= m_knee || m_knee >= 1.0f)
        return 1.0f;
    const float u = (x - m_knee) / (1.0f - m_knee);
    return (1.0f + u * (2.0f + u) / (m_white * m_white)) / ((1.0f + u) * (1.0f + u));
}

float ToneMapper::curve(float luminance) const { return shoulder(ranged(luminance * m_gain)); }

void ToneMapper::apply(float& r, float& g, float& b) const
{
    const float l = kLumaR * r + kLumaG * g + kLumaB * b;
    if (!(l > 1e-9f)) {
        r = g = b = std::max(l, 0.0f) * m_gain;
        return;
    }
    const float x = ranged(l * m_gain), y = shoulder(x);
    if (y >= 1.0f) {
        r = g = b = y;
        return;
    }
    // The color keeps its ratios, and then as much of its distance from its
    // gray as lets its brightest channel lie where the shoulder puts a
    // channel of that value: a color whose luminance, or just its brightest
    // channel, the shoulder rolls off goes towards white keeping its hue,
    // as film's shoulder takes it, instead of staying as saturated as it was
    // up to white.
    const float toBefore = x / l, toAfter = y / l;
    const float top = std::max({r, g, b}) * toBefore;
    const float kept = top - x > 1e-4f * x ? (shoulder(top) - y) / ((top - x) * (y / x)) : shoulderSlope(x) * x / y;
    float c[3] = {r * toAfter, g * toAfter, b * toAfter};
    for (float& v : c)
        v = y + kept * (v - y);
    // How far the color reaches towards the edge of the cube at its
    // luminance: 1 on the edge, more outside.
    float reach = 0.0f;
    for (float& v : c) {
        v = y + m_saturation * (v - y);
        const float d = v - y;
        reach = std::max(reach, d > 0.0f ? d / (1.0f - y) : -d / y);
    }
    if (reach > kGamutKnee) {
        const float span = 1.0f - kGamutKnee;
        const float to = kGamutKnee + span * std::tanh((reach - kGamutKnee) / span);
        const float k = to / reach;
        for (float& v : c)
            v = y + (v - y) * k;
    }
    r = c[0];
    g = c[1];
    b = c[2];
}

void ToneMapper::apply(FloatImage& band) const
{
    const simd::ToneMapShape shape{m_gain, m_knee, m_white, m_saturation, m_anchor, m_exponent, kGamutKnee};
    const bool vector = vectorKernels();
    for (int y = 0; y < band.height(); ++y) {
        float* r = band.row(0, y);
        float* g = band.row(1, y);
        float* b = band.row(2, y);
        for (int x = vector ? simd::toneMap(r, g, b, band.width(), shape) : 0; x < band.width(); ++x)
            apply(r[x], g[x], b[x]);
    }
}

} // namespace Orv::render
