// JPEG saves with optimised tables are compressed in strips on several
// threads; the files must be the very bytes libjpeg writes from the whole
// image, and a cancellation or failure in either pass must leave nothing.
// Large loads have helpers make the pixels' pages present as libjpeg fills
// them; the pixels must be libjpeg's all the same.

#include "TestSupport.h"
#include "orv/Image.h"
#include "orv/Testing.h"
#include "testsupport/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sched.h>
#include <string>

namespace {

using orvtest::ImageRef;

// The file plain libjpeg writes from 8-bit pixels in one piece, with the
// settings the framework uses for these options.
std::string OnePieceJpeg(const Orv::PixelData& pixels, int quality, int lumaH, int lumaV)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &bytes, &size);
    const bool gray = pixels.GetSampleLayout() == Orv::kSampleLayoutGray;
    info.image_width = static_cast<JDIMENSION>(pixels.Width());
    info.image_height = static_cast<JDIMENSION>(pixels.Height());
    info.input_components = gray ? 1 : 3;
    info.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    if (!gray) {
        info.comp_info[0].h_samp_factor = lumaH;
        info.comp_info[0].v_samp_factor = lumaV;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(pixels.Row<JSAMPLE>(static_cast<std::int32_t>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string file(reinterpret_cast<const char*>(bytes), size);
    std::free(bytes);
    return file;
}

// The pixels plain libjpeg decodes from a file, rows one after the other.
std::string DecodedByLibjpeg(const std::string& file)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const std::size_t rowBytes = std::size_t{info.output_width} * 3;
    std::string pixels(rowBytes * info.output_height, '\0');
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPLE*>(pixels.data() + info.output_scanline * rowBytes);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels;
}

// Where two files first differ; npos when they are the same.
std::size_t FirstDifference(const std::string& a, const std::string& b)
{
    const auto [left, right] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return left == a.end() && right == b.end() ? std::string::npos : static_cast<std::size_t>(left - a.begin());
}

// For a child process: the calling thread is all there is to work.
void PinToOneProcessor()
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
}

class JpegStrips : public ::testing::Test {
protected:
    void TearDown() override { Orv::testing::Reset(); }
    orvtest::TempFolder folder;
};

TEST_F(JpegStrips, FilesAreTheBytesOfAOnePieceEncoding)
{
    const struct {
        int width, height;
        Orv::SampleLayout layout;
        std::uint32_t quality, subsampling; // the save options
        int lumaH, lumaV;                   // what they mean
        std::uint32_t stripRows;            // 0: the framework's own choice
    } cases[] = {
        {64, 48, Orv::kSampleLayoutRGB, 90, 0, 1, 1, 8},      // 4:4:4, equal strips
        {67, 41, Orv::kSampleLayoutRGB, 75, 0, 2, 2, 16},     // 4:2:0, odd sizes, a last strip of 9 rows
        {33, 50, Orv::kSampleLayoutRGB, 95, 1, 2, 1, 8},      // 4:2:2, a last strip of 2 rows
        {101, 37, Orv::kSampleLayoutRGB, 40, 2, 1, 1, 24},    // 4:4:4 at low quality
        {67, 41, Orv::kSampleLayoutRGB, 60, 0, 2, 2, 20},     // rounded down to whole MCU rows
        {9, 300, Orv::kSampleLayoutRGB, 85, 0, 2, 2, 16},     // narrower than one MCU
        {1, 17, Orv::kSampleLayoutRGB, 50, 0, 2, 2, 16},      // a last strip of one row
        {70, 45, Orv::kSampleLayoutGray, 85, 0, 1, 1, 8},     // gray
        {1500, 1003, Orv::kSampleLayoutRGB, 90, 0, 1, 1, 0},  // large enough to be cut by itself
        {1501, 1001, Orv::kSampleLayoutRGB, 80, 0, 2, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " quality " + std::to_string(c.quality) +
                     " subsampling " + std::to_string(c.subsampling) + " strips of " + std::to_string(c.stripRows));
        // The scene is at least 32 pixels a side and in color.
        const bool scene = c.layout == Orv::kSampleLayoutRGB && c.width >= 32 && c.height >= 32;
        const Orv::PixelData pixels = scene ? orvtest::Scene(Orv::kSampleTypeUInt8, c.width, c.height)
                                            : orvtest::Pattern(Orv::kSampleTypeUInt8, c.layout, c.width, c.height);
        const ImageRef image(Orv::CreateImageFromPixelData(pixels));
        Orv::testing::SetJpegStripRows(c.stripRows);
        Orv::Image::JPEGSaveOptions options;
        options.quality = c.quality;
        options.chromaSubsampling = c.subsampling;
        Orv::ImageStatus status;
        Orv::Progress progress;
        const std::string path = folder.File("strips.jpg");
        ASSERT_TRUE(image->SaveAsJPEG(path, nullptr, options, status, &progress)) << status.message << status.detail;
        EXPECT_NEAR(progress.ProgressValue(), 1.0, 1e-9);
        EXPECT_EQ(FirstDifference(orvtest::ReadFile(path),
                                  OnePieceJpeg(pixels, static_cast<int>(c.quality), c.lumaH, c.lumaV)),
                  std::string::npos);
    }
}

TEST_F(JpegStrips, OnOneProcessorTheSavingThreadDoesAllTheWork)
{
    const Orv::PixelData pixels = orvtest::Scene(Orv::kSampleTypeUInt8, 67, 41);
    const ImageRef image(Orv::CreateImageFromPixelData(pixels));
    const std::string path = folder.File("one.jpg");
    Orv::testing::SetJpegStripRows(16);
    Orv::Image::JPEGSaveOptions options;
    options.quality = 75; // 4:2:0
    EXPECT_EQ(testsupport::runInChild([&] {
                  PinToOneProcessor();
                  Orv::ImageStatus status;
                  EXPECT_TRUE(image->SaveAsJPEG(path, nullptr, options, status, nullptr)) << status.detail;
              }),
              0);
    EXPECT_EQ(FirstDifference(orvtest::ReadFile(path), OnePieceJpeg(pixels, 75, 2, 2)), std::string::npos);
}

TEST_F(JpegStrips, LargeLoadsAreLibjpegsPixelsOnOneProcessorOrMany)
{
    // 12 MiB of pixels: enough for helpers to make pages present.
    const Orv::PixelData pixels = orvtest::Scene(Orv::kSampleTypeUInt8, 2500, 1700);
    const std::string path = folder.File("large.jpg");
    const std::string file = OnePieceJpeg(pixels, 95, 1, 1);
    orvtest::WriteFile(path, file);
    const std::string expected = DecodedByLibjpeg(file);
    const auto loadedPixels = [&] {
        Orv::ImageStatus status;
        const ImageRef image(Orv::LoadFullImage(path, Orv::Dictionary(), status, nullptr));
        EXPECT_TRUE(image) << status.message << status.detail;
        if (!image)
            return std::string();
        const Orv::PixelData& loaded = image->GetPixelData();
        return std::string(reinterpret_cast<const char*>(loaded.Buffer()),
                           static_cast<std::size_t>(loaded.RowBytes()) * static_cast<std::size_t>(loaded.Height()));
    };
    EXPECT_EQ(FirstDifference(loadedPixels(), expected), std::string::npos);
    EXPECT_EQ(testsupport::runInChild([&] {
                  PinToOneProcessor();
                  EXPECT_EQ(FirstDifference(loadedPixels(), expected), std::string::npos);
              }),
              0);
}

TEST_F(JpegStrips, SixteenBitPixelsAreConvertedAsInOnePiece)
{
    const ImageRef image(Orv::CreateImageFromPixelData(orvtest::Scene(Orv::kSampleTypeUInt16, 90, 70)));
    Orv::ImageStatus status;
    Orv::testing::SetJpegStripRows(70);
    ASSERT_TRUE(image->SaveAsJPEG(folder.File("whole.jpg"), nullptr, {}, status, nullptr));
    Orv::testing::SetJpegStripRows(16);
    ASSERT_TRUE(image->SaveAsJPEG(folder.File("strips.jpg"), nullptr, {}, status, nullptr));
    EXPECT_EQ(FirstDifference(orvtest::ReadFile(folder.File("whole.jpg")), orvtest::ReadFile(folder.File("strips.jpg"))),
              std::string::npos);
}

TEST_F(JpegStrips, ACancellationOrAFailedWriteInEitherPassLeavesTheOldFile)
{
    const ImageRef image(Orv::CreateImageFromPixelData(orvtest::Scene(Orv::kSampleTypeUInt8, 300, 400)));
    Orv::testing::SetJpegStripRows(16);
    const std::string path = folder.File("target.jpg");
    // The first pass (counting) reports the first half of the progress, the
    // second (coding) the other.
    for (const double at : {0.1, 0.4, 0.6, 0.95}) {
        SCOPED_TRACE("cancelled at " + std::to_string(at));
        orvtest::WriteFile(path, "previous");
        Orv::ProgressWithCallback* self = nullptr;
        Orv::ProgressWithCallback progress([&](double, double value) {
            if (value >= at)
                self->Cancel();
        });
        self = &progress;
        Orv::ImageStatus status;
        EXPECT_FALSE(image->SaveAsJPEG(path, nullptr, {}, status, &progress));
        EXPECT_EQ(status.code, Orv::kImageStatusCancelled);
        EXPECT_EQ(orvtest::ReadFile(path), "previous");
    }
    // A disk that fills up while the second pass writes.
    EXPECT_EQ(testsupport::runInChild([&] {
                  testsupport::limitFileSize(4096);
                  Orv::ImageStatus status;
                  EXPECT_FALSE(image->SaveAsJPEG(path, nullptr, {}, status, nullptr));
                  EXPECT_EQ(status.code, Orv::kImageStatusWriteError);
                  EXPECT_NE(status.detail.find(std::strerror(EFBIG)), std::string::npos) << status.detail;
              }),
              0);
    EXPECT_EQ(orvtest::ReadFile(path), "previous");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no temporary file is left";
}

} // namespace
