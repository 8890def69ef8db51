/*
 * Runs the vzsamples program as a separate process and compares the files it writes with frames
 * rendered in the test itself from the same settings. A test passes a command line to
 * runVzsamples, checks the exit code, and hands the written paths with the expected frame and EXIF
 * to expectFileHolds. The comparison rests on rendering being repeatable for equal options and
 * seed. Output goes below a folder that belongs to the test's fixture, which starts without the
 * output folder itself.
 */
#include "samplegen/Bracket.h"
#include "samplegen/Render.h"
#include "samplegen/Scene.h"

#include "orv/Exif.h"
#include "orv/Image.h"
#include "orv/Metadata.h"
#include "orv/Value.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"

#include <gtest/gtest.h>
#include <optional>


#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testsupport::RunResult;

RunResult runVzsamples(const std::vector<std::string>& args, const fs::path& scratch)
{
    return testsupport::runProgram(VZSAMPLES_PATH, args, scratch);
}

// Loaded image with its reference released at the end of the scope.
struct Loaded {
    // Stays null when loading fails; the tests then print the message in status. References to the
    // pixels are good only while the Loaded object lives, because its destructor releases the
    // image.
    Orv::Image* image = nullptr;
    Orv::ImageStatus status;
    explicit Loaded(const fs::path& path)
    {
        image = Orv::LoadFullImage(path.string(), Orv::Dictionary(), status, nullptr);
    }
    ~Loaded()
    {
        if (image)
            image->Release();
    }
};

class Vzsamples : public ::testing::Test {
protected:
    // Has to be declared before out, whose initialiser calls root.path(): members are initialised
    // in the order of their declaration. The fixture only names the samples folder and does not
    // create it, which the tests of refused arguments depend on.
    testsupport::TestRoot root;
    fs::path out = root.path() / "samples";
};

// Checks pixels (exactly for TIFF, within JPEG's loss for JPEG) and EXIF of a
// written file against the frame it was rendered from.
void expectFileHolds(const fs::path& path, const samplegen::RgbImage& frame, const samplegen::ExifData& exif,
                     bool lossless)
{
    // Puts the path into the failure messages below, since one test calls this for several files.
    SCOPED_TRACE(path.string());
    const Loaded file(path);
    // A failed ASSERT leaves only this function, and the calling test goes on with its next file.
    // The checks up to the sample type have to be fatal, because the loops after them read raw
    // rows and would run past the end of a smaller image.
    ASSERT_NE(file.image, nullptr) << file.status.message;
    const Orv::PixelData& pixels = file.image->GetPixelData();
    ASSERT_EQ(pixels.Width(), frame.width());
    ASSERT_EQ(pixels.Height(), frame.height());
    ASSERT_EQ(pixels.GetSampleLayout(), Orv::kSampleLayoutRGB);
    ASSERT_EQ(pixels.GetSampleType(), frame.sampleType() == samplegen::SampleType::UInt8 ? Orv::kSampleTypeUInt8
                                                                                          : Orv::kSampleTypeUInt16);
    if (lossless) {
        // Comparing bytes serves both depths, as rowBytes gives the length of the row whatever its
        // sample type.
        for (int y = 0; y < frame.height(); ++y)
            ASSERT_EQ(std::memcmp(pixels.Row<std::uint8_t>(y), frame.row<std::uint8_t>(y), frame.rowBytes()), 0)
                << "row " << y;
    } else {
        // The mean absolute difference per sample, in steps of the 8-bit range. At 240 x 160 there
        // are 115200 samples, so the sum has to stay below 691200. Rows are read as single bytes
        // here, so the lossy branch is for 8-bit frames only.
        double sumDiff = 0.0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width() * 3; ++x)
                sumDiff += std::abs(pixels.Row<std::uint8_t>(y)[x] - frame.row<std::uint8_t>(y)[x]);
        // JPEG loses much of the fine noise and texture, but a wrong frame,
        // channel order or offset would differ by far more.
        EXPECT_LT(sumDiff / (frame.width() * 3.0 * frame.height()), 6.0);
        // Over a flat patch noise and compression errors largely cancel in the sum, which brings
        // out a small shift of one channel that the limit above would let through.
        const samplegen::Rect flat = samplegen::sceneLayout(frame.width(), frame.height()).flatPatch.inset(2);
        for (int c = 0; c < 3; ++c) {
            double fileSum = 0.0, frameSum = 0.0;
            for (int y = flat.y; y < flat.y + flat.height; ++y)
                for (int x = flat.x; x < flat.x + flat.width; ++x) {
                    fileSum += pixels.Row<std::uint8_t>(y)[x * 3 + c];
                    frameSum += frame.row<std::uint8_t>(y)[x * 3 + c];
                }
            // The tolerance is one level per pixel on average: for 100 pixels the two sums may
            // differ by 100.
            EXPECT_NEAR(fileSum, frameSum, 1.0 * flat.width * flat.height) << "channel " << c;
        }
    }
    const auto stored = file.image->GetExif();
    EXPECT_EQ(stored->GetValue(Orv::Exif::kMetaDataMakerKey).AsString(), exif.make);
    EXPECT_EQ(stored->GetValue(Orv::Exif::kMetaDataModelKey).AsString(), exif.model);
    // EXIF keeps the time as a fraction of integers, so it need not come back as the same double.
    // The tolerance is relative, 8e-9 for 0.008 seconds, because exposure times span many
    // magnitudes.
    EXPECT_NEAR(stored->GetValue(Orv::Exif::kMetaDataExposureTimeKey).AsDouble(), exif.exposureTime,
                exif.exposureTime * 1e-6);
    EXPECT_DOUBLE_EQ(stored->GetValue(Orv::Exif::kMetaDataFNumberKey).AsDouble(), exif.fNumber);
    EXPECT_EQ(stored->GetValue(Orv::Exif::kMetaDataIsoSpeedRatingKey).AsInt(), exif.isoSpeed);
    // An absolute tolerance, as the bias can be 0 and a relative one would then leave no room at
    // all.
    EXPECT_NEAR(stored->GetValue(Orv::Exif::kMetaDataExposureBiasKey).AsDouble(), exif.exposureBias, 1e-6);
    EXPECT_EQ(stored->GetValue(Orv::Exif::kMetaDataDateTimeOriginalKey).AsString(), exif.dateTimeOriginal);
}

// The compression tag (259) of a little-endian TIFF file's first page.
int tiffCompression(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Puts the bytes together with the lowest first: 0x05 0x00 gives 5.
    auto read = [&](std::streamoff at, int bytes) {
        unsigned value = 0;
        in.seekg(at);
        for (int i = 0; i < bytes; ++i)
            value |= unsigned(in.get()) << (8 * i);
        return value;
    };
    // Bytes 4 to 7 of a TIFF header hold the offset of the first directory, which begins with a
    // two-byte count of entries. The second declarator may use ifd, since the first is complete by
    // then.
    const unsigned ifd = read(4, 4), entries = read(ifd, 2);
    // Entries take 12 bytes and follow the count: tag, type, number of values, then the value at
    // byte 8. With the directory at offset 8, the first entry starts at 10 and its value at 18.
    // The compression is a 16-bit value, so two bytes are enough.
    for (unsigned i = 0; i < entries; ++i)
        if (read(ifd + 2 + 12 * i, 2) == 259)
            return int(read(ifd + 2 + 12 * i + 8, 2));
    // Equals neither of the compressions the tests expect, so a file without the tag fails the
    // comparison.
    return -1;
}

// The counterpart of "--size 240x160 --seed 3 --iso 800" on the command lines below; the two have
// to change together. Fields not set here keep the library's defaults, so the exact comparisons
// also need the program to leave them alone.
samplegen::RenderOptions expectedOptions(samplegen::SampleType type)
{
    samplegen::RenderOptions o;
    o.width = 240;
    o.height = 160;
    o.seed = 3;
    o.sampleType = type;
    o.noise.iso = 800;
    return o;
}

TEST_F(Vzsamples, WritesJpegAndTiffInBothDepthsWithExif)
{
    const RunResult run = runVzsamples({"--out", out.string(), "--size", "240x160", "--seed", "3", "--iso", "800"},
                                       root.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const fs::path jpeg = out / "sample-240x160-8bit.jpg";
    const fs::path tiff8 = out / "sample-240x160-8bit.tif";
    const fs::path tiff16 = out / "sample-240x160-16bit.tif";
    // Standard output has to be just the written paths, one to a line and in this order, so that a
    // script can read it.
    EXPECT_EQ(run.out, jpeg.string() + "\n" + tiff8.string() + "\n" + tiff16.string() + "\n");

    const auto options8 = expectedOptions(samplegen::SampleType::UInt8);
    const auto options16 = expectedOptions(samplegen::SampleType::UInt16);
    const samplegen::RgbImage frame8 = samplegen::render(options8);
    const samplegen::RgbImage frame16 = samplegen::render(options16);
    // Both 8-bit files are held against the same frame; only the JPEG is allowed to differ from
    // it.
    expectFileHolds(jpeg, frame8, samplegen::exifFor(options8), false);
    expectFileHolds(tiff8, frame8, samplegen::exifFor(options8), true);
    expectFileHolds(tiff16, frame16, samplegen::exifFor(options16), true);
}

// --bayer records through the demosaicked Bayer sensor.
TEST_F(Vzsamples, WritesACameraNoiseFrameWithBayer)
{
    const RunResult run = runVzsamples({"--out", out.string(), "--size", "240x160", "--seed", "3", "--iso", "800",
                                        "--bayer", "gradient", "--format", "tiff", "--depth", "16"},
                                       root.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto options16 = expectedOptions(samplegen::SampleType::UInt16);
    // Has to name the same method as "--bayer gradient" above, as the TIFF is compared byte for
    // byte.
    options16.sensor.demosaic = samplegen::Demosaic::GradientCorrected;
    expectFileHolds(out / "sample-240x160-16bit.tif", samplegen::render(options16), samplegen::exifFor(options16), true);
}

TEST_F(Vzsamples, RecordsTheResolutionInJpegAndTiffOnlyWhenAsked)
{
    const auto resolution = [](const fs::path& path) {
        const Loaded file(path);
        // ASSERT_NE cannot stand here: it returns without a value, and the lambda returns an
        // optional. Hence a plain check followed by the if.
        EXPECT_NE(file.image, nullptr) << file.status.message;
        std::optional<double> ppi;
        if (file.image) {
            const auto items = file.image->GetMetadata();
            const auto value = items->GetTagItem(Orv::Metadata::kTagResolution);
            const auto unit = items->GetTagItem(Orv::Metadata::kTagResolutionUnit);
            // A resolution in another unit, or without one, counts as not recorded.
            if (value && unit && std::get<std::string>(*unit) == "Inches")
                ppi = std::get<double>(*value);
        }
        return ppi;
    };
    // The second pass gives no --ppi and has to end up with something other than 300, which shows
    // that the value in the first pass came from the option.
    for (const std::optional<int> ppi : {std::optional<int>(300), std::optional<int>()}) {
        SCOPED_TRACE(ppi ? *ppi : 0);
        std::vector<std::string> args{"--out", out.string(), "--size", "240x160", "--depth", "8"};
        if (ppi)
            args.insert(args.end(), {"--ppi", std::to_string(*ppi)});
        ASSERT_EQ(runVzsamples(args, root.path()).exitCode, 0);
        for (const char* name : {"sample-240x160-8bit.jpg", "sample-240x160-8bit.tif"}) {
            const std::optional<double> read = resolution(out / name);
            // A file without its own density is read at the formats' default of 72.
            if (ppi)
                EXPECT_EQ(read, std::optional<double>(*ppi)) << name;
            else
                EXPECT_NE(read, std::optional<double>(300)) << name;
        }
        // Without this the second pass could read the files of the first if the program wrote
        // none.
        fs::remove_all(out);
    }
}

// A series shifted only, and one whose last frame is also turned and scaled
// while an object crosses the sky.
TEST_F(Vzsamples, WritesABracketedSeriesWithItsExposureTimes)
{
    samplegen::BracketMotion handHeld;
    handHeld.maxShift = 2;
    samplegen::BracketMotion turned = handHeld;
    // Counted from zero, so 2 is the last of the three frames.
    turned.turnedFrame = 2;
    turned.rotation = 0.5;
    turned.scale = 1.002;
    // At 240 x 160 these come to 36, 35.2 and 8 pixels, and the step below to 30. They have to
    // agree with what the program uses for --moving-object, because the frames are compared
    // exactly.
    turned.object = {0.15f * 240, 0.22f * 160, 0.05f * 160};
    turned.objectStepX = 0.125f * 240;
    const struct {
        std::vector<std::string> motion;
        samplegen::BracketMotion expected;
        int compression; // TIFF tag value: 5 LZW, 1 none
    } rows[] = {
        {{"--shift", "2"}, handHeld, 5},
        {{"--shift", "2", "--rotation", "0.5", "--scale", "1.002", "--moving-object", "--tiff-compression", "none"},
         turned, 1},
    };
    for (const auto& row : rows) {
        // The number of extra arguments tells the rows apart in a failure: 2 for the first, 9 for
        // the second.
        SCOPED_TRACE(row.motion.size());
        // Both rows write the same file names. Clearing the folder keeps old files out of the
        // comparison and out of the count at the end.
        fs::remove_all(out);
        std::vector<std::string> args{"--out", out.string(), "--size", "240x160", "--seed", "3", "--iso", "800",
                                      "--bracket", "-2,0,2", "--format", "tiff", "--depth", "16"};
        args.insert(args.end(), row.motion.begin(), row.motion.end());
        const RunResult run = runVzsamples(args, root.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<double> evs{-2.0, 0.0, 2.0};
        const auto frames = samplegen::renderBracket(expectedOptions(samplegen::SampleType::UInt16), evs, row.expected);
        // Names carry the position counted from one and the exposure step with its sign, but a
        // plain 0 for the middle frame.
        const char* names[] = {"bracket-1_-2EV-16bit.tif", "bracket-2_0EV-16bit.tif", "bracket-3_+2EV-16bit.tif"};
        for (int i = 0; i < 3; ++i) {
            expectFileHolds(out / names[i], frames[i].image, frames[i].exif, true);
            EXPECT_EQ(tiffCompression(out / names[i]), row.compression);
        }
        // Exactly the three frames: neither a JPEG nor another depth may be written beside them.
        EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 3);
    }
}

// A photograph recorded as a series: its size unless told another, its
// frames as the generator renders them from it, and where each lies in the
// motion file.
TEST_F(Vzsamples, RecordsAPhotographAsASeriesAndSaysWhereEachFrameLies)
{
    samplegen::RenderOptions scene = expectedOptions(samplegen::SampleType::UInt8);
    // The photograph is made without noise, so that the noise in the recorded frames is what the
    // recording adds.
    scene.noise.enabled = false;
    const samplegen::RgbImage photo = samplegen::render(scene);
    fs::create_directories(root.path() / "in");
    const fs::path photoPath = root.path() / "in" / "photo.tif";
    {
        // A row is copied at a time, as the two image types need not space their rows alike. The
        // block ends the life of the pixel data before the program opens the file.
        Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, photo.width(), photo.height(), "photo");
        for (int y = 0; y < photo.height(); ++y)
            std::memcpy(pixels.Row<std::uint8_t>(y), photo.row<std::uint8_t>(y), photo.rowBytes());
        Orv::Image* image = Orv::CreateImageFromPixelData(pixels);
        Orv::ImageStatus status;
        ASSERT_TRUE(image->SaveAsTIFF(photoPath.string(), nullptr, {}, status, nullptr)) << status.message;
        image->Release();
    }
    const fs::path motion = root.path() / "motion";
    // There is no --size here: the 240 x 160 that expectedOptions sets has to come from the
    // photograph.
    const RunResult run = runVzsamples({"--out", out.string(), "--photograph", photoPath.string(), "--seed", "3", "--iso", "800",
                                        "--bracket", "-1,0,1", "--shift", "4", "--format", "tiff", "--depth", "8",
                                        "--motion-file", motion.string()},
                                       root.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    samplegen::RenderOptions expected = expectedOptions(samplegen::SampleType::UInt8);
    expected.scene = samplegen::SceneKind::Photograph;
    // Rendering the same options again gives the pixels saved above. The frame goes behind a
    // shared pointer because the options refer to the photograph instead of containing it.
    expected.photograph = std::make_shared<samplegen::RgbImage>(samplegen::render(scene));
    const std::vector<double> evs{-1.0, 0.0, 1.0};
    // The 4 matches "--shift 4"; there is no turn or scale, hence the exact 0 and 1 checked below.
    const auto frames = samplegen::renderBracket(expected, evs, 4);
    std::ifstream lines(motion);
    const char* names[] = {"bracket-1_-1EV", "bracket-2_0EV", "bracket-3_+1EV"};
    for (int i = 0; i < 3; ++i) {
        expectFileHolds(out / (std::string(names[i]) + "-8bit.tif"), frames[std::size_t(i)].image, frames[std::size_t(i)].exif, true);
        std::string name;
        int shiftX = 0, shiftY = 0;
        double rotation = -1, scale = -1;
        // One line per frame, in the order of the series: name, both shifts, rotation and scale,
        // parted by white space. The name comes without the depth and extension of the image file.
        ASSERT_TRUE(lines >> name >> shiftX >> shiftY >> rotation >> scale);
        EXPECT_EQ(name, names[i]);
        EXPECT_EQ(shiftX, frames[std::size_t(i)].shiftX);
        EXPECT_EQ(shiftY, frames[std::size_t(i)].shiftY);
        EXPECT_EQ(rotation, 0.0);
        EXPECT_EQ(scale, 1.0);
    }
}

// Bad command lines are refused with a message and exit code 2, before
// anything is written.
TEST_F(Vzsamples, RefusesBadArgumentsWithoutWritingAnything)
{
    const std::vector<std::vector<std::string>> cases{
        {"--size", "240x160"},                                        // no --out
        {"--out", out.string(), "--size", "10x10"},                   // below the smallest scene
        {"--out", out.string(), "--size", "240by160"},
        {"--out", out.string(), "--depth", "12"},
        {"--out", out.string(), "--format", "png"},
        {"--out", out.string(), "--format", "jpeg", "--depth", "16"}, // JPEG has no 16-bit form
        {"--out", out.string(), "--bracket", "-2,,2"},
        {"--out", out.string(), "--shift", "2"},                      // no series to shift
        {"--out", out.string(), "--moving-object"},                   // no series to move in
        {"--out", out.string(), "--bracket", "0,1", "--rotation", "46"},
        {"--out", out.string(), "--bracket", "0,1", "--scale", "0"},
        {"--out", out.string(), "--tiff-compression", "zip"},
        {"--out", out.string(), "--bayer", "cubic"},
        {"--out", out.string(), "--seed"},
        {"--out", out.string(), "--colour"},
        {"--out", out.string(), "--ppi", "0"},
        {"--out", out.string(), "--ppi", "300dpi"},
    };
    for (const auto& args : cases) {
        const RunResult run = runVzsamples(args, root.path());
        EXPECT_EQ(run.exitCode, 2) << args.back();
        // The program's name in front shows that the message is its own and not one from the
        // system or a crash.
        EXPECT_NE(run.err.find("vzsamples: "), std::string::npos) << args.back();
        // The fixture has not created the folder, so its existence would mean that the program
        // began work before it had checked its arguments.
        EXPECT_FALSE(fs::exists(out)) << args.back();
        // Should one case fail and leave files, the following cases still start without the
        // folder.
        fs::remove_all(out);
    }
}

TEST_F(Vzsamples, ReportsAnOutputFolderItCannotCreate)
{
    // A regular file in the place of a parent folder makes creation fail whatever the user's
    // rights are. The stream is a temporary, so the file is written and closed before the program
    // starts.
    std::ofstream(root.path() / "file") << "not a folder";
    const RunResult run = runVzsamples({"--out", (root.path() / "file" / "sub").string(), "--size", "64x64"},
                                       root.path());
    // Differs from the 2 for bad arguments: the command line was fine and the work failed.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot create"), std::string::npos) << run.err;
}

} // namespace
