#pragma once

#include "render/FloatImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orv::render::analog {

// A picture an effect lays over the image (a light leak, dust, paper), with
// its area-averaged smaller versions, so that a render of any level reads
// it at about its own resolution. Coordinates run 0..1 over the texture.
// Beyond its edges a texture repeats (tiles, whose sides are powers of two),
// or is mirrored once and then holds its edge.
class Texture {
public:
    enum class Edge { Mirror, Repeat };

    Texture(FloatImage base, Edge edge);

    int channels() const { return m_levels.front().channels(); }
    int width() const { return m_levels.front().width(); }
    int height() const { return m_levels.front().height(); }

    // The version to read when one output pixel spans `texels` pixels of
    // the full texture.
    int levelFor(float texels) const
    {
        if (!(texels > 1.0f))
            return 0;
        return std::min(int(std::log2(texels)), int(m_levels.size()) - 1);
    }
    const FloatImage& level(int n) const { return m_levels[std::size_t(std::clamp(n, 0, int(m_levels.size()) - 1))]; }

    // Bilinear value of channel c at (u, v) of a version.
    float sample(const FloatImage& t, int c, float u, float v) const
    {
        int x0, x1, y0, y1;
        float tx, ty;
        place(t, u, v, x0, x1, y0, y1, tx, ty);
        const float* r0 = t.row(c, y0);
        const float* r1 = t.row(c, y1);
        const float top = r0[x0] + (r0[x1] - r0[x0]) * tx;
        const float bottom = r1[x0] + (r1[x1] - r1[x0]) * tx;
        return top + (bottom - top) * ty;
    }
    void sampleRgb(const FloatImage& t, float u, float v, float* out) const
    {
        int x0, x1, y0, y1;
        float tx, ty;
        place(t, u, v, x0, x1, y0, y1, tx, ty);
        for (int c = 0; c < 3; ++c) {
            const float* r0 = t.row(c, y0);
            const float* r1 = t.row(c, y1);
            const float top = r0[x0] + (r0[x1] - r0[x0]) * tx;
            const float bottom = r1[x0] + (r1[x1] - r1[x0]) * tx;
            out[c] = top + (bottom - top) * ty;
        }
    }

private:
    int fold(int i, int n) const
    {
        if (m_edge == Edge::Repeat)
            return i & (n - 1);
        if (i < 0)
            i = -1 - i;
        if (i >= n)
            i = 2 * n - 1 - i;
        return std::clamp(i, 0, n - 1);
    }
    void place(const FloatImage& t, float u, float v, int& x0, int& x1, int& y0, int& y1, float& tx, float& ty) const
    {
        // Keep the integers small: far outside every position folds alike.
        const float x = std::clamp(u, -4.0f, 4.0f) * float(t.width()) - 0.5f;
        const float y = std::clamp(v, -4.0f, 4.0f) * float(t.height()) - 0.5f;
        const float fx = std::floor(x), fy = std::floor(y);
        tx = x - fx;
        ty = y - fy;
        x0 = fold(int(fx), t.width());
        x1 = fold(int(fx) + 1, t.width());
        y0 = fold(int(fy), t.height());
        y1 = fold(int(fy) + 1, t.height());
    }

    std::vector<FloatImage> m_levels;
    Edge m_edge;
};

} // namespace Orv::render::analog
