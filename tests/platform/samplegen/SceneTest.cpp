/*
 * Checks the generated scenes at three levels: where the sampled regions lie, which options are
 * refused, and what radiance comes out. The layout tests compare rectangles from sceneLayout and
 * textureLayout with the two helpers below and render no pixels. The radiance tests build a Scene
 * and read it row by row through radianceRow, once against radianceAt and once to measure
 * contrast. The tests share no state, so they can run in any order.
 */
#include "samplegen/Render.h"
#include "samplegen/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace samplegen {
namespace {

bool inside(const Rect& inner, const Rect& outer)
{
    // Edges may touch the outer frame: x 0 with width 32 fits a frame 32 wide. The size checks
    // come first because an empty rectangle would otherwise pass, and a region rounded down to
    // nothing at a small size has to fail.
    return inner.width > 0 && inner.height > 0 && inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width && inner.y + inner.height <= outer.y + outer.height;
}

bool overlap(const Rect& a, const Rect& b)
{
    // Strict comparisons let neighbours share an edge: a rectangle from 0 to 10 and one starting
    // at 10 do not overlap, as 10 < 10 is false.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class SceneLayoutSizes : public ::testing::TestWithParam<std::pair<int, int>> {};

// The regions a test samples must be non-empty, inside the frame and apart
// from each other at every aspect ratio, down to the smallest size.
TEST_P(SceneLayoutSizes, RegionsAreInsideTheFrameAndDisjoint)
{
    const auto [w, h] = GetParam();
    const SceneLayout l = sceneLayout(w, h);
    const Rect frame{0, 0, w, h};
    const std::vector<Rect> regions{l.sky, l.chart, l.skin, l.flatPatch, l.star, l.texture, l.ramp, l.shadows};
    // Starting j after i compares a pair once and never a region with itself, which would overlap.
    for (std::size_t i = 0; i < regions.size(); ++i) {
        EXPECT_TRUE(inside(regions[i], frame)) << "region " << i;
        for (std::size_t j = i + 1; j < regions.size(); ++j)
            EXPECT_FALSE(overlap(regions[i], regions[j])) << "regions " << i << " and " << j;
    }
    EXPECT_TRUE(inside(l.skinCenter, l.skin));
    const TextureLayout t = textureLayout(w, h);
    const std::vector<Rect> textures{t.fur, t.hair, t.fabric, t.foliage, t.engraved, t.flat};
    for (std::size_t i = 0; i < textures.size(); ++i) {
        EXPECT_TRUE(inside(textures[i], frame)) << "texture region " << i;
        for (std::size_t j = i + 1; j < textures.size(); ++j)
            EXPECT_FALSE(overlap(textures[i], textures[j])) << "texture regions " << i << " and " << j;
    }
    for (std::size_t p = 0; p < l.patches.size(); ++p) {
        EXPECT_TRUE(inside(l.patches[p], l.chart)) << "patch " << p;
        for (std::size_t q = p + 1; q < l.patches.size(); ++q)
            EXPECT_FALSE(overlap(l.patches[p], l.patches[q])) << "patches " << p << " and " << q;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SceneLayoutSizes,
                         ::testing::Values(std::pair{32, 32}, std::pair{600, 400}, std::pair{400, 600},
                                           std::pair{6000, 4000}, std::pair{3000, 200}, std::pair{200, 3000}));

TEST(SceneLayout, RejectsSizesOutsideTheLimits)
{
    // 31 is one below the 32 that the suite above accepts. In the last pair neither side is as
    // long as 65501, so it is the 900 million pixels together that must be refused.
    const std::vector<std::pair<int, int>> bad{{31, 100}, {100, 0}, {-5, 100}, {65501, 100}, {30000, 30000}};
    for (const auto& [w, h] : bad)
        EXPECT_THROW(sceneLayout(w, h), std::invalid_argument) << w << "x" << h;
}

TEST(RenderOptionsValidation, RejectsOptionsNoCameraHas)
{
    std::vector<RenderOptions> bad(11);
    bad[0].width = 10;
    bad[1].vignetting = -0.1f;
    bad[2].noise.iso = 0;
    bad[3].noise.lumaShare = 1.5f;
    bad[4].noise.readSigma = -1.0f;
    bad[5].ev = std::numeric_limits<double>::quiet_NaN();
    bad[6].ev = 100.0;
    bad[7].threads = -1;
    bad[8].rotation = 50.0;
    bad[9].scale = 0.4;
    bad[10].object.radius = -1.0f;
    for (std::size_t i = 0; i < bad.size(); ++i) {
        // All cases but the first get a valid 64 x 64 size, so that only the one field set above
        // can be the reason for the exception. Case 0 keeps its width of 10.
        bad[i].width = i == 0 ? bad[i].width : 64;
        bad[i].height = 64;
        EXPECT_THROW(render(bad[i]), std::invalid_argument) << "case " << i;
    }
}

// Turned frames sample the scene between pixel centres; at the centres it is
// the scene of the rows, beyond the frame's edges too.
TEST(Scene, RadianceAtPixelCentresIsTheRadianceOfTheRow)
{
    const int w = 300, h = 200;
    for (SceneKind kind : {SceneKind::Landscape, SceneKind::FineTexture}) {
        const Scene scene(w, h, kind);
        // Three floats per pixel for columns -10 to w + 9, ten beyond the frame on either side.
        std::vector<float> row(3 * (w + 20));
        for (int y : {-7, 0, 80, 90, 120, h - 1, h + 3}) {
            scene.radianceRow(-10, y, w + 20, row.data());
            for (int i = 0; i < w + 20; ++i) {
                float rgb[3];
                // The centre of column x lies at x + 0.5, so i = 0 samples column -10 at -9.5.
                scene.radianceAt(i - 10 + 0.5f, y + 0.5f, rgb);
                for (int c = 0; c < 3; ++c)
                    ASSERT_FLOAT_EQ(rgb[c], row[3 * i + c]) << "x " << i - 10 << " y " << y;
            }
        }
    }
}

// Each fine texture spans its range in the top third of its region and
// 0.4 and 0.15 of it below; the flat patch is flat.
TEST(Scene, FineTexturesComeInThreeContrasts)
{
    const int w = 900, h = 600;
    const Scene scene(w, h, SceneKind::FineTexture);
    const TextureLayout& l = scene.textureLayout();
    auto spread = [&](const Rect& r, int third) {
        // The standard deviation of the green radiance over the third.
        double sum = 0.0, sum2 = 0.0;
        int n = 0;
        std::vector<float> row(3 * std::size_t(r.width));
        // Two rows are left out at both ends to keep the change of contrast out of the
        // measurement. For a height of 90, third 1 covers rows 32 to 57 of the region.
        for (int y = r.y + third * r.height / 3 + 2; y < r.y + (third + 1) * r.height / 3 - 2; ++y) {
            scene.radianceRow(r.x, y, r.width, row.data());
            for (int x = 0; x < r.width; ++x, ++n) {
                sum += row[3 * std::size_t(x) + 1];
                sum2 += double(row[3 * std::size_t(x) + 1]) * row[3 * std::size_t(x) + 1];
            }
        }
        // Variance as the mean of the squares less the square of the mean. On a flat area rounding
        // can take it just below zero, and the clamp keeps the root from becoming NaN.
        return std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n)));
    };
    const std::pair<const char*, Rect> textures[] = {
        {"fur", l.fur}, {"hair", l.hair}, {"fabric", l.fabric}, {"foliage", l.foliage}, {"engraved", l.engraved}};
    for (const auto& [name, r] : textures) {
        const double full = spread(r, 0);
        EXPECT_GT(full, 0.02) << name;
        // Dividing by the top third's spread cancels the texture's own strength. The tolerance is
        // a tenth of the expected ratio: 0.36 to 0.44 for 0.4.
        EXPECT_NEAR(spread(r, 1) / full, kTextureContrasts[1], 0.1 * kTextureContrasts[1]) << name;
        EXPECT_NEAR(spread(r, 2) / full, kTextureContrasts[2], 0.1 * kTextureContrasts[2]) << name;
    }
    EXPECT_LT(spread(l.flat, 1), 1e-6);
}

} // namespace
} // namespace samplegen
