// The color picker's conversion: the local sliders that carry one color to
// another, found by fitting them through the renderer's own tone and color
// kernel (a damped Gauss-Newton search within the sliders' ranges).
#include <orvengine/ColorPicker.h>

#include "engine/Parameters.h"
#include "render/ColorManagement.h"
#include "corrections/ToneColor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace Orv {

namespace {

using render::ToneColor;

constexpr int kSliders = 6;
using Sliders = std::array<double, kSliders>; // -1..1 each
using Rgb = std::array<float, 3>;

// Keys, and what one unit of the search means on the slider.
struct Slider {
    const char* key;
    double scale;
    double regularisation; // how much using the slider costs, against p-domain error squared
};
constexpr Slider kKeys[kSliders] = {
    {"TamberBrightness", 100, 1e-6}, {"TamberSaturation", 100, 1e-6}, {"TamberHue", 180, 1e-6},
    // The channel gains only take up what brightness, saturation and hue leave.
    {"TamberRed", 100, 4e-4},        {"TamberGreen", 100, 4e-4},      {"TamberBlue", 100, 4e-4},
};
enum : int { kBrightness, kSaturation, kHue, kRed, kGreen, kBlue };

// The color in p-domain working RGB.
Rgb working(const Color& color)
{
    const ColorSpace* space = color.GetColorSpace();
    std::shared_ptr<const render::Profile> profile;
    if (space && space->IsProfileCreated()) {
        const ByteArray icc = space->GetICCProfileData();
        profile = render::Profile::fromBytes(icc.Bytes(), icc.Count());
    }
    if (!profile)
        profile = render::Profile::sRGB();
    const auto c = color.GetComponents();
    const render::InputDecoder decoder(profile, render::SampleKind::Float32, profile->isGray() ? 1 : 3);
    Rgb linear{};
    decoder.decodeLinear(c.data(), 1, &linear[0], &linear[1], &linear[2]);
    return {render::toP(linear[0]), render::toP(linear[1]), render::toP(linear[2])};
}

// The kernel in three steps (gains, tone curve, color), as it applies them;
// the tone curve, the costly one, is kept for the brightness last asked.
class Kernel {
public:
    explicit Kernel(Rgb from) : m_from(from) {}

    Rgb operator()(const Sliders& s)
    {
        Rgb c = m_from;
        tone({kRed, kGreen, kBlue}, s).applyPixel(c[0], c[1], c[2]);
        if (!m_curve || m_curveBrightness != s[kBrightness]) {
            m_curve = tone({kBrightness}, s);
            m_curveBrightness = s[kBrightness];
        }
        m_curve->applyPixel(c[0], c[1], c[2]);
        tone({kSaturation, kHue}, s).applyPixel(c[0], c[1], c[2]);
        return c;
    }

private:
    static ToneColor tone(std::initializer_list<int> sliders, const Sliders& s)
    {
        Dictionary d;
        for (const int i : sliders)
            d.SetValueForKey(kKeys[i].key, Value(s[std::size_t(i)] * kKeys[i].scale));
        return engine::tamberTone(d);
    }

    Rgb m_from;
    std::optional<ToneColor> m_curve;
    double m_curveBrightness = 0.0;
};

constexpr int kResiduals = 3 + kSliders;
using Residuals = std::array<double, kResiduals>;

Residuals residuals(Kernel& kernel, const Sliders& s, const Rgb& to)
{
    const Rgb out = kernel(s);
    Residuals r{};
    for (int c = 0; c < 3; ++c)
        r[std::size_t(c)] = double(out[std::size_t(c)]) - double(to[std::size_t(c)]);
    for (int i = 0; i < kSliders; ++i)
        r[std::size_t(3 + i)] = std::sqrt(kKeys[i].regularisation) * s[std::size_t(i)];
    return r;
}

double cost(const Residuals& r)
{
    double sum = 0;
    for (const double v : r)
        sum += v * v;
    return sum;
}

// Solves a x = b (kSliders unknowns) by elimination with partial pivoting;
// false for a singular system.
bool solve(std::array<std::array<double, kSliders>, kSliders> a, Sliders b, Sliders& x)
{
    for (int col = 0; col < kSliders; ++col) {
        int pivot = col;
        for (int row = col + 1; row < kSliders; ++row)
            if (std::abs(a[std::size_t(row)][std::size_t(col)]) > std::abs(a[std::size_t(pivot)][std::size_t(col)]))
                pivot = row;
        if (std::abs(a[std::size_t(pivot)][std::size_t(col)]) < 1e-300)
            return false;
        std::swap(a[std::size_t(col)], a[std::size_t(pivot)]);
        std::swap(b[std::size_t(col)], b[std::size_t(pivot)]);
        for (int row = col + 1; row < kSliders; ++row) {
            const double f = a[std::size_t(row)][std::size_t(col)] / a[std::size_t(col)][std::size_t(col)];
            for (int k = col; k < kSliders; ++k)
                a[std::size_t(row)][std::size_t(k)] -= f * a[std::size_t(col)][std::size_t(k)];
            b[std::size_t(row)] -= f * b[std::size_t(col)];
        }
    }
    for (int row = kSliders - 1; row >= 0; --row) {
        double v = b[std::size_t(row)];
        for (int k = row + 1; k < kSliders; ++k)
            v -= a[std::size_t(row)][std::size_t(k)] * x[std::size_t(k)];
        x[std::size_t(row)] = v / a[std::size_t(row)][std::size_t(row)];
    }
    return true;
}

// A first guess from the colors themselves: the midtone power that moves
// the luminance, the ratio and the angle of the chroma about the gray axis.
Sliders firstGuess(const Rgb& from, const Rgb& to)
{
    Sliders s{};
    auto luma = [](const Rgb& c) {
        return render::kLumaR * c[0] + render::kLumaG * c[1] + render::kLumaB * c[2];
    };
    const double yFrom = luma(from), yTo = luma(to);
    if (yFrom > 1e-3 && yFrom < 0.999 && yTo > 1e-3 && yTo < 0.999) {
        // v^gamma with gamma = 2^(-0.8 brightness).
        const double gamma = std::log(yTo) / std::log(yFrom);
        s[kBrightness] = std::clamp(-std::log2(gamma) / 0.8, -1.0, 1.0);
    }
    // Chroma in the plane orthogonal to gray.
    auto chroma = [](const Rgb& c) {
        const double a = (double(c[0]) - c[1]) / std::sqrt(2.0);
        const double b = (double(c[0]) + c[1] - 2.0 * c[2]) / std::sqrt(6.0);
        return std::array<double, 2>{a, b};
    };
    const auto cf = chroma(from), ct = chroma(to);
    const double mf = std::hypot(cf[0], cf[1]), mt = std::hypot(ct[0], ct[1]);
    if (mf > 1e-4) {
        s[kSaturation] = std::clamp(mt / mf - 1.0, -1.0, 1.0);
        if (mt > 1e-4) {
            double angle = std::atan2(ct[1], ct[0]) - std::atan2(cf[1], cf[0]);
            angle = std::remainder(angle, 2.0 * std::numbers::pi);
            s[kHue] = std::clamp(-angle / std::numbers::pi, -1.0, 1.0);
        }
    }
    return s;
}

Sliders clamped(Sliders s)
{
    for (double& v : s)
        v = std::clamp(v, -1.0, 1.0);
    return s;
}

Sliders fit(const Rgb& from, const Rgb& to)
{
    Kernel kernel(from);
    // The guess's hue direction is a convention; start from whichever sign fits better.
    Sliders s = clamped(firstGuess(from, to));
    Sliders mirrored = s;
    mirrored[kHue] = -s[kHue];
    if (cost(residuals(kernel, mirrored, to)) < cost(residuals(kernel, s, to)))
        s = mirrored;
    Residuals r = residuals(kernel, s, to);
    double current = cost(r);
    double damping = 1e-3;
    constexpr double kStep = 1e-3;
    for (int iteration = 0; iteration < 60 && current > 1e-12; ++iteration) {
        // The Jacobian by forward differences (backwards at the upper end).
        std::array<Residuals, kSliders> jacobian{};
        for (int i = 0; i < kSliders; ++i) {
            Sliders t = s;
            const double h = s[std::size_t(i)] + kStep <= 1.0 ? kStep : -kStep;
            t[std::size_t(i)] += h;
            const Residuals rt = residuals(kernel, t, to);
            for (int k = 0; k < kResiduals; ++k)
                jacobian[std::size_t(i)][std::size_t(k)] = (rt[std::size_t(k)] - r[std::size_t(k)]) / h;
        }
        std::array<std::array<double, kSliders>, kSliders> normal{};
        Sliders gradient{};
        for (int i = 0; i < kSliders; ++i) {
            for (int j = 0; j < kSliders; ++j)
                for (int k = 0; k < kResiduals; ++k)
                    normal[std::size_t(i)][std::size_t(j)] +=
                        jacobian[std::size_t(i)][std::size_t(k)] * jacobian[std::size_t(j)][std::size_t(k)];
            for (int k = 0; k < kResiduals; ++k)
                gradient[std::size_t(i)] -= jacobian[std::size_t(i)][std::size_t(k)] * r[std::size_t(k)];
        }
        bool improved = false;
        while (!improved && damping < 1e8) {
            auto damped = normal;
            for (int i = 0; i < kSliders; ++i)
                damped[std::size_t(i)][std::size_t(i)] += damping * (normal[std::size_t(i)][std::size_t(i)] + 1e-9);
            Sliders step{};
            if (!solve(damped, gradient, step))
                break;
            Sliders next = s;
            for (int i = 0; i < kSliders; ++i)
                next[std::size_t(i)] += step[std::size_t(i)];
            next = clamped(next);
            const Residuals rn = residuals(kernel, next, to);
            const double c = cost(rn);
            if (c < current) {
                double moved = 0;
                for (int i = 0; i < kSliders; ++i)
                    moved = std::max(moved, std::abs(next[std::size_t(i)] - s[std::size_t(i)]));
                s = next;
                r = rn;
                const bool converged = current - c < 1e-14 || moved < 1e-7;
                current = c;
                damping = std::max(damping / 3.0, 1e-9);
                improved = true;
                if (converged)
                    return s;
            } else {
                damping *= 4.0;
            }
        }
        if (!improved)
            break;
    }
    return s;
}

} // namespace

Dictionary ConvertTamberColorPickerParameter(const Color& from, const Color& to)
{
    const Sliders s = fit(working(from), working(to));
    Dictionary values;
    for (int i = 0; i < kSliders; ++i) {
        // Hundredths of a slider unit: finer than any slider shows.
        const double v = std::round(s[std::size_t(i)] * kKeys[i].scale * 100.0) / 100.0;
        values.SetValueForKey(kKeys[i].key, Value(v == 0.0 ? 0.0 : v));
    }
    return values;
}

} // namespace Orv
