// The aperture picture: its size, the shape of each type, its color and
// edges, what it refuses, and drawing on several threads at once.
#include <orvengine/Aperture.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <thread>
#include <vector>

namespace {

using Orv::VelBokehApertureParams;

const Orv::Color kGray(Orv::ColorSpace::sRGBColorSpace(), 0.592f, 0.592f, 0.592f);

// The covered share of the picture, from its alpha.
double coverage(const Orv::PixelData& p)
{
    double sum = 0;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            sum += p.Row<std::uint8_t>(y)[4 * x + 3] / 255.0;
    return sum;
}

std::uint8_t alphaAt(const Orv::PixelData& p, int x, int y)
{
    return p.Row<std::uint8_t>(y)[4 * x + 3];
}

double polygonArea(int corners, double radius)
{
    return corners / 2.0 * radius * radius * std::sin(2.0 * std::numbers::pi / corners);
}

} // namespace

TEST(Aperture, EachTypeDrawsItsShapeOfTheRadiusInTheMiddle)
{
    constexpr int kRadius = 60, kMargin = 8;
    const double r2 = double(kRadius) * kRadius;
    const struct {
        int type;
        float parameter;
        double area;
    } shapes[] = {
        {0, 0.0f, std::numbers::pi * r2},
        {1, 0.0f, polygonArea(3, kRadius)},
        {2, 0.0f, polygonArea(4, kRadius)},
        {4, 0.0f, polygonArea(6, kRadius)},
        {6, 0.0f, polygonArea(8, kRadius)},
        // Fully bent blades make a circle.
        {1, 1.0f, std::numbers::pi * r2},
        // A star without depth is a pentagon; with depth, ten triangles of corners 1 and 0.3.
        {7, 0.0f, polygonArea(5, kRadius)},
        {7, 1.0f, 10 * 0.5 * r2 * 0.3 * std::sin(std::numbers::pi / 5)},
    };
    for (const auto& s : shapes) {
        const auto picture = Orv::VelGetApertureImage({s.type, 0.0f, s.parameter}, kRadius, kMargin, 5, kGray, 0.0f);
        ASSERT_TRUE(picture) << s.type;
        EXPECT_EQ(picture->GetSampleLayout(), Orv::kSampleLayoutRGBA);
        EXPECT_EQ(picture->Size(), Orv::Size(2 * (kRadius + kMargin), 2 * (kRadius + kMargin)));
        EXPECT_NEAR(coverage(*picture), s.area, 0.01 * s.area) << "type " << s.type << " parameter " << s.parameter;
        // Solid in the middle, clear in the margin.
        const int side = picture->Width();
        EXPECT_EQ(alphaAt(*picture, side / 2, side / 2), 255);
        for (const int edge : {0, side - 1}) {
            EXPECT_EQ(alphaAt(*picture, edge, side / 2), 0);
            EXPECT_EQ(alphaAt(*picture, side / 2, edge), 0);
        }
    }
}

TEST(Aperture, TheColorIsPremultipliedAndTheEdgesAreSmooth)
{
    const auto picture = Orv::VelGetApertureImage({2, 0.0f, 0.0f}, 30, 4, 5, kGray, 0.0f);
    ASSERT_TRUE(picture);
    int partial = 0;
    for (int y = 0; y < picture->Height(); ++y)
        for (int x = 0; x < picture->Width(); ++x) {
            const std::uint8_t* px = picture->Row<std::uint8_t>(y) + 4 * x;
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(px[c], std::lround(0.592 * px[3]), 1) << x << "," << y;
            partial += px[3] > 0 && px[3] < 255;
        }
    EXPECT_GT(partial, 30); // a rotated square's edges cross pixels
    // Without supersampling every pixel is in or out.
    const auto hard = Orv::VelGetApertureImage({2, 0.0f, 0.0f}, 30, 4, 0, kGray, 0.0f);
    for (int y = 0; y < hard->Height(); ++y)
        for (int x = 0; x < hard->Width(); ++x)
            EXPECT_TRUE(alphaAt(*hard, x, y) == 0 || alphaAt(*hard, x, y) == 255);
    // A soft edge widens the ramp.
    const auto soft = Orv::VelGetApertureImage({0, 0.0f, 0.0f}, 30, 4, 5, kGray, 6.0f);
    int softPartial = 0;
    for (int x = 0; x < soft->Width(); ++x)
        softPartial += alphaAt(*soft, x, soft->Height() / 2) > 0 && alphaAt(*soft, x, soft->Height() / 2) < 255;
    EXPECT_GE(softPartial, 10);
}

TEST(Aperture, RotationTurnsTheBladesClockwise)
{
    const auto upright = Orv::VelGetApertureImage({1, 0.0f, 0.0f}, 40, 4, 3, kGray, 0.0f);
    const auto turned = Orv::VelGetApertureImage({1, 60.0f, 0.0f}, 40, 4, 3, kGray, 0.0f);
    const auto full = Orv::VelGetApertureImage({1, 120.0f, 0.0f}, 40, 4, 3, kGray, 0.0f);
    const int c = upright->Width() / 2;
    // The triangle's first corner points up: above the middle it reaches far, below it does not.
    EXPECT_EQ(alphaAt(*upright, c, c - 36), 255);
    EXPECT_EQ(alphaAt(*upright, c, c + 36), 0);
    // Turned by 60 degrees it points down.
    EXPECT_EQ(alphaAt(*turned, c, c - 36), 0);
    EXPECT_EQ(alphaAt(*turned, c, c + 36), 255);
    // A third of a turn gives the same triangle.
    int differing = 0;
    for (int y = 0; y < upright->Height(); ++y)
        for (int x = 0; x < upright->Width(); ++x)
            differing += std::abs(int(alphaAt(*upright, x, y)) - int(alphaAt(*full, x, y))) > 8;
    EXPECT_LT(differing, 10);
}

TEST(Aperture, RefusesWhatItCannotDraw)
{
    const struct {
        const char* what;
        VelBokehApertureParams params;
        int radius, margin;
        float softness;
    } cases[] = {
        {"unknown type", {8, 0.0f, 0.0f}, 10, 2, 0.0f},     {"negative type", {-1, 0.0f, 0.0f}, 10, 2, 0.0f},
        {"no radius", {0, 0.0f, 0.0f}, 0, 2, 0.0f},         {"negative margin", {0, 0.0f, 0.0f}, 10, -1, 0.0f},
        {"too large", {0, 0.0f, 0.0f}, 3000, 0, 0.0f},      {"negative softness", {0, 0.0f, 0.0f}, 10, 2, -1.0f},
        {"no rotation", {1, NAN, 0.0f}, 10, 2, 0.0f},       {"no parameter", {1, 0.0f, INFINITY}, 10, 2, 0.0f},
        {"softness not a number", {0, 0.0f, 0.0f}, 10, 2, NAN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Orv::VelGetApertureImage(c.params, c.radius, c.margin, 5, kGray, c.softness), nullptr) << c.what;
    // The sizes the aperture selector asks for: 13 and 7 make a picture of 40.
    const auto small = Orv::VelGetApertureImage({3, 30.0f, 0.25f}, 13, 7, 5, kGray, 0.0f);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->Size(), Orv::Size(40, 40));
}

TEST(Aperture, PicturesDrawnOnManyThreadsAtOnceAreTheSame)
{
    const VelBokehApertureParams params{7, 15.0f, 0.6f};
    const auto expected = Orv::VelGetApertureImage(params, 50, 6, 6, kGray, 1.0f);
    ASSERT_TRUE(expected);
    const std::size_t bytes = std::size_t(expected->RowBytes()) * std::size_t(expected->Height());
    std::vector<int> same(8, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < same.size(); ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 5; ++i) {
                const auto picture = Orv::VelGetApertureImage(params, 50, 6, 6, kGray, 1.0f);
                same[t] += picture && std::memcmp(picture->Buffer(), expected->Buffer(), bytes) == 0;
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (const int n : same)
        EXPECT_EQ(n, 5);
}
