/*
 * Adds seeded noise to 8-bit frames and measures them: the error against a reference, the
 * structural similarity to it, and how far the mean colour of an area lies from grey. The
 * comparisons work on encoded samples and demand two 8-bit frames of equal size, while the colour
 * measure averages in linear light. The whole-frame versions pass the full rectangle to the area
 * versions, so the arithmetic is kept in one place.
 */
#include "samplegen/Metrics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace samplegen {

namespace {

void requireComparable(const RgbImage& a, const RgbImage& b)
{
    // The measures read rows as bytes, so another sample type would be misread rather than
    // converted.
    if (a.sampleType() != SampleType::UInt8 || b.sampleType() != SampleType::UInt8)
        throw std::invalid_argument("only 8-bit frames are measured");
    if (a.width() != b.width() || a.height() != b.height())
        throw std::invalid_argument("frames of different sizes");
}

double srgbToLinear(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Separable Gaussian of a plane, edges repeated.
void gaussian(std::vector<double>& plane, int w, int h)
{
    constexpr int kRadius = 5;
    std::array<double, 2 * kRadius + 1> k{};
    double total = 0.0;
    // Sigma is 1.5 samples; at distance 5 the weight has fallen to exp(-25 / 4.5), about 0.004 of
    // the middle one.
    for (int i = -kRadius; i <= kRadius; ++i)
        total += k[std::size_t(i + kRadius)] = std::exp(-0.5 * i * i / (1.5 * 1.5));
    // Weights that sum to 1 leave a flat plane unchanged, even at the edges, where samples are
    // repeated and no weight is dropped.
    for (double& v : k)
        v /= total;
    // The row pass needs a separate output: written in place, blurred samples would feed the
    // pixels to their right.
    std::vector<double> tmp(plane.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0.0;
            for (int i = -kRadius; i <= kRadius; ++i)
                s += k[std::size_t(i + kRadius)] * plane[std::size_t(y) * w + std::clamp(x + i, 0, w - 1)];
            tmp[std::size_t(y) * w + x] = s;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0.0;
            for (int i = -kRadius; i <= kRadius; ++i)
                s += k[std::size_t(i + kRadius)] * tmp[std::size_t(std::clamp(y + i, 0, h - 1)) * w + x];
            plane[std::size_t(y) * w + x] = s;
        }
}

} // namespace

void addGaussianNoise(RgbImage& image, double sigma, std::uint64_t seed)
{
    if (image.sampleType() != SampleType::UInt8)
        throw std::invalid_argument("noise is added to 8-bit frames only");
    // A single generator runs through the frame in row order, so each sample's noise depends on
    // all the draws before it.
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> noise(0.0, sigma);
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t* row = image.row<std::uint8_t>(y);
        // Rounded and clamped before narrowing, as the cast alone would wrap: 250 with noise of
        // 9.6 rounds to 260 and is stored as 255, not 4.
        for (int i = 0; i < 3 * image.width(); ++i)
            row[i] = std::uint8_t(std::clamp(std::lround(row[i] + noise(rng)), 0L, 255L));
    }
}

double psnr(const RgbImage& reference, const RgbImage& image, const Rect& area)
{
    requireComparable(reference, image);
    double sum = 0.0;
    for (int y = area.y; y < area.y + area.height; ++y) {
        const std::uint8_t* a = reference.row<std::uint8_t>(y);
        const std::uint8_t* b = image.row<std::uint8_t>(y);
        for (int i = 3 * area.x; i < 3 * (area.x + area.width); ++i) {
            const double d = double(a[i]) - double(b[i]);
            sum += d * d;
        }
    }
    const double mse = sum / (3.0 * double(area.width) * double(area.height));
    // Identical areas would divide by zero, so they report infinity. A mean squared error of 1
    // gives about 48.13 dB.
    return mse == 0.0 ? std::numeric_limits<double>::infinity() : 10.0 * std::log10(255.0 * 255.0 / mse);
}

double psnr(const RgbImage& reference, const RgbImage& image)
{
    return psnr(reference, image, {0, 0, reference.width(), reference.height()});
}

double ssim(const RgbImage& reference, const RgbImage& image, const Rect& area)
{
    requireComparable(reference, image);
    if (area.width < 1 || area.height < 1 || area.x < 0 || area.y < 0 || area.x + area.width > image.width() ||
        area.y + area.height > image.height())
        throw std::invalid_argument("the area is not inside the frames");
    // The window's reach around the area, as far as the frames go: inside
    // it every window of the area sees what it sees in the whole frame.
    constexpr int kReach = 5;
    // In a 100-pixel-wide frame, an area at x = 3 of width 10 gives x0 = 0 and x1 = 18. The reach
    // must not be less than the radius in gaussian, or edges repeated at the cut would change the
    // result.
    const int x0 = std::max(area.x - kReach, 0), y0 = std::max(area.y - kReach, 0);
    const int x1 = std::min(area.x + area.width + kReach, image.width());
    const int y1 = std::min(area.y + area.height + kReach, image.height());
    const int w = x1 - x0, h = y1 - y0;
    const std::size_t n = std::size_t(w) * h;
    // These constants keep the quotient defined where both frames are black or flat, when the
    // means or variances are zero.
    constexpr double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
    double total = 0.0;
    for (int c = 0; c < 3; ++c) {
        std::vector<double> mx(n), my(n), xx(n), yy(n), xy(n);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double a = reference.row<std::uint8_t>(y0 + y)[3 * (x0 + x) + c];
                const double b = image.row<std::uint8_t>(y0 + y)[3 * (x0 + x) + c];
                const std::size_t i = std::size_t(y) * w + x;
                mx[i] = a;
                my[i] = b;
                xx[i] = a * a;
                yy[i] = b * b;
                xy[i] = a * b;
            }
        for (auto* p : {&mx, &my, &xx, &yy, &xy})
            gaussian(*p, w, h);
        double sum = 0.0;
        for (int y = area.y - y0; y < area.y - y0 + area.height; ++y)
            for (int x = area.x - x0; x < area.x - x0 + area.width; ++x) {
                const std::size_t i = std::size_t(y) * w + x;
                // Variance is the blurred square minus the square of the blurred value, and
                // covariance follows the same way. Two equally weighted samples 10 and 20 give 250
                // - 15 * 15 = 25.
                const double vx = xx[i] - mx[i] * mx[i], vy = yy[i] - my[i] * my[i], cxy = xy[i] - mx[i] * my[i];
                sum += ((2 * mx[i] * my[i] + c1) * (2 * cxy + c2)) /
                    ((mx[i] * mx[i] + my[i] * my[i] + c1) * (vx + vy + c2));
            }
        total += sum / (double(area.width) * double(area.height));
    }
    return total / 3.0;
}

double ssim(const RgbImage& reference, const RgbImage& image)
{
    return ssim(reference, image, {0, 0, reference.width(), reference.height()});
}

double chroma(const RgbImage& image, const Rect& area)
{
    if (image.sampleType() != SampleType::UInt8)
        throw std::invalid_argument("only 8-bit frames are measured");
    // Averaging before the colour conversion lets noise of opposite hues cancel instead of
    // counting as colour.
    std::array<double, 3> mean{};
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            for (int c = 0; c < 3; ++c)
                mean[std::size_t(c)] += srgbToLinear(image.row<std::uint8_t>(y)[3 * x + c] / 255.0);
    for (double& m : mean)
        m /= double(area.width) * double(area.height);
    const double X = 0.4124 * mean[0] + 0.3576 * mean[1] + 0.1805 * mean[2];
    const double Y = 0.2126 * mean[0] + 0.7152 * mean[1] + 0.0722 * mean[2];
    const double Z = 0.0193 * mean[0] + 0.1192 * mean[1] + 0.9505 * mean[2];
    // The CIE Lab curve: a cube root, with a straight line near black. Both branches give 6 / 29
    // at the threshold, so there is no jump.
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    const double fx = f(X / 0.95047), fy = f(Y), fz = f(Z / 1.08883);
    // The length of the (a*, b*) vector, near 0 for a grey area.
    return std::hypot(500.0 * (fx - fy), 200.0 * (fy - fz));
}

} // namespace samplegen
