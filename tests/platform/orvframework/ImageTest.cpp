/*
 * Checks how an Orv image is built from pixels, what it reports about them and how it answers
 * point queries. Small synthetic buffers are filled with known values, wrapped in an image through
 * one of the create functions, and the answers are compared with numbers worked out by hand or
 * with a second image. Images come in two kinds here: one holds its own copy of a buffer, the
 * other fetches rows on demand from a PixelRows object. The last test builds both from the same
 * pixels and expects equal results, using a row source that counts what it delivers.
 */
#include "TestSupport.h"
#include "orv/Image.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>

namespace {

using orvtest::ColorSpaceRef;
using orvtest::ImageRef;

// Sets every sample of every channel to one level. The value is a fraction of full scale: integer
// types scale it and add 0.5 so that the cast rounds, so 0.5 becomes 128 in 8 bits and 0.2 becomes
// 13107 in 16 bits. Floats are stored unscaled. For integer types keep the value within 0 to 1,
// since converting an out-of-range double to an integer is undefined.
Orv::PixelData Filled(Orv::SampleType type, Orv::SampleLayout layout, int width, int height, double value)
{
    Orv::PixelData pixels(type, layout, width, height, "");
    const std::size_t samples = static_cast<std::size_t>(width) * pixels.ChannelCount();
    for (int y = 0; y < height; ++y)
        for (std::size_t i = 0; i < samples; ++i) {
            if (type == Orv::kSampleTypeUInt8)
                pixels.Row<std::uint8_t>(y)[i] = static_cast<std::uint8_t>(value * 255 + 0.5);
            else if (type == Orv::kSampleTypeFloat32)
                pixels.Row<float>(y)[i] = static_cast<float>(value);
            else
                pixels.Row<std::uint16_t>(y)[i] = static_cast<std::uint16_t>(value * 65535 + 0.5);
        }
    return pixels;
}

TEST(Image, OwnsACopyOfThePixels)
{
    Orv::PixelData pixels = orvtest::Pattern(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 40, 30);
    // The count of 1 below shows that the reference returned by the create function is handed to
    // ImageRef, with no second one taken.
    const ImageRef image(Orv::CreateImageFromPixelData(pixels));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->RetainCount(), 1);
    EXPECT_TRUE(orvtest::SamePixels(image->GetPixelData(), pixels));
    // Flipping all the bits changes the sample whatever the pattern put there, so the image can
    // differ from the buffer only if it holds its own copy.
    pixels.Row<std::uint16_t>(0)[0] ^= 0xFFFF;
    EXPECT_FALSE(orvtest::SamePixels(image->GetPixelData(), pixels));
    EXPECT_EQ(image->Size(), Orv::Size(40, 30));
    EXPECT_EQ(image->GetSampleType(), Orv::kSampleTypeUInt16);
    EXPECT_EQ(image->GetSampleLayout(), Orv::kSampleLayoutRGB);
    EXPECT_FALSE(image->GetMetadata()->IsGrayscale());
    EXPECT_EQ(std::get<std::int32_t>(*image->GetMetadata()->GetTagItem(Orv::Metadata::kTagImageWidth)), 40);

    // The capture has to exist before the calls that are refused, because both messages are looked
    // up in it.
    orvtest::OrvLogCapture log;
    EXPECT_EQ(Orv::CreateImageFromPixelData(Orv::PixelData()), nullptr);
    EXPECT_TRUE(log.Contains("invalid pixel data"));
    // A picture with alpha is a buffer of its own kind, never an image.
    const Orv::PixelData picture(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGBA, 4, 4, "");
    ASSERT_TRUE(picture.IsValid());
    // 4 pixels of 4 one-byte channels make 16 bytes.
    EXPECT_EQ(picture.RowBytes(), 16);
    EXPECT_EQ(Orv::CreateImageFromPixelData(picture), nullptr);
    EXPECT_TRUE(log.Contains("images are gray or RGB"));
}

TEST(Image, ColorSpaceComesFromTheArgumentElseTheExif)
{
    const ColorSpaceRef wide(new Orv::ColorSpace(orvtest::WideGamutProfile()));
    const Orv::PixelData pixels = Filled(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 8, 8, 0.5);
    Orv::Exif exif;
    exif.SetValue(Orv::Exif::kMetaDataModelKey, Orv::Value("Camera"));
    // The EXIF carries the wide profile, so the cases below can tell apart no profile, a profile
    // from the EXIF, and an argument that overrides it.
    exif.SetICCProfileData(wide->GetICCProfileData());

    const ImageRef untagged(Orv::CreateImageFromPixelData(pixels));
    EXPECT_FALSE(untagged->HasEmbeddedColorSpace());
    EXPECT_EQ(untagged->GetColorSpace(), Orv::ColorSpace::sRGBColorSpace());
    EXPECT_EQ(untagged->GetExif()->GetICCProfileCopy(), nullptr);

    const ImageRef fromExif(Orv::CreateImageFromPixelData(pixels, exif));
    EXPECT_TRUE(fromExif->GetColorSpace()->Equals(*wide));
    EXPECT_EQ(fromExif->GetExif()->GetValue(Orv::Exif::kMetaDataModelKey).AsString(), "Camera");

    // The EXIF still holds the wide profile here, so getting sRGB back proves that the argument
    // wins.
    const ImageRef given(Orv::CreateImageFromPixelData(pixels, exif, Orv::ColorSpace::sRGBColorSpace()));
    EXPECT_TRUE(given->GetColorSpace()->Equals(*Orv::ColorSpace::sRGBColorSpace()));
    // The image's EXIF names the profile of its pixels.
    const ColorSpaceRef copy(given->GetExif()->GetICCProfileCopy());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->Equals(*Orv::ColorSpace::sRGBColorSpace()));
}

TEST(Image, ColorAtPointAveragesAClippedSquare)
{
    // Left half black, right half white; 8-bit RGB.
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 10, 10, "");
    // Only the white half is written; the black half relies on a new buffer starting out zeroed.
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            for (int c = 0; c < 3; ++c)
                pixels.Row<std::uint8_t>(y)[x * 3 + c] = 255;
    const ImageRef image(Orv::CreateImageFromPixelData(pixels));
    const struct {
        // The extent reaches out on both sides of the point, giving a side of 2 * extent + 1
        // pixels: 0 reads one pixel, 1 reads 3 by 3.
        float x, y, extent;
        // Pixels left after clipping to the image, which is also the divisor of the mean. At (4,
        // 4) with extent 1 the columns are 3 to 5 and only column 5 is white, so 3 of 9 pixels
        // give 1/3.
        int count;
        float mean;
    } cases[] = {
        {7.5f, 7.5f, 0.0f, 1, 1.0f},  // the pixel holding the point
        {4.0f, 4.0f, 1.0f, 9, 1.0f / 3.0f},
        {5.0f, 5.0f, 1.0f, 9, 2.0f / 3.0f},
        {0.0f, 0.0f, 1.0f, 4, 0.0f},  // clipped at the corner
        {5.0f, 2.0f, 2.5f, 30, 0.5f}, // side 6: columns 2..7, rows 0..4 (clipped)
    };
    for (const auto& c : cases) {
        // Starts from 9, far from any expected mean, so a color that was never written fails the
        // comparison.
        Orv::Color color(Orv::ColorSpace::sRGBColorSpace(), 9, 9, 9);
        EXPECT_EQ(image->GetColorAtPoint(c.x, c.y, c.extent, color), c.count) << c.x << "," << c.y;
        EXPECT_NEAR(color.GetRGB()[0], c.mean, 1e-6) << c.x << "," << c.y;
        const auto gray = image->GetGrayLevelAtPoint(c.x, c.y, c.extent);
        ASSERT_TRUE(gray);
        EXPECT_NEAR(*gray, c.mean, 1e-5);
    }
    // A square wholly outside the image yields a count of 0 and leaves the color as it was. 0.25
    // is exact in binary, so plain equality is fine.
    Orv::Color untouched(nullptr, 0.25f, 0.25f, 0.25f);
    EXPECT_EQ(image->GetColorAtPoint(-5.0f, 3.0f, 1.0f, untouched), 0);
    EXPECT_EQ(untouched.GetRGB()[0], 0.25f);
    EXPECT_FALSE(image->GetGrayLevelAtPoint(50.0f, 50.0f, 2.0f));
}

TEST(Image, ColorAtPointIsConvertedToTheColorsSpace)
{
    const ColorSpaceRef wide(new Orv::ColorSpace(orvtest::WideGamutProfile()));
    Orv::PixelData pixels(Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB, 4, 4, "");
    // Only the first of the three samples is set; green and blue stay at their initial zero.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pixels.Row<float>(y)[x * 3] = 1.0f; // pure red in the wide space
    const ImageRef image(Orv::CreateImageFromPixelData(pixels, wide.get()));
    Orv::Color inWide(wide.get(), 0, 0, 0);
    EXPECT_EQ(image->GetColorAtPoint(1, 1, 1, inWide), 9);
    EXPECT_NEAR(inWide.GetRGB()[0], 1.0f, 1e-6);
    Orv::Color inSRGB(Orv::ColorSpace::sRGBColorSpace(), 0, 0, 0);
    EXPECT_EQ(image->GetColorAtPoint(1, 1, 1, inSRGB), 9);
    // The converted components are not clamped, which is why red may exceed 1 and green may fall
    // below 0.
    EXPECT_GT(inSRGB.GetRGB()[0], 1.0f) << "a wide-gamut red lies outside sRGB";
    EXPECT_LT(inSRGB.GetRGB()[1], 0.0f);
    EXPECT_EQ(inSRGB.GetColorSpace(), Orv::ColorSpace::sRGBColorSpace());
}

TEST(Image, GrayLevelsAndThePointOfAGrayLevel)
{
    // A horizontal ramp in an 8-bit gray image: column x has level x / 255.
    Orv::PixelData ramp(Orv::kSampleTypeUInt8, Orv::kSampleLayoutGray, 256, 20, "");
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 256; ++x)
            ramp.Row<std::uint8_t>(y)[x] = static_cast<std::uint8_t>(x);
    const ImageRef image(Orv::CreateImageFromPixelData(ramp));
    EXPECT_TRUE(image->GetMetadata()->IsGrayscale());
    EXPECT_NEAR(*image->GetGrayLevelAtPoint(100, 5, 0), 100.0f / 255, 1e-6);

    // With a tolerance of 0 the level must match exactly, so only column 200 qualifies, and the
    // start row 3 is kept because it is the nearest one.
    const auto point = image->GetPointFromGrayLevel(200.0f / 255, {10.0f, 3.0f}, 0.0f);
    ASSERT_TRUE(point);
    EXPECT_EQ(*point, (Orv::VecBase2D_T<float>(200.0f, 3.0f)));
    // Levels 0.45 to 0.55 cover columns 115 to 140. The search starts at column 200, so 140 is the
    // nearest, within 1 of 0.55 * 255 = 140.25.
    const auto nearest = image->GetPointFromGrayLevel(0.5f, {200.0f, 19.0f}, 0.05f);
    ASSERT_TRUE(nearest);
    EXPECT_NEAR(nearest->x, 0.55f * 255, 1.0f) << "the closest column inside the tolerance";
    EXPECT_EQ(nearest->y, 19.0f);
    Orv::PixelData flat = Filled(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 5, 5, 0.2);
    const ImageRef uniform(Orv::CreateImageFromPixelData(flat));
    EXPECT_FALSE(uniform->GetPointFromGrayLevel(0.8f, {2, 2}, 0.1f));
    // The level matches everywhere, yet a negative tolerance finds no point.
    EXPECT_FALSE(uniform->GetPointFromGrayLevel(0.2f, {2, 2}, -1.0f));
}

// Rows that read a buffer of the test's, counting the pixels asked for.
class BufferRows final : public Orv::PixelRows {
public:
    // Keeps a reference and no copy, so the buffer must outlive this object and any image that
    // reads through it.
    explicit BufferRows(const Orv::PixelData& pixels) : m_pixels(pixels) {}
    Orv::Size GetSize() const override { return m_pixels.Size(); }
    Orv::SampleType GetSampleType() const override { return m_pixels.GetSampleType(); }
    Orv::SampleLayout GetSampleLayout() const override { return m_pixels.GetSampleLayout(); }
    // Copies the area row by row, stepping the output by rowBytes and writing just the area's own
    // pixels in each row. Rows are addressed as bytes, with x scaled by the pixel size, so one
    // routine serves all sample types. The area must lie inside the buffer.
    void ReadRows(const Orv::Rect& area, void* out, std::size_t rowBytes) const override
    {
        // Widened before the multiplication, so a large area can't overflow int.
        read += std::int64_t{area.width} * area.height;
        const std::size_t pixel = static_cast<std::size_t>(m_pixels.BytesPerPixel());
        for (int y = 0; y < area.height; ++y)
            std::memcpy(static_cast<std::uint8_t*>(out) + static_cast<std::size_t>(y) * rowBytes,
                        m_pixels.Row<std::uint8_t>(area.y + y) + static_cast<std::size_t>(area.x) * pixel,
                        static_cast<std::size_t>(area.width) * pixel);
    }
    // Mutable because ReadRows is const, and atomic so that the total stays right if rows are read
    // from several threads.
    mutable std::atomic<std::int64_t> read{0};

private:
    const Orv::PixelData& m_pixels;
};

// An image that reads its pixels on demand is the image of those pixels: it
// describes them, reads only the square a point reading needs, copies any
// part of them, and saves the files of a stored copy byte for byte.
TEST(ImageReadingRows, IsTheImageOfThePixelsItReads)
{
    const struct {
        const char* name;
        Orv::SampleType type;
        Orv::SampleLayout layout;
    } cases[] = {
        {"8-bit RGB", Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB},
        {"16-bit RGB", Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB},
        {"float RGB", Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB},
        {"8-bit gray", Orv::kSampleTypeUInt8, Orv::kSampleLayoutGray},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the reused file names apart.
        orvtest::TempFolder folder;
        const Orv::PixelData pixels = orvtest::Pattern(c.type, c.layout, 301, 77);
        Orv::Exif exif;
        exif.SetValue(Orv::Exif::kMetaDataModelKey, Orv::Value("rows"));
        // Declared after the pixels it refers to and therefore destroyed before them, as are the
        // images below.
        const auto rows = std::make_shared<BufferRows>(pixels);
        const ImageRef read(Orv::CreateImageReadingRows(rows, exif, nullptr));
        const ImageRef stored(Orv::CreateImageFromPixelData(pixels, exif));
        ASSERT_TRUE(read && stored);
        EXPECT_TRUE(read->HasPixels());
        // The image has pixels but no buffer to hand out, so code that needs them must go through
        // the rows or CopyPixels.
        EXPECT_FALSE(read->GetPixelData().IsValid());
        EXPECT_EQ(read->GetPixelRows(), rows);
        EXPECT_EQ(read->Size(), stored->Size());
        EXPECT_EQ(read->GetSampleType(), c.type);
        EXPECT_EQ(read->GetSampleLayout(), c.layout);
        EXPECT_EQ(read->GetExif()->GetValue(Orv::Exif::kMetaDataModelKey).AsString(), "rows");
        // Creating and describing the image must not read a single pixel. This has to be checked
        // before the first point reading.
        EXPECT_EQ(rows->read, 0);

        Orv::Color fromRead(Orv::ColorSpace::sRGBColorSpace(), 0, 0, 0);
        Orv::Color fromStored(Orv::ColorSpace::sRGBColorSpace(), 0, 0, 0);
        EXPECT_EQ(read->GetColorAtPoint(120.5f, 30.5f, 2.0f, fromRead), 25);
        EXPECT_EQ(stored->GetColorAtPoint(120.5f, 30.5f, 2.0f, fromStored), 25);
        // Extent 2 gives a 5 by 5 square. The counter accumulates, so this check has to come
        // before any further reading through the rows.
        EXPECT_EQ(rows->read, 25);
        EXPECT_EQ(fromRead.GetComponents(), fromStored.GetComponents());
        EXPECT_EQ(read->GetGrayLevelAtPoint(3, 70, 1.0f), stored->GetGrayLevelAtPoint(3, 70, 1.0f));
        // Taking the level from an actual pixel guarantees that the searches have at least one
        // match.
        const float level = *stored->GetGrayLevelAtPoint(200, 10, 0.0f);
        const auto nearFromRead = read->GetPointFromGrayLevel(level, {150.0f, 40.0f}, 0.01f);
        const auto nearFromStored = stored->GetPointFromGrayLevel(level, {150.0f, 40.0f}, 0.01f);
        ASSERT_TRUE(nearFromRead && nearFromStored);
        EXPECT_EQ(nearFromRead->x, nearFromStored->x);
        EXPECT_EQ(nearFromRead->y, nearFromStored->y);

        // Ends at column 267 of 301 and row 65 of 77, so it fits. The next rectangle would end at
        // column 350 and row 110, and it yields an invalid buffer, not a clipped one.
        const Orv::Rect part(17, 5, 250, 60);
        EXPECT_TRUE(orvtest::SamePixels(read->CopyPixels(part), stored->CopyPixels(part)));
        EXPECT_FALSE(read->CopyPixels(Orv::Rect(100, 50, 250, 60)).IsValid()) << "beyond the image";

        Orv::ImageStatus status;
        ASSERT_TRUE(stored->SaveAsTIFF(folder.File("stored.tif"), nullptr, {}, status, nullptr)) << status.message;
        ASSERT_TRUE(read->SaveAsTIFF(folder.File("read.tif"), nullptr, {}, status, nullptr)) << status.message;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing the contents of both files.
        EXPECT_TRUE(orvtest::ReadFile(folder.File("read.tif")) == orvtest::ReadFile(folder.File("stored.tif")));
        // JPEG is compared for the 8-bit cases, which cover both RGB and gray.
        if (c.type == Orv::kSampleTypeUInt8) {
            ASSERT_TRUE(stored->SaveAsJPEG(folder.File("stored.jpg"), nullptr, {}, status, nullptr)) << status.message;
            ASSERT_TRUE(read->SaveAsJPEG(folder.File("read.jpg"), nullptr, {}, status, nullptr)) << status.message;
            EXPECT_TRUE(orvtest::ReadFile(folder.File("read.jpg")) == orvtest::ReadFile(folder.File("stored.jpg")));
        }
    }
    EXPECT_EQ(Orv::CreateImageReadingRows(nullptr, Orv::Exif(), nullptr), nullptr);
    const Orv::PixelData empty;
    // Rows without any pixels are refused just like a null pointer.
    EXPECT_EQ(Orv::CreateImageReadingRows(std::make_shared<BufferRows>(empty), Orv::Exif(), nullptr), nullptr);
}

} // namespace
