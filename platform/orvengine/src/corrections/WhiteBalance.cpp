/*
 * Balances the colors of an image with one gain per channel, taken either from a picked color or
 * from a color temperature. Both routes end in neutralising(), which turns the color of a light
 * into gains; readWhiteBalance() chooses the route and applyWhiteBalance() multiplies the pixels.
 * The gains are kept in linear light, and their square roots are taken only when they are applied.
 * Gains of exactly 1 mark the correction as inactive.
 */
#include "corrections/WhiteBalance.h"

#include "render/ColorManagement.h"
#include "render/Kernels.h"
#include "render/Pipeline.h"
#include "render/VectorKernels.h"

#include <algorithm>
#include <cmath>

namespace Orv::render {

namespace {

constexpr double kNeutralKelvin = 5200.0;
constexpr float kMinGain = 0.25f, kMaxGain = 4.0f;

// Linear sRGB of the Planckian locus at a temperature, luminance 1 (the
// locus in xy by the cubic fits of Kim et al.).
std::array<double, 3> planckian(double t)
{
    // The fits hold only from 1667 to 25000 K, so other temperatures take the nearest end. The x
    // fit changes at 4000 K, the y fit at 2222 K and 4000 K.
    t = std::clamp(t, 1667.0, 25000.0);
    const double x = t < 4000.0 ? -0.2661239e9 / (t * t * t) - 0.2343589e6 / (t * t) + 0.8776956e3 / t + 0.179910
                                : -3.0258469e9 / (t * t * t) + 2.1070379e6 / (t * t) + 0.2226347e3 / t + 0.240390;
    double y;
    if (t < 2222.0)
        y = -1.1063814 * x * x * x - 1.34811020 * x * x + 2.18555832 * x - 0.20219683;
    else if (t < 4000.0)
        y = -0.9549476 * x * x * x - 1.37418593 * x * x + 2.09137015 * x - 0.16748867;
    else
        y = 3.0817580 * x * x * x - 5.87338670 * x * x + 3.75112997 * x - 0.37001483;
    // From chromaticity to XYZ with Y = 1, then to linear sRGB. Warm light has very little blue:
    // 2000 K gives about 2.52, 0.65 and 0.02.
    const double X = x / y, Y = 1.0, Z = (1.0 - x - y) / y;
    return {3.2406 * X - 1.5372 * Y - 0.4986 * Z, -0.9689 * X + 1.8758 * Y + 0.0415 * Z,
            0.0557 * X - 0.2040 * Y + 1.0570 * Z};
}

// Gains that turn `white` (linear RGB) gray, keeping the luminance of gray.
std::array<float, 3> neutralising(const std::array<double, 3>& white)
{
    std::array<double, 3> g{};
    // The floor of 1e-4 keeps the division finite and the gain positive when a channel is zero or,
    // for a color outside sRGB, negative.
    for (int c = 0; c < 3; ++c)
        g[std::size_t(c)] = 1.0 / std::max(white[std::size_t(c)], 1e-4);
    // Raw gains for a white of (1, 0.5, 0.25) are 1, 2 and 4. Dividing all three by their luma
    // keeps these ratios, so the white still turns gray, while a gray pixel keeps its luminance.
    const double luma = kLumaR * g[0] + kLumaG * g[1] + kLumaB * g[2];
    std::array<float, 3> out{};
    // The limits allow a ratio of 16 between two gains. At 2000 K blue would need over 80 times
    // the gain of red, so there the clamp wins and neither full neutrality nor the luminance of
    // gray is kept.
    for (int c = 0; c < 3; ++c)
        out[std::size_t(c)] = std::clamp(float(g[std::size_t(c)] / luma), kMinGain, kMaxGain);
    return out;
}

float srgbDecode(double v)
{
    return float(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
}

} // namespace

std::vector<KeySpec> whiteBalanceKeys()
{
    return {{"WhiteBalanceRGBTemperature", KeyKind::Number, 2000, 10000, kNeutralKelvin,
             "the light's color temperature, kelvin: below 5200 the image gets cooler, above it warmer"},
            {"WhiteBalanceRGBColor", KeyKind::List, 0, 0, 0,
             "a picked color [r, g, b] (sRGB, 0..1) that becomes neutral gray; takes the place of the temperature"}};
}

std::array<float, 3> temperatureGains(double kelvin)
{
    // Returns exact ones, free of rounding, so that active() is false and the image is left alone.
    if (kelvin == kNeutralKelvin)
        return {1.0f, 1.0f, 1.0f};
    // The light of the temperature is made white, then given the neutral light.
    const std::array<double, 3> light = planckian(kelvin), neutral = planckian(kNeutralKelvin);
    std::array<double, 3> white{};
    // Dividing by the neutral light makes 5200 K the point of no change. A higher temperature
    // means a bluer light, hence a lower blue gain and a warmer image.
    for (int c = 0; c < 3; ++c)
        white[std::size_t(c)] = light[std::size_t(c)] / neutral[std::size_t(c)];
    return neutralising(white);
}

WhiteBalanceParams readWhiteBalance(const KeyReader& r)
{
    WhiteBalanceParams p;
    const ValueArray color = r.value("WhiteBalanceRGBColor").AsValueArray();
    if (color.Count() == 3) {
        std::array<double, 3> linear{};
        bool usable = true;
        for (std::size_t c = 0; c < 3; ++c) {
            bool ok = false;
            const double v = color.GetValueAtIndex(c).AsDouble(&ok);
            // One bad channel spoils the whole color: [0.5, 0, 0.5] is not used, and the
            // temperature decides instead. Values above 1 count as 1.
            usable = usable && ok && std::isfinite(v) && v > 0.0;
            linear[c] = usable ? srgbDecode(std::min(v, 1.0)) : 0.0;
        }
        if (usable) {
            p.gain = neutralising(linear);
            return p;
        }
    }
    p.gain = temperatureGains(r.number("WhiteBalanceRGBTemperature"));
    return p;
}

void applyWhiteBalance(FloatImage& image, const WhiteBalanceParams& params)
{
    if (!params.active())
        return;
    // A gain in linear light is its square root in the p-domain.
    const float k0 = std::sqrt(params.gain[0]), k1 = std::sqrt(params.gain[1]), k2 = std::sqrt(params.gain[2]);
    const bool vector = vectorKernels();
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        float* r = image.row(0, y);
        float* g = image.row(1, y);
        float* b = image.row(2, y);
        // The vector kernel runs once per row and returns where the scalar loop goes on, which is
        // the start of the row without vector support.
        for (int x = vector ? simd::scale3(r, g, b, w, k0, k1, k2) : 0; x < w; ++x) {
            r[x] *= k0;
            g[x] *= k1;
            b[x] *= k2;
        }
    }
}

namespace {

class WhiteBalanceGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "white balance"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = [] {
            std::vector<Key> k{{"WhiteBalanceRGBActive", KeyKind::Switch, 0, 0, 0, "the local-adjustment application's white balance (the keys below) is on"}};
            addKeys(k, keysAt({""}, whiteBalanceKeys()));
            return k;
        }();
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        // With the switch off nothing is written, so the gains already in out.whiteBalance remain.
        if (top.flag("WhiteBalanceRGBActive"))
            out.whiteBalance = readWhiteBalance(top);
    }

    bool active(const RenderSettings& s) const override { return s.whiteBalance.active(); }
    void apply(Band& band, const RenderSettings& s) const override { applyWhiteBalance(band.image, s.whiteBalance); }
};

} // namespace

const CorrectionGroup& whiteBalanceGroup()
{
    static const WhiteBalanceGroup group;
    return group;
}

} // namespace Orv::render
