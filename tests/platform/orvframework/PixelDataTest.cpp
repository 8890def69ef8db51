#include "orv/PixelData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Orv::PixelData;

TEST(PixelData, AllocatesZeroedUnpaddedRows)
{
    const struct {
        Orv::SampleType type;
        Orv::SampleLayout layout;
        int bytesPerPixel;
    } cases[] = {
        {Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 3},   {Orv::kSampleTypeUInt8, Orv::kSampleLayoutGray, 1},
        {Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 6},  {Orv::kSampleTypeUInt16Raw, Orv::kSampleLayoutRGB, 6},
        {Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB, 12}, {Orv::kSampleTypeUInt32, Orv::kSampleLayoutGray, 4},
    };
    for (const auto& c : cases) {
        PixelData pixels(c.type, c.layout, Orv::Size(100, 50), "buffer");
        ASSERT_EQ(pixels.Status, Orv::kPixelDataStatusOk);
        EXPECT_EQ(pixels.BytesPerPixel(), c.bytesPerPixel);
        EXPECT_EQ(pixels.RowBytes(), 100 * c.bytesPerPixel);
        EXPECT_EQ(pixels.Size(), Orv::Size(100, 50));
        EXPECT_EQ(pixels.Name(), "buffer");
        EXPECT_TRUE(pixels.OwnsMemory());
        EXPECT_EQ(pixels.Buffer(1), nullptr);
        const std::uint8_t* bytes = pixels.Buffer(0);
        EXPECT_EQ(std::count(bytes, bytes + pixels.RowBytes() * 50, 0), pixels.RowBytes() * 50);
    }
}

TEST(PixelData, LargeBuffersAreZeroedAndMovable)
{
    // Large buffers come from their own mapping: check both ends.
    PixelData big(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 2000, 1500, "");
    ASSERT_TRUE(big.IsValid());
    const std::size_t bytes = static_cast<std::size_t>(big.RowBytes()) * 1500;
    EXPECT_EQ(big.Buffer()[0], 0);
    EXPECT_EQ(big.Buffer()[bytes - 1], 0);
    big.Row<std::uint16_t>(1499)[2000 * 3 - 1] = 0xBEEF;
    PixelData moved = std::move(big);
    EXPECT_EQ(moved.Row<std::uint16_t>(1499)[2000 * 3 - 1], 0xBEEF);
    const PixelData copy = moved.Clone();
    EXPECT_EQ(copy.Row<std::uint16_t>(1499)[2000 * 3 - 1], 0xBEEF);
}

TEST(PixelData, StatusTellsWhyNoBufferWasMade)
{
    const struct {
        Orv::SampleType type;
        Orv::SampleLayout layout;
        int width;
        int height;
        std::int32_t status;
    } cases[] = {
        {Orv::kSampleTypeNone, Orv::kSampleLayoutNone, -1, -1, Orv::kPixelDataStatusEmpty},
        {Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 0, 10, Orv::kPixelDataStatusEmpty},
        {static_cast<Orv::SampleType>(3), Orv::kSampleLayoutRGB, 10, 10, Orv::kPixelDataStatusUnsupportedSampleType},
        {Orv::kSampleTypeUInt8, static_cast<Orv::SampleLayout>(2), 10, 10, Orv::kPixelDataStatusUnsupportedLayout},
        // 60000 x 60000 x 12 bytes: far above the limit, refused without allocating.
        {Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB, 60000, 60000, Orv::kPixelDataStatusTooLarge},
    };
    for (const auto& c : cases) {
        const PixelData pixels(c.type, c.layout, c.width, c.height, "");
        EXPECT_EQ(pixels.Status, c.status);
        EXPECT_EQ(pixels.Buffer(), nullptr);
        EXPECT_EQ(pixels.Size(), Orv::Size(c.width, c.height)) << "the requested size is kept";
    }
}

TEST(PixelData, WrapsForeignMemoryWithItsRowLength)
{
    std::vector<std::uint8_t> memory(10 * 40, 7);
    PixelData wrapped =
        PixelData::CreateNoOwnership(1, memory.data(), Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 10, 10, 40);
    ASSERT_TRUE(wrapped.IsValid());
    EXPECT_FALSE(wrapped.OwnsMemory());
    EXPECT_EQ(wrapped.Buffer(), memory.data());
    EXPECT_EQ(wrapped.Row<std::uint8_t>(3), memory.data() + 120);

    const PixelData copy = wrapped.Clone();
    ASSERT_TRUE(copy.IsValid());
    EXPECT_TRUE(copy.OwnsMemory());
    EXPECT_EQ(copy.RowBytes(), 30) << "copies drop the row padding";
    memory[0] = 1;
    EXPECT_EQ(copy.Buffer()[0], 7);

    PixelData moved = std::move(wrapped);
    EXPECT_EQ(moved.Buffer(), memory.data());
    EXPECT_FALSE(wrapped.IsValid());

    const struct {
        int planes;
        void* address;
        int rowBytes;
    } bad[] = {{2, memory.data(), 40}, {1, nullptr, 40}, {1, memory.data(), 29}};
    for (const auto& c : bad)
        EXPECT_EQ(PixelData::CreateNoOwnership(c.planes, c.address, Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 10, 10,
                                               c.rowBytes)
                      .Status,
                  Orv::kPixelDataStatusInvalidMemory);
}

TEST(PixelData, LayoutsAndTypes)
{
    EXPECT_EQ(Orv::GetInterlacedSampleLayout(Orv::kSampleLayoutRGB), Orv::kSampleLayoutRGB);
    EXPECT_EQ(Orv::GetInterlacedSampleLayout(Orv::kSampleLayoutGray), Orv::kSampleLayoutGray);
    EXPECT_EQ(Orv::BytesPerSample(Orv::kSampleTypeUInt16Raw), 2);
    EXPECT_EQ(Orv::BytesPerSample(static_cast<Orv::SampleType>(6)), 0);
    EXPECT_DOUBLE_EQ(Orv::SampleMaxValue(Orv::kSampleTypeUInt16), 65535.0);
    EXPECT_DOUBLE_EQ(Orv::SampleMaxValue(Orv::kSampleTypeFloat32), 1.0);
}

} // namespace
