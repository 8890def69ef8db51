// Levels and curves: the two coordinate spaces map onto each other, and the
// curve runs through its points, flat beyond the end points, without
// overshooting between them.
#include <orv/LevelsAndCurves.h>

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

using Orv::LACPoint;

struct Channel {
    float gamma;
    LACPoint low, high;
};

const Channel kChannels[] = {
    {0.0f, {0.0f, 0.0f}, {1.0f, 1.0f}},
    {1.0f, {0.0f, 0.0f}, {1.0f, 1.0f}},
    {-0.6f, {0.2f, 0.1f}, {0.9f, 0.8f}},
    {0.4f, {0.1f, 0.9f}, {0.8f, 0.2f}}, // an inverted curve
};

TEST(LevelsAndCurves, CurveCoordinatesMapBackToTheSamePosition)
{
    for (const Channel& c : kChannels) {
        for (const LACPoint p : {LACPoint{0.5f, 0.5f}, LACPoint{0.3f, 0.05f}, LACPoint{0.85f, 0.95f},
                                 LACPoint{0.5f, -0.2f}}) {
            const LACPoint lac = Orv::NormCoordinatesToLACCoordinates(c.gamma, p, c.low, c.high);
            const LACPoint back = Orv::LACCoordinatesToNormCoordinates(c.gamma, lac, c.low, c.high);
            EXPECT_NEAR(back.x, p.x, 1e-5) << c.gamma;
            EXPECT_NEAR(back.y, p.y, 1e-5) << c.gamma;
        }
    }
    // A brighter midtone puts the middle of the span higher.
    EXPECT_NEAR(Orv::LACCoordinatesToNormCoordinates(1.0f, {0.5f, 0.5f}, {0, 0}, {1, 1}).y, std::sqrt(0.5f), 1e-6);
}

std::vector<LACPoint> samples(int count)
{
    std::vector<LACPoint> list;
    for (int i = 0; i <= count; ++i)
        list.push_back({static_cast<float>(i) / count, 0.0f});
    return list;
}

float curveAt(const Channel& c, const std::vector<LACPoint>& middle, float x)
{
    std::vector<LACPoint> one{{x, 0.0f}};
    Orv::ComputeLAC(c.gamma, c.low, c.high, middle, one);
    return one[0].y;
}

TEST(LevelsAndCurves, TheCurveRunsThroughItsPointsAndIsFlatBeyondTheEnds)
{
    for (const Channel& c : kChannels) {
        SCOPED_TRACE(c.gamma);
        const std::vector<LACPoint> placed{{0.35f, 0.55f}, {0.6f, 0.5f}};
        std::vector<LACPoint> middle;
        for (const LACPoint& p : placed)
            middle.push_back(Orv::NormCoordinatesToLACCoordinates(c.gamma, p, c.low, c.high));
        for (const LACPoint& p : placed)
            EXPECT_NEAR(curveAt(c, middle, p.x), p.y, 1e-5);
        EXPECT_NEAR(curveAt(c, middle, c.low.x), c.low.y, 1e-6);
        EXPECT_NEAR(curveAt(c, middle, c.high.x), c.high.y, 1e-6);
        EXPECT_NEAR(curveAt(c, middle, c.low.x / 2), c.low.y, 1e-6);
        EXPECT_NEAR(curveAt(c, middle, (1 + c.high.x) / 2), c.high.y, 1e-6);
    }
}

TEST(LevelsAndCurves, RisingPointsGiveARisingCurveThatStaysBetweenThem)
{
    // Steep then flat: a plain cubic would overshoot the flat part.
    const std::vector<LACPoint> middle{{0.2f, 0.8f}, {0.5f, 0.82f}, {0.8f, 0.85f}};
    std::vector<LACPoint> curve = samples(200);
    Orv::ComputeLAC(0.0f, {0, 0}, {1, 1}, middle, curve);
    for (std::size_t i = 1; i < curve.size(); ++i)
        EXPECT_GE(curve[i].y, curve[i - 1].y) << curve[i].x;
    for (const LACPoint& p : curve) {
        if (p.x > 0.2f && p.x < 0.5f) {
            EXPECT_GE(p.y, 0.8f - 1e-6f) << p.x;
            EXPECT_LE(p.y, 0.82f + 1e-6f) << p.x;
        }
    }
    // Out-of-order and unusable points are sorted or left out, and results stay in 0..1.
    std::vector<LACPoint> messy = samples(50);
    Orv::ComputeLAC(0.0f, {0, 0}, {1, 1}, {{0.7f, 2.0f}, {0.3f, 0.2f}, {0.3f, 0.9f}, {1.5f, 0.5f}, {0.5f, NAN}},
                    messy);
    for (const LACPoint& p : messy) {
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.y, 1.0f);
    }
    EXPECT_NEAR(messy[15].y, 0.2f, 1e-6); // x 0.3: the first of the two points there
}

} // namespace
