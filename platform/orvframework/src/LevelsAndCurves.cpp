/*
 * Converts points between image coordinates and curve coordinates, in which low is (0, 0) and high
 * is (1, 1), and evaluates a tone curve at given positions. ComputeLAC sorts and filters the
 * middle points into knots, lets MonotoneCubic join them, then applies the midtone power and the
 * output range. The midtone exponent is shared with the two conversions, so a point converted
 * there lies where the curve is drawn.
 */
#include "orv/LevelsAndCurves.h"

#include <algorithm>
#include <cmath>

namespace Orv {

namespace {

// Spans below this count as empty, and knots must lie further apart than this, which keeps the
// secants' divisors above zero.
constexpr float kMinSpan = 1e-6f;

// The midtone exponent: gamma 1 halves it, -1 doubles it.
float midtoneExponent(float gamma)
{
    // Gamma 1 gives exponent 0.5, so 0.25 is raised to 0.5; a gamma that is not finite acts like 0
    // and changes nothing.
    return std::isfinite(gamma) ? std::exp2(-gamma) : 1.0f;
}

// A power that keeps the sign, so that values beyond the end points map back and forth.
float signedPower(float value, float exponent)
{
    // std::pow of a negative base and a fractional exponent is NaN, so the power works on the
    // magnitude: -0.25 with exponent 0.5 gives -0.5.
    return std::copysign(std::pow(std::abs(value), exponent), value);
}

float fraction(float value, float from, float to)
{
    // The span may be negative: from 1 to 0, the value 0.25 gives 0.75.
    const float span = to - from;
    return std::abs(span) < kMinSpan ? 0.0f : (value - from) / span;
}

// A monotone cubic through the knots (sorted by x, distinct x): it keeps the
// data's rises and falls and never overshoots a knot.
class MonotoneCubic {
public:
    // Needs at least two knots, since the end slopes are taken from the first and last secant.
    explicit MonotoneCubic(std::vector<LACPoint> knots) : m_knots(std::move(knots)), m_slopes(m_knots.size())
    {
        const std::size_t n = m_knots.size();
        std::vector<float> secants(n - 1);
        for (std::size_t k = 0; k + 1 < n; ++k)
            secants[k] = (m_knots[k + 1].y - m_knots[k].y) / (m_knots[k + 1].x - m_knots[k].x);
        m_slopes[0] = secants[0];
        m_slopes[n - 1] = secants[n - 2];
        // Where the secants change sign or one is flat, the knot is a peak, a valley or a shelf
        // and needs slope 0; elsewhere the mean of both is the first guess.
        for (std::size_t k = 1; k + 1 < n; ++k)
            m_slopes[k] = secants[k - 1] * secants[k] <= 0 ? 0.0f : (secants[k - 1] + secants[k]) / 2;
        for (std::size_t k = 0; k + 1 < n; ++k) {
            if (secants[k] == 0) {
                m_slopes[k] = m_slopes[k + 1] = 0;
                continue;
            }
            const float a = m_slopes[k] / secants[k];
            const float b = m_slopes[k + 1] / secants[k];
            const float length = std::hypot(a, b);
            // Slopes too steep for their segment would overshoot, so the pair is scaled back to
            // length 3: ratios 4 and 3 (length 5) become 2.4 and 1.8.
            if (length > 3) {
                m_slopes[k] = 3 * a / length * secants[k];
                m_slopes[k + 1] = 3 * b / length * secants[k];
            }
        }
    }

    float operator()(float x) const
    {
        // The search leaves out the first and last knot, so k and k + 1 are valid for every x; the
        // clamp of t then holds the curve at its end values outside the knots.
        const auto after = std::upper_bound(m_knots.begin() + 1, m_knots.end() - 1, x,
                                            [](float value, const LACPoint& knot) { return value < knot.x; });
        const std::size_t k = static_cast<std::size_t>(after - m_knots.begin()) - 1;
        const float h = m_knots[k + 1].x - m_knots[k].x;
        const float t = std::clamp((x - m_knots[k].x) / h, 0.0f, 1.0f);
        const float t2 = t * t;
        const float t3 = t2 * t;
        return (2 * t3 - 3 * t2 + 1) * m_knots[k].y + (t3 - 2 * t2 + t) * h * m_slopes[k] +
               (-2 * t3 + 3 * t2) * m_knots[k + 1].y + (t3 - t2) * h * m_slopes[k + 1];
    }

private:
    // Must stay declared before m_slopes, whose size is read from it after the move.
    std::vector<LACPoint> m_knots;
    std::vector<float> m_slopes;
};

} // namespace

LACPoint NormCoordinatesToLACCoordinates(float gamma, LACPoint point, LACPoint low, LACPoint high)
{
    // Uses the reciprocal exponent to undo the midtone power: with gamma 1, a y halfway between
    // low and high becomes 0.25, which the inverse below turns back into 0.5.
    return {fraction(point.x, low.x, high.x),
            signedPower(fraction(point.y, low.y, high.y), 1.0f / midtoneExponent(gamma))};
}

LACPoint LACCoordinatesToNormCoordinates(float gamma, LACPoint point, LACPoint low, LACPoint high)
{
    return {low.x + point.x * (high.x - low.x),
            low.y + signedPower(point.y, midtoneExponent(gamma)) * (high.y - low.y)};
}

void ComputeLAC(float gamma, LACPoint low, LACPoint high, const std::vector<LACPoint>& middle,
                std::vector<LACPoint>& samples)
{
    // The curve in curve coordinates runs from (0, 0) to (1, 1) through the
    // middle points; a point outside the span or on another's x is left out.
    std::vector<LACPoint> knots{{0.0f, 0.0f}};
    std::vector<LACPoint> inner(middle);
    // The stable sort keeps the caller's order among equal x, so the first of such points becomes
    // the knot.
    std::stable_sort(inner.begin(), inner.end(), [](const LACPoint& a, const LACPoint& b) { return a.x < b.x; });
    for (const LACPoint& point : inner) {
        if (point.x > knots.back().x + kMinSpan && point.x < 1.0f - kMinSpan && std::isfinite(point.y))
            knots.push_back(point);
    }
    knots.push_back({1.0f, 1.0f});
    const MonotoneCubic curve(std::move(knots));
    const float exponent = midtoneExponent(gamma);
    // Only x is read from a sample and y is overwritten. Positions outside low.x..high.x take the
    // end values, and an empty input span gives low.y throughout.
    for (LACPoint& sample : samples) {
        const float u = std::clamp(fraction(sample.x, low.x, high.x), 0.0f, 1.0f);
        const float y = low.y + signedPower(curve(u), exponent) * (high.y - low.y);
        sample.y = std::clamp(y, 0.0f, 1.0f);
    }
}

} // namespace Orv
