/*
 * Checks how a rectangle is cut into overlapping tiles, first one tile at a time and then in
 * batches of whole rows. One helper walks the segmentation with First and Next and records each
 * tile's inner and outer rectangle. That list is compared with literal tiles, counted sample by
 * sample for gaps and overlaps, and finally used as the expected order for the batches. The
 * literal numbers assume tiles of 250 with an overlap of 50, so changing the filter's constants
 * means reworking them.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "Filter.h"
#include "Segmentation.h"

namespace {

// Edges are half open and in cRect's order, x0, x1, y0, y1. The defaulted comparison is what lets
// whole vectors go through EXPECT_EQ.
struct Tile {
    int ix0, ix1, iy0, iy1, ox0, ox1, oy0, oy1;
    bool operator==(const Tile&) const = default;
};

std::vector<Tile> tilesOf(const KERNEL::cRect& bounds)
{
    cSegmentation s(bounds, cFilter::kTileWidth, cFilter::kTileHeight, cFilter::kOverlap);
    // The first tile is recorded before Next is asked for another, so the list is never empty. The
    // cap of 1000 ends the walk if Next keeps returning true.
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
    // A side of up to 250 stays whole. At 251 the first inner tile stops at 200, leaving its outer
    // one room to reach 250, and the second starts its outer at 200 - 50 = 150.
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
    // One counter per sample, row by row: 0 at the end means a gap, 2 an overlap.
    std::vector<int> covered((bounds.x1 - bounds.x0) * (bounds.y1 - bounds.y0), 0);
    for (const Tile& t : tilesOf(bounds)) {
        // Inner tiles advance by 200, but the last in a row takes up to 250: here 807 to 1013,
        // which is 206 wide.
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

// The batches of rows cover the tiles of the tile-by-tile order, in that
// order; each is a rectangle of whole rows (or the rest of the row it starts
// in), large enough unless it is the last, small enough unless it is one row.
TEST(Segmentation, BatchesOfRowsHoldTheTilesInTheirOrder)
{
    const struct {
        const char* what;
        KERNEL::cRect bounds;
        int32_t minimumTiles;
        int64_t maximumPixels;
        bool startMidRow; // the first tile is taken alone
        // With rows of 5 tiles, a minimum of 8 gives two rows, 10 tiles. For the limit of 1006 *
        // 500, a third row would make the inner height alone 600.
        std::vector<size_t> tilesPerBatch;
    } cases[] = {
        {"one row is all there is", {0, 251, 0, 100}, 16, 1 << 20, false, {2}},
        {"rows until 8 tiles", {0, 1013, 3, 655}, 8, 1 << 20, false, {10, 10}},
        {"rows of 5 until 16: the last batch smaller", {7, 1013, 3, 1105}, 16, 1 << 24, false, {20, 10}},
        {"one more row would be too large", {7, 1013, 3, 1105}, 16, 1006 * 500, false, {10, 10, 10}},
        {"a row larger than the limit is taken alone", {0, 1013, 0, 655}, 8, 1000, false, {5, 5, 5, 5}},
        {"after the first tile alone: the rest of its row, then whole rows", {0, 1013, 0, 655}, 8, 1 << 20, true,
         {1, 4, 10, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Tile> expected = tilesOf(c.bounds);
        cSegmentation s(c.bounds, cFilter::kTileWidth, cFilter::kTileHeight, cFilter::kOverlap);
        s.First();
        std::vector<Tile> tiles;
        std::vector<size_t> sizes;
        // Next runs once per batch, so TakeRows has to leave the walk on the last tile it took.
        for (bool more = true, first = true; more; more = s.Next(), first = false) {
            const sTileBatch batch = c.startMidRow && first ? s.Tile() : s.TakeRows(c.minimumTiles, c.maximumPixels);
            sizes.push_back(batch.tiles.size());
            KERNEL::cRect outer = batch.tiles.front().outer, inner = batch.tiles.front().inner;
            for (const sTileBatch::sTile& t : batch.tiles) {
                tiles.push_back({t.inner.x0, t.inner.x1, t.inner.y0, t.inner.y1, t.outer.x0, t.outer.x1, t.outer.y0,
                                 t.outer.y1});
                t.outer.Union(outer, outer);
                t.inner.Union(inner, inner);
            }
            EXPECT_EQ(batch.outer, outer);
            EXPECT_EQ(batch.inner, inner);
            // Whole rows: the tiles fill the rectangle's width in each of its rows.
            EXPECT_EQ(int64_t(inner.Area()), std::accumulate(batch.tiles.begin(), batch.tiles.end(), int64_t(0),
                                                             [](int64_t n, const sTileBatch::sTile& t) {
                                                                 // The tiles' areas add up to the area of their union
                                                                 // only if they leave no hole in it; a batch of one
                                                                 // and a half rows would fail.
                                                                 return n + t.inner.Area();
                                                             }));
            ASSERT_LT(tiles.size(), 1000u);
        }
        EXPECT_EQ(tiles, expected);
        EXPECT_EQ(sizes, c.tilesPerBatch);
    }
}

} // namespace
