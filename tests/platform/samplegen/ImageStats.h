/*
 * Walks a rectangle once, turns each pixel into one number through the caller's function and
 * reduces these to mean, standard deviation and extremes. The single-channel form wraps the
 * general one.
 */
#pragma once

// Measurements of rendered frames over a rectangle.
#include "samplegen/RgbImage.h"

#include <cmath>
#include <functional>

namespace samplegen::stats {

struct Stats {
    double mean = 0.0;
    double sigma = 0.0;
    // Far outside the range of normalised samples, so the first pixel replaces both extremes.
    double min = 1e30;
    double max = -1e30;
};

// Statistics of f(pixel) over `area`, where f gets the three normalised samples.
inline Stats measure(const RgbImage& image, const Rect& area, const std::function<double(const float*)>& f)
{
    Stats s;
    double sum = 0.0, sum2 = 0.0;
    long n = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
            const float rgb[3] = {image.normalized(x, y, 0), image.normalized(x, y, 1), image.normalized(x, y, 2)};
            const double v = f(rgb);
            sum += v;
            sum2 += v * v;
            s.min = std::min(s.min, v);
            s.max = std::max(s.max, v);
            ++n;
        }
    // The area must hold at least one pixel, since n is the divisor.
    s.mean = sum / n;
    // Mean of squares minus squared mean. On a constant area rounding can push this just below
    // zero, and the clamp keeps the root from giving NaN.
    s.sigma = std::sqrt(std::max(0.0, sum2 / n - s.mean * s.mean));
    return s;
}

inline Stats measureChannel(const RgbImage& image, const Rect& area, int channel,
                            const std::function<double(float)>& f = [](float v) { return v; })
{
    return measure(image, area, [&](const float* rgb) { return f(rgb[channel]); });
}

} // namespace samplegen::stats
