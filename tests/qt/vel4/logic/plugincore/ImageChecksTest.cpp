/*
 * Checks which images, ICC profiles and headerless pixel files are accepted, by generating real
 * files in a test folder and looking at both the return value and the log. ImageChecks supplies
 * the folder and the log capture, and RawImages adds a writer for raw pixel files. Captured
 * messages add up over a test, so the log is cleared wherever an earlier call could satisfy a
 * later check.
 */
#include "PluginCoreFixtures.h"

#include "common/ImageChecks.h"
#include "common/RawImageUtils.h"
#include "testsupport/LogCapture.h"
#include "testsupport/TestRoot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace vel::plugin::common;
using namespace plugincoretest;
namespace fs = std::filesystem;

namespace {

// `dir` is computed from `root`, and members are initialised in declaration order, so `root` has
// to stay above it.
class ImageChecks : public ::testing::Test {
protected:
    testsupport::TestRoot root;
    testsupport::LogCapture log;
    fs::path dir = root.path() / "images";

    void SetUp() override { fs::create_directories(dir); }
};

} // namespace

TEST_F(ImageChecks, AcceptanceOfFiles)
{
    // This profile can be read from but not exported to. Asserting both up front means the two
    // camera.jpg cases below differ only by requireExportable.
    const Orv::ByteArray inputProfile = inputClassRgbProfile();
    ColorSpaceRef camera(new Orv::ColorSpace(inputProfile));
    ASSERT_TRUE(camera->IsValidForReadingData());
    ASSERT_FALSE(camera->IsValidForExportingData());

    const std::string rgbJpeg = writeJpeg(*patternImage(100, 80), dir / "rgb.jpg");
    const std::string rgbTiff = writeTiff(*patternImage(100, 80), dir / "rgb.tif");
    const std::string grayTiff = writeTiff(*patternImage(100, 80, nullptr, Orv::kSampleLayoutGray), dir / "gray.tif");
    const std::string grayJpeg = writeJpeg(*patternImage(100, 80, nullptr, Orv::kSampleLayoutGray), dir / "gray.jpg");
    // The smallest accepted size is 72 x 72; the next two files each miss it by one pixel on one
    // side.
    const std::string minimal = writeJpeg(*patternImage(72, 72), dir / "72x72.jpg");
    const std::string narrow = writeJpeg(*patternImage(71, 72), dir / "71x72.jpg");
    const std::string low = writeTiff(*patternImage(72, 71), dir / "72x71.tif");
    const std::string cameraJpeg = writeJpeg(*patternImage(100, 80, camera.get()), dir / "camera.jpg");
    fs::copy_file(rgbJpeg, dir / "jpeg.png");
    testsupport::writeBytes(dir / "text.jpg", "not an image at all");

    struct Case {
        std::string path;
        bool requireExportable;
        bool accepted;
        std::string message;
    };
    // Format and use decide together: grayscale is refused as TIFF but accepted as JPEG, and
    // camera.jpg passes until an exportable profile is required. jpeg.png holds genuine JPEG data
    // under a .png name and gets the format message, not the one text.jpg gets.
    const Case cases[] = {
        {rgbJpeg, true, true, ""},
        {rgbTiff, true, true, ""},
        {grayTiff, false, false, "Grayscale images are not supported."},
        {grayJpeg, false, true, ""},
        {minimal, false, true, ""},
        {narrow, false, false, ""},
        {low, false, false, ""},
        {cameraJpeg, false, true, ""},
        {cameraJpeg, true, false, ""},
        {(dir / "jpeg.png").string(), false, false, "Image format is not supported."},
        {(dir / "text.jpg").string(), false, false, "Orv::IsImageSupported returns false."},
        // A file that is not there is missing, not unsupported; so is one a link names.
        {(dir / "missing.jpg").string(), false, false,
         "The image file " + (dir / "missing.jpg").string() + " does not exist."},
        {(dir / "dangling.jpg").string(), false, false,
         "The image file " + (dir / "dangling.jpg").string() + " does not exist."},
    };
    // The link's target is not created, so the link itself exists while the file it names does
    // not. The table holds only path strings, which lets the link be made after it, but it must be
    // there before the loop.
    fs::create_symlink(dir / "gone.jpg", dir / "dangling.jpg");
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(checkImageFile(c.path, c.requireExportable, false), c.accepted)
            << c.path << " exportable " << c.requireExportable;
        if (!c.message.empty()) {
            EXPECT_TRUE(log.contains(spdlog::level::err, c.message)) << c.path;
        }
        if (c.message.find("does not exist") != std::string::npos) {
            EXPECT_FALSE(log.containsText("Orv::IsImageSupported returns false.")) << c.path;
        }
    }
}

TEST_F(ImageChecks, ImagesInMemoryAndProfileFiles)
{
    ColorSpaceRef camera(new Orv::ColorSpace(inputClassRgbProfile()));
    EXPECT_TRUE(checkImage(*patternImage(72, 72), true));
    EXPECT_FALSE(checkImage(*patternImage(72, 71), false));
    EXPECT_TRUE(checkImage(*patternImage(80, 80, camera.get()), false));
    EXPECT_FALSE(checkImage(*patternImage(80, 80, camera.get()), true));

    writeProfile(wideGamutProfile(), dir / "wide.icc");
    writeProfile(inputClassRgbProfile(), dir / "camera.icc");
    EXPECT_TRUE(isColorProfileFileValid((dir / "wide.icc").wstring()));
    EXPECT_FALSE(isColorProfileFileValid((dir / "camera.icc").wstring()));
    EXPECT_FALSE(isColorProfileFileValid((dir / "none.icc").wstring()));
}

TEST_F(ImageChecks, SystemColorProfileIsTheFirstUsableInDirectoryOrder)
{
    const fs::path icc = root.dataHome() / "icc";
    fs::create_directories(icc / "sub");
    testsupport::writeBytes(icc / "broken.icc", "no profile");
    writeProfile(inputClassRgbProfile(), icc / "camera.icc");
    // Neither a file that is no profile, nor an input-class profile, nor a subdirectory may be
    // picked.
    EXPECT_EQ(getValidSystemColorProfile(), L"");

    writeProfile(wideGamutProfile(), icc / "wide1.icc");
    writeProfile(wideGamutProfile(), icc / "wide2.icc");
    fs::path expected;
    // The order of directory_iterator is unspecified, so the expected file is found by walking the
    // directory the same way and taking the first wide*.icc. Assuming wide1.icc would make the
    // test depend on the file system.
    for (const auto& entry : fs::directory_iterator(icc)) {
        if (entry.path().filename().string().rfind("wide", 0) == 0) {
            expected = entry.path();
            break;
        }
    }
    EXPECT_EQ(getValidSystemColorProfile(), expected.wstring());
}

TEST_F(ImageChecks, SystemColorDirectoryFallsBackToTheDataDirs)
{
    const fs::path shared = root.path() / "usr/share";
    writeProfile(wideGamutProfile(), shared / "color/icc/display.icc");
    // The first entry does not exist and has to be passed over for the second one to be reached.
    root.setEnv("XDG_DATA_DIRS", (root.path() / "nothing").string() + ":" + shared.string());
    EXPECT_EQ(getValidSystemColorProfile(), (shared / "color/icc/display.icc").wstring());

    root.setEnv("XDG_DATA_DIRS", (root.path() / "nothing").string());
    EXPECT_EQ(getValidSystemColorProfile(), L"");
    EXPECT_TRUE(log.contains(spdlog::level::err, "error iterating profiles dir"));
}

namespace {

class RawImages : public ImageChecks {
protected:
    // Rewrites the same image.raw on each call. `trim` leaves bytes off the end and `extra`
    // appends zero bytes, so a 15000 byte image with trim 1 becomes 14999 bytes. `trim` must not
    // exceed the image's length, since the subtraction is unsigned.
    fs::path writeRaw(const Orv::PixelData& pixels, std::size_t trim = 0, std::size_t extra = 0)
    {
        const fs::path file = dir / "image.raw";
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        const std::size_t length = static_cast<std::size_t>(pixels.RowBytes()) * pixels.Height();
        out.write(reinterpret_cast<const char*>(pixels.Buffer()), static_cast<std::streamsize>(length - trim));
        out << std::string(extra, '\0');
        return file;
    }
};

// Compares only the visible bytes of each row, so buffers with different row padding still match.
// The sample type itself is not compared, only the bytes per pixel, so a caller that cares has to
// check it separately.
bool samePixels(const Orv::PixelData& a, const Orv::PixelData& b)
{
    if (a.Size() != b.Size() || a.BytesPerPixel() != b.BytesPerPixel())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Row<std::uint8_t>(y), b.Row<std::uint8_t>(y), static_cast<std::size_t>(a.Width()) * a.BytesPerPixel()))
            return false;
    return true;
}

} // namespace

TEST_F(RawImages, LayoutSizesAndSampleTypes)
{
    EXPECT_EQ(rawDataSize(100, 50, 16), 30000u);
    // 100000 x 100000 pixels x 3 samples x 4 bytes is far above 2^32, so the product must be
    // computed in 64 bits.
    EXPECT_EQ(rawDataSize(100000, 100000, 32), 120000000000u);
    EXPECT_EQ(sampleTypeFromBits(8), Orv::kSampleTypeUInt8);
    EXPECT_EQ(sampleTypeFromBits(16), Orv::kSampleTypeUInt16Raw);
    EXPECT_EQ(sampleTypeFromBits(32), Orv::kSampleTypeFloat32);
    EXPECT_EQ(sampleTypeFromBits(12), Orv::kSampleTypeNone);
    std::vector<std::uint8_t> memory(600 * 2);
    EXPECT_EQ(wrapRawPixelData(memory.data(), 100, 2, 16).RowBytes(), 600);
    EXPECT_EQ(wrapRawPixelData(memory.data(), 100, 2, 8).RowBytes(), 300);
    // The wrapper points into the caller's memory, which therefore has to outlive it.
    EXPECT_FALSE(wrapRawPixelData(memory.data(), 100, 2, 8).OwnsMemory());
}

TEST_F(RawImages, ReadsEveryDepthWithAndWithoutProfile)
{
    for (Orv::SampleType type : {Orv::kSampleTypeUInt8, Orv::kSampleTypeUInt16Raw, Orv::kSampleTypeFloat32}) {
        const int bits = Orv::BytesPerSample(type) * 8;
        const Orv::PixelData pixels = pattern(type, Orv::kSampleLayoutRGB, 100, 50);
        const fs::path raw = writeRaw(pixels);
        log.clear();
        auto image = readRawImage(raw.wstring(), 100, 50, bits, L"");
        ASSERT_TRUE(image) << bits;
        EXPECT_EQ(image->GetSampleType(), type);
        EXPECT_TRUE(samePixels(image->GetPixelData(), pixels)) << bits;
        EXPECT_FALSE(image->HasEmbeddedColorSpace());
        EXPECT_TRUE(log.lines().empty());
    }

    // The loop left 32-bit data in image.raw, so the 16-bit pixels are written anew.
    const Orv::PixelData pixels = pattern(Orv::kSampleTypeUInt16Raw, Orv::kSampleLayoutRGB, 100, 50);
    const fs::path raw = writeRaw(pixels);
    writeProfile(wideGamutProfile(), dir / "image.icc");
    auto profiled = readRawImage(raw.wstring(), 100, 50, 16, (dir / "image.icc").wstring());
    ASSERT_TRUE(profiled);
    ASSERT_TRUE(profiled->HasEmbeddedColorSpace());
    EXPECT_EQ(profiled->GetColorSpace()->GetICCProfileData(), wideGamutProfile());

    // An unusable profile costs only the profile: the image is still returned and the failure is
    // logged. A missing profile file logs two errors, one of them with the wording for RAW files.
    testsupport::writeBytes(dir / "empty.icc", "");
    EXPECT_TRUE(readRawImage(raw.wstring(), 100, 50, 16, (dir / "empty.icc").wstring()));
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to read data from ICC file: "));
    log.clear();
    EXPECT_TRUE(readRawImage(raw.wstring(), 100, 50, 16, (dir / "missing.icc").wstring()));
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to open RAW image file: "));
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to read data from ICC file: "));
}

TEST_F(RawImages, RefusesFilesThatDoNotMatchTheDeclaredImage)
{
    const Orv::PixelData pixels = pattern(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 100, 50);
    struct Case {
        std::size_t trim, extra;
        int width, height, bits;
        const char* reason;
    };
    // 100 x 50 x 3 x 1 is 15000 bytes, and the file must match exactly: 14999 and 15003 both fail,
    // as does a declared height of 51, which needs 15300. In the row with two negative sides the
    // product is positive, so each side has to be checked by itself. The last row's 2^30 x 12
    // bytes does not fit a 32-bit row length.
    const Case cases[] = {
        {1, 0, 100, 50, 8, "needs 15000"},
        {0, 3, 100, 50, 8, "needs 15000"},
        {0, 0, 100, 51, 8, "needs 15300"},
        {0, 0, 100, 50, 12, "bits per sample 12"},
        {0, 0, 0, 50, 8, "size 0x50"},
        {0, 0, -100, -50, 8, "size -100x-50"},
        {0, 0, 1 << 30, 1, 32, "too long"},
    };
    for (const Case& c : cases) {
        const fs::path raw = writeRaw(pixels, c.trim, c.extra);
        log.clear();
        EXPECT_FALSE(readRawImage(raw.wstring(), c.width, c.height, c.bits, L"")) << c.reason;
        EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to read data from file: " + raw.string()));
        EXPECT_TRUE(log.containsText(c.reason)) << c.reason;
    }
    log.clear();
    EXPECT_FALSE(readRawImage((dir / "missing.raw").wstring(), 100, 50, 8, L""));
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to read data from file: "));
}
