#include "TestSupport.h"
#include "orv/Image.h"
#include "orv/RowsReady.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <thread>

namespace {

using orvtest::ImageRef;

// Fills `target` from `source` band by band on its own thread, publishing
// each band's rows once they are written; with failAt > 0 it stops there and
// fails instead.
// With a window, the filler is bound by the save: it fills no band that
// ends more than that many rows beyond what the save has taken.
class BandFiller {
public:
    BandFiller(const Orv::PixelData& source, Orv::PixelData& target, Orv::RowsReady& rows, int band, int failAt = 0,
               int window = 0)
        : m_thread([&source, &target, &rows, band, failAt, window] {
              rows.Publish(0);
              const auto rowBytes = static_cast<std::size_t>(source.RowBytes());
              for (int y = 0; y < source.Height(); y += band) {
                  if (failAt > 0 && y >= failAt) {
                      rows.Fail();
                      return;
                  }
                  if (window > 0)
                      rows.WaitTaken(std::min(source.Height(), y + band) - window);
                  // A save that does not wait reads rows still zero.
                  std::this_thread::sleep_for(std::chrono::microseconds(300));
                  const int end = std::min(source.Height(), y + band);
                  std::memcpy(target.Row<std::uint8_t>(y), source.Row<std::uint8_t>(y), rowBytes * (end - y));
                  rows.Publish(end);
              }
          })
    {
    }
    ~BandFiller() { m_thread.join(); }

private:
    std::thread m_thread;
};

Orv::Exif SomeExif()
{
    Orv::Exif exif;
    exif.SetValue(Orv::Exif::kMetaDataMakerKey, Orv::Value("Samplegen"));
    return exif;
}

struct StreamCase {
    const char* name;
    Orv::SampleType type;
    int width, height;
    Orv::Image::TIFFSaveOptions options;
    int band; // rows the filler publishes at a time
};

Orv::Image::TIFFSaveOptions Options(int compression, std::uint32_t sampleType = 0, int byteOrder = 0)
{
    Orv::Image::TIFFSaveOptions options;
    options.compression = compression;
    options.sampleType = sampleType;
    options.byteOrder = byteOrder;
    return options;
}

// Strips of about 256 KiB: the widths give strips of 873, 29 and 58 rows;
// pages of 4 MiB and more are compressed by several threads.
const StreamCase kStreamCases[] = {
    {"FewTallStrips", Orv::kSampleTypeUInt8, 100, 2000, Options(Orv::Image::kTIFFCompressionNone), 7},
    {"RawStrips", Orv::kSampleTypeUInt8, 3000, 700, Options(Orv::Image::kTIFFCompressionNone), 64},
    {"ParallelLzw", Orv::kSampleTypeUInt16, 1500, 1000, Options(Orv::Image::kTIFFCompressionLZW), 40},
    {"ParallelDeflate", Orv::kSampleTypeUInt8, 1500, 1200, Options(Orv::Image::kTIFFCompressionDeflate), 100},
    {"ConvertedTo8Bits", Orv::kSampleTypeUInt16, 800, 600, Options(Orv::Image::kTIFFCompressionNone, 1), 13},
    {"BigEndian", Orv::kSampleTypeUInt8, 500, 400, Options(Orv::Image::kTIFFCompressionNone, 0, 1), 1},
};

void PrintTo(const StreamCase& c, std::ostream* out)
{
    *out << c.name;
}

class StreamedSaveTest : public ::testing::TestWithParam<StreamCase> {
protected:
    // The case's pattern saved at once as plain.tif, and an empty buffer of
    // its size whose rows are published as they are filled.
    void SetUp() override
    {
        const ImageRef plain(Orv::CreateImageFromPixelData(source, SomeExif()));
        ASSERT_TRUE(plain->SaveAsTIFF(folder.File("plain.tif"), nullptr, c.options, status, nullptr))
            << status.message;
        target->SetRowsReady(rows);
    }

    const StreamCase& c = GetParam();
    orvtest::TempFolder folder;
    const Orv::PixelData source = orvtest::Pattern(c.type, Orv::kSampleLayoutRGB, c.width, c.height);
    Orv::ImageStatus status;
    std::shared_ptr<Orv::PixelData> target =
        std::make_shared<Orv::PixelData>(c.type, Orv::kSampleLayoutRGB, c.width, c.height, "");
    std::shared_ptr<Orv::RowsReady> rows = std::make_shared<Orv::RowsReady>();
};

// A save of pixels still being filled writes the file of the finished pixels.
TEST_P(StreamedSaveTest, WritesTheBytesOfThePlainSave)
{
    const ImageRef streamed(Orv::CreateImageSharingPixelData(target, SomeExif(), nullptr));
    {
        BandFiller filler(source, *target, *rows, c.band);
        ASSERT_TRUE(streamed->SaveAsTIFF(folder.File("streamed.tif"), nullptr, c.options, status, nullptr))
            << status.message;
    }
    EXPECT_TRUE(orvtest::ReadFile(folder.File("streamed.tif")) == orvtest::ReadFile(folder.File("plain.tif")));
}

// A save that says it takes the rows as it writes them bounds its filler to
// what it reads ahead of them, and writes the same file; it has taken every
// row by its end.
TEST_P(StreamedSaveTest, ASaveThatTakesTheRowsBoundsItsFiller)
{
    rows->ExpectReader();
    EXPECT_EQ(rows->Taken(), 0);
    const ImageRef streamed(Orv::CreateImageSharingPixelData(target, SomeExif(), nullptr));
    {
        BandFiller filler(source, *target, *rows, c.band, 0, c.band);
        const bool saved = streamed->SaveAsTIFF(folder.File("streamed.tif"), nullptr, c.options, status, nullptr);
        rows->Leave();
        ASSERT_TRUE(saved) << status.message;
    }
    EXPECT_EQ(rows->Taken(), c.height);
    EXPECT_TRUE(orvtest::ReadFile(folder.File("streamed.tif")) == orvtest::ReadFile(folder.File("plain.tif")));
}

INSTANTIATE_TEST_SUITE_P(Pages, StreamedSaveTest, ::testing::ValuesIn(kStreamCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Pixels whose filling stops short are no file: the save ends as cancelled,
// the old file stays and nothing else is left behind. A JPEG, coded from the
// whole image, waits for all rows.
TEST(StreamedSave, AFillingThatFailsLeavesTheOldFile)
{
    struct Case {
        const char* name;
        const char* file;
        int compression;
    };
    for (const Case c : {Case{"uncompressed", "out.tif", Orv::Image::kTIFFCompressionNone},
                         Case{"compressed by several threads", "out.tif", Orv::Image::kTIFFCompressionLZW},
                         Case{"JPEG", "out.jpg", 0}}) {
        SCOPED_TRACE(c.name);
        orvtest::TempFolder folder;
        const std::string path = folder.File(c.file);
        orvtest::WriteFile(path, "previous");
        const Orv::PixelData source = orvtest::Pattern(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 1500, 1200);
        auto target = std::make_shared<Orv::PixelData>(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 1500, 1200, "");
        auto rows = std::make_shared<Orv::RowsReady>();
        target->SetRowsReady(rows);
        const ImageRef streamed(Orv::CreateImageSharingPixelData(target, Orv::Exif(), nullptr));
        Orv::ImageStatus status;
        bool saved = true;
        {
            BandFiller filler(source, *target, *rows, 50, 600);
            saved = c.compression == 0 ? streamed->SaveAsJPEG(path, nullptr, {}, status, nullptr)
                                       : streamed->SaveAsTIFF(path, nullptr, Options(c.compression), status, nullptr);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(status.code, Orv::kImageStatusCancelled);
        EXPECT_EQ(orvtest::ReadFile(path), "previous");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    }
}

TEST(StreamedSave, AJpegIsThatOfTheFinishedPixels)
{
    orvtest::TempFolder folder;
    const Orv::PixelData source = orvtest::Pattern(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 900, 700);
    Orv::ImageStatus status;
    const ImageRef plain(Orv::CreateImageFromPixelData(source, Orv::Exif()));
    ASSERT_TRUE(plain->SaveAsJPEG(folder.File("plain.jpg"), nullptr, {}, status, nullptr));
    auto target = std::make_shared<Orv::PixelData>(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 900, 700, "");
    auto rows = std::make_shared<Orv::RowsReady>();
    target->SetRowsReady(rows);
    const ImageRef streamed(Orv::CreateImageSharingPixelData(target, Orv::Exif(), nullptr));
    {
        BandFiller filler(source, *target, *rows, 5);
        ASSERT_TRUE(streamed->SaveAsJPEG(folder.File("streamed.jpg"), nullptr, {}, status, nullptr));
    }
    EXPECT_TRUE(orvtest::ReadFile(folder.File("streamed.jpg")) == orvtest::ReadFile(folder.File("plain.jpg")));
}

TEST(RowsReady, WaitersSeeTheRowsOrTheFailure)
{
    Orv::RowsReady rows;
    EXPECT_EQ(rows.Ready(), -1);
    rows.Publish(10);
    rows.Publish(4); // rows never shrink
    EXPECT_EQ(rows.Ready(), 10);
    EXPECT_TRUE(rows.WaitFor(10));
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        rows.Fail();
    });
    EXPECT_FALSE(rows.WaitFor(11));
    late.join();
    EXPECT_TRUE(rows.WaitFor(7)) << "published rows stay readable after a failure";
    EXPECT_TRUE(rows.Failed());
}

} // namespace
