#pragma once

#include "corrections/Keys.h"
#include "corrections/analog/Common.h"

#include <numbers>

namespace Orv::render::analog {

struct EllipseParams {
    float innerX = 0.2f, innerY = 0.2f, factor = 2.0f, alpha = 0.0f;
};

// The protected ellipse of the bokeh and motion blur filters, as their
// decoration draws it: inner semi-axes (value * 0.98 + 0.02) of half the
// output's diagonal, the outer ones `factor` times larger, the ellipse's x
// axis turned counter-clockwise by alpha on the screen. 0 inside the inner
// ellipse, 1 outside the outer one.
class EllipseZone {
public:
    EllipseZone(const OutputFrame& frame, float centerX, float centerY, const EllipseParams& e);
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
        return smoothstep(1.0f, m_factor, std::sqrt(u * u + v * v));
    }
    float halfDiagonal() const { return m_d; }

private:
    float m_d, m_cx = 0, m_cy = 0, m_cos = 1, m_sin = 0, m_rx = 1, m_ry = 1, m_factor = 2;
};

inline EllipseZone::EllipseZone(const OutputFrame& frame, float centerX, float centerY, const EllipseParams& e)
    : m_d(frame.halfDiagonal())
{
    frame.fromInput(centerX, centerY, m_cx, m_cy);
    const float a = e.alpha * std::numbers::pi_v<float> / 180.0f;
    m_cos = std::cos(a);
    m_sin = std::sin(a);
    m_rx = (std::clamp(e.innerX, 0.0f, 1.0f) * 0.98f + 0.02f) * m_d;
    m_ry = (std::clamp(e.innerY, 0.0f, 1.0f) * 0.98f + 0.02f) * m_d;
    m_factor = std::max(e.factor, 1.01f);
}

// The keys of the protected ellipse, as the decoration writes them.
inline std::vector<KeySpec> ellipseKeys(float inner, float factor)
{
    return {{"innerRadiusX", KeyKind::Number, 0, 1, inner, "inner semi-axis of the sharp ellipse: value * 0.98 + 0.02 half diagonals"},
            {"innerRadiusY", KeyKind::Number, 0, 1, inner, "its other inner semi-axis"},
            {"outerRadiusFactor", KeyKind::Number, 1.5, 5, factor, "the outer ellipse, where the effect is whole, this many times larger"},
            {"alpha", KeyKind::Number, 0, 360, 0, "turns the ellipse counter-clockwise on the screen, degrees"}};
}

inline EllipseParams readEllipse(const KeyReader& r)
{
    return {float(r.number("innerRadiusX")), float(r.number("innerRadiusY")), float(r.number("outerRadiusFactor")),
            float(r.number("alpha"))};
}

} // namespace Orv::render::analog
