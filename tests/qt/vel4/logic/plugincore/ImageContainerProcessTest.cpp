/*
 * Runs the container's processing path end to end: a TIFF on disk goes through processImage with a
 * real engine, and the file it writes is decoded again and examined. The fixture builds the engine
 * around the container and keeps the last progress value, so a test calls process() and then looks
 * at the return value, the folder, the save counter or the log. The cases cover output formats,
 * equality with a separate save, an image already open in the container, and inputs or renders
 * that fail. The engine framework is shared by the whole process, so it is reset before and after
 * a test.
 */
#include "ImageContainerFixture.h"

#include "ClippingColorsManager.h"
#include "ColorProfileManager.h"
#include "GeneralProcessingEngine.h"
#include "HistogramController.h"
#include "common/RelativeProgress.h"

#include "vuz/Utf8.h"

#include "orvengine/Engine.h"
#include "orvengine/Testing.h"

namespace containertest {
namespace {

// One image file rendered into another by the real engine, without a user
// interface.
class ImageContainerProcessTest : public ContainerFixture<> {
protected:
    void SetUp() override
    {
        ContainerFixture::SetUp();
        Orv::testing::engine::Reset();
        Orv::Engine::Configuration configuration;
        Orv::Engine::Initialize(configuration, nullptr);
        // The managers and the context are passed by address, so the fixture keeps owning them.
        // They must outlive this engine, which is why TearDown drops it explicitly.
        engine = std::make_shared<GeneralProcessingEngine>(
            container, std::make_shared<logictest::FakeZoomController>(), &profiles,
            std::make_shared<logictest::FakeSubImageController>(), &clipping,
            std::make_shared<logictest::FakeNavigatorController>(), std::make_shared<HistogramController>(), &context,
            kProduct, "");
        // The pattern is kept in memory as well as on disk, so that the rendered pixels can be
        // compared with it later. Its 160 by 120 is the size expected of the output.
        input = plugincoretest::patternImage(160, 120);
        inputPath = plugincoretest::writeTiff(*input, file("in.tif"));
    }
    void TearDown() override
    {
        // The order matters: the fixture gives up its engine while the container and context it
        // was built with still exist, then the context is drained, and only then is the framework
        // reset.
        engine.reset();
        context.drain();
        Orv::testing::engine::Reset();
        ContainerFixture::TearDown();
    }

    // Returns once processImage has returned. The progress value is stored on success and on
    // failure, so failing runs can be checked for reaching 1.0 too. An empty applicationType asks
    // for a plain file, "tamber" for a non-destructive one.
    bool process(const std::string& output, const std::string& applicationType)
    {
        auto progress = std::make_shared<Orv::Progress>();
        const bool ok = container->processImage(engine, inputPath, file(output), {}, parameters(), progress,
                                                applicationType, true);
        progressValue = progress->ProgressValue();
        return ok;
    }
    // The contrast of 30 has to reappear in the block of a written TIFF, and it makes the rendered
    // pixels differ from the input.
    static Orv::Dictionary parameters()
    {
        Orv::Dictionary tamber;
        tamber.SetValueForKey("TamberContrast", Orv::Value(30));
        Orv::Dictionary all;
        all.SetValueForKey("TamberParams", Orv::Value(tamber));
        return all;
    }

    ColorProfileManager profiles;
    ClippingColorsManager clipping;
    std::shared_ptr<IGeneralProcessingEngine> engine;
    ImageRef input;
    std::string inputPath;
    double progressValue = 0;
};

struct ProcessCase {
    const char* name;
    const char* output;
    const char* applicationType;
    bool nondestructive; // what the written file is
};

const ProcessCase kProcessCases[] = {
    {"PlainJpeg", "out.jpg", "", false},
    {"PlainTiff", "out.tif", "", false},
    {"Nondestructive", "out.tif", "tamber", true},
    // A non-destructive run never puts TIFF bytes under a JPEG name.
    {"NondestructiveUnderAJpegName", "out.jpg", "tamber", false},
};

class ProcessFormatTest : public ImageContainerProcessTest, public ::testing::WithParamInterface<ProcessCase> {};

TEST_P(ProcessFormatTest, RendersAndSaves)
{
    const ProcessCase& c = GetParam();

    ASSERT_TRUE(process(c.output, c.applicationType));

    EXPECT_NEAR(progressValue, 1.0, 1e-9);
    EXPECT_TRUE(loaded.empty()); // a processing run announces no load
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(Orv::IsNondestructiveTiffImage(file(c.output), ""), c.nondestructive);
    const ImageRef written = loadFull(file(c.output));
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->Size(), Orv::Size(160, 120));
    // The engine rendered the corrections: the result is not the input.
    if (Orv::GetFileFormatFromPath(file(c.output)) == Orv::kFileFormatTIFF) {
        // Differing pixels prove a render only in a lossless file; JPEG coding alone would change
        // them, so the other branch checks just the two bytes that open a JPEG.
        EXPECT_FALSE(samePixels(written->GetPixelData(), input->GetPixelData()));
        const Json block = Json::parse(tagText(*written, Orv::Metadata::kTagNonDestructiveData));
        EXPECT_EQ(block["OrvNonDestructiveData"].back()["Engine"]["TamberParams"]["TamberContrast"], 30);
    } else {
        EXPECT_EQ(std::string(testsupport::readBytes(file(c.output)).substr(0, 2)), "\xFF\xD8");
    }
    // The full listing is compared, so a temporary file left behind fails the test as well.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"in.tif", c.output}));
}

INSTANTIATE_TEST_SUITE_P(Outputs, ProcessFormatTest, ::testing::ValuesIn(kProcessCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A TIFF's strips are written while the render still computes the bands
// below them: the file is the one a save of the finished result writes.
TEST_F(ImageContainerProcessTest, ATiffWrittenDuringTheRenderIsThatOfTheFinishedResult)
{
    inputPath = plugincoretest::writeTiff(*plugincoretest::patternImage(1400, 1000), file("large.tif"));
    for (const char* applicationType : {"", "tamber"}) {
        SCOPED_TRACE(applicationType);
        ASSERT_TRUE(process("out.tif", applicationType));
        // The second route renders completely before it saves: wait() holds the test until the
        // engine has finished, so saveImage finds the whole result.
        auto rendered = std::make_shared<WaitingProgress>();
        engine->saveBatchImage(parameters(), rendered);
        rendered->wait();
        // The flag comes from the first character: "" starts with the terminating zero and gives
        // false, "tamber" gives true, matching the run above.
        ASSERT_TRUE(container->saveImage(vuz::fromUtf8(file("plain.tif")), parameters(), {}, nullptr,
                                         *applicationType != 0, applicationType, true));
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files in full.
        EXPECT_TRUE(testsupport::readBytes(folder / "out.tif") == testsupport::readBytes(folder / "plain.tif"));
    }
}

// A run beside an open image, as a series is saved whole: the open image
// stays the input with its EXIF, its block and its previews, so that its
// own result is still of its size.
TEST_F(ImageContainerProcessTest, AnImageOpenBeforeTheRunStaysTheInput)
{
    // The open image differs from the run's input in size, in its block and in having no ICC
    // profile, so anything the run leaves in the container shows.
    const std::string open = writeTiffWithBlock(file("open.tif"), *plugincoretest::patternImage(300, 200),
                                                blockOf({{"tamberapp", corrections(7)}}));
    ASSERT_TRUE(container->loadImage(open, "", nullptr, false, "", false).status.IsOk());
    const Json block = container->dataHandler().fullNonDestructiveData();
    // The pointer itself is compared after the run, so a navigator preview rebuilt with equal
    // pixels would also fail.
    const std::shared_ptr<Orv::PixelData> navigator = container->getPixelData(ImageType::Navigator);
    const plugincoretest::ColorSpaceRef wide(new Orv::ColorSpace(plugincoretest::wideGamutProfile()));
    inputPath = plugincoretest::writeTiff(*plugincoretest::patternImage(160, 120, wide.get()), file("wide.tif"));

    ASSERT_TRUE(process("out.tif", "tamber"));
    const ImageRef written = loadFull(file("out.tif"));
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->Size(), Orv::Size(160, 120));
    EXPECT_TRUE(written->GetExif() && written->GetExif()->HasICCProfile());

    ASSERT_NE(container->getInputImage(), nullptr);
    EXPECT_EQ(container->getInputImage()->Size(), Orv::Size(300, 200));
    EXPECT_FALSE(container->getExif() && container->getExif()->HasICCProfile());
    EXPECT_EQ(container->dataHandler().fullNonDestructiveData(), block);
    EXPECT_EQ(container->getPixelData(ImageType::Navigator), navigator);
    // The result buffer takes its size from the current input; 160 by 120 here would mean that the
    // run had left its own image behind.
    container->allocateFullScaleOutputPixelData(0);
    EXPECT_EQ(container->getPixelData(ImageType::Result)->Size(), Orv::Size(300, 200));
}

TEST_F(ImageContainerProcessTest, ReplacesAnExistingTarget)
{
    // These three bytes are no image, so decoding the target afterwards proves that it was
    // replaced.
    testsupport::writeBytes(folder / "out.tif", "old");
    ASSERT_TRUE(process("out.tif", ""));
    EXPECT_NE(loadFull(file("out.tif")), nullptr);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"in.tif", "out.tif"}));
}

TEST_F(ImageContainerProcessTest, UnreadableInputIsReported)
{
    inputPath = file("missing.tif");
    EXPECT_FALSE(process("out.tif", ""));
    EXPECT_TRUE(log.contains(spdlog::level::err, "Could not load image: " + inputPath));
    EXPECT_FALSE(std::filesystem::exists(file("out.tif")));
    EXPECT_NEAR(progressValue, 1.0, 1e-9);
}

// A render that fails, or throws, ends the run instead of hanging it.
TEST_F(ImageContainerProcessTest, FailedRenderSavesNothing)
{
    // Both hooks have the same signature, so one body covers a reported failure and an exception.
    // The hook is armed again on each pass.
    for (const auto inject : {&Orv::testing::engine::FailNext, &Orv::testing::engine::ThrowNext}) {
        inject("Render", 1);
        testsupport::writeBytes(folder / "out.tif", "old");
        EXPECT_FALSE(process("out.tif", ""));
        EXPECT_EQ(testsupport::readBytes(folder / "out.tif"), "old");
        EXPECT_EQ(folderEntries(), (std::vector<std::string>{"in.tif", "out.tif"})) << "no partial file is left";
        EXPECT_EQ(saved, 0);
        EXPECT_NEAR(progressValue, 1.0, 1e-9);
    }
}

} // namespace
} // namespace containertest

namespace containertest {
namespace {

// A render that the stopped engine refuses must not leave the run waiting.
TEST_F(ImageContainerProcessTest, AStoppedEngineFailsTheRunInsteadOfHangingIt)
{
    // The stop comes before the run, so the render is refused from the start; that process()
    // returns at all is part of the check.
    engine->stop();
    EXPECT_FALSE(process("out.tif", ""));
    EXPECT_FALSE(std::filesystem::exists(file("out.tif")));
    EXPECT_EQ(saved, 0);
}

} // namespace
} // namespace containertest
