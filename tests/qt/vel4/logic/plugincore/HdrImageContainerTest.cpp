// The HDR image container: the merged output handed over by the merge side,
// the result image made from it, its loading as the toning side's input and
// the source image that a non-destructive save stores.

#include "ImageContainerFixture.h"

#include "HdrImageContainer.h"

#include "orv/Exif.h"
#include "orv/Scale.h"
#include "vuz/Utf8.h"

#include <atomic>
#include <cstring>
#include <memory>

namespace {

using namespace containertest;

// The merge engine's output: 16-bit pixels, with an EXIF when asked.
IImageContainer::OutputImageData mergedOutput(bool withExif, std::uint32_t orientation = 6)
{
    IImageContainer::OutputImageData data;
    data.pixelData = std::make_shared<Orv::PixelData>(
        plugincoretest::pattern(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 120, 90));
    if (withExif) {
        auto exif = std::make_shared<Orv::Exif>();
        exif->SetValue(Orv::Exif::kMetaDataOrientationKey, Orv::Value(orientation));
        exif->SetValue(Orv::Exif::kMetaDataModelKey, Orv::Value("merge"));
        data.exif = exif;
    }
    return data;
}

using HdrImageContainerTest = ContainerFixture<HdrImageContainer>;

TEST_F(HdrImageContainerTest, WithoutMergedOutputTheResultIsEmpty)
{
    const IImageContainer::ResultImage result = container->createResultImage();
    EXPECT_FALSE(result.image);
    EXPECT_EQ(result.sourceImage, nullptr);
    EXPECT_TRUE(log.contains(spdlog::level::err, "Pixel data is Invalid! Probably too big image to process."));
}

// A merged result over the fixed limit of one image is told apart from one
// that found no memory: only the first says that no free memory would help.
TEST_F(HdrImageContainerTest, AResultOverTheImageLimitSaysSo)
{
    const struct {
        const char* name;
        std::shared_ptr<Orv::PixelData> pixels;
        bool overLimit;
    } cases[] = {
        {"20000x20000 in 16 bits", std::make_shared<Orv::PixelData>(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 20000, 20000, ""),
         true},
        {"no buffer", nullptr, false},
        {"an empty buffer", std::make_shared<Orv::PixelData>(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 0, 0, ""), false},
    };
    for (const auto& c : cases) {
        container->setOutputImageData({nullptr, c.pixels}, nullptr);
        const IImageContainer::ResultImage result = container->createResultImage();
        EXPECT_FALSE(result.image) << c.name;
        EXPECT_EQ(result.overImageLimit, c.overLimit) << c.name;
    }
}

TEST_F(HdrImageContainerTest, ResultImageCopiesTheMergedPixelsWithoutRotation)
{
    struct Case {
        bool withExif;
        const char* line;
    };
    for (const Case& c : {Case{true, "Orv::CreateImageFromPixelData with provided color space and exif with removed rotation"},
                          Case{false, "No exif or color space were provided for Orv::CreateImageFromPixelData"}}) {
        SCOPED_TRACE(c.withExif);
        log.clear();
        const IImageContainer::OutputImageData data = mergedOutput(c.withExif);
        container->setOutputImageData(data, nullptr);
        const IImageContainer::ResultImage result = container->createResultImage();
        ASSERT_TRUE(result.image);
        EXPECT_TRUE(samePixels(result.image->GetPixelData(), *data.pixelData));
        EXPECT_TRUE(log.contains(spdlog::level::info, c.line));
        const Orv::Value orientation = result.image->GetExif()->GetValue(Orv::Exif::kMetaDataOrientationKey);
        if (c.withExif) {
            EXPECT_EQ(orientation.AsInt(), 0);
            EXPECT_EQ(result.image->GetExif()->GetValue(Orv::Exif::kMetaDataModelKey).AsString(), "merge");
            // The merged output itself keeps its EXIF.
            EXPECT_EQ(data.exif->GetValue(Orv::Exif::kMetaDataOrientationKey).AsUnsignedInt(), 6u);
        }
    }
}

// Taken over, the merged pixels are the image's alone: the container keeps
// neither its output nor its result buffer, so the next merge, in a buffer of
// its own, leaves the image as it was.
TEST_F(HdrImageContainerTest, ATakenResultImageKeepsTheMergedPixelsThatTheNextMergeLeavesAlone)
{
    for (const bool withExif : {true, false}) {
        SCOPED_TRACE(withExif);
        const Orv::PixelData merged = plugincoretest::pattern(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 120, 90);
        const auto buffer = container->resizePixelData(ImageType::Result, merged.Size(), Orv::kSampleTypeUInt16);
        ASSERT_TRUE(buffer && buffer->IsValid());
        for (int y = 0; y < merged.Height(); ++y)
            std::memcpy(buffer->Row<std::uint8_t>(y), merged.Row<std::uint8_t>(y), std::size_t(merged.RowBytes()));
        IImageContainer::OutputImageData data = mergedOutput(withExif);
        data.pixelData = buffer;
        container->setOutputImageData(data, nullptr);

        const IImageContainer::ResultImage result = container->takeResultImage();
        ASSERT_TRUE(result.image);
        EXPECT_TRUE(samePixels(result.image->GetPixelData(), merged));
        if (withExif) {
            EXPECT_EQ(result.image->GetExif()->GetValue(Orv::Exif::kMetaDataOrientationKey).AsInt(), 0);
        }
        EXPECT_FALSE(container->getPixelData(ImageType::Result));
        EXPECT_FALSE(container->createResultImage().image);

        const auto next = container->resizePixelData(ImageType::Result, merged.Size(), Orv::kSampleTypeUInt16);
        ASSERT_TRUE(next && next->IsValid());
        for (int y = 0; y < next->Height(); ++y)
            std::memset(next->Row<std::uint8_t>(y), 0xFF, std::size_t(next->RowBytes()));
        EXPECT_TRUE(samePixels(result.image->GetPixelData(), merged));
    }
    // Without a valid merged output nothing is taken and nothing is given up.
    const IImageContainer::OutputImageData over{
        nullptr, std::make_shared<Orv::PixelData>(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 20000, 20000, "")};
    container->setOutputImageData(over, nullptr);
    const IImageContainer::ResultImage refused = container->takeResultImage();
    EXPECT_FALSE(refused.image);
    EXPECT_TRUE(refused.overImageLimit);
    EXPECT_TRUE(container->createResultImage().overImageLimit);
}

// Rows of float pixels made from a pattern as they are read, as a single
// image's merged output is; they count what was read.
class PatternRows final : public Orv::PixelRows {
public:
    PatternRows() : m_pixels(plugincoretest::pattern(Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB, 120, 90)) {}
    Orv::Size GetSize() const override { return m_pixels.Size(); }
    Orv::SampleType GetSampleType() const override { return Orv::kSampleTypeFloat32; }
    Orv::SampleLayout GetSampleLayout() const override { return Orv::kSampleLayoutRGB; }
    void ReadRows(const Orv::Rect& area, void* out, std::size_t rowBytes) const override
    {
        read += std::int64_t{area.width} * area.height;
        for (int y = 0; y < area.height; ++y)
            std::memcpy(static_cast<std::uint8_t*>(out) + std::size_t(y) * rowBytes,
                        m_pixels.Row<float>(area.y + y) + 3 * area.x, std::size_t(area.width) * 3 * sizeof(float));
    }
    const Orv::PixelData& pixels() const { return m_pixels; }
    mutable std::atomic<std::int64_t> read{0};

private:
    Orv::PixelData m_pixels;
};

// A merged output read on demand is taken over as an image that reads it,
// without a pixel read or a buffer of the container's; a copy of it, for a
// host that may take the result from the Result buffer, fills that buffer
// first with the same samples.
TEST_F(HdrImageContainerTest, AMergedOutputReadOnDemandIsTakenWithoutABufferAndCopiedThroughOne)
{
    const auto rows = std::make_shared<PatternRows>();
    IImageContainer::OutputImageData data = mergedOutput(true);
    data.pixelData = nullptr;
    data.rows = rows;
    container->setOutputImageData(data, nullptr);
    const IImageContainer::ResultImage taken = container->takeResultImage();
    ASSERT_TRUE(taken.image);
    EXPECT_EQ(taken.image->GetPixelRows(), rows);
    EXPECT_EQ(taken.image->Size(), Orv::Size(120, 90));
    EXPECT_EQ(taken.image->GetSampleType(), Orv::kSampleTypeFloat32);
    EXPECT_EQ(taken.image->GetExif()->GetValue(Orv::Exif::kMetaDataOrientationKey).AsInt(), 0);
    EXPECT_EQ(rows->read, 0);
    EXPECT_FALSE(container->getPixelData(ImageType::Result));
    EXPECT_FALSE(container->createResultImage().image) << "taken over, nothing is left";

    container->setOutputImageData(data, nullptr);
    const IImageContainer::ResultImage copied = container->createResultImage();
    ASSERT_TRUE(copied.image);
    EXPECT_FALSE(copied.image->GetPixelRows());
    EXPECT_TRUE(samePixels(copied.image->GetPixelData(), rows->pixels()));
    const auto buffer = container->getPixelData(ImageType::Result);
    ASSERT_TRUE(buffer);
    EXPECT_TRUE(samePixels(*buffer, rows->pixels()));
    EXPECT_EQ(rows->read, 120 * 90);
}

TEST_F(HdrImageContainerTest, SourceImageIsHeldUntilReplacedAndSurvivesAFailedMerge)
{
    ImageRef first = plugincoretest::patternImage(120, 90);
    ImageRef second = plugincoretest::patternImage(120, 90);
    first->Retain(); // the container's reference
    container->setOutputImageData(mergedOutput(true), first.get());
    first->Retain(); // the same image handed over again
    container->setOutputImageData(mergedOutput(true), first.get());
    EXPECT_EQ(first->RetainCount(), 2);

    // A failed merge: no output, no source image.
    container->setOutputImageData({}, nullptr);
    IImageContainer::ResultImage result = container->createResultImage();
    EXPECT_FALSE(result.image);
    EXPECT_EQ(result.sourceImage, first.get());
    EXPECT_TRUE(log.contains(spdlog::level::err, "Pixel data is Invalid!"));

    second->Retain();
    container->setOutputImageData(mergedOutput(true), second.get());
    EXPECT_EQ(first->RetainCount(), 1);
    EXPECT_EQ(container->createResultImage().sourceImage, second.get());
    container.reset();
    EXPECT_EQ(second->RetainCount(), 1);
}

TEST_F(HdrImageContainerTest, MergedResultBecomesTheToningInput)
{
    HdrImageContainer merge(kProduct, "7", &context, "");
    merge.setOutputImageData(mergedOutput(true), nullptr);
    IImageContainer::ResultImage result = merge.createResultImage();
    ASSERT_TRUE(result.image);
    const Orv::Image* merged = result.image.get();

    container->loadPixelDataImage(std::move(result.image), nullptr, R"({"TamberParams":{"TamberContrast":10}})");
    EXPECT_EQ(aboutToLoad, 1);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].text, R"({"TamberParams":{"TamberContrast":10}})");
    EXPECT_EQ(loaded[0].params.source, IImageContainer::ParamsSource::FromFile);
    EXPECT_FALSE(loaded[0].params.discardGivenParameters);
    EXPECT_EQ(container->getInputImage(), merged);
    EXPECT_EQ(container->getFullScale(), static_cast<std::uint32_t>(Orv::FullScaleForImageSize(Orv::Size(120, 90))));
    ASSERT_TRUE(container->getExif());
    EXPECT_EQ(*container->getExif(), *merged->GetExif());
    EXPECT_NE(container->getExif(), merged->GetExif()); // a copy of its own

    // The merged input is 16-bit, but the result's sample type is the one chosen.
    EXPECT_EQ(container->getInputSampleType(), Orv::kSampleTypeNone);
    container->setOutputSampleType(Orv::kSampleTypeUInt8);
    EXPECT_EQ(container->getInputSampleType(), Orv::kSampleTypeUInt8);

    EXPECT_EQ(container->imageForNondestructive(), merged);
    EXPECT_TRUE(log.contains(spdlog::level::info, "nondestructive for HDR-toning Null "));
}

TEST_F(HdrImageContainerTest, WithoutAMergedImageTheDocumentStaysAsItIs)
{
    HdrImageContainer merge(kProduct, "7", &context, "");
    merge.setOutputImageData(mergedOutput(false), nullptr);
    container->loadPixelDataImage(merge.createResultImage().image, nullptr, "");
    const Orv::Image* input = container->getInputImage();
    ImageRef source = plugincoretest::patternImage(120, 90);
    source->Retain(); // handed over with the failed result

    container->loadPixelDataImage(OrvImagePtr(), source.get(), "{}");
    EXPECT_TRUE(log.contains(spdlog::level::err, "No merged image to load"));
    EXPECT_EQ(container->getInputImage(), input);
    EXPECT_EQ(aboutToLoad, 1);
    EXPECT_EQ(loaded.size(), 1u);
    EXPECT_EQ(source->RetainCount(), 1);
    EXPECT_EQ(container->imageForNondestructive(), input);
}

// The block saved with a toned image is that of the file the image was read
// from, never the one the previous document left behind.
TEST_F(HdrImageContainerTest, EachToningDocumentStartsFromItsOwnBlock)
{
    const ImageRef photo = plugincoretest::patternImage(120, 90);
    const std::string jpeg = plugincoretest::writeJpeg(*photo, file("photo.jpg"));
    const std::string otherEdit = writeNondestructive(file("other.tif"), *photo, *photo, blockOf({{"colorlumo", corrections(2)}}));
    const struct {
        const char* name;
        const char* readFrom; // the file whose stored parameters are read first, if any
        std::vector<std::string> savedEntries;
    } cases[] = {
        {"HostImage", nullptr, {"tamberapp"}},
        {"FileWithoutBlock", jpeg.c_str(), {"tamberapp"}},
        {"OtherProductsEdit", otherEdit.c_str(), {"colorlumo", "tamberapp"}},
    };
    HdrImageContainer merge(kProduct, "7", &context, "");
    merge.setOutputImageData(mergedOutput(false), nullptr);
    const std::string previous =
        writeNondestructive(file("previous.tif"), *photo, *photo, blockOf({{"analoglumo", corrections(1)}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        container->readStoredParameters(previous);
        container->loadPixelDataImage(merge.createResultImage().image, nullptr, "");

        const std::string parameters = c.readFrom ? container->readStoredParameters(c.readFrom) : "";
        container->loadPixelDataImage(merge.createResultImage().image, nullptr, parameters);
        renderResult(Orv::kSampleTypeUInt8);
        const std::string target = file(std::string(c.name) + ".tif");
        ASSERT_TRUE(container->saveImage(vuz::fromUtf8(target), Orv::Dictionary(), {}, nullptr, false, "", false));

        const Json saved = Json::parse(tagText(*loadFull(target), Orv::Metadata::kTagNonDestructiveData));
        EXPECT_EQ(entryNames(saved), c.savedEntries);
    }
}

TEST_F(HdrImageContainerTest, NondestructiveSaveStoresTheSourceImageNotTheMergedInput)
{
    HdrImageContainer merge(kProduct, "7", &context, "");
    merge.setOutputImageData(mergedOutput(false), nullptr);
    ImageRef source = plugincoretest::patternImage(120, 90);
    source->Retain();
    container->loadPixelDataImage(merge.createResultImage().image, source.get(), "");
    renderResult(Orv::kSampleTypeUInt8);

    const std::string target = file("toned.tif");
    ASSERT_TRUE(container->saveImage(vuz::fromUtf8(target), Orv::Dictionary(), {}, nullptr, true, "HDRLumo", false));
    EXPECT_TRUE(log.contains(spdlog::level::info, "nondestructive for HDR-toning notNull "));

    std::string stored;
    Orv::ImageStatus status;
    ImageRef reopened(
        Orv::LoadNondestructiveTiffImage(target, Orv::Dictionary(), "", stored, status, nullptr));
    ASSERT_TRUE(reopened) << status.message;
    EXPECT_TRUE(samePixels(reopened->GetPixelData(), source->GetPixelData()));
    container.reset();
    EXPECT_EQ(source->RetainCount(), 1);
}

} // namespace
