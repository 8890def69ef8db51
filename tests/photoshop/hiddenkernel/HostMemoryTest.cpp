/*
 * Checks that a filter pipeline gives the same pixels whichever way it is run, and that its
 * buffers go back to the host. The Tiles tests drive cRGB32FilterAction directly, with wholeImage
 * rendering the picture in one block as the reference for tiled. The HostMemory tests load the
 * plugin into a testhost::FilterHost, run filters by name and then read the changed document and
 * the host's counters. Some of them first make the host refuse a chosen call. The last test covers
 * the colour converter of cPhotoshopPluginHost.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

#include <samplegen/Render.h>
#include <testhost/FilterHost.h>

#include "ColorTable.h"
#include "FakeHost.h"
#include "FilterAction.h"
#include "PhotoshopPluginHost.h"
#include "RGB32Frame.h"
#include "plugin/TestPipelines.h"

using namespace KERNEL;

namespace {

// A generated photograph as a document of the test host (16-bit documents
// hold 0..65535; the host hands them to filters on its scale of 0..32768).
testhost::Document photograph(int width, int height, int depth, std::uint64_t seed = 1)
{
    samplegen::RenderOptions options;
    options.width = width;
    options.height = height;
    options.seed = seed;
    options.sampleType = depth == 8 ? samplegen::SampleType::UInt8 : samplegen::SampleType::UInt16;
    options.threads = 1;
    return testhost::generatedDocument(options, "photograph");
}

// One sample of a document as stored.
int sampleOf(const testhost::Document& d, const std::vector<std::uint8_t>& pixels, std::size_t i)
{
    if (d.depth == 8)
        return pixels[i];
    std::uint16_t v;
    std::memcpy(&v, &pixels[i * 2], 2);
    return v;
}

// A document's samples on the host's scale and back (16-bit only).
std::vector<std::uint8_t> toHostScale(const testhost::Document& d, std::vector<std::uint8_t> pixels, bool back)
{
    if (d.depth != 16)
        return pixels;
    auto* v = reinterpret_cast<std::uint16_t*>(pixels.data());
    // Both directions round to the nearest value, and the unsigned products fit in 32 bits. The
    // ends map onto each other (65535 to 32768 and back), but single steps are lost: 1 goes to 1
    // and comes back as 2. The minimum catches host values above 32768.
    for (std::size_t i = 0; i < pixels.size() / 2; ++i)
        v[i] = back ? std::uint16_t(std::min(65535u, (v[i] * 65535u + 16384u) / 32768u))
                    : std::uint16_t((v[i] * 32768u + 32767u) / 65535u);
    return pixels;
}

// The pipeline over the whole picture in one block, in the document's mode.
std::vector<std::uint8_t> wholeImage(const testhost::Document& d, hiddenkernel_test::PipelineKind kind)
{
    hiddenkernel_test::FakeHost memory;
    // The reference makes the same trip through the host's scale as the tiles do, so both lose the
    // same 16-bit precision and can be compared byte for byte.
    std::vector<std::uint8_t> pixels = toHostScale(d, d.pixels, false);
    const int mode = d.imageMode(), bps = d.depth / 8;
    std::unique_ptr<cPixelBlock> picture(
        NewPixelBlock(pixels.data(), d.width, d.height, bps, 3 * bps, 0, 1, mode, int(d.rowBytes()), 0, 0));
    cPixelBlock* work = picture->ConvertedCopy(kModeRGB32);
    work->Lock();
    // Held until the Release after the inner scope, so that the composite, whose pipeline was
    // built on work, is gone before this reference is given up.
    work->Retain();
    {
        cComposite composite;
        composite.SetPipeline(hiddenkernel_test::MakePipeline(kind, work));
        picture->RenderFrom(&composite);
    }
    work->Release();
    return toHostScale(d, pixels, true);
}

// The same pipeline through the filter action, tile by tile (64 px, overlap
// 24), from the picture into a separate output.
std::vector<std::uint8_t> tiled(const testhost::Document& d, hiddenkernel_test::PipelineKind kind)
{
    hiddenkernel_test::FakeHost memory;
    // Output is kept apart from input because neighbouring tiles overlap: written in place, a
    // finished tile would feed filtered pixels to the next one.
    std::vector<std::uint8_t> input = toHostScale(d, d.pixels, false), output(d.pixels.size(), 0);
    const int mode = d.imageMode(), bps = d.depth / 8, stride = int(d.rowBytes());
    cRGB32FilterAction action;
    action.SetPipeline(hiddenkernel_test::MakePipeline(kind, action.GetInputBlock()));
    for (int y = 0; y < d.height; y += 64)
        for (int x = 0; x < d.width; x += 64) {
            // cRect takes x0, x1, y0, y1 with exclusive ends. In a picture 170 wide the third
            // column has inner 128..170 and outer 104..170, the overlap being cut at the picture's
            // edge.
            const cRect inner(x, std::min(x + 64, d.width), y, std::min(y + 64, d.height));
            const cRect outer(std::max(x - 24, 0), std::min(inner.x1 + 24, d.width), std::max(y - 24, 0),
                              std::min(inner.y1 + 24, d.height));
            // Blocks begin at the outer rectangle's first pixel, which is row 40, column 40 for
            // the tile at 64, 64, while the stride remains that of the whole picture.
            const std::size_t at = std::size_t(outer.y0) * stride + std::size_t(outer.x0) * 3 * bps;
            std::unique_ptr<cPixelBlock> in(NewPixelBlock(&input[at], outer, inner, bps, 3 * bps, 1, mode, stride));
            std::unique_ptr<cPixelBlock> out(NewPixelBlock(&output[at], outer, inner, bps, 3 * bps, 1, mode, stride));
            action.Perform(in.get(), out.get());
        }
    return toHostScale(d, output, true);
}

TEST(Tiles, PipelineTileByTileEqualsTheWholePicture)
{
    for (int depth : {8, 16}) {
        SCOPED_TRACE(depth);
        const testhost::Document doc = photograph(170, 130, depth, 5);
        const std::vector<std::uint8_t> whole = wholeImage(doc, hiddenkernel_test::PipelineKind::BlurMedian);
        // If the pipeline left the picture alone, the comparison below would prove nothing.
        ASSERT_NE(whole, doc.pixels);
        EXPECT_TRUE(tiled(doc, hiddenkernel_test::PipelineKind::BlurMedian) == whole);
    }
}

// Turns channel 0 into its negative and leaves a result that covers 3 pixels
// less than the tile's inner area on every side.
class NarrowingPipe : public cPipe {
public:
    void DeclareParameters(__cFilterComponent__*) override {}
    void Process(cPixelBlock* input, cPixelBlock* output) override
    {
        ForEachPixel(*input, *output,
                     [](const cPixel& from, const cPixel& to) { to.SetSample(0, 65535 - from.Sample(0)); });
        // Shrinking the output block's own inner rectangle is how this step tells the action that
        // its result covers less than the tile.
        const cRect& r = output->inner;
        output->inner = cRect(r.x0 + 3, r.x1 - 3, r.y0 + 3, r.y1 - 3);
    }
};

// Only the part of the tile that the pipeline's result covers changes; the
// rest of the tile's inner area keeps the input, and the destination outside
// the inner area stays as it was.
TEST(Tiles, AResultSmallerThanTheTileChangesOnlyWhatItCovers)
{
    hiddenkernel_test::FakeHost memory;
    const testhost::Document doc = photograph(48, 36, 8, 3);
    std::vector<std::uint8_t> input = doc.pixels, output(doc.pixels.size(), 7);
    const int stride = int(doc.rowBytes());
    const cRect outer(0, 48, 0, 36), inner(5, 43, 4, 32);
    std::unique_ptr<cPixelBlock> in(NewPixelBlock(input.data(), outer, inner, 1, 3, 1, kModeRGB, stride));
    std::unique_ptr<cPixelBlock> out(NewPixelBlock(output.data(), outer, inner, 1, 3, 1, kModeRGB, stride));
    cRGB32FilterAction action;
    action.SetPipeline(action.GetInputBlock()->Feed(new NarrowingPipe()));
    action.Perform(in.get(), out.get());
    int wrong = 0;
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 48; ++x)
            for (int c = 0; c < 3; ++c) {
                const std::size_t i = std::size_t(y) * stride + std::size_t(x) * 3 + c;
                const bool inInner = x >= 5 && x < 43 && y >= 4 && y < 32;
                const bool covered = x >= 8 && x < 40 && y >= 7 && y < 29;
                // Pixel (4, 10) is outside the inner area and stays 7. Pixel (6, 5) is in the
                // uncovered rim and equals the input. Pixel (8, 7) is covered, so its channel 0 is
                // 255 minus the input and the other channels equal the input.
                const int expected = !inInner ? 7 : covered && c == 0 ? 255 - input[i] : input[i];
                wrong += output[i] != expected;
            }
    EXPECT_EQ(wrong, 0);
}

class HostMemory : public testing::Test {
protected:
    HostMemory() { host.loadPlugin(KERNEL_TEST_PLUGIN); }

    testhost::Document& open(testhost::Document document) { return host.documents().add(std::move(document)); }

    testhost::FilterHost host;
};

TEST_F(HostMemory, OpponentRoundTripStaysNearTheInput)
{
    for (int depth : {8, 16}) {
        SCOPED_TRACE(depth);
        testhost::Document& doc = open(photograph(150, 110, depth));
        const std::vector<std::uint8_t> before = doc.pixels;
        const testhost::FilterRunResult run = host.runFilter("Kernel Opponent");
        ASSERT_EQ(run.lastResult(), 0);
        EXPECT_GT(host.counts().bufferAllocate, 0);
        EXPECT_EQ(host.liveBuffers(), 0u);
        // The transform pair moves values by a few tens of units of 65280; the
        // conversion back truncates. One 8-bit code value is 257 in 16 bits.
        const int codeValue = depth == 8 ? 1 : 257;
        int worst = 0;
        for (std::size_t i = 0; i < before.size() / (depth / 8); ++i)
            worst = std::max(worst, std::abs(sampleOf(doc, doc.pixels, i) - sampleOf(doc, before, i)));
        EXPECT_LE(worst, 2 * codeValue);
        RecordProperty("worst" + std::to_string(depth), worst);
        // A set of corners counts a tile once however often its rectangle is delivered. Inner
        // areas start at 0, 64 and 128 across and at 0 and 64 down; the overlap moves the second
        // start back to 40.
        const std::set<std::pair<int, int>> tiles = [&] {
            std::set<std::pair<int, int>> s;
            for (const HostRect32& r : run.deliveredRects)
                s.insert({r.left, r.top});
            return s;
        }();
        EXPECT_EQ(tiles.size(), 6u); // 3 x 2 tiles of 64 with their overlap
        EXPECT_TRUE(tiles.count({64 - 24, 64 - 24}));
        // Otherwise the allocations of the 8-bit run would satisfy the check in the 16-bit run.
        host.resetCounts();
    }
}

TEST_F(HostMemory, TiledPipelineEqualsTheWholePicture)
{
    for (int depth : {8, 16}) {
        SCOPED_TRACE(depth);
        testhost::Document& doc = open(photograph(170, 130, depth, 5));
        // Computed before the run, while doc still holds the unfiltered picture.
        const std::vector<std::uint8_t> expected = wholeImage(doc, hiddenkernel_test::PipelineKind::BlurMedian);
        ASSERT_NE(expected, doc.pixels);
        ASSERT_EQ(host.runFilter("Kernel Blur Median").lastResult(), 0);
        ASSERT_EQ(doc.pixels.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(doc.pixels[i], expected[i]) << "byte " << i;
    }
}

TEST_F(HostMemory, RefusedBuffersEndTheRunWithoutLeaks)
{
    open(photograph(100, 80, 8));
    const struct {
        const char* what;
        void (testhost::FilterHost::*refuse)(int);
    } refusals[] = {{"allocation", &testhost::FilterHost::failBufferAllocation},
                    {"lock", &testhost::FilterHost::failBufferLock}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        int refused = 0;
        // The refusal moves one call further each round, so the run is broken off at a later point
        // every time. Once n exceeds the number of such calls the run succeeds, which ends the
        // loop.
        for (int n = 1; n < 200; ++n) {
            host.resetCounts();
            (host.*r.refuse)(n);
            const std::int16_t result = host.runFilter("Kernel Blur Median").lastResult();
            EXPECT_EQ(host.liveBuffers(), 0u) << "refused at " << n;
            if (result == 0)
                break;
            EXPECT_EQ(result, -108);
            ++refused;
        }
        // At least five different calls must have been refused. The count of 1000000 set next puts
        // this refusal out of reach before the other kind is tried.
        EXPECT_GT(refused, 4);
        (host.*r.refuse)(1000000);
    }
    host.resetCounts();
    host.failAdvanceState(3);
    EXPECT_EQ(host.runFilter("Kernel Opponent").lastResult(), -108);
    EXPECT_EQ(host.liveBuffers(), 0u);
}

// Four colours (black among them) in quarters.
testhost::Document quarters(int size = 80)
{
    testhost::Document d;
    d.title = "quarters";
    d.width = d.height = size;
    d.pixels.resize(std::size_t(size) * size * 3);
    const std::uint8_t colours[4][3] = {{0, 0, 0}, {200, 30, 60}, {10, 220, 90}, {250, 250, 250}};
    // The size must be even, so that x / half and y / half stay 0 or 1. With 80, the pixel at x =
    // 50, y = 10 gets colour 0 * 2 + 1 = 1.
    const int half = size / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            std::memcpy(&d.pixels[(std::size_t(y) * size + x) * 3], colours[(y / half) * 2 + x / half], 3);
    return d;
}

TEST_F(HostMemory, ColourServicesAnswerEachColourOnceExceptForLab)
{
    testhost::Document& doc = open(quarters());
    const std::vector<std::uint8_t> before = doc.pixels;
    // An 80 x 80 picture takes several overlapping tiles, so eight conversions in total also show
    // that answers are kept from one tile to the next.
    ASSERT_EQ(host.runFilter("Kernel Via CMYK").lastResult(), 0);
    EXPECT_EQ(host.counts().colorConversions, 4 + 4); // one per colour and direction
    for (std::size_t i = 0; i < before.size(); ++i)
        ASSERT_NEAR(doc.pixels[i], before[i], 1) << "byte " << i; // black too: the host converted it
    EXPECT_EQ(host.liveBuffers(), 0u);

    host.resetCounts();
    ASSERT_EQ(host.runFilter("Kernel Via Lab").lastResult(), 0);
    // The tiles overlap: every converted pixel goes to the host, there and back.
    EXPECT_GE(host.counts().colorConversions, 2 * 80 * 80);
}

TEST_F(HostMemory, ColourTableTakesASmallerSizeWhenTheHostRefuses)
{
    testhost::Document& doc = open(quarters());
    const std::vector<std::uint8_t> before = doc.pixels;
    host.failBufferAllocation(2); // the first tile's CMYK block, then the colour table
    ASSERT_EQ(host.runFilter("Kernel Via CMYK").lastResult(), 0);
    EXPECT_EQ(host.counts().colorConversions, 8);
    EXPECT_EQ(doc.pixels, before);
    EXPECT_EQ(host.liveBuffers(), 0u);
}

TEST_F(HostMemory, WithoutMemoryForAColourTableEveryColourGoesToTheHost)
{
    testhost::Document& doc = open(quarters(40)); // one tile
    const std::vector<std::uint8_t> before = doc.pixels;
    // Refuses the second request and all later ones, so that no smaller table can be had either.
    host.failBufferAllocationsFrom(2); // the tile's CMYK block only
    ASSERT_EQ(host.runFilter("Kernel Via CMYK").lastResult(), 0);
    // That is 3200 conversions where a table needs 8, yet the filter succeeds and the picture is
    // unchanged.
    EXPECT_EQ(host.counts().colorConversions, 2 * 40 * 40);
    EXPECT_EQ(doc.pixels, before);
    EXPECT_EQ(host.liveBuffers(), 0u);
}

} // namespace

namespace {

// Asking for another pair of modes changes the converter handed out earlier, so a caller must not
// keep a pointer and expect its former modes. The tables of both pairs stay allocated across the
// change.
TEST(PluginHost, KeepsOneConverterAndRetargetsIt)
{
    hiddenkernel_test::FakeHost memory;
    KERNEL::cColorTableFactory factory;
    cPhotoshopPluginHost host;
    host.SetColorTableFactory(&factory);
    cColorConversion* first = host.GetColorConverter(3, 4);
    cColorConversion* second = host.GetColorConverter(4, 3);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->SourceMode(), 4);
    EXPECT_EQ(second->TargetMode(), 3);
    EXPECT_EQ(memory.live.size(), 2u); // one colour table per pair
}

} // namespace
