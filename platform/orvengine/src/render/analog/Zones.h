#pragma once

#include "render/analog/Common.h"

#include <numbers>

namespace Orv::render::analog {

// The protected ellipse of the bokeh and motion blur filters, as their
// decoration draws it: inner semi-axes (value * 0.98 + 0.02) of half the
// output's diagonal, the outer ones `factor` times larger, the ellipse's x
// axis turned counter-clockwise by alpha on the screen. 0 inside the inner
// ellipse, 1 outside the outer one.
class EllipseZone {
public:
    EllipseZone(const OutputFrame& frame, float centerX, float centerY, float innerX, float innerY, float factor,
                float alpha)
        : m_d(frame.halfDiagonal())
    {
        frame.fromInput(centerX, centerY, m_cx, m_cy);
        const float a = alpha * std::numbers::pi_v<float> / 180.0f;
        m_cos = std::cos(a);
        m_sin = std::sin(a);
        m_rx = (std::clamp(innerX, 0.0f, 1.0f) * 0.98f + 0.02f) * m_d;
        m_ry = (std::clamp(innerY, 0.0f, 1.0f) * 0.98f + 0.02f) * m_d;
        m_factor = std::max(factor, 1.01f);
    }
    // Position relative to the centre along the zone's own axes.
    void axes(float ox, float oy, float& along, float& across) const
    {
        const float dx = ox - m_cx, dy = oy - m_cy;
        along = dx * m_cos - dy * m_sin;
        across = dx * m_sin + dy * m_cos;
    }
    float operator()(float ox, float oy) const
    {
        float along, across;
        axes(ox, oy, along, across);
        const float u = along / m_rx, v = across / m_ry;
        return smoothRamp(1.0f, m_factor, std::sqrt(u * u + v * v));
    }
    float halfDiagonal() const { return m_d; }

private:
    float m_d, m_cx = 0, m_cy = 0, m_cos = 1, m_sin = 0, m_rx = 1, m_ry = 1, m_factor = 2;
};

} // namespace Orv::render::analog
