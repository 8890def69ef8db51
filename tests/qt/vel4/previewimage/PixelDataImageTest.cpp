// The engine's pixel buffers as images: read in place through a wrapper
// that keeps the buffer alive, copied out smoothly scaled, with row padding
// skipped; missing and invalid buffers give no image.
#include "image/PixelDataImage.h"

#include "orv/PixelData.h"
#include "testsupport/QtMessageCapture.h"

#include <QColor>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

using ui::image::scaledCopy;
using ui::image::toQImage;
using ui::image::wrapPixelData;

// Pixel (x, y) holds (x, y, x + y), each modulo 256.
void fillCoordinates(Orv::PixelData& pixels)
{
    for (int y = 0; y < pixels.Height(); ++y) {
        auto* row = pixels.Row<std::uint8_t>(y);
        for (int x = 0; x < pixels.Width(); ++x) {
            // Pixels are packed three bytes each, and every row is looked up on its own, so bytes
            // after the last pixel of a row stay untouched.
            row[3 * x] = static_cast<std::uint8_t>(x);
            row[3 * x + 1] = static_cast<std::uint8_t>(y);
            row[3 * x + 2] = static_cast<std::uint8_t>(x + y);
        }
    }
}

// The returned pointer is the buffer's sole owner; the use counts checked below rely on that.
std::shared_ptr<Orv::PixelData> coordinates(int width, int height)
{
    auto pixels = std::make_shared<Orv::PixelData>(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, width, height, "");
    fillCoordinates(*pixels);
    return pixels;
}

// The same formula as in fillCoordinates, so the two must change together: (200, 100) gives 300 %
// 256 = 44 for blue.
QColor coordinateColor(int x, int y)
{
    return QColor(x % 256, y % 256, (x + y) % 256);
}

TEST(PixelDataImage, MissingOrInvalidDataGivesNoImage)
{
    testsupport::QtMessageCapture messages;
    EXPECT_TRUE(toQImage(nullptr, 1.0f).isNull());
    EXPECT_TRUE(messages.contains(QtWarningMsg, QStringLiteral("Can not convert, because of empty data.")));

    // A second capture, so that the warning about the null pointer does not count here: a buffer
    // whose status is not OK is refused without a message, unlike a missing one.
    testsupport::QtMessageCapture quiet;
    auto invalid = std::make_shared<Orv::PixelData>(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 0, 10, "");
    ASSERT_NE(invalid->Status, Orv::kPixelDataStatusOk);
    EXPECT_TRUE(toQImage(invalid, 1.0f).isNull());
    EXPECT_TRUE(wrapPixelData(invalid).isNull());
    EXPECT_TRUE(quiet.empty());
}

TEST(PixelDataImage, SizesRoundHalfAwayFromZero)
{
    struct Case {
        int width, height;
        float scale;
        QSize expected; // empty: no image
    };
    const std::vector<Case> cases = {
        {101, 51, 0.5f, {51, 26}}, // 50.5 and 25.5 round up
        {101, 51, 1.0f, {101, 51}},
        {100, 40, 0.25f, {25, 10}},
        {10, 10, 2.5f, {25, 25}},
        {3, 3, 0.1f, {}},           // 0.3 rounds to 0
    };
    for (const Case& c : cases) {
        const QImage image = toQImage(coordinates(c.width, c.height), c.scale);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.scale);
        // A default QSize is -1 x -1, which counts as empty, so {} in the table marks the cases
        // without an image.
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(image.isNull());
            continue;
        }
        EXPECT_EQ(image.size(), c.expected);
        EXPECT_EQ(image.format(), QImage::Format_RGB888);
    }
}

TEST(PixelDataImage, WrapperReadsTheBufferInPlaceAndKeepsItAlive)
{
    auto pixels = coordinates(64, 32);
    // A weak pointer adds nothing to the use count, so the 2 expected below is this test's pointer
    // and the wrapper's.
    std::weak_ptr<Orv::PixelData> watch = pixels;
    {
        const QImage wrapped = wrapPixelData(pixels);
        ASSERT_FALSE(wrapped.isNull());
        // constBits, because bits could detach the image and hand out the address of a copy.
        EXPECT_EQ(wrapped.constBits(), pixels->Buffer());
        EXPECT_EQ(wrapped.bytesPerLine(), pixels->RowBytes());
        EXPECT_EQ(pixels.use_count(), 2);
        // The engine lets go of its buffer while the wrapper still reads it.
        pixels.reset();
        EXPECT_FALSE(watch.expired());
        EXPECT_EQ(wrapped.pixelColor(5, 7), coordinateColor(5, 7));
    }
    // The wrapper went out of scope with the block and held the last reference, so its end frees
    // the buffer.
    EXPECT_TRUE(watch.expired());
}

TEST(PixelDataImage, CopyKeepsItsPixelsWhenTheEngineRendersAgain)
{
    auto pixels = coordinates(40, 30);
    const QImage image = toQImage(pixels, 1.0f);
    ASSERT_EQ(image.size(), QSize(40, 30));
    // Even at scale 1 the image is a copy: it holds no reference to the buffer and, as checked
    // next, has memory of its own.
    EXPECT_EQ(pixels.use_count(), 1);
    EXPECT_NE(image.constBits(), pixels->Buffer());
    // Blanks all 30 rows, padding included; an image still reading this memory would show black at
    // (17, 11) instead of (17, 11, 28).
    std::memset(pixels->Buffer(), 0, static_cast<std::size_t>(pixels->RowBytes()) * 30);
    for (const QPoint p : {QPoint(0, 0), QPoint(39, 0), QPoint(17, 11), QPoint(39, 29)})
        EXPECT_EQ(image.pixelColor(p), coordinateColor(p.x(), p.y())) << p.x() << "," << p.y();
}

TEST(PixelDataImage, RowPaddingIsSkipped)
{
    constexpr int width = 13;
    constexpr int height = 9;
    // 13 * 3 + 7 = 46 bytes, neither the packed 39 nor the 40 of rows aligned to four bytes, so a
    // reader that assumes either stride drifts further off with each row.
    constexpr int rowBytes = width * 3 + 7;
    // Declared before the pixels that point into it, so it outlives them. The 0xEE filler remains
    // in the padding and would show up in a wrongly read row.
    std::vector<std::uint8_t> memory(static_cast<std::size_t>(rowBytes) * height, 0xEE);
    auto pixels = std::make_shared<Orv::PixelData>(Orv::PixelData::CreateNoOwnership(
        1, memory.data(), Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, width, height, rowBytes));
    ASSERT_EQ(pixels->Status, Orv::kPixelDataStatusOk);
    fillCoordinates(*pixels);
    const QImage image = toQImage(pixels, 1.0f);
    ASSERT_EQ(image.size(), QSize(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(image.pixelColor(x, y), coordinateColor(x, y)) << x << "," << y;
}

TEST(PixelDataImage, ScaledCopyDrawsTheRectangleOnly)
{
    // Left half red, right half blue.
    QImage source(40, 20, QImage::Format_RGB888);
    source.fill(Qt::red);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            source.setPixelColor(x, y, Qt::blue);

    // The two factors apply to width and height separately: 20 * 0.5 = 10 and 20 * 2 = 40. The
    // rectangle starts right at the color border, so pure blue at x = 0 shows that smoothing mixes
    // in no red from outside it.
    const QImage right = scaledCopy(source, QRect(20, 0, 20, 20), 0.5f, 2.0f);
    ASSERT_EQ(right.size(), QSize(10, 40));
    EXPECT_EQ(right.format(), QImage::Format_RGB888);
    for (const QPoint p : {QPoint(0, 0), QPoint(9, 39), QPoint(5, 20)})
        EXPECT_EQ(right.pixelColor(p), QColor(Qt::blue));

    // One side rounding to 0 is enough for no image: 1 * 0.4 gives width 0, although the height
    // stays 20.
    EXPECT_TRUE(scaledCopy(source, QRect(0, 0, 1, 20), 0.4f, 1.0f).isNull());
}

} // namespace
