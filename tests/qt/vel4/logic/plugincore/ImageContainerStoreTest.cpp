/*
 * Checks how an image container keeps pixel buffers per image kind, sizes and types its result
 * buffer, and wraps that buffer as an image. The shared fixture supplies the container, a log to
 * search and paths for files. Tests of the result first write a TIFF and pass it to loadImage,
 * then call allocateFullScaleOutputPixelData, since the size, sample type and layout of the result
 * derive from the loaded input. getImageWithExif comes last and shares the stored buffer.
 */
#include "ImageContainerFixture.h"

#include <stdexcept>

namespace containertest {
namespace {

using ImageContainerStoreTest = ContainerFixture<>;

TEST_F(ImageContainerStoreTest, StartsWithPlaceholdersOfTheStoredKindsOnly)
{
    // A stored kind starts as a non-null buffer of size (-1, -1) that is not valid, so callers
    // have to ask IsValid() and cannot rely on a null check.
    for (ImageType type : {ImageType::Result, ImageType::LoupeInput, ImageType::LoupeOutput, ImageType::Navigator,
                           ImageType::Histogram}) {
        const auto pixels = container->getPixelData(type);
        // ASSERT rather than EXPECT, because the next lines dereference the pointer.
        ASSERT_NE(pixels, nullptr) << type;
        EXPECT_EQ(pixels->Size(), Orv::Size(-1, -1)) << type;
        EXPECT_FALSE(pixels->IsValid()) << type;
    }
    // These kinds have no entry, and asking for one throws instead of returning null.
    for (ImageType type : {ImageType::Input, ImageType::FullScaleInput, ImageType::FullScaleOutput,
                           ImageType::Temporary, ImageType::CPColors, ImageType::HdrInputImageThumbnail})
        EXPECT_THROW(container->getPixelData(type), std::out_of_range) << type;
    // Resizing does not add an entry for an unknown kind; it throws just as reading does.
    EXPECT_THROW(container->resizePixelData(ImageType::Temporary, Orv::Size(10, 10), Orv::kSampleTypeUInt8),
                 std::out_of_range);
    // Output is the exception among the kinds without an entry: reading it gives null and does not
    // throw.
    EXPECT_EQ(container->getPixelData(ImageType::Output), nullptr);
    EXPECT_FALSE(container->hasInputImage());
    EXPECT_EQ(container->getFullScale(), 0u);
    EXPECT_EQ(container->getInputRotation(), 0);
    EXPECT_EQ(container->getOutputSampleType(), 0);
}

TEST_F(ImageContainerStoreTest, ResizeReusesAStoredBufferOfTheSameSize)
{
    const Orv::Size size(64, 48);
    const auto navigator = container->resizePixelData(ImageType::Navigator, size, Orv::kSampleTypeUInt8);
    ASSERT_TRUE(navigator->IsValid());
    EXPECT_EQ(container->resizePixelData(ImageType::Navigator, size, Orv::kSampleTypeUInt8), navigator);
    // The sample type does not count, only the size.
    EXPECT_EQ(container->resizePixelData(ImageType::Navigator, size, Orv::kSampleTypeUInt16), navigator);
    EXPECT_EQ(container->getPixelData(ImageType::Navigator), navigator);

    // One row more, 49 instead of 48, is enough for a new buffer. The old one is still held by
    // navigator, so the new buffer cannot turn up at the same address and the comparison means
    // something.
    const auto larger = container->resizePixelData(ImageType::Navigator, Orv::Size(64, 49), Orv::kSampleTypeUInt8);
    EXPECT_NE(larger, navigator);
    EXPECT_EQ(container->getPixelData(ImageType::Navigator), larger);

    // Kinds outside the store get a buffer of their own every time.
    const auto output = container->resizePixelData(ImageType::Output, size, Orv::kSampleTypeUInt8);
    EXPECT_NE(container->resizePixelData(ImageType::Output, size, Orv::kSampleTypeUInt8), output);
    EXPECT_EQ(output->GetSampleLayout(), Orv::kSampleLayoutRGB);
    // The buffers handed out above belong to their callers; the container keeps no trace of them.
    EXPECT_EQ(container->getPixelData(ImageType::Output), nullptr);

    // A released Result is allocated again on request.
    container->releasePixelData(ImageType::Result);
    // A released kind reads as null, unlike the invalid placeholder it started with, so resizing
    // has to cope with both states.
    EXPECT_EQ(container->getPixelData(ImageType::Result), nullptr);
    const auto result = container->resizePixelData(ImageType::Result, size, Orv::kSampleTypeFloat32);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetSampleType(), Orv::kSampleTypeFloat32);
}

TEST_F(ImageContainerStoreTest, FailedAllocationIsStoredAndLogged)
{
    // 100000 x 100000 is 10 billion pixels, which exceeds a 32-bit count even before samples per
    // pixel are multiplied in.
    const auto pixels = container->resizePixelData(ImageType::Histogram, Orv::Size(100000, 100000),
                                                   Orv::kSampleTypeUInt8);
    // Failure is reported through Status on a non-null buffer, and that same buffer replaces the
    // stored one. Later readers therefore meet the failed buffer too.
    EXPECT_EQ(pixels->Status, Orv::kPixelDataStatusTooLarge);
    EXPECT_EQ(container->getPixelData(ImageType::Histogram), pixels);
    EXPECT_TRUE(log.contains(spdlog::level::err, "PixelData allocation failed type:"));
}

// An EXIF orientation value and whether making the picture upright turns 120 x 80 into 80 x 120.
struct OrientationCase {
    std::uint32_t orientation;
    bool swapsSides;
};

// TEST_P needs the container fixture and GoogleTest's parameter interface in one class, which is
// what makes GetParam() available beside container.
class ResultOrientationTest : public ContainerFixture<>, public ::testing::WithParamInterface<OrientationCase> {};

// Only quarter turns (with or without a mirror) exchange width and height.
TEST_P(ResultOrientationTest, ResultHasTheUprightSize)
{
    // The sides must differ, or a swap of width and height would go unnoticed.
    const ImageRef pattern = plugincoretest::patternImage(120, 80);
    Orv::Exif exif;
    // The pixels stay 120 x 80 as stored; the orientation travels only as metadata, so it has to
    // survive writing the TIFF and loading it again.
    exif.SetValue(Orv::Exif::kMetaDataOrientationKey, Orv::Value(GetParam().orientation));
    const ImageRef image(Orv::CreateImageFromPixelData(pattern->GetPixelData(), exif));
    container->loadImage(plugincoretest::writeTiff(*image, file("oriented.tif")), "", nullptr, false, "", false);

    container->allocateFullScaleOutputPixelData(0);

    const auto result = container->getPixelData(ImageType::Result);
    ASSERT_TRUE(result && result->IsValid());
    EXPECT_EQ(result->Size(), GetParam().swapsSides ? Orv::Size(80, 120) : Orv::Size(120, 80));
}

// Covers all eight EXIF orientations: 1 to 4 keep the sides, 5 to 8 include a quarter turn.
INSTANTIATE_TEST_SUITE_P(Orientations, ResultOrientationTest,
                         ::testing::Values(OrientationCase{1, false}, OrientationCase{2, false},
                                           OrientationCase{3, false}, OrientationCase{4, false},
                                           OrientationCase{5, true}, OrientationCase{6, true},
                                           OrientationCase{7, true}, OrientationCase{8, true}));

TEST_F(ImageContainerStoreTest, ResultSampleTypeIsTheRequestedThenTheOutputThenTheInputType)
{
    const Orv::PixelData pixels = plugincoretest::pattern(Orv::kSampleTypeUInt16, Orv::kSampleLayoutGray, 90, 75);
    const ImageRef image(Orv::CreateImageFromPixelData(pixels));
    container->loadImage(plugincoretest::writeTiff(*image, file("deep.tif")), "", nullptr, false, "", false);

    // Zero requests no particular type. The output type is still 0 as well, so the choice falls
    // through to the 16-bit input, whose gray layout is kept too.
    container->allocateFullScaleOutputPixelData(0);
    EXPECT_EQ(container->getPixelData(ImageType::Result)->GetSampleType(), Orv::kSampleTypeUInt16);
    EXPECT_EQ(container->getPixelData(ImageType::Result)->GetSampleLayout(), Orv::kSampleLayoutGray);
    // With an output type set, the same request of 0 now yields Float32 in place of the input's
    // UInt16.
    container->setOutputSampleType(Orv::kSampleTypeFloat32);
    container->allocateFullScaleOutputPixelData(0);
    EXPECT_EQ(container->getPixelData(ImageType::Result)->GetSampleType(), Orv::kSampleTypeFloat32);
    // An explicit request wins over the output type, which is still Float32 here.
    container->allocateFullScaleOutputPixelData(Orv::kSampleTypeUInt8);
    EXPECT_EQ(container->getPixelData(ImageType::Result)->GetSampleType(), Orv::kSampleTypeUInt8);
}

TEST_F(ImageContainerStoreTest, OutputColorSpaceIsHeldByTheContainer)
{
    auto* profile = new Orv::ColorSpace(plugincoretest::wideGamutProfile());
    container->setOutputColorSpace(profile);
    profile->Release(); // the container's reference keeps it
    const ImageRef image = plugincoretest::patternImage(80, 80);
    container->loadImage(plugincoretest::writeTiff(*image, file("a.tif")), "", nullptr, false, "", false);
    container->allocateFullScaleOutputPixelData(0);

    const OrvImagePtr result = container->getImageWithExif();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->HasEmbeddedColorSpace());
    EXPECT_EQ(result->GetColorSpace()->GetICCProfileData(), plugincoretest::wideGamutProfile());
    // Orientation 1 means upright. The result buffer already has its upright size, so any other
    // value would make a viewer turn the picture again.
    EXPECT_EQ(result->GetExif()->GetValue(Orv::Exif::kMetaDataOrientationKey).AsInt(), 1);
    // Has to run before the profile is cleared below, because that step logs this very text.
    EXPECT_FALSE(log.containsText("Color profile is missing."));

    // Without a profile the image is still delivered; the error appears only in the log.
    container->setOutputColorSpace(nullptr);
    EXPECT_NE(container->getImageWithExif(), nullptr);
    EXPECT_TRUE(log.contains(spdlog::level::err, "Color profile is missing."));
}

TEST_F(ImageContainerStoreTest, ResultImageReadsTheResultBufferInPlaceAndOutlivesIt)
{
    const ImageRef image = plugincoretest::patternImage(80, 60);
    container->loadImage(plugincoretest::writeTiff(*image, file("a.tif")), "", nullptr, false, "", false);
    container->allocateFullScaleOutputPixelData(0);
    std::shared_ptr<Orv::PixelData> buffer = container->getPixelData(ImageType::Result);
    // Marks the last byte of the last row: 80 pixels of three one-byte samples occupy indices 0 to
    // 239, and 60 rows end at row 59.
    buffer->Row<std::uint8_t>(59)[239] = 201;
    const std::uint8_t* const address = buffer->Buffer();
    // A weak pointer observes the buffer without keeping it alive, so it would expire if the image
    // held no share of its own.
    const std::weak_ptr<Orv::PixelData> watch = buffer;

    const OrvImagePtr result = container->getImageWithExif();
    ASSERT_NE(result, nullptr);
    // Equal addresses show that the samples were not copied.
    EXPECT_EQ(result->GetPixelData().Buffer(), address);
    // The store and this test let go of the buffer: the image still holds it.
    container->releasePixelData(ImageType::Result);
    buffer.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(result->GetPixelData().Row<std::uint8_t>(59)[239], 201);
}

} // namespace
} // namespace containertest
