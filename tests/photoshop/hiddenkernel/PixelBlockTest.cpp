/*
 * Checks the memory handle and the pixel blocks built on it: allocation sizes, locking, frames,
 * cursors, views, copies and the operations that work within a frame. A block allocates its pixels
 * through the fake host when it is constructed and has to be locked before they can be read or
 * written. The host, declared first in each test so that it outlives the blocks, records live and
 * locked buffers and can refuse a chosen call. Rectangles are written as x0, x1, y0, y1 with the
 * far edges excluded.
 */
#include <gtest/gtest.h>

#include <memory>

#include "FakeHost.h"
#include "MEM.h"

using namespace KERNEL;
using hiddenkernel_test::FakeHost;
using hiddenkernel_test::MakeRGB32;
using hiddenkernel_test::MemoryFailure;
using hiddenkernel_test::Sample;

namespace {

TEST(MemoryHandle, LocksOnceAndUnlocksBeforeFreeing)
{
    FakeHost host;
    {
        cMEM handle(16);
        void* first = handle.Lock();
        EXPECT_NE(first, nullptr);
        EXPECT_EQ(handle.Lock(), nullptr); // already locked: nothing changes
        EXPECT_TRUE(handle.IsLocked());
        EXPECT_EQ(host.lockedNow, 1);
    }
    EXPECT_EQ(host.lockedNow, 0);
    EXPECT_TRUE(host.live.empty());
}

TEST(MemoryHandle, RefusalsRaiseTheMemoryException)
{
    FakeHost host;
    host.failAllocationAt = 1;
    EXPECT_EQ(MemoryFailure([] { cMEM handle(8); }), "could not allocate mem handle");
    host.failLockAt = 1;
    EXPECT_EQ(MemoryFailure([] {
                  cMEM handle(8);
                  handle.Lock();
              }),
              "could not lock handle");
    host.failLockAt = 1;
    cMEM empty(0); // a handle of size 0 may lock to no address
    EXPECT_EQ(empty.Lock(), nullptr);
    // The one live buffer belongs to the empty handle. The handle whose lock was refused was freed
    // as the exception unwound.
    EXPECT_EQ(host.live.size(), 1u);
}

TEST(PixelBlock, AllocationSizes)
{
    FakeHost host;
    struct Case {
        int width, height, bytesPerPixel, sampling, rowStride;
        int expectedStride;
        int32_t expectedBytes;
    };
    // The stride follows from the stored width unless one is given, and the allocation may exceed
    // stride times rows. A 10 x 4 block at sampling 2 stores 5 x 2 pixels: 5 * 3 = 15 bytes a row,
    // 30 in all, 32 requested. The last case keeps its given stride of 20 though 4 * 3 = 12 would
    // do.
    const Case cases[] = {
        {10, 3, 12, 1, 0, 120, 360}, {2, 1, 3, 1, 0, 6, 8}, {5, 1, 1, 1, 0, 5, 6}, {10, 4, 3, 2, 0, 15, 32},
        {4, 2, 3, 1, 20, 20, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        cPixelBlock block(c.width, c.height, 1, c.bytesPerPixel, 0, c.sampling, 3, c.rowStride, 0, 0);
        EXPECT_EQ(block.rowStride, c.expectedStride);
        EXPECT_EQ(host.lastAllocation, c.expectedBytes);
        EXPECT_FALSE(block.IsLocked());
    }
    const cRGB32PixelBlock framed(20, 10, 12, 3, 1, 0, 5, 7);
    EXPECT_EQ(framed.outer, cRect(5, 25, 7, 17));
    EXPECT_EQ(framed.inner, cRect(8, 22, 10, 14));
}

TEST(PixelBlock, RefusedMemoryLeavesNothingBehind)
{
    FakeHost host;
    host.failAllocationAt = 1;
    EXPECT_EQ(MemoryFailure([] { cRGB32PixelBlock block(8, 8, 12, 0, 1, 0, 0, 0); }), "could not allocate mem handle");
    std::unique_ptr<cRGB32PixelBlock> source(MakeRGB32(4, 4, 0, [](int, int, int) { return 1; }));
    host.failAllocationAt = 1;
    // The delete only matters if the clone unexpectedly succeeds; it then keeps the block from
    // leaking into the count of live buffers below.
    EXPECT_EQ(MemoryFailure([&] { delete source->Clone(); }), "could not allocate mem handle");
    host.failLockAt = 1; // allocated, then the lock is refused
    EXPECT_EQ(MemoryFailure([&] { delete source->Clone(); }), "could not lock handle");
    EXPECT_EQ(host.live.size(), 1u);
    source.reset();
    EXPECT_TRUE(host.live.empty());
}

TEST(PixelBlock, CursorRepeatsEdgePixels)
{
    FakeHost host;
    std::unique_ptr<cRGB32PixelBlock> block(MakeRGB32(4, 3, 0, [](int x, int y, int) { return 10 * y + x; }));
    cPixel cursor;
    block->GetCursor(cursor, -3, 0);
    EXPECT_EQ(cursor.column, 0);
    EXPECT_EQ(cursor.padLeft, 3);
    // The three columns of left padding use up three steps on column 0; the fourth step is the
    // first to move.
    for (int step = 0; step < 3; ++step) {
        cursor.StepRight();
        EXPECT_EQ(cursor.Sample(0), 0);
    }
    cursor.StepRight();
    EXPECT_EQ(cursor.Sample(0), 1);

    // Column 7 lies 4 past the last column, 3, and row 5 lies 3 past the last row, 2. Steps beyond
    // the edge stay on the corner pixel, 10 * 2 + 3 = 23.
    block->GetCursor(cursor, 7, 5);
    EXPECT_EQ(cursor.column, 3);
    EXPECT_EQ(cursor.colsLeft, 1);
    EXPECT_EQ(cursor.padRight, 4);
    EXPECT_EQ(cursor.padBottom, 3);
    cursor.StepRight();
    cursor.StepDown();
    EXPECT_EQ(cursor.Sample(0), 23);

    const cRGB32PixelBlock unlocked(4, 4, 12, 0, 1, 0, 0, 0);
    // The cursor still holds the position from the block above, so an unlocked block has to clear
    // it, not just leave it alone.
    unlocked.GetCursor(cursor, 1, 1);
    EXPECT_EQ(cursor.ch[0], nullptr);
    EXPECT_EQ(cursor.colsLeft, 0);
}

TEST(PixelBlock, CursorOnSubsampledBlockRoundsBySignedRemainder)
{
    FakeHost host;
    std::unique_ptr<cRGB32PixelBlock> block(
        MakeRGB32(16, 4, 0, [](int x, int, int) { return x; }, 2)); // stored column k holds image x = 2k
    cPixel cursor;
    block->GetCursor(cursor, 5, 0);
    EXPECT_EQ(cursor.column, 3); // (5 + 1) / 2
    EXPECT_EQ(cursor.Sample(0), 6);
}

TEST(PixelBlock, SubViewClipsAndStartsAtZero)
{
    FakeHost host;
    std::unique_ptr<cRGB32PixelBlock> block(MakeRGB32(30, 10, 0, [](int x, int y, int) { return 100 * y + x; }));
    // Columns -5 to 15 are clipped to 0 to 15 and rows 2 to 32 to 2 to 10, which leaves 15 x 8.
    // The view's (0, 0) is the block's (0, 2), hence 200. It has no memory handle of its own and
    // points into the block's pixels, so it must go before the block does.
    std::unique_ptr<cPixelBlock> view(block->SubView(-5, 2, 20, 30));
    EXPECT_EQ(view->outer, cRect(0, 15, 0, 8));
    EXPECT_EQ(view->mode, 17);
    EXPECT_EQ(Sample(*view, 0, 0), 200);
    EXPECT_EQ(view->memory, nullptr);

    cPixelBlock plain(6, 2, 2, 8, 0, 1, 7, 0, 0, 0);
    plain.Lock();
    std::unique_ptr<cPixelBlock> plainView(plain.SubView(2, 0, 2, 2));
    EXPECT_EQ(plainView->mode, 7);
    EXPECT_EQ(plainView->rowStride, plain.rowStride);
    EXPECT_EQ(plainView->bytesPerSample, 2);
}

TEST(PixelBlock, CopyToNeedsEqualStoredSizes)
{
    FakeHost host;
    std::unique_ptr<cRGB32PixelBlock> source(MakeRGB32(4, 2, 0, [](int x, int, int c) { return x * 256 + c; }));
    std::unique_ptr<cRGB32PixelBlock> same(MakeRGB32(4, 2, 0, [](int, int, int) { return -1; }));
    std::unique_ptr<cRGB32PixelBlock> other(MakeRGB32(5, 2, 0, [](int, int, int) { return -1; }));
    source->CopyTo(same.get());
    // One column too many, and the copy does nothing at all: no error, no partial rows.
    source->CopyTo(other.get());
    EXPECT_EQ(Sample(*same, 3, 1, 2), 3 * 256 + 2);
    EXPECT_EQ(Sample(*other, 0, 0, 0), -1);

    // Different pixel sizes copy the common bytes of each pixel.
    cRGBPixelBlock wide(4, 2, 4, 0, 1, 0, 0, 0), packed(4, 2, 3, 0, 1, 0, 0, 0);
    wide.Lock(), packed.Lock();
    for (int i = 0; i < 32; ++i)
        wide.data[i] = uint8_t(i);
    // Pixels of 4 bytes go into pixels of 3, so the fourth byte of each is dropped: 0 1 2, then 4
    // 5 6.
    wide.CopyTo(&packed);
    EXPECT_EQ(packed.data[3], 4); // second pixel starts at the source's fifth byte
    EXPECT_EQ(packed.data[5], 6);
}

TEST(PixelBlock, CloneIsIndependentAndKeepsGeometry)
{
    FakeHost host;
    std::unique_ptr<cRGB32PixelBlock> source(MakeRGB32(6, 4, 1, [](int x, int y, int) { return x + y; }));
    std::unique_ptr<cPixelBlock> clone(source->Clone());
    EXPECT_FALSE(clone->IsLocked());
    clone->Lock();
    EXPECT_NE(dynamic_cast<cRGB32PixelBlock*>(clone.get()), nullptr);
    EXPECT_EQ(clone->inner, source->inner);
    EXPECT_EQ(Sample(*clone, 5, 3), 8);
    reinterpret_cast<int32_t*>(clone->PixelAt(5, 3))[0] = 0;
    EXPECT_EQ(Sample(*source, 5, 3), 8);
}

TEST(PixelBlock, MoveToKeepsSizeAndBorder)
{
    FakeHost host;
    cRGB32PixelBlock block(20, 10, 12, 2, 1, 0, 0, 0);
    block.MoveTo(100, 50);
    EXPECT_EQ(block.outer, cRect(100, 120, 50, 60));
    EXPECT_EQ(block.inner, cRect(102, 118, 52, 58));
    // Reset clears the block's pointer without freeing the handle, so ownership has to be taken
    // before the call or the handle would be lost.
    std::unique_ptr<cMEM> pixels(block.memory);
    block.Reset();
    EXPECT_EQ(block.outer, cRect());
    EXPECT_EQ(block.memory, nullptr);
    EXPECT_EQ(host.live.size(), 1u); // Reset frees nothing
}

TEST(RGB32PixelBlock, FillAndInvertWorkOnTheInnerRectangle)
{
    FakeHost host;
    std::unique_ptr<cRGB32PixelBlock> block(MakeRGB32(8, 6, 2, [](int, int, int) { return 7; }));
    block->Fill(0, 65280, 65535);
    EXPECT_EQ(Sample(*block, 2, 2, 1), 65280);
    EXPECT_EQ(Sample(*block, 1, 2, 1), 7);
    EXPECT_EQ(Sample(*block, 6, 2, 1), 7);

    std::unique_ptr<cRGB32PixelBlock> dst(MakeRGB32(8, 6, 2, [](int, int, int) { return 1; }));
    // The extension widens the inner columns 2 to 6 by two on each side to 0 to 8 and leaves rows
    // 2 to 4 alone. So (0, 2) is inverted from the unfilled 7, while (0, 1) keeps the
    // destination's 1. A sample becomes 65280 minus itself, which for 65535 is -255. Both frames
    // are back in place afterwards.
    block->Invert(dst.get(), MakeExtension(2, 0));
    EXPECT_EQ(block->inner, cRect(2, 6, 2, 4));
    EXPECT_EQ(dst->inner, cRect(2, 6, 2, 4));
    EXPECT_EQ(Sample(*dst, 3, 2, 0), 65280);
    EXPECT_EQ(Sample(*dst, 3, 2, 1), 0);
    EXPECT_EQ(Sample(*dst, 3, 2, 2), -255); // no clamping
    EXPECT_EQ(Sample(*dst, 0, 2, 0), 65280 - 7); // extension reaches two more columns
    EXPECT_EQ(Sample(*dst, 0, 1, 0), 1);
}

TEST(PixelBlock, OtherModesRefuseWorkingModeOperations)
{
    FakeHost host;
    for (int mode : {1, 3, 4, 9}) {
        SCOPED_TRACE(mode);
        std::unique_ptr<cPixelBlock> block(NewPixelBlock(4, 4, 1, ModeBytesPerPixel[mode], 0, 1, mode, 0, 0, 0));
        std::unique_ptr<cPixelBlock> dst(NewPixelBlock(4, 4, 1, ModeBytesPerPixel[mode], 0, 1, mode, 0, 0, 0));
        block->Lock(), dst->Lock();
        // The 9 marks bytes nobody wrote. In these modes the three calls return without an
        // exception and leave the mark standing.
        std::fill(dst->data, dst->data + dst->rowStride * 4, uint8_t(9));
        block->RankMedian(2, 255, 9, 2, 0, 8, dst.get());
        block->Median(2, 255, 0, 8, dst.get());
        block->BlurChannel(1.0, 0, dst.get());
        EXPECT_EQ(dst->data[0], 9);
    }
}

} // namespace

namespace {

TEST(PixelBlock, EnlargeRepeatsEachPixelAcrossAndDown)
{
    FakeHost host;
    cRGBPixelBlock small(2, 2, 3, 0, 1, 0, 0, 0), large(4, 4, 3, 0, 1, 0, 0, 0);
    small.Lock(), large.Lock();
    for (int i = 0; i < 12; ++i)
        small.data[i] = uint8_t(10 + i);
    // Each target pixel takes the source pixel at half its coordinates, rounded down: (3, 2) comes
    // from (1, 1), whose bytes are 19, 20 and 21.
    small.Enlarge(2, &large);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(large.PixelAt(x, y)[c], small.PixelAt(x / 2, y / 2)[c]) << x << "," << y;
}

} // namespace
