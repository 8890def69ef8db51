#pragma once

#include "corrections/analog/Common.h"

#include <utility>

namespace Orv::render::analog {

// A zoom-and-rotate blur about a centre, as its decoration shows it: a disc
// of radius protectCenter * 0.0097 + 0.03 (in half diagonals) stays sharp,
// the blur comes in up to the zoom circle (that radius + 0.03 + 0.0022 *
// zoomStrength) and stays full beyond. At full strength each point is
// smeared over a quarter of its distance to the centre (zoomStrength 100)
// and over a quarter of the turn rotateStrength gives (degrees). A point's
// samples are the same in the output and in the input, which is the
// output turned by quarter turns.
struct SpiralParams {
    float centerX = 0.5f, centerY = 0.5f; // normalised input coordinates
    float zoom = 0.0f;    // zoomStrength 0..100
    float rotate = 0.0f;  // rotateStrength -360..360
    float protect = 0.0f; // protectCenter 0..100
    bool active() const { return zoom > 0.0f || rotate != 0.0f; }
};

// Samples along a path at the most: a longer path reads a coarser level, so
// that its samples still lie about a pixel apart.
inline constexpr int kMaxSpiralSamples = 12;

class Spiral {
public:
    // About its centre in the output.
    Spiral(const SpiralParams& params, const OutputFrame& frame)
        : Spiral(params, outputCentre(params, frame), frame.halfDiagonal())
    {
    }
    // About a centre given in full-resolution pixels of any frame that is
    // the output turned by quarter turns (distances and turns stay).
    Spiral(const SpiralParams& params, std::pair<float, float> centre, float halfDiagonal)
        : m_cx(centre.first), m_cy(centre.second)
    {
        const float d = halfDiagonal;
        m_protect = (params.protect * 0.0097f + 0.03f) * d;
        m_full = m_protect + (0.03f + 0.0022f * params.zoom) * d;
        m_zoom = 0.25f * std::clamp(params.zoom, 0.0f, 100.0f) / 100.0f;
        m_turn = 0.25f * std::clamp(params.rotate, -360.0f, 360.0f) * 3.14159265f / 180.0f;
    }

    // The samples of output point (ox, oy), full-resolution pixels, into xs
    // and ys (kMaxSpiralSamples each); their count, at least 1 (the point
    // itself). spacing: full-resolution pixels between two samples. A
    // sample is at least a pixel of the level (`scale` full-resolution
    // pixels) from the next.
    int path(float ox, float oy, float scale, float* xs, float* ys, float& spacing) const
    {
        const float dx = ox - m_cx, dy = oy - m_cy;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float a = smoothstep(m_protect, m_full, r);
        const float zoom = a * m_zoom, turn = a * m_turn;
        const float length = r * std::sqrt(zoom * zoom + turn * turn);
        if (length < 0.5f * scale) {
            xs[0] = ox;
            ys[0] = oy;
            spacing = 0.0f;
            return 1;
        }
        const int n = std::clamp(int(std::ceil(length / scale)) + 1, 2, kMaxSpiralSamples);
        spacing = length / float(n);
        // The angles step evenly: one turn by the step from sample to sample.
        const float step = 1.0f / float(n), first = 0.5f * step - 0.5f;
        float c = std::cos(turn * first), s = std::sin(turn * first);
        const float cs = std::cos(turn * step), ss = std::sin(turn * step);
        for (int i = 0; i < n; ++i) {
            const float f = 1.0f + zoom * (first + float(i) * step);
            xs[i] = m_cx + f * (dx * c - dy * s);
            ys[i] = m_cy + f * (dx * s + dy * c);
            const float nc = c * cs - s * ss;
            s = s * cs + c * ss;
            c = nc;
        }
        return n;
    }

private:
    static std::pair<float, float> outputCentre(const SpiralParams& params, const OutputFrame& frame)
    {
        std::pair<float, float> c;
        frame.fromInput(params.centerX, params.centerY, c.first, c.second);
        return c;
    }

    float m_cx = 0, m_cy = 0, m_protect = 0, m_full = 0, m_zoom = 0, m_turn = 0;
};

} // namespace Orv::render::analog
