#include "aperture/ApertureOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Orv::aperture {

namespace {
constexpr double kPi = std::numbers::pi;
} // namespace

Outline::Outline(const VelBokehApertureParams& p)
{
    const double bend = std::clamp(double(p.parameter), 0.0, 1.0);
    // The first corner points up; angles grow clockwise on the screen.
    const double start = double(p.rotation) * kPi / 180.0 - kPi / 2.0;
    if (p.type == 0) {
        m_round = 1.0;
        return;
    }
    if (p.type == 7) {
        // Inner corners on the pentagon's edges at 0, drawn in to 0.3 at 1.
        const double inner = std::cos(kPi / 5.0) * (1.0 - bend) + 0.3 * bend;
        for (int k = 0; k < 10; ++k)
            m_corners.push_back({start + k * kPi / 5.0, k % 2 == 0 ? 1.0 : inner});
        return;
    }
    const int blades = p.type + 2;
    for (int k = 0; k < blades; ++k)
        m_corners.push_back({start + k * 2.0 * kPi / blades, 1.0});
    m_round = bend;
}

double Outline::operator()(double angle) const
{
    if (m_corners.empty())
        return 1.0;
    const std::size_t n = m_corners.size();
    const double step = 2.0 * kPi / double(n);
    double a = std::fmod(angle - m_corners[0].angle, 2.0 * kPi);
    if (a < 0)
        a += 2.0 * kPi;
    const std::size_t k = std::min(std::size_t(a / step), n - 1);
    const Corner& p = m_corners[k];
    const Corner& q = m_corners[(k + 1) % n];
    // Where the ray at the angle meets the straight edge from p to q.
    const double px = p.radius * std::cos(p.angle), py = p.radius * std::sin(p.angle);
    const double qx = q.radius * std::cos(q.angle), qy = q.radius * std::sin(q.angle);
    const double dx = std::cos(angle), dy = std::sin(angle);
    const double ex = qx - px, ey = qy - py;
    const double across = dx * ey - dy * ex;
    const double straight = std::abs(across) < 1e-12 ? 1.0 : (px * ey - py * ex) / across;
    return straight + m_round * (1.0 - straight);
}

} // namespace Orv::aperture
