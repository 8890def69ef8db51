#include <gtest/gtest.h>

#include <vector>

#include "Filter.h"
#include "Segmentation.h"

namespace {

struct Tile {
    int ix0, ix1, iy0, iy1, ox0, ox1, oy0, oy1;
    bool operator==(const Tile&) const = default;
};

std::vector<Tile> tilesOf(const KERNEL::cRect& bounds)
{
    cSegmentation s(bounds, cFilter::kTileWidth, cFilter::kTileHeight, cFilter::kOverlap);
    std::vector<Tile> tiles;
    s.First();
    do
        tiles.push_back({s.inner.x0, s.inner.x1, s.inner.y0, s.inner.y1, s.outer.x0, s.outer.x1, s.outer.y0,
                         s.outer.y1});
    while (s.Next() && tiles.size() < 1000);
    return tiles;
}

TEST(Segmentation, TilesOfTheFilterRectangle)
{
    const struct {
        const char* what;
        KERNEL::cRect bounds;
        std::vector<Tile> tiles;
    } cases[] = {
        {"250 x 250 is one tile", {0, 250, 0, 250}, {{0, 250, 0, 250, 0, 250, 0, 250}}},
        {"251 x 100 is two in a row",
         {0, 251, 0, 100},
         {{0, 200, 0, 100, 0, 250, 0, 100}, {200, 251, 0, 100, 150, 251, 0, 100}}},
        {"left edge not 0: each row starts there",
         {30, 300, 10, 300},
         {{30, 230, 10, 210, 30, 280, 10, 260},
          {230, 300, 10, 210, 180, 300, 10, 260},
          {30, 230, 210, 300, 30, 280, 160, 300},
          {230, 300, 210, 300, 180, 300, 160, 300}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tilesOf(c.bounds), c.tiles);
    }
}

TEST(Segmentation, InnerTilesPartitionTheBounds)
{
    const KERNEL::cRect bounds(7, 1013, 3, 655);
    std::vector<int> covered((bounds.x1 - bounds.x0) * (bounds.y1 - bounds.y0), 0);
    for (const Tile& t : tilesOf(bounds)) {
        EXPECT_LE(t.ix1 - t.ix0, 250);
        EXPECT_EQ(t.ox0, t.ix0 == bounds.x0 ? t.ix0 : t.ix0 - 50);
        EXPECT_EQ(t.oy0, t.iy0 == bounds.y0 ? t.iy0 : t.iy0 - 50);
        for (int y = t.iy0; y < t.iy1; ++y)
            for (int x = t.ix0; x < t.ix1; ++x)
                ++covered[(y - bounds.y0) * (bounds.x1 - bounds.x0) + x - bounds.x0];
    }
    for (int n : covered)
        ASSERT_EQ(n, 1);
}

} // namespace
