#include "render/Analysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orv::render {

float estimateNoiseSigma(const float* p, int width, int height, int stride)
{
    if (width < 3 || height < 3)
        return 0.0f;
    std::vector<float> d;
    d.reserve(std::size_t(width - 2) * std::size_t(height - 2));
    for (int y = 1; y < height - 1; ++y) {
        const float* up = p + std::size_t(y - 1) * stride;
        const float* row = p + std::size_t(y) * stride;
        const float* down = p + std::size_t(y + 1) * stride;
        for (int x = 1; x < width - 1; ++x)
            d.push_back(std::abs(4.0f * row[x] - row[x - 1] - row[x + 1] - up[x] - down[x]));
    }
    auto mid = d.begin() + std::ptrdiff_t(d.size() / 2);
    std::nth_element(d.begin(), mid, d.end());
    // For white noise the Laplacian above has sigma sqrt(20) times the noise.
    return 1.4826f * *mid / std::sqrt(20.0f);
}

void Histogram::add(const std::uint8_t* rgb, std::size_t pixels)
{
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
        ++red[r];
        ++green[g];
        ++blue[b];
        ++luminance[(54u * r + 183u * g + 19u * b + 128u) >> 8];
    }
}

void Histogram::merge(const Histogram& o)
{
    for (int i = 0; i < 256; ++i) {
        red[i] += o.red[i];
        green[i] += o.green[i];
        blue[i] += o.blue[i];
        luminance[i] += o.luminance[i];
    }
}

std::uint32_t Histogram::peak() const
{
    std::uint32_t p = 0;
    for (int i = 0; i < 256; ++i)
        p = std::max({p, red[i], green[i], blue[i], luminance[i]});
    return p;
}

void markClipping(std::uint8_t* rgb, std::size_t pixels, bool highlights, bool shadows)
{
    if (!highlights && !shadows)
        return;
    for (std::size_t i = 0; i < pixels; ++i) {
        std::uint8_t* p = rgb + 3 * i;
        if (highlights && (p[0] == 255 || p[1] == 255 || p[2] == 255)) {
            p[0] = kHighlightClipColor[0];
            p[1] = kHighlightClipColor[1];
            p[2] = kHighlightClipColor[2];
        } else if (shadows && p[0] == 0 && p[1] == 0 && p[2] == 0) {
            p[0] = kShadowClipColor[0];
            p[1] = kShadowClipColor[1];
            p[2] = kShadowClipColor[2];
        }
    }
}

} // namespace Orv::render
