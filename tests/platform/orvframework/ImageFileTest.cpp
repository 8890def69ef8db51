/*
 * Saves, loads and inspects TIFF and JPEG files and checks that pixels, metadata and colour
 * profile come through. Images are built in memory, saved into a temporary folder and read back,
 * sometimes by libtiff or libjpeg tools instead of the framework, so that an error shared by its
 * writer and reader would show. CameraExif and ExpectCameraExif form a pair, as do ItemsMetadata
 * and the checks of the round trip: a value changed in one must be changed in the other. Further
 * tests cover cancelled and failing operations, calls from several threads, and the hooks that
 * make a call fail on purpose.
 */
#include "TestSupport.h"
#include "orv/Image.h"
#include "orv/Testing.h"
#include "testsupport/ChildProcess.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdio>
#include <jpeglib.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using orvtest::ColorSpaceRef;
using orvtest::ImageRef;
using Orv::Metadata::Metadata;

const Orv::Dictionary kNoOptions;

// The load writes its status through a reference, so a local one stands in when the caller passes
// none. A failed load comes back as an empty ref, which callers must test before they use it.
ImageRef Load(const std::string& path, Orv::ImageStatus* status = nullptr)
{
    Orv::ImageStatus own;
    ImageRef image(Orv::LoadFullImage(path, kNoOptions, status ? *status : own, nullptr));
    return image;
}

// The values cover the kinds that Exif has to carry: text, signed and unsigned numbers, fractions,
// a negative fraction and an array.
Orv::Exif CameraExif()
{
    Orv::Exif exif;
    exif.SetValue(Orv::Exif::kMetaDataMakerKey, Orv::Value("Samplegen"));
    exif.SetValue(Orv::Exif::kMetaDataModelKey, Orv::Value("Synthetic Camera SG-1"));
    exif.SetValue(Orv::Exif::kMetaDataOrientationKey, Orv::Value(std::uint32_t{6}));
    exif.SetValue(Orv::Exif::kMetaDataIsoSpeedRatingKey, Orv::Value(400));
    exif.SetValue(Orv::Exif::kMetaDataExposureTimeKey, Orv::Value(1.0 / 250.0));
    exif.SetValue(Orv::Exif::kMetaDataFNumberKey, Orv::Value(5.6));
    exif.SetValue(Orv::Exif::kMetaDataExposureBiasKey, Orv::Value(-1.0 / 3.0));
    exif.SetValue(Orv::Exif::kMetaDataDateTimeOriginalKey, Orv::Value("2024:06:15 14:30:00"));
    // A GPS latitude is three numbers, degrees, minutes and seconds, here 48, 51 and 29.5. The
    // hemisphere is a value of its own.
    Orv::ValueArray latitude;
    for (double part : {48.0, 51.0, 29.5})
        latitude.Append(Orv::Value(part));
    exif.SetValue("Exif.GPSInfo.GPSLatitude", Orv::Value(latitude));
    exif.SetValue("Exif.GPSInfo.GPSLatitudeRef", Orv::Value("N"));
    return exif;
}

void ExpectCameraExif(const Orv::Exif& exif)
{
    EXPECT_EQ(exif.GetValue(Orv::Exif::kMetaDataMakerKey).AsString(), "Samplegen");
    EXPECT_EQ(exif.GetValue(Orv::Exif::kMetaDataModelKey).AsString(), "Synthetic Camera SG-1");
    EXPECT_EQ(exif.GetValue(Orv::Exif::kMetaDataOrientationKey).AsUnsignedInt(), 6u);
    EXPECT_EQ(exif.GetValue(Orv::Exif::kMetaDataIsoSpeedRatingKey).AsInt(), 400);
    // Exif stores such numbers as ratios of integers, so a double comes back close to what was set
    // but not always equal: 1 / 250 is checked as 0.004 within a small tolerance.
    EXPECT_NEAR(exif.GetValue(Orv::Exif::kMetaDataExposureTimeKey).AsDouble(), 0.004, 1e-7);
    EXPECT_NEAR(exif.GetValue(Orv::Exif::kMetaDataFNumberKey).AsDouble(), 5.6, 1e-6);
    EXPECT_NEAR(exif.GetValue(Orv::Exif::kMetaDataExposureBiasKey).AsDouble(), -1.0 / 3.0, 1e-6);
    EXPECT_EQ(exif.GetValue(Orv::Exif::kMetaDataDateTimeOriginalKey).AsString(), "2024:06:15 14:30:00");
    const Orv::ValueArray latitude = exif.GetValue("Exif.GPSInfo.GPSLatitude").AsValueArray();
    // Stops before index 2 is read from a shorter array. The ASSERT leaves only this helper, and
    // the calling test goes on.
    ASSERT_EQ(latitude.Count(), 3u);
    EXPECT_NEAR(latitude.GetValueAtIndex(2).AsDouble(), 29.5, 1e-5);
    EXPECT_EQ(exif.GetValue("Exif.GPSInfo.GPSLatitudeRef").AsString(), "N");
}

std::shared_ptr<Metadata> ItemsMetadata(const Orv::Image& image)
{
    // Starts from the metadata the image already has, strips nothing and sets four items. The raw
    // string keeps the backslash sequence as six plain characters next to a letter outside ASCII,
    // so the text shows whether a writer escapes or converts what it should leave alone.
    return image.GetMetadata()->CreateUpdatedMetadata(
        {}, {},
        {{Orv::Metadata::kTagNonDestructiveData, std::string(R"({"LastProcessedIndex":0,"é":"\u0001"})")},
         {Orv::Metadata::kTagLegacyParameters, std::string("legacy")},
         {Orv::Metadata::kTagResolution, 300.0},
         {Orv::Metadata::kTagResolutionUnit, std::string("Centimeters")}});
}

// One row of the table below. The two TIFF fields are ignored for JPEG, and the size has defaults
// so that only the large cases need to give one.
struct RoundTrip {
    const char* name;
    Orv::FileFormat format;
    Orv::SampleType type;
    Orv::SampleLayout layout;
    std::uint32_t compression; // TIFF
    std::uint32_t byteOrder;   // TIFF
    // Compressed TIFF pages of 4 MiB and more are compressed by several threads.
    int width = 97, height = 61;
};

class FileRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Runs one format through a whole save and load. The name of the case also names the file, which
// keeps a failure easy to place.
TEST_P(FileRoundTrip, PixelsMetadataAndProfileSurvive)
{
    const RoundTrip& c = GetParam();
    orvtest::TempFolder folder;
    const bool jpeg = c.format == Orv::kFileFormatJPEG;
    const std::string path = folder.File(std::string(c.name) + (jpeg ? ".jpg" : ".tif"));
    // JPEG in colour uses the scene at a fixed 96x64, so width and height of such a case have no
    // effect. The other cases use the pattern in the size of the case, by default 97x61, which
    // divides evenly into neither 8 nor 16.
    const Orv::PixelData pixels = c.layout == Orv::kSampleLayoutRGB && jpeg
                                      ? orvtest::Scene(c.type, 96, 64)
                                      : orvtest::Pattern(c.type, c.layout, c.width, c.height);
    // The profile has to fit the layout: a gray profile for one channel, an RGB profile for three.
    const ColorSpaceRef profile(new Orv::ColorSpace(c.layout == Orv::kSampleLayoutGray ? orvtest::GrayProfile()
                                                                                       : orvtest::WideGamutProfile()));
    const ImageRef image(Orv::CreateImageFromPixelData(pixels, CameraExif(), profile.get()));
    const auto metadata = ItemsMetadata(*image);
    Orv::ImageStatus status;
    Orv::Progress progress;
    bool saved;
    if (jpeg) {
        Orv::Image::JPEGSaveOptions options;
        // High quality and undivided chroma (2 gives sampling factors of 1x1) keep the loss small
        // enough for the limit of 16 checked after loading.
        options.quality = 98;
        options.chromaSubsampling = 2;
        saved = image->SaveAsJPEG(path, metadata, options, status, &progress);
    } else {
        Orv::Image::TIFFSaveOptions options;
        options.compression = c.compression;
        options.byteOrder = c.byteOrder;
        saved = image->SaveAsTIFF(path, metadata, options, status, &progress);
    }
    ASSERT_TRUE(saved) << status.message << ": " << status.detail;
    EXPECT_EQ(status.code, Orv::kImageStatusOk);
    EXPECT_NEAR(progress.ProgressValue(), 1.0, 1e-9);
    // A save may convert samples and is given other metadata, but must do so on its own data and
    // leave the source pixels alone.
    EXPECT_TRUE(orvtest::SamePixels(image->GetPixelData(), pixels)) << "saving leaves the image as it was";

    const ImageRef loaded = Load(path, &status);
    ASSERT_TRUE(loaded) << status.message << ": " << status.detail;
    EXPECT_EQ(loaded->Size(), pixels.Size());
    EXPECT_EQ(loaded->GetSampleLayout(), c.layout);
    // JPEG comes back with 8 bits per sample whatever went in. Only an 8-bit source can be
    // compared sample by sample, and only within a tolerance, since the format is lossy.
    if (jpeg) {
        EXPECT_EQ(loaded->GetSampleType(), Orv::kSampleTypeUInt8);
        if (c.type == Orv::kSampleTypeUInt8) {
            EXPECT_LE(orvtest::MaxDifference8(loaded->GetPixelData(), pixels), 16);
        }
    } else {
        EXPECT_TRUE(orvtest::SamePixels(loaded->GetPixelData(), pixels)) << "TIFF is lossless";
    }
    ExpectCameraExif(*loaded->GetExif());
    EXPECT_TRUE(loaded->GetColorSpace()->Equals(*profile));
    EXPECT_EQ(loaded->GetMetadata()->IsGrayscale(), c.layout == Orv::kSampleLayoutGray);
    const auto block = loaded->GetMetadata()->GetTagItem(Orv::Metadata::kTagNonDestructiveData);
    // The item is optional; it must be known to exist before it is dereferenced.
    ASSERT_TRUE(block);
    EXPECT_EQ(std::get<std::string>(*block), R"({"LastProcessedIndex":0,"é":"\u0001"})");
    // std::get throws if an item comes back as another type, so these checks cover the type as
    // well as the value.
    EXPECT_EQ(std::get<std::string>(*loaded->GetMetadata()->GetTagItem(Orv::Metadata::kTagLegacyParameters)), "legacy");
    EXPECT_NEAR(std::get<double>(*loaded->GetMetadata()->GetTagItem(Orv::Metadata::kTagResolution)), 300.0, 1e-3);
    EXPECT_EQ(std::get<std::string>(*loaded->GetMetadata()->GetTagItem(Orv::Metadata::kTagResolutionUnit)), "Centimeters");
    EXPECT_EQ(std::get<std::int32_t>(*loaded->GetMetadata()->GetTagItem(Orv::Metadata::kTagImageHeight)), pixels.Height());
    if (!jpeg) {
        EXPECT_EQ(loaded->GetExif()->GetValue(Orv::Exif::kMetaDataSamplePerPixelKey).AsInt(), pixels.ChannelCount());
    }
}

// The two large cases pass the 4 MiB (4194304 bytes) from which several threads compress: 1500 *
// 1001 * 3 = 4504500 bytes, and 1100 * 701 * 3 * 2 = 4626600 bytes. The case name becomes part of
// the test name, so it must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Formats, FileRoundTrip,
    ::testing::Values(RoundTrip{"tiff8", Orv::kFileFormatTIFF, Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 1, 0},
                      RoundTrip{"tiff8lzw", Orv::kFileFormatTIFF, Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 0, 0},
                      RoundTrip{"tiff16lzw", Orv::kFileFormatTIFF, Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 0, 0},
                      RoundTrip{"tiff16big", Orv::kFileFormatTIFF, Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 1, 1},
                      RoundTrip{"tiff16deflate", Orv::kFileFormatTIFF, Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 2, 1},
                      RoundTrip{"tiffFloat", Orv::kFileFormatTIFF, Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB, 1, 0},
                      RoundTrip{"tiffFloatLzw", Orv::kFileFormatTIFF, Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB, 0, 1},
                      RoundTrip{"tiffGray8", Orv::kFileFormatTIFF, Orv::kSampleTypeUInt8, Orv::kSampleLayoutGray, 0, 0},
                      RoundTrip{"tiffGray16", Orv::kFileFormatTIFF, Orv::kSampleTypeUInt16, Orv::kSampleLayoutGray, 1, 0},
                      RoundTrip{"tiff8lzwLarge", Orv::kFileFormatTIFF, Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 0, 0, 1500, 1001},
                      RoundTrip{"tiff16deflateBigLarge", Orv::kFileFormatTIFF, Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 2, 1, 1100, 701},
                      RoundTrip{"jpeg8", Orv::kFileFormatJPEG, Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 0, 0},
                      RoundTrip{"jpegFrom16", Orv::kFileFormatJPEG, Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 0, 0},
                      RoundTrip{"jpegGray", Orv::kFileFormatJPEG, Orv::kSampleTypeUInt8, Orv::kSampleLayoutGray, 0, 0}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

TEST(ImageFile, FilesOpenInTheLibrariesOwnTools)
{
    // CMake leaves a value ending in NOTFOUND when it can't find a program. The check happens at
    // run time, so the rest of the tests still run on a machine without these tools.
    if (std::string(TIFFINFO_PROGRAM).find("NOTFOUND") != std::string::npos ||
        std::string(DJPEG_PROGRAM).find("NOTFOUND") != std::string::npos)
        GTEST_SKIP() << "tiffinfo or djpeg missing (scripts/install-deps.sh installs them)";
    orvtest::TempFolder folder;
    const Orv::PixelData pixels = orvtest::Scene(Orv::kSampleTypeUInt8, 120, 80);
    const ImageRef image(Orv::CreateImageFromPixelData(pixels, CameraExif(), Orv::ColorSpace::sRGBColorSpace()));
    Orv::ImageStatus status;
    ASSERT_TRUE(image->SaveAsTIFF(folder.File("a.tif"), nullptr, {}, status, nullptr));
    ASSERT_TRUE(image->SaveAsJPEG(folder.File("a.jpg"), nullptr, {}, status, nullptr));

    std::string out;
    // -D reads every strip, so damaged pixel data would fail.
    ASSERT_EQ(orvtest::Run(TIFFINFO_PROGRAM, {"-D", folder.File("a.tif")}, out), 0);
    EXPECT_NE(out.find("Image Width: 120 Image Length: 80"), std::string::npos) << out;
    // These names in the output show that the file points to an Exif directory and carries a
    // profile, as seen by a reader other than the framework.
    EXPECT_NE(out.find("EXIFIFDOffset"), std::string::npos) << out;
    EXPECT_NE(out.find("ICC Profile"), std::string::npos) << out;

    ASSERT_EQ(orvtest::Run(DJPEG_PROGRAM, {"-pnm", folder.File("a.jpg")}, out), 0);
    // Binary PNM starts with its type, the size and the largest sample value; the raw RGB bytes
    // follow at once.
    const std::string header = "P6\n120 80\n255\n";
    ASSERT_EQ(out.compare(0, header.size(), header), 0);
    // Both decode with libjpeg's defaults: the same pixels.
    const ImageRef loaded = Load(folder.File("a.jpg"));
    ASSERT_TRUE(loaded);
    // The length is checked first, 120 * 80 * 3 = 28800 bytes after the header, so that the
    // comparison below can't read past the end of the output.
    ASSERT_EQ(out.size(), header.size() + 120u * 80u * 3u);
    EXPECT_EQ(std::memcmp(out.data() + header.size(), loaded->GetPixelData().Buffer(), 120u * 80u * 3u), 0);
}

TEST(ImageFile, InfoImagesHaveMetadataButNoPixels)
{
    orvtest::TempFolder folder;
    const ImageRef image(Orv::CreateImageFromPixelData(orvtest::Pattern(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 300, 200),
                                                       CameraExif(), Orv::ColorSpace::sRGBColorSpace()));
    Orv::ImageStatus status;
    ASSERT_TRUE(image->SaveAsTIFF(folder.File("a.tif"), nullptr, {}, status, nullptr));
    ASSERT_TRUE(image->SaveAsJPEG(folder.File("a.jpg"), nullptr, {}, status, nullptr));
    // Spoil the compressed pixels (the JPEG by cutting it, the TIFF, whose
    // directory comes last, by overwriting its middle): the information
    // needs none of them.
    for (const char* name : {"a.tif", "a.jpg"}) {
        // The bytes are changed in memory and stored under another name, so the good files stay as
        // they are.
        std::string bytes = orvtest::ReadFile(folder.File(name));
        // In the JPEG the metadata stands ahead of the compressed pixels, so the first half still
        // holds all that an info load needs.
        if (std::string(name) == "a.jpg")
            bytes.resize(bytes.size() / 2);
        else
            std::fill(bytes.begin() + bytes.size() / 4, bytes.begin() + bytes.size() * 3 / 4, '\xFF');
        orvtest::WriteFile(folder.File(std::string("cut-") + name), bytes);
    }
    for (const char* name : {"cut-a.tif", "cut-a.jpg"}) {
        const ImageRef info(Orv::LoadInfoImage(folder.File(name), kNoOptions, status, nullptr));
        ASSERT_TRUE(info) << name << ": " << status.message;
        EXPECT_FALSE(info->HasPixels());
        EXPECT_EQ(info->Size(), Orv::Size(300, 200));
        EXPECT_EQ(info->GetExif()->GetValue(Orv::Exif::kMetaDataModelKey).AsString(), "Synthetic Camera SG-1");
        EXPECT_TRUE(info->GetColorSpace()->Equals(*Orv::ColorSpace::sRGBColorSpace()));
        Orv::Color color;
        // With no pixels to sample, the call returns 0 and doesn't fail in some harder way.
        EXPECT_EQ(info->GetColorAtPoint(1, 1, 1, color), 0);
        // An image without pixels can't be saved. The status tells this apart from a write that
        // went wrong, and no file may appear, which is checked after the loop.
        EXPECT_FALSE(info->SaveAsTIFF(folder.File("copy.tif"), nullptr, {}, status, nullptr));
        EXPECT_EQ(status.code, Orv::kImageStatusInvalidImage);
        // The counterpart of the info load: a full load of the same file must fail. That proves
        // the damage reached the pixels, and that the info load did without them.
        EXPECT_FALSE(Load(folder.File(name), &status)) << name << " cannot be decoded";
        EXPECT_EQ(status.code, Orv::kImageStatusDecodeError);
    }
    EXPECT_EQ(orvtest::ReadFile(folder.File("copy.tif")), "");
}

TEST(ImageFile, OrientationIsReportedNotApplied)
{
    orvtest::TempFolder folder;
    const Orv::PixelData pixels = orvtest::Pattern(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 30, 20);
    // 1 is upright, 3 a half turn, 6 and 8 are quarter turns. Applying a quarter turn would make
    // the 30x20 image 20x30, so the unchanged size shows that the tag is only passed on.
    for (const std::uint32_t orientation : {1u, 3u, 6u, 8u}) {
        Orv::Exif exif;
        exif.SetValue(Orv::Exif::kMetaDataOrientationKey, Orv::Value(orientation));
        const ImageRef image(Orv::CreateImageFromPixelData(pixels, exif));
        Orv::ImageStatus status;
        ASSERT_TRUE(image->SaveAsTIFF(folder.File("o.tif"), nullptr, {}, status, nullptr));
        ASSERT_TRUE(image->SaveAsJPEG(folder.File("o.jpg"), nullptr, {}, status, nullptr));
        for (const char* name : {"o.tif", "o.jpg"}) {
            const ImageRef loaded = Load(folder.File(name));
            ASSERT_TRUE(loaded);
            EXPECT_EQ(loaded->Size(), Orv::Size(30, 20));
            EXPECT_EQ(loaded->GetExif()->GetValue(Orv::Exif::kMetaDataOrientationKey).AsUnsignedInt(), orientation);
        }
        // Only the lossless file can show that no pixel moved; for the JPEG the size and the tag
        // have to do.
        EXPECT_TRUE(orvtest::SamePixels(Load(folder.File("o.tif"))->GetPixelData(), pixels));
    }
    // An orientation of 0 means none: it is not written.
    Orv::Exif none;
    none.SetValue(Orv::Exif::kMetaDataOrientationKey, Orv::Value(0));
    const ImageRef image(Orv::CreateImageFromPixelData(pixels, none));
    Orv::ImageStatus status;
    ASSERT_TRUE(image->SaveAsTIFF(folder.File("zero.tif"), nullptr, {}, status, nullptr));
    // The key must be absent, not present with the value 0, so the test asks whether the value is
    // valid.
    EXPECT_FALSE(Load(folder.File("zero.tif"))->GetExif()->GetValue(Orv::Exif::kMetaDataOrientationKey).IsValid());
}

TEST(ImageFile, ForeignXmpSurvivesAndStrippingIsHonoured)
{
    orvtest::TempFolder folder;
    // A packet with a property that the framework does not set itself, so finding it after a load
    // means that it was carried over.
    const std::string packet =
        R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
        R"(<rdf:Description rdf:about="" xmlns:xmp="http://ns.adobe.com/xap/1.0/" xmp:Rating="4"/>)"
        R"(</rdf:RDF></x:xmpmeta>)";
    const ImageRef image(Orv::CreateImageFromPixelData(orvtest::Pattern(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 16, 16),
                                                       CameraExif(), Orv::ColorSpace::sRGBColorSpace()));
    // Built directly with the packet, while the Exif is shared with the image. The image itself
    // stays without XMP, so the property can only come from the metadata given to the save.
    const auto withXmp = std::make_shared<Metadata>(image->GetExif(), std::map<Orv::Metadata::TagId, Orv::Metadata::TagValue>{},
                                                    false, packet);
    Orv::ImageStatus status;
    for (const char* name : {"x.tif", "x.jpg"}) {
        const std::string path = folder.File(name);
        const bool tiff = std::string(name) == "x.tif";
        ASSERT_TRUE(tiff ? image->SaveAsTIFF(path, withXmp, {}, status, nullptr)
                         : image->SaveAsJPEG(path, withXmp, {}, status, nullptr));
        // Looks for the property, not for the whole packet, which leaves the writer free to add
        // entries or arrange them in another way.
        EXPECT_NE(Load(path)->GetMetadata()->GetXmpPacket().find("Rating"), std::string::npos) << name;

        // Derived from the same metadata that was just written in full, so whatever is gone after
        // the next save was removed by these three flags.
        const auto stripped = withXmp->CreateUpdatedMetadata(
            {Metadata::kStripExif, Metadata::kStripXmp, Metadata::kStripColorProfile}, {}, {});
        ASSERT_TRUE(tiff ? image->SaveAsTIFF(path, stripped, {}, status, nullptr)
                         : image->SaveAsJPEG(path, stripped, {}, status, nullptr));
        // Both saves use the same path, so this reads the second file, which has replaced the
        // first.
        const ImageRef bare = Load(path);
        EXPECT_EQ(bare->GetMetadata()->GetXmpPacket().find("Rating"), std::string::npos);
        // The image still has its sRGB space; the strip flag must keep it out of the file all the
        // same.
        EXPECT_FALSE(bare->HasEmbeddedColorSpace());
        EXPECT_FALSE(bare->GetExif()->GetValue(Orv::Exif::kMetaDataModelKey).IsValid());
    }
}

TEST(ImageFile, SavesReplaceTheTargetOnlyWhenComplete)
{
    orvtest::TempFolder folder;
    const std::string path = folder.File("target.tif");
    // This text is no image, so the successful load at the end proves that the file was really
    // replaced.
    orvtest::WriteFile(path, "previous");
    const ImageRef image(Orv::CreateImageFromPixelData(orvtest::Pattern(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 200, 200)));
    Orv::ImageStatus status;

    Orv::Progress cancelled;
    cancelled.Cancel();
    // The progress was cancelled beforehand, so the save must give up without touching the target.
    EXPECT_FALSE(image->SaveAsTIFF(path, nullptr, {}, status, &cancelled));
    EXPECT_EQ(status.code, Orv::kImageStatusCancelled);
    // The method called decides the format, not the suffix, so a JPEG save aimed at a .tif path is
    // a valid call.
    EXPECT_FALSE(image->SaveAsJPEG(path, nullptr, {}, status, &cancelled));
    EXPECT_EQ(orvtest::ReadFile(path), "previous");
    // One entry in the folder is the target itself. Anything a save writes on the way has to be
    // removed when it is cancelled.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no temporary file is left";

    // The folder of this path does not exist, and a save must report that instead of creating it.
    EXPECT_FALSE(image->SaveAsTIFF(folder.File("missing/target.tif"), nullptr, {}, status, nullptr));
    EXPECT_EQ(status.code, Orv::kImageStatusWriteError);

    ASSERT_TRUE(image->SaveAsTIFF(path, nullptr, {}, status, nullptr));
    EXPECT_TRUE(Load(path));
}

// Compares the suffix exactly, with its case: whatever does not end in .tif is saved as JPEG.
bool SaveAs(const Orv::Image& image, const std::string& path, Orv::ImageStatus& status)
{
    return path.ends_with(".tif") ? image.SaveAsTIFF(path, nullptr, {}, status, nullptr)
                                  : image.SaveAsJPEG(path, nullptr, {}, status, nullptr);
}

TEST(ImageFile, SavingOverAFileKeepsItsModeAndOwner)
{
    testsupport::UnprivilegedFolder folder;
    const ImageRef image(Orv::CreateImageFromPixelData(orvtest::Pattern(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 16, 16)));
    // Only root can give a file to another user, so the owner is set and checked only when the
    // test runs as root. The mode is checked in both cases.
    const bool root = ::geteuid() == 0;
    for (const std::string name : {"kept.tif", "kept.jpg"}) {
        const std::string path = (folder.path() / name).string();
        orvtest::WriteFile(path, "previous");
        ::chmod(path.c_str(), 0600);
        if (root)
            ASSERT_EQ(::chown(path.c_str(), testsupport::kUnprivilegedId, testsupport::kUnprivilegedId), 0);
        Orv::ImageStatus status;
        ASSERT_TRUE(SaveAs(*image, path, status)) << status.message;
        // A save that puts a new file in place of the old one has to carry mode and owner over; a
        // file created afresh would get both from the running process.
        struct stat info {};
        ::stat(path.c_str(), &info);
        // The mask drops the bits for the file type and keeps the permissions with the setuid,
        // setgid and sticky bits. A mode of 0600 is narrower than what new files commonly get, so
        // a mode that was not carried over would show.
        EXPECT_EQ(info.st_mode & 07777, 0600u) << name;
        if (root) {
            EXPECT_EQ(info.st_uid, testsupport::kUnprivilegedId) << name;
            EXPECT_EQ(info.st_gid, testsupport::kUnprivilegedId) << name;
        }
        EXPECT_TRUE(Load(path)) << name;
    }
}

TEST(ImageFile, AFailedWriteSaysWhyAndLeavesTheOldFile)
{
    orvtest::TempFolder folder;
    const ImageRef image(Orv::CreateImageFromPixelData(orvtest::Pattern(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 200, 200)));
    for (const std::string name : {"full.tif", "full.jpg"}) {
        const std::string path = folder.File(name);
        orvtest::WriteFile(path, "previous");
        // A disk that fills up during the save.
        EXPECT_EQ(testsupport::runInChild([&] {
                      // The limit holds for the whole process, which is why it is set in a child:
                      // the parent still has to write its own files. 1024 bytes are far less than
                      // the 200 * 200 * 3 * 2 = 240000 bytes of raw pixels, so the write breaks
                      // off partway.
                      testsupport::limitFileSize(1024);
                      Orv::ImageStatus status;
                      EXPECT_FALSE(SaveAs(*image, path, status));
                      EXPECT_EQ(status.code, Orv::kImageStatusWriteError);
                      // A write beyond the file size limit fails with EFBIG. The detail must carry
                      // the system's own text for it, so that a user learns the reason and not
                      // just that the save failed.
                      EXPECT_NE(status.detail.find(std::strerror(EFBIG)), std::string::npos) << status.detail;
                  }),
                  0)
            << name;
        EXPECT_EQ(orvtest::ReadFile(path), "previous") << name;
    }
    // The two entries are full.tif and full.jpg, each with its old content. A third would be
    // something left over from a broken save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2) << "no temporary file is left";
}

TEST(ImageFile, TiffSampleTypeOptionConverts)
{
    orvtest::TempFolder folder;
    const Orv::PixelData pixels = orvtest::Pattern(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 20, 10);
    const ImageRef image(Orv::CreateImageFromPixelData(pixels));
    Orv::ImageStatus status;
    Orv::Image::TIFFSaveOptions options;
    // Asks for fewer bits than the image has, so the save must convert a copy of the samples.
    options.sampleType = Orv::kSampleTypeUInt8;
    ASSERT_TRUE(image->SaveAsTIFF(folder.File("8.tif"), nullptr, options, status, nullptr));
    const ImageRef eight = Load(folder.File("8.tif"));
    ASSERT_EQ(eight->GetSampleType(), Orv::kSampleTypeUInt8);
    // Index 5 counts samples, not pixels: in RGB it is the third sample of the second pixel.
    const std::uint16_t first = pixels.Row<std::uint16_t>(3)[5];
    // 65535 / 257 is exactly 255, so this division maps the full range onto 8 bits. It rounds to
    // the nearest value: 1000 / 257 = 3.89 gives 4, where dropping the low byte would give 3.
    EXPECT_EQ(eight->GetPixelData().Row<std::uint8_t>(3)[5], static_cast<std::uint8_t>(std::lround(first / 257.0)));
    // 32-bit integers are a sample type of the framework but not one a TIFF save accepts. The
    // answer is an invalid argument, not a silent change to another type.
    options.sampleType = Orv::kSampleTypeUInt32;
    EXPECT_FALSE(image->SaveAsTIFF(folder.File("32.tif"), nullptr, options, status, nullptr));
    EXPECT_EQ(status.code, Orv::kImageStatusInvalidArgument);
}

// The luma component's sampling factors of a JPEG file (1x1 for 4:4:4).
std::pair<int, int> LumaSampling(const std::string& path)
{
    // A file that can't be opened is reported here and gives 0x0, which matches none of the
    // expected factors, so the caller's comparison fails too.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    if (!file)
        return {0, 0};
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before the decompressor is created, because libjpeg
    // reports errors through it from that call on. The standard handler ends the process on a
    // fatal error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    // Reading the header is enough to fill the component table; no pixels are decoded.
    jpeg_read_header(&info, TRUE);
    // Copied out before the decompressor is destroyed, since the component table belongs to it.
    // Component 0 is the luma of a YCbCr file.
    const std::pair<int, int> sampling{info.comp_info[0].h_samp_factor, info.comp_info[0].v_samp_factor};
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return sampling;
}

TEST(ImageFile, AutomaticChromaSubsamplingFollowsTheQuality)
{
    orvtest::TempFolder folder;
    const ImageRef image(Orv::CreateImageFromPixelData(orvtest::Scene(Orv::kSampleTypeUInt8, 64, 48)));
    // With 0 the quality decides: from 90 on chroma keeps its full resolution, and 89 is the first
    // value below that. Luma factors of 2x2 mean that chroma is halved in both directions, and 2x1
    // that it is halved across only. The last two rows show that an explicit choice wins over the
    // quality.
    const struct {
        std::uint32_t quality, subsampling;
        std::pair<int, int> luma;
    } cases[] = {
        {90, 0, {1, 1}}, {100, 0, {1, 1}}, {89, 0, {2, 2}}, {40, 0, {2, 2}}, // automatic
        {95, 1, {2, 1}}, {40, 2, {1, 1}},                                     // 4:2:2 and 4:4:4 as asked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("quality " + std::to_string(c.quality) + ", subsampling " + std::to_string(c.subsampling));
        Orv::Image::JPEGSaveOptions options;
        options.quality = c.quality;
        options.chromaSubsampling = c.subsampling;
        // Both numbers go into the name, so each case measures its own file.
        const std::string path = folder.File("q" + std::to_string(c.quality) + "s" + std::to_string(c.subsampling) + ".jpg");
        Orv::ImageStatus status;
        ASSERT_TRUE(image->SaveAsJPEG(path, nullptr, options, status, nullptr)) << status.message;
        EXPECT_EQ(LumaSampling(path), c.luma);
    }
}

TEST(ImageFile, SaveDeduceFormatFollowsTheExtension)
{
    orvtest::TempFolder folder;
    const ImageRef image(Orv::CreateImageFromPixelData(orvtest::Pattern(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 20, 10),
                                                       CameraExif(), Orv::ColorSpace::sRGBColorSpace()));
    // One set of options serves both formats; each save must pick out its own entries and put up
    // with those meant for the other.
    Orv::Dictionary options;
    options.SetValueForKey(Orv::kImageSaveOptionJPEGQuality, Orv::Value(std::uint32_t{70}));
    options.SetValueForKey(Orv::kImageSaveOptionTIFFCompression, Orv::Value(true));
    options.SetValueForKey(Orv::kImageSaveOptionEXIFData, Orv::Value(false));
    Orv::ImageStatus status;
    // The suffix is matched without regard to case, as this one in capitals shows.
    ASSERT_TRUE(image->SaveDeduceFormat(folder.File("a.JPEG"), options, status, nullptr));
    ASSERT_TRUE(image->SaveDeduceFormat(folder.File("a.tiff"), options, status, nullptr));
    // 5 is the TIFF code for LZW, so the option given as true has chosen that compression.
    EXPECT_EQ(Load(folder.File("a.tiff"))->GetExif()->GetValue(Orv::Exif::kMetaDataCompressionKey).AsUnsignedInt(), 5u);
    // Leaving out the Exif data takes the camera model away, but the colour profile is a separate
    // matter and stays, as the next check shows.
    EXPECT_FALSE(Load(folder.File("a.JPEG"))->GetExif()->GetValue(Orv::Exif::kMetaDataModelKey).IsValid());
    EXPECT_TRUE(Load(folder.File("a.JPEG"))->HasEmbeddedColorSpace());
    // The .png suffix is known as a format, yet there is no save for it, so the call fails as
    // unsupported.
    EXPECT_FALSE(image->SaveDeduceFormat(folder.File("a.png"), options, status, nullptr));
    EXPECT_EQ(status.code, Orv::kImageStatusUnsupportedFormat);
}

TEST(ImageFile, FormatsBySuffixAndSupportByContent)
{
    // Only the path text is looked at; none of these files exists. Case doesn't matter, and a name
    // that is just "tif" has no suffix and so no format.
    const struct {
        const char* path;
        Orv::FileFormat format;
    } suffixes[] = {{"a.jpg", Orv::kFileFormatJPEG}, {"/x/b.JPEG", Orv::kFileFormatJPEG}, {"c.jpe", Orv::kFileFormatJPEG},
                    {"d.tif", Orv::kFileFormatTIFF}, {"e.TIFF", Orv::kFileFormatTIFF}, {"f.png", Orv::kFileFormatPNG},
                    {"g.raw", Orv::kFileFormatUnknown}, {"tif", Orv::kFileFormatUnknown}};
    for (const auto& c : suffixes)
        EXPECT_EQ(Orv::GetFileFormatFromPath(c.path), c.format) << c.path;

    orvtest::TempFolder folder;
    Orv::ImageStatus status;
    const ImageRef photo(Orv::CreateImageFromPixelData(orvtest::Pattern(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 8, 8)));
    const ImageRef hdr(Orv::CreateImageFromPixelData(orvtest::Pattern(Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB, 8, 8)));
    ASSERT_TRUE(photo->SaveAsTIFF(folder.File("photo.tif"), nullptr, {}, status, nullptr));
    ASSERT_TRUE(photo->SaveAsJPEG(folder.File("photo.jpg"), nullptr, {}, status, nullptr));
    ASSERT_TRUE(hdr->SaveAsTIFF(folder.File("hdr.tif"), nullptr, {}, status, nullptr));
    orvtest::WriteFile(folder.File("text.tif"), "just some text, no image at all");
    // The caller states which kinds of image it can take. The same file may therefore be supported
    // for one caller and refused for another.
    const std::unordered_set<Orv::LoadingType> images{Orv::kLoadingTypeImage};
    const std::unordered_set<Orv::LoadingType> both{Orv::kLoadingTypeImage, Orv::kLoadingTypeHDRImage};
    EXPECT_EQ(Orv::IsImageSupported(folder.File("photo.tif"), images), Orv::kImageFormatSupported);
    EXPECT_EQ(Orv::IsImageSupported(folder.File("photo.jpg"), images), Orv::kImageFormatSupported);
    // Float samples make this an HDR image. It is recognised, so the answer is a refusal of the
    // kind and not an unknown format.
    EXPECT_EQ(Orv::IsImageSupported(folder.File("hdr.tif"), images), Orv::kImageFormatLoadingTypeRefused);
    EXPECT_EQ(Orv::IsImageSupported(folder.File("hdr.tif"), both), Orv::kImageFormatSupported);
    // The content decides here: a .tif suffix doesn't help a file of plain text.
    EXPECT_EQ(Orv::IsImageSupported(folder.File("text.tif"), both), Orv::kImageFormatUnknown);
    // A file that can't be opened gets an answer of its own, so callers can tell it from one with
    // strange content.
    EXPECT_EQ(Orv::IsImageSupported(folder.File("none.tif"), both), Orv::kImageFormatUnreadable);
}

// Files of kinds the framework itself does not write, made with libtiff.
void WriteUnusualTiff(const std::string& path, bool tiled, bool separate, bool minIsWhite, bool alpha,
                      std::uint32_t width = 37, std::uint32_t height = 29)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    // Colour channels and stored samples are counted apart, because alpha adds a sample without
    // adding a colour.
    const int channels = minIsWhite ? 1 : 3;
    const int samples = channels + (alpha ? 1 : 0);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, minIsWhite ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_RGB);
    // With separate planes each sample has a plane of its own, so one buffer holds a single sample
    // per pixel. In the other form the samples of a pixel lie side by side. The choice is made
    // again wherever a buffer is sized or filled.
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    if (alpha) {
        // Declares what the additional sample means. Unassociated alpha leaves the colours
        // unscaled, so a reader can drop it and keep them as they are.
        const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    // Gives each place a value that depends on column, row and sample, so a mix-up of any of them
    // shows. For x 36, y 28, s 2 the sum is 36000 + 1036 + 40000 = 77036, which wraps to 11500.
    // The reading test repeats this formula, and the two must stay equal.
    const auto value = [&](std::uint32_t x, std::uint32_t y, int s) {
        return static_cast<std::uint16_t>((x * 1000 + y * 37 + s * 20000) & 0xFFFF);
    };
    if (tiled) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
        // Tiles are stored whole, even at the edges. At a width of 37 the last tile starts at 32
        // and runs to 47, so the columns past the image are filled too and a reader has to leave
        // them out.
        std::vector<std::uint16_t> tile(16 * 16 * (separate ? 1 : samples));
        for (int plane = 0; plane < (separate ? samples : 1); ++plane)
            for (std::uint32_t ty = 0; ty < height; ty += 16)
                for (std::uint32_t tx = 0; tx < width; tx += 16) {
                    for (std::uint32_t y = 0; y < 16; ++y)
                        for (std::uint32_t x = 0; x < 16; ++x)
                            for (int s = 0; s < (separate ? 1 : samples); ++s)
                                tile[(y * 16 + x) * (separate ? 1 : samples) + s] = value(tx + x, ty + y, separate ? plane : s);
                    // A tile is named by a pixel inside it, not by its number; the plane matters
                    // only when planes are separate.
                    TIFFWriteTile(tif, tile.data(), tx, ty, 0, static_cast<tsample_t>(plane));
                }
    } else {
        // Strips of 5 rows do not divide 29 rows evenly: five full strips and a last one with 4
        // rows, which a reader must not take for a full one.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 5);
        std::vector<std::uint16_t> row(width * (separate ? 1 : samples));
        // The plane loop is on the outside because libtiff wants the rows of a compressed strip in
        // order, one after the other.
        for (int plane = 0; plane < (separate ? samples : 1); ++plane)
            for (std::uint32_t y = 0; y < height; ++y) {
                for (std::uint32_t x = 0; x < width; ++x)
                    for (int s = 0; s < (separate ? 1 : samples); ++s)
                        row[x * (separate ? 1 : samples) + s] = value(x, y, separate ? plane : s);
                TIFFWriteScanline(tif, row.data(), y, static_cast<tsample_t>(plane));
            }
    }
    // Closing also writes the directory that describes the strips or tiles; without it the file
    // could not be read back.
    TIFFClose(tif);
}

TEST(ImageFile, ReadsTiledSeparatedInvertedAndAlphaTiffs)
{
    orvtest::TempFolder folder;
    // The large ones (4 MiB and more) are decoded by several threads, strip by strip.
    const struct {
        const char* name;
        bool tiled, separate, minIsWhite, alpha;
        std::uint32_t width = 37, height = 29;
    } cases[] = {
        {"strips", false, false, false, false}, {"tiles", true, false, false, false},
        {"planes", false, true, false, false},  {"tiledPlanes", true, true, false, true},
        {"alpha", false, false, false, true},   {"minIsWhite", false, false, true, false},
        {"grayAlphaPlanes", false, true, true, true}, {"tiledGrayAlphaPlanes", true, true, true, true},
        {"largeStrips", false, false, false, false, 1024, 701}, {"largeAlphaPlanes", false, true, false, true, 1024, 701},
        {"largeMinIsWhite", false, false, true, false, 2048, 1031},
    };
    // The large cases all pass 4194304 bytes of colour samples: 1024 * 701 * 3 * 2 = 4306944 for
    // the two in RGB, and 2048 * 1031 * 2 = 4222976 for the gray one.
    for (const auto& c : cases) {
        const std::string path = folder.File(std::string(c.name) + ".tif");
        WriteUnusualTiff(path, c.tiled, c.separate, c.minIsWhite, c.alpha, c.width, c.height);
        Orv::ImageStatus status;
        const ImageRef image = Load(path, &status);
        ASSERT_TRUE(image) << c.name << ": " << status.message << " " << status.detail;
        const Orv::PixelData& pixels = image->GetPixelData();
        // Alpha is dropped on loading, so the count is 3 or 1 even for the files that store a
        // fourth or second sample.
        const int channels = c.minIsWhite ? 1 : 3;
        ASSERT_EQ(pixels.ChannelCount(), channels) << c.name;
        ASSERT_EQ(pixels.Size(), Orv::Size(int(c.width), int(c.height)));
        // Wrong samples are counted and reported once per file; a check for each would flood the
        // output with millions of messages.
        std::size_t wrong = 0;
        for (std::uint32_t y = 0; y < c.height; ++y)
            for (std::uint32_t x = 0; x < c.width; ++x)
                for (int s = 0; s < channels; ++s) {
                    std::uint16_t expected = static_cast<std::uint16_t>((x * 1000 + y * 37 + s * 20000) & 0xFFFF);
                    // Where 0 means white, loading turns the scale round: a stored 0 becomes
                    // 65535, and a stored 1000 becomes 64535.
                    if (c.minIsWhite)
                        expected = static_cast<std::uint16_t>(65535 - expected);
                    wrong += pixels.Row<std::uint16_t>(static_cast<int>(y))[x * channels + s] != expected ? 1 : 0;
                }
        EXPECT_EQ(wrong, 0u) << c.name;
    }
}

TEST(ImageFile, LoadsReportProgressAndStopWhenCancelled)
{
    orvtest::TempFolder folder;
    const ImageRef image(Orv::CreateImageFromPixelData(orvtest::Pattern(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 64, 640)));
    // Large enough to be decoded by several threads.
    const ImageRef large(Orv::CreateImageFromPixelData(orvtest::Pattern(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 1500, 1000)));
    Orv::ImageStatus status;
    ASSERT_TRUE(image->SaveAsTIFF(folder.File("a.tif"), nullptr, {}, status, nullptr));
    ASSERT_TRUE(image->SaveAsJPEG(folder.File("a.jpg"), nullptr, {}, status, nullptr));
    // 1500 * 1000 * 3 = 4500000 bytes lie above the 4 MiB from which decoding is split among
    // threads, so progress and cancelling are checked on that path too.
    ASSERT_TRUE(large->SaveAsTIFF(folder.File("large.tif"), nullptr, {}, status, nullptr));
    for (const char* name : {"a.tif", "a.jpg", "large.tif"}) {
        Orv::Progress progress;
        const ImageRef loaded(Orv::LoadFullImage(folder.File(name), kNoOptions, status, &progress));
        ASSERT_TRUE(loaded);
        // However the work was divided, the shares have to add up to exactly one whole.
        EXPECT_NEAR(progress.ProgressValue(), 1.0, 1e-9) << name;
        // A second progress object, because the first has already run to its end.
        Orv::Progress cancelled;
        cancelled.Cancel();
        // The files are good, so only the cancel can make this load fail, and the status has to
        // name it as the reason.
        EXPECT_FALSE(Orv::LoadFullImage(folder.File(name), kNoOptions, status, &cancelled));
        EXPECT_EQ(status.code, Orv::kImageStatusCancelled) << name;
    }
}

TEST(ImageFile, LoadsAndSavesRunOnManyThreadsAtOnce)
{
    orvtest::TempFolder folder;
    const ImageRef image(Orv::CreateImageFromPixelData(orvtest::Pattern(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 64, 48),
                                                       CameraExif(), Orv::ColorSpace::sRGBColorSpace()));
    // The image and this metadata are shared by all threads, which only read them. The test
    // therefore also covers several saves of one image at the same time.
    const auto metadata = ItemsMetadata(*image);
    std::vector<std::thread> threads;
    // The threads only add to this counter, and one check after the joins reports the sum. It is
    // atomic because several threads may add at once.
    std::atomic<int> failures{0};
    // Even numbers write TIFF and odd ones JPEG, so both formats run side by side. Each thread has
    // its own path and overwrites it ten times, so no thread ever reads a file that another one is
    // writing.
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                const std::string path = folder.File("t" + std::to_string(t) + (t % 2 ? ".jpg" : ".tif"));
                Orv::ImageStatus status;
                const bool saved = t % 2 ? image->SaveAsJPEG(path, metadata, {}, status, nullptr)
                                         : image->SaveAsTIFF(path, metadata, {}, status, nullptr);
                const ImageRef loaded(Orv::LoadFullImage(path, kNoOptions, status, nullptr));
                // The order matters: the tests for a failed save or load come first and keep the
                // later terms from using an empty image.
                if (!saved || !loaded ||
                    std::get<std::string>(*loaded->GetMetadata()->GetTagItem(Orv::Metadata::kTagLegacyParameters)) != "legacy" ||
                    loaded->GetExif()->GetValue(Orv::Exif::kMetaDataIsoSpeedRatingKey).AsInt() != 400)
                    ++failures;
            }
        });
    // All threads must be done before the counter is read, and before the locals they refer to go
    // out of scope.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
}

TEST(ImageFile, TestControlFailsAndRecordsCalls)
{
    orvtest::TempFolder folder;
    const ImageRef image(Orv::CreateImageFromPixelData(orvtest::Pattern(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 8, 8)));
    Orv::ImageStatus status;
    Orv::testing::SetCallRecording(true);
    // Asks for a failure before the save is called. It must strike before anything reaches the
    // disk, so no file may exist afterwards.
    Orv::testing::FailNextSave(Orv::kImageStatusWriteError);
    EXPECT_FALSE(image->SaveAsTIFF(folder.File("a.tif"), nullptr, {}, status, nullptr));
    EXPECT_EQ(status.code, Orv::kImageStatusWriteError);
    EXPECT_FALSE(std::filesystem::exists(folder.File("a.tif")));
    EXPECT_TRUE(image->SaveAsTIFF(folder.File("a.tif"), nullptr, {}, status, nullptr)) << "only the next save fails";
    // The count of 2 is shared by both kinds of load: the info load uses up the first failure and
    // the full load the second, so the load after them succeeds.
    Orv::testing::FailNextLoad(Orv::kImageStatusDecodeError, 2);
    EXPECT_FALSE(Orv::LoadInfoImage(folder.File("a.tif"), kNoOptions, status, nullptr));
    EXPECT_FALSE(Orv::LoadFullImage(folder.File("a.tif"), kNoOptions, status, nullptr));
    EXPECT_EQ(status.code, Orv::kImageStatusDecodeError);
    EXPECT_TRUE(Load(folder.File("a.tif")));
    // The record is taken before the reset, and the reset comes before an ASSERT that could end
    // the test early. Otherwise recording would stay switched on for the tests that follow.
    const auto calls = Orv::testing::TakeRecordedCalls();
    Orv::testing::Reset();
    // Failed calls are recorded as well: two saves, the info load and two full loads make five, in
    // the order in which they were made.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0], "SaveAsTIFF " + folder.File("a.tif"));
    EXPECT_EQ(calls[2], "LoadInfoImage " + folder.File("a.tif"));
    EXPECT_EQ(calls[4], "LoadFullImage " + folder.File("a.tif"));
    // Taking the record empties it, and after the reset nothing new is added.
    EXPECT_TRUE(Orv::testing::TakeRecordedCalls().empty());
}

} // namespace
