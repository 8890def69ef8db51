/*
 * Checks what saveImage and saveForPhotoshop leave on disk and in the container. The save tests
 * open a TIFF that already holds a block, render a result, save it and read the file back; a
 * successful saveImage uses up the result, so renderResult() has to run before the next one.
 * Failed saves must keep the result and the previous target and announce nothing. The raw writer
 * tests render in chosen sample types and compare headerless bytes with the result, and a small
 * test between the two groups checks how save options are translated.
 */
#include "ImageContainerFixture.h"

#include "common/RawImageUtils.h"
#include "testsupport/ChildProcess.h"

#include "vuz/Utf8.h"

#include <boost/interprocess/file_mapping.hpp>
#include <boost/interprocess/mapped_region.hpp>

#include <cstring>
#include <filesystem>

namespace containertest {
namespace {

namespace fs = std::filesystem;

// A test starts with a document open whose block holds one foreign entry, and with a rendered
// result ready for one successful save.
class ImageContainerSaveTest : public ContainerFixture<> {
protected:
    void SetUp() override
    {
        ContainerFixture::SetUp();
        source = plugincoretest::patternImage(96, 80);
        // The opened file was edited by another product before.
        const std::string opened = writeTiffWithBlock(file("opened.tif"), *source, blockOf({{"hdrlumo", corrections(4)}}));
        ASSERT_TRUE(container->loadImage(opened, "", nullptr, false, "", false).status.IsOk());
        renderResult();
    }

    // Ties the application type to the flag, so a plain save passes "" and a non-destructive one
    // "tamber". Tests that need other parameters call saveImage directly.
    bool save(const std::string& name, bool nonDestructive = false, bool useTemporaryFile = true,
              Orv::Progress* progress = nullptr, IImageContainer::SaveOptions options = {})
    {
        return container->saveImage(vuz::fromUtf8(file(name)), parameters(), options, progress, nonDestructive,
                                    nonDestructive ? "tamber" : "", useTemporaryFile);
    }
    // The contrast of 25 is looked up again in the written block and in the parameters announced
    // when the file is reopened.
    static Orv::Dictionary parameters()
    {
        Orv::Dictionary tamber;
        tamber.SetValueForKey("TamberContrast", Orv::Value(25));
        Orv::Dictionary all;
        all.SetValueForKey("TamberParams", Orv::Value(tamber));
        return all;
    }
    // Two bytes are enough to tell the formats apart: FF D8 opens a JPEG, "II" a little-endian
    // TIFF.
    static std::string firstBytes(const std::string& path) { return testsupport::readBytes(path).substr(0, 2); }

    // The pixels before any edit, which a non-destructive file must give back when it is reopened.
    ImageRef source;
};

// The last two fields are expectations: lossless allows an exact pixel comparison, and
// carriesBlock says whether the file stores the edit block. JPEG has neither.
struct FormatCase {
    const char* name;
    const char* file;
    bool nonDestructive;
    bool useTemporaryFile;
    bool lossless;
    bool carriesBlock;
};

const FormatCase kFormatCases[] = {
    {"Jpeg", "out.jpg", false, true, false, false},
    {"Tiff", "out.tif", false, true, true, true},
    {"TiffInPlace", "out.tiff", false, false, true, true},
    {"Nondestructive", "out.tif", true, true, true, true},
};

class SaveFormatTest : public ImageContainerSaveTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(SaveFormatTest, WritesTheResultWithItsTagsAndReopens)
{
    const FormatCase& c = GetParam();
    // Copied before the save, because a successful save releases the result, as the null check
    // below shows.
    const Orv::PixelData expected = resultCopy();
    Orv::Progress progress;

    ASSERT_TRUE(save(c.file, c.nonDestructive, c.useTemporaryFile, &progress));

    EXPECT_EQ(saved, 1);
    EXPECT_DOUBLE_EQ(progress.ProgressValue(), 1.0);
    EXPECT_EQ(container->getPixelData(ImageType::Result), nullptr);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"opened.tif", c.file}));

    const ImageRef written = loadFull(file(c.file));
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->Size(), expected.Size());
    if (c.lossless) {
        EXPECT_TRUE(samePixels(written->GetPixelData(), expected));
    }
    const std::string block = tagText(*written, Orv::Metadata::kTagNonDestructiveData);
    EXPECT_EQ(tagText(*written, Orv::Metadata::kTagLegacyParameters), "");
    // A plain TIFF carries the block too, but only the non-destructive one is marked with an
    // application type.
    EXPECT_EQ(tagText(*written, Orv::Metadata::kTagApplicationType), c.nonDestructive ? "tamber" : "");
    if (!c.carriesBlock) {
        // Not even the opened file's block travels into a JPEG.
        EXPECT_EQ(block, "");
        return;
    }
    // The other product's entry stays first, this product's edit comes last.
    const Json stored = Json::parse(block);
    // Parsing and dumping again must give the same text, so the block is stored in the compact
    // form that dump() writes.
    EXPECT_EQ(block, stored.dump());
    ASSERT_EQ(stored["OrvNonDestructiveData"].size(), 2u);
    EXPECT_EQ(stored["OrvNonDestructiveData"][0]["Info"]["pluginName"], "hdrlumo");
    EXPECT_EQ(stored["OrvNonDestructiveData"][1]["Info"]["pluginName"], "tamberapp");
    EXPECT_EQ(stored["OrvNonDestructiveData"][1]["Engine"]["TamberParams"]["TamberContrast"], 25);
    // The index counts from zero and points at the entry just added: two entries give 1.
    EXPECT_EQ(stored["LastProcessedIndex"], 1);

    // Reopened by this product: a non-destructive file gives back the source
    // and the edit; a plain TIFF opens as it is.
    const auto reopened = container->loadImage(file(c.file), "", nullptr, true, "", false);
    ASSERT_TRUE(reopened.status.IsOk());
    ASSERT_EQ(loaded.size(), 1u);
    if (c.nonDestructive) {
        EXPECT_EQ(loaded[0].params.source, IImageContainer::ParamsSource::FromFile);
        EXPECT_EQ(Json::parse(loaded[0].text)["TamberParams"]["TamberContrast"], 25);
        EXPECT_TRUE(samePixels(container->getInputImage()->GetPixelData(), source->GetPixelData()));
    } else {
        // A plain TIFF already has the edit in its pixels, so the parameters are not taken from
        // its block, although the block is kept with both entries.
        EXPECT_EQ(loaded[0].params.source, IImageContainer::ParamsSource::Given);
        EXPECT_TRUE(samePixels(container->getInputImage()->GetPixelData(), expected));
        const Json kept = container->dataHandler().fullNonDestructiveData();
        ASSERT_EQ(kept["OrvNonDestructiveData"].size(), 2u);
        EXPECT_EQ(kept["OrvNonDestructiveData"][0]["Info"]["pluginName"], "hdrlumo");
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveFormatTest, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageContainerSaveTest, SavingTwiceWithoutANewRenderFails)
{
    ASSERT_TRUE(save("first.tif"));
    Orv::Progress progress;
    // The first save used up the result, so this one finds no pixel data. It still drives the
    // progress to 1.0, and the save counter stays at 1.
    EXPECT_FALSE(save("second.tif", false, true, &progress));
    EXPECT_TRUE(log.contains(spdlog::level::err, "Invalid pixel data: " + file("second.tif")));
    EXPECT_DOUBLE_EQ(progress.ProgressValue(), 1.0);
    EXPECT_EQ(saved, 1);
    EXPECT_FALSE(fs::exists(file("second.tif")));
}

TEST_F(ImageContainerSaveTest, NondestructiveSaveUnderAJpegNameWritesAJpeg)
{
    // The name decides over the flag: a non-destructive save is asked for, and a JPEG without the
    // mark is written.
    ASSERT_TRUE(save("out.jpg", true));
    EXPECT_EQ(firstBytes(file("out.jpg")), "\xFF\xD8");
    EXPECT_FALSE(Orv::IsNondestructiveTiffImage(file("out.jpg"), ""));
}

TEST_F(ImageContainerSaveTest, OtherFormatsAreDeducedWithoutTouchingTheBlock)
{
    // Saving adds this product's entry to the block, so a refused format must be turned away
    // before the container's copy changes.
    const Json before = container->dataHandler().fullNonDestructiveData();
    EXPECT_FALSE(save("out.png")); // recognised by the framework, but not written
    EXPECT_EQ(container->dataHandler().fullNonDestructiveData(), before);
    EXPECT_NE(container->getPixelData(ImageType::Result), nullptr);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"opened.tif"});
}

// A failed write leaves the previous file as it was, keeps the result for
// another try and announces nothing.
TEST_F(ImageContainerSaveTest, FailedWriteLeavesTheOldTarget)
{
    for (bool useTemporaryFile : {true, false}) {
        SCOPED_TRACE(useTemporaryFile);
        testsupport::writeBytes(folder / "out.tif", "the previous file");
        // Armed inside the loop because it covers one save. There is no new render between the
        // passes: the second pass and the final save both rely on the failed ones having kept the
        // result.
        Orv::testing::FailNextSave();
        Orv::Progress progress;

        EXPECT_FALSE(save("out.tif", false, useTemporaryFile, &progress));

        EXPECT_EQ(testsupport::readBytes(folder / "out.tif"), "the previous file");
        EXPECT_EQ(saved, 0);
        EXPECT_DOUBLE_EQ(progress.ProgressValue(), 1.0);
        EXPECT_NE(container->getPixelData(ImageType::Result), nullptr);
        EXPECT_EQ(folderEntries(), (std::vector<std::string>{"opened.tif", "out.tif"}));
    }
    ASSERT_TRUE(save("out.tif"));
    EXPECT_EQ(firstBytes(file("out.tif")), "II");
}

TEST_F(ImageContainerSaveTest, TargetThatCannotBeReplacedFailsAndKeepsTheResult)
{
    // A directory with content can neither be replaced by a file nor deleted with a plain remove,
    // which would still delete an empty one. Both ways of writing therefore fail in the file
    // system itself, without an injected error.
    fs::create_directories(folder / "out.tif" / "inside");
    for (bool useTemporaryFile : {true, false}) {
        SCOPED_TRACE(useTemporaryFile);

        EXPECT_FALSE(save("out.tif", false, useTemporaryFile));

        EXPECT_EQ(saved, 0);
        EXPECT_NE(container->getPixelData(ImageType::Result), nullptr);
        EXPECT_EQ(folderEntries(), (std::vector<std::string>{"opened.tif", "out.tif"}));
        EXPECT_TRUE(fs::is_directory(folder / "out.tif" / "inside"));
    }
}

// A link at the target is replaced by the new file; what it pointed to stays.
TEST_F(ImageContainerSaveTest, LinkAtTheTargetIsReplacedNotFollowed)
{
    fs::create_directories(root.path() / "elsewhere");
    for (bool useTemporaryFile : {true, false}) {
        SCOPED_TRACE(useTemporaryFile);
        const fs::path victim = root.path() / "elsewhere" / "precious.tif";
        testsupport::writeBytes(victim, "precious");
        // The first pass leaves a regular file under this name, and create_symlink fails when the
        // name exists.
        fs::remove(folder / "link.tif");
        fs::create_symlink(victim, folder / "link.tif");
        // The save of the previous pass released the result, so each pass renders its own.
        renderResult();

        ASSERT_TRUE(save("link.tif", false, useTemporaryFile));

        EXPECT_EQ(testsupport::readBytes(victim), "precious");
        EXPECT_FALSE(fs::is_symlink(folder / "link.tif"));
        EXPECT_NE(loadFull(file("link.tif")), nullptr);
    }
}

TEST_F(ImageContainerSaveTest, NoExceptionLeavesTheSave)
{
    Orv::Dictionary broken;
    // The bytes FF and FE never occur in UTF-8, so these parameters cannot be turned into JSON
    // text. The exception has to end inside saveImage, which logs it as critical and returns
    // false.
    broken.SetValueForKey("Name", Orv::Value(std::string("\xff\xfe not UTF-8")));
    Orv::Progress progress;

    EXPECT_FALSE(container->saveImage(vuz::fromUtf8(file("out.tif")), broken, {}, &progress, false, "", true));

    EXPECT_TRUE(log.contains(spdlog::level::critical, "Failed to save image"));
    EXPECT_DOUBLE_EQ(progress.ProgressValue(), 1.0);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"opened.tif"});
}

// A stored list of entries that is no list holds nothing that can be read:
// it is said so and made an empty list, and the file saves with this
// product's entry.
TEST_F(ImageContainerSaveTest, AStoredListThatIsNoListIsMadeOneAndTheFileSaves)
{
    // The list is replaced by the number 5. Opening the file still succeeds, and the error is
    // expected in the log right after the load, before anything is saved.
    const Json corrupt = {{"LastProcessedIndex", 0}, {"OrvNonDestructiveData", 5}};
    ASSERT_TRUE(container->loadImage(writeTiffWithBlock(file("corrupt.tif"), *source, corrupt), "", nullptr, false,
                                     "", false).status.IsOk());
    EXPECT_TRUE(log.contains(spdlog::level::err, "\"OrvNonDestructiveData\" is a number instead of a list"));
    renderResult();

    ASSERT_TRUE(save("out.tif"));

    EXPECT_FALSE(log.contains(spdlog::level::critical, "Failed to save image"));
    const Json stored = Json::parse(tagText(*loadFull(file("out.tif")), Orv::Metadata::kTagNonDestructiveData));
    // The file opened by the fixture had an "hdrlumo" entry; its absence shows that the newly
    // opened document's block took over. With one entry the last index is 0.
    EXPECT_EQ(entryNames(stored), std::vector<std::string>{"tamberapp"});
    EXPECT_EQ(stored["LastProcessedIndex"], 0);
}

// A JPEG opened after a TIFF with a block starts with an empty block.
TEST_F(ImageContainerSaveTest, PreviousDocumentsBlockDoesNotReachTheNextFile)
{
    const std::string jpeg = plugincoretest::writeJpeg(*source, file("next.jpg"));
    ASSERT_TRUE(container->loadImage(jpeg, "", nullptr, false, "", false).status.IsOk());
    renderResult();

    ASSERT_TRUE(save("next.tif"));

    const Json stored = Json::parse(tagText(*loadFull(file("next.tif")), Orv::Metadata::kTagNonDestructiveData));
    // An entry carried over from the fixture's TIFF would make this two.
    ASSERT_EQ(stored["OrvNonDestructiveData"].size(), 1u);
    EXPECT_EQ(stored["OrvNonDestructiveData"][0]["Info"]["pluginName"], "tamberapp");
}

// One input value and the two forms it must take: a constant in the TIFF options and a flag in the
// dictionary.
struct OptionsCase {
    std::int32_t tiffCompression;
    std::uint32_t expectedCompression;
    bool expectedFlag;
};

TEST(ImageContainerSaveOptions, CompressionAndQuality)
{
    // Of the values tried, 1 selects LZW, while 0 and 2 both give no compression.
    for (const OptionsCase& c : {OptionsCase{1, Orv::Image::kTIFFCompressionLZW, true},
                                 OptionsCase{0, Orv::Image::kTIFFCompressionNone, false},
                                 OptionsCase{2, Orv::Image::kTIFFCompressionNone, false}}) {
        SCOPED_TRACE(c.tiffCompression);
        // The second and third values differ so that a mix-up shows: the quality must come out as
        // 77, not 7.
        const IImageContainer::SaveOptions options{c.tiffCompression, 7, 77};
        const auto tiff = tiffSaveOptions(options);
        EXPECT_EQ(tiff.compression, c.expectedCompression);
        // These values stay the same in all rows, whatever the compression, as do the JPEG
        // settings other than quality.
        EXPECT_EQ(tiff.sampleType, 0u);
        EXPECT_EQ(tiff.predictor, 2u);
        EXPECT_EQ(tiff.byteOrder, 0u);
        const Orv::Dictionary dictionary = buildSaveOptions(options);
        EXPECT_EQ(dictionary.GetValueForKey(Orv::kImageSaveOptionTIFFCompression).AsBool(), c.expectedFlag);
        EXPECT_EQ(dictionary.GetValueForKey(Orv::kImageSaveOptionJPEGQuality).AsUnsignedInt(), 77u);
        const auto jpeg = jpegSaveOptions(options);
        EXPECT_EQ(jpeg.quality, 77u);
        EXPECT_EQ(jpeg.progressive, 0u);
        EXPECT_EQ(jpeg.optimizeCoding, 1u);
        EXPECT_EQ(jpeg.chromaSubsampling, 0u);
    }
}

// ---- The host raw writer ----------------------------------------------------------

class RawWriterTest : public ContainerFixture<> {
protected:
    // Opens a patterned TIFF of the given size but renders nothing, because the tests choose the
    // sample type of the result themselves or want no result at all.
    void load(int width, int height)
    {
        const ImageRef image = plugincoretest::patternImage(width, height);
        ASSERT_TRUE(container->loadImage(plugincoretest::writeTiff(*image, file("in.tif")), "", nullptr, false, "",
                                         false).status.IsOk());
    }
};

TEST_F(RawWriterTest, RoundTripThroughTheHostsReader)
{
    load(100, 50);
    for (const auto& [type, bits] : {std::pair{Orv::kSampleTypeUInt16Raw, 16}, std::pair{Orv::kSampleTypeUInt8, 8},
                                     std::pair{Orv::kSampleTypeFloat32, 32}}) {
        SCOPED_TRACE(bits);
        renderResult(type);
        const Orv::PixelData expected = resultCopy();

        ASSERT_TRUE(container->saveForPhotoshop(file("result.raw")));

        // The file holds three channels per pixel and no header: 100 by 50 pixels take 30000 bytes
        // at 16 bits, 15000 at 8 and 60000 at 32. As the size changes with each pass, the previous
        // file cannot simply be filled again.
        EXPECT_EQ(fs::file_size(folder / "result.raw"), 100u * 50u * bits * 3 / 8);
        // With no header in the file, the reader has to be told the width, height and bit depth.
        const auto read = vel::plugin::common::readRawImage(vuz::fromUtf8(file("result.raw")), 100, 50, bits, L"");
        ASSERT_NE(read, nullptr);
        // Whole rows are compared, including any padding, which relies on both buffers having the
        // same row length.
        EXPECT_EQ(0, std::memcmp(read->GetPixelData().Buffer(0), expected.Buffer(0),
                                 static_cast<std::size_t>(expected.RowBytes(0)) * 50));
        EXPECT_FALSE(log.containsText("PixelData buffer invalidated while writing to file"));
    }
    EXPECT_EQ(fs::file_size(folder / "result.raw"), 100u * 50u * 4u * 3u);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"in.tif", "result.raw"}));
}

TEST_F(RawWriterTest, RefusesWhatTheHostCannotRead)
{
    load(100, 50);
    // Three refusals follow in turn, each with its own message, so the log shows which check
    // stopped the write.
    container->releasePixelData(ImageType::Result);
    EXPECT_FALSE(container->saveForPhotoshop(file("result.raw")));
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to write file because ImageType::Result empty"));

    // This sample type is not one the raw file can hold, and it is reported as a zero size.
    renderResult(Orv::kSampleTypeUInt32);
    EXPECT_FALSE(container->saveForPhotoshop(file("result.raw")));
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to write file because ImageType::Result zero size"));

    // Here the type is supported but the picture is empty, and the message is "is invalid", not
    // "zero size".
    container->resizePixelData(ImageType::Result, Orv::Size(0, 0), Orv::kSampleTypeUInt8);
    EXPECT_FALSE(container->saveForPhotoshop(file("result.raw")));
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to write file because ImageType::Result is invalid"));

    EXPECT_EQ(folderEntries(), std::vector<std::string>{"in.tif"});
}

TEST_F(RawWriterTest, GrayResultIsRefused)
{
    // A gray document has one channel, while the raw files in these tests hold three per pixel.
    const ImageRef gray = plugincoretest::patternImage(90, 75, nullptr, Orv::kSampleLayoutGray);
    container->loadImage(plugincoretest::writeTiff(*gray, file("gray.tif")), "", nullptr, false, "", false);
    renderResult();
    EXPECT_FALSE(container->saveForPhotoshop(file("result.raw")));
    EXPECT_FALSE(fs::exists(folder / "result.raw"));
}

TEST_F(RawWriterTest, ReplacesTheNamedFileNeverALinksDestination)
{
    load(100, 50);
    renderResult();
    const fs::path victim = root.path() / "precious.dat";
    testsupport::writeBytes(victim, "precious");
    fs::create_symlink(victim, folder / "result.raw");

    ASSERT_TRUE(container->saveForPhotoshop(file("result.raw")));

    EXPECT_EQ(testsupport::readBytes(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(folder / "result.raw"));
    // 15000 bytes: the default result has 8 bits per sample.
    EXPECT_EQ(fs::file_size(folder / "result.raw"), 100u * 50u * 3u);
}

// The host maps its file before the application runs and reads that mapping
// afterwards: the result must land in that very file.
TEST_F(RawWriterTest, WritesTheHostsMappedFileInPlace)
{
    load(100, 50);
    renderResult();
    const Orv::PixelData expected = resultCopy();
    // Exactly the size of the result, 15000 bytes, which is what lets the writer fill the existing
    // file instead of replacing it.
    const std::size_t size = 100u * 50u * 3u;
    testsupport::writeBytes(folder / "result.raw", std::string(size, '\x5A'));
    boost::interprocess::file_mapping mapping((folder / "result.raw").c_str(), boost::interprocess::read_write);
    // Mapped before the save and read after it. Had the file been replaced by a new one, this view
    // would still show the 5A bytes of the old one.
    boost::interprocess::mapped_region hostView(mapping, boost::interprocess::read_write, 0, size);

    ASSERT_TRUE(container->saveForPhotoshop(file("result.raw")));

    const auto* seen = static_cast<const std::uint8_t*>(hostView.get_address());
    for (int y = 0; y < 50; ++y)
        ASSERT_EQ(0, std::memcmp(seen + y * 300, expected.Buffer(0) + y * expected.RowBytes(0), 300)) << "row " << y;
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"in.tif", "result.raw"}));

    // A file of another size is no picture of this host's: it is replaced.
    testsupport::writeBytes(folder / "result.raw", "short");
    // No new render is needed: unlike saveImage, this writer leaves the result in the container.
    ASSERT_TRUE(container->saveForPhotoshop(file("result.raw")));
    EXPECT_EQ(fs::file_size(folder / "result.raw"), size);
}

// A result that replaces another file is written under the suite's hidden
// temporary name: what a killed write left there goes with the next write,
// and no other name is ever made in the host's folder.
TEST_F(RawWriterTest, WritesThroughTheSuitesTemporaryFile)
{
    load(100, 50);
    renderResult();
    // The process must have ended, because the number in a temporary name tells whose write it
    // belongs to, and a running process could still be using its file.
    const pid_t ended = testsupport::endedProcessId();
    const std::string abandoned = ".result.raw~" + std::to_string(ended) + "-a1B2c3.vzpart";
    testsupport::writeBytes(folder / abandoned, "half a picture");
    // Five bytes do not match the 15000 of the result, so the writer has to replace the file and
    // go through a temporary one.
    testsupport::writeBytes(folder / "result.raw", "short");
    // Read and write for the owner and read for the group: the new file must take over the
    // permissions of the one it replaces.
    fs::permissions(folder / "result.raw", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_TRUE(container->saveForPhotoshop(file("result.raw")));

    EXPECT_EQ(fs::file_size(folder / "result.raw"), 100u * 50u * 3u);
    EXPECT_EQ(fs::status(folder / "result.raw").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The abandoned file is gone, and the new write has left no temporary file of its own.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"in.tif", "result.raw"}));
}

TEST_F(RawWriterTest, UnwritableFolderIsAMappingFailure)
{
    load(100, 50);
    renderResult();
    // The parent folder does not exist, so no file can be created there; the failure is logged and
    // returned as false.
    EXPECT_FALSE(container->saveForPhotoshop(file("no-such-folder/result.raw")));
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to write to memory mapping: "));
}

} // namespace
} // namespace containertest
