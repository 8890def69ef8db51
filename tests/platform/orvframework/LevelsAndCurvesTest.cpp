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

// Invariants over the whole range the levels-and-curves editor allows: end
// points at least 0.2 apart in x and in y (either way up), midtone values
// -1..1, middle points between the ends and 0.02 apart.
TEST(LevelsAndCurves, OverTheEditorsRangeTheThreeFunctionsAgree)
{
    std::vector<Channel> channels;
    for (const float gamma : {-1.0f, -0.5f, 0.0f, 0.3f, 1.0f})
        for (const LACPoint low : {LACPoint{0, 0}, LACPoint{0.2f, 0.1f}, LACPoint{0.3f, 0.8f}})
            for (const LACPoint high : {LACPoint{1, 1}, LACPoint{0.7f, 0.5f}, LACPoint{0.9f, 0.0f}})
                if (high.x - low.x >= 0.2f && std::abs(high.y - low.y) >= 0.2f)
                    channels.push_back({gamma, low, high});
    ASSERT_GT(channels.size(), 20u);
    for (const Channel& c : channels) {
        SCOPED_TRACE(testing::Message() << "gamma " << c.gamma << " low " << c.low.x << "," << c.low.y << " high "
                                        << c.high.x << "," << c.high.y);
        // Every position on a grid maps there and back.
        std::vector<LACPoint> middle, placed;
        for (int i = 1; i < 20; ++i)
            for (int j = 0; j <= 20; ++j) {
                const LACPoint p{c.low.x + (c.high.x - c.low.x) * float(i) / 20, float(j) / 20};
                const LACPoint lac = Orv::NormCoordinatesToLACCoordinates(c.gamma, p, c.low, c.high);
                const LACPoint back = Orv::LACCoordinatesToNormCoordinates(c.gamma, lac, c.low, c.high);
                ASSERT_NEAR(back.x, p.x, 1e-5) << p.x << "," << p.y;
                ASSERT_NEAR(back.y, p.y, 1e-5) << p.x << "," << p.y;
                // Between the end points, u runs 0..1 with x.
                EXPECT_GT(lac.x, 0.0f);
                EXPECT_LT(lac.x, 1.0f);
                // Nine middle points a tenth of the span apart, zigzagging up and down.
                if (i % 2 == 0 && j == (i % 4 == 0 ? 3 : 17)) {
                    middle.push_back(lac);
                    placed.push_back(p);
                }
            }
        ASSERT_EQ(middle.size(), 9u);
        // The curve runs through every middle point, where the inverse puts it.
        for (std::size_t k = 0; k < middle.size(); ++k) {
            const LACPoint onCurve = Orv::LACCoordinatesToNormCoordinates(c.gamma, middle[k], c.low, c.high);
            EXPECT_NEAR(curveAt(c, middle, onCurve.x), onCurve.y, 1e-5) << k;
            EXPECT_NEAR(curveAt(c, middle, placed[k].x), placed[k].y, 1e-5) << k;
        }
        // And through the end points, flat beyond them, within 0..1 everywhere.
        std::vector<LACPoint> curve = samples(200);
        Orv::ComputeLAC(c.gamma, c.low, c.high, middle, curve);
        for (const LACPoint& s : curve) {
            EXPECT_GE(s.y, 0.0f);
            EXPECT_LE(s.y, 1.0f);
            if (s.x <= c.low.x)
                EXPECT_NEAR(s.y, c.low.y, 1e-6) << s.x;
            if (s.x >= c.high.x)
                EXPECT_NEAR(s.y, c.high.y, 1e-6) << s.x;
        }
        // Without middle points the curve is monotone from one end to the other.
        std::vector<LACPoint> plain = samples(200);
        Orv::ComputeLAC(c.gamma, c.low, c.high, {}, plain);
        const float direction = c.high.y > c.low.y ? 1.0f : -1.0f;
        for (std::size_t k = 1; k < plain.size(); ++k)
            EXPECT_GE(direction * (plain[k].y - plain[k - 1].y), -1e-6f) << plain[k].x;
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
