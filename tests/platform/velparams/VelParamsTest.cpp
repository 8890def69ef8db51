/*
 * Checks which parameter text vel::readVelParameters finds in an image file, and in which mode.
 * Each test starts with an empty temporary folder and two small images made from the same pixels.
 * The save helpers write one image with chosen metadata tags, either as an ordinary TIFF or as a
 * nondestructive one that also takes the second image as its source. The tests then read the files
 * back by path and compare the text, where an empty string means that nothing was found.
 */
#include "orv/Image.h"
#include "velparams/VelParams.h"
#include "testsupport/OrvRef.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <unistd.h>

namespace {

using ImageRef = testsupport::OrvRef<Orv::Image>;

class VelParams : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and a random number keep test processes that run at the same time out of
        // each other's folders.
        std::random_device random;
        m_folder = std::filesystem::temp_directory_path() /
                   ("velparams-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(m_folder);
        Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 16, 12, "");
        m_image.reset(Orv::CreateImageFromPixelData(pixels));
        m_source.reset(Orv::CreateImageFromPixelData(pixels));
    }
    // GoogleTest calls this even after a fatal failure in the test body, so the folder goes away
    // in that case too.
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string File(const std::string& name) const { return (m_folder / name).string(); }

    std::shared_ptr<const Orv::Metadata::Metadata> With(const std::map<Orv::Metadata::TagId, Orv::Metadata::TagValue>& items) const
    {
        return m_image->GetMetadata()->CreateUpdatedMetadata({}, {}, items);
    }

    // A failed ASSERT here returns from the helper only. The test body runs on, and its reads then
    // fail as well.
    void SaveTiff(const std::string& name, const std::map<Orv::Metadata::TagId, Orv::Metadata::TagValue>& items)
    {
        Orv::ImageStatus status;
        ASSERT_TRUE(m_image->SaveAsTIFF(File(name), With(items), {}, status, nullptr));
    }

    // The block goes into the same tag that SaveTiff can write. What differs is the save call,
    // which also gets the source image.
    void SaveNondestructive(const std::string& name, const std::string& block)
    {
        Orv::ImageStatus status;
        ASSERT_TRUE(m_image->SaveAsTiffNondestructive(m_source.get(), With({{Orv::Metadata::kTagNonDestructiveData, block}}),
                                                      File(name), Orv::Dictionary(), status, nullptr));
    }

    std::filesystem::path m_folder;
    ImageRef m_image;
    ImageRef m_source;
};

TEST_F(VelParams, ModeOneReadsOnlyTrueNondestructiveFiles)
{
    // Both files carry the same block in the same tag, so a different result can come only from
    // the kind of file.
    const std::string block = "{\"LastProcessedIndex\":0,\"OrvNonDestructiveData\":[]}";
    SaveNondestructive("nd.tif", block);
    SaveTiff("plain.tif", {{Orv::Metadata::kTagNonDestructiveData, block}});
    EXPECT_EQ(vel::readVelParameters(File("nd.tif"), vel::kNondestructiveVelParameters), block);
    EXPECT_EQ(vel::readVelParameters(File("plain.tif"), vel::kNondestructiveVelParameters), "");
    EXPECT_EQ(vel::readVelParameters(File("plain.tif"), vel::kAnyVelParameters), block);
    EXPECT_EQ(vel::readVelParameters(File("nd.tif"), vel::kAnyVelParameters), block);
}

TEST_F(VelParams, ModeZeroFallsBackToLegacyParametersThenTheSidecar)
{
    SaveTiff("legacy.tif", {{Orv::Metadata::kTagLegacyParameters, std::string("old product text")}});
    EXPECT_EQ(vel::readVelParameters(File("legacy.tif"), vel::kAnyVelParameters), "old product text");
    // With both tags present the nondestructive data wins, and the legacy text is used only when
    // that tag is missing.
    SaveTiff("both.tif", {{Orv::Metadata::kTagLegacyParameters, std::string("old")},
                          {Orv::Metadata::kTagNonDestructiveData, std::string("new")}});
    EXPECT_EQ(vel::readVelParameters(File("both.tif"), vel::kAnyVelParameters), "new");

    Orv::ImageStatus status;
    ASSERT_TRUE(m_image->SaveAsJPEG(File("photo.jpg"), nullptr, {}, status, nullptr));
    // Read before the sidecar exists, to show that the JPEG itself holds no parameters and that
    // the later text comes from the file beside it.
    EXPECT_EQ(vel::readVelParameters(File("photo.jpg"), vel::kAnyVelParameters), "");
    // The sidecar shares the base name, photo, with the extension xmp. The stream is a temporary
    // that closes at the end of the statement, so the text is on disk before the next read.
    std::ofstream(File("photo.xmp"))
        << R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
        << R"(<rdf:Description rdf:about="" xmlns:orvmeta="http://ns.orv.invalid/metadata/1.0/")"
        << R"( orvmeta:NonDestructiveData="beside"/></rdf:RDF></x:xmpmeta>)";
    EXPECT_EQ(vel::readVelParameters(File("photo.jpg"), vel::kAnyVelParameters), "beside");
    EXPECT_EQ(vel::readVelParameters(File("photo.jpg"), vel::kNondestructiveVelParameters), "");
}

TEST_F(VelParams, UnreadableFilesAndUnknownModesGiveNothing)
{
    std::ofstream(File("text.tif")) << "no image";
    SaveNondestructive("nd.tif", "block");
    EXPECT_EQ(vel::readVelParameters(File("text.tif"), vel::kAnyVelParameters), "");
    EXPECT_EQ(vel::readVelParameters(File("missing.tif"), vel::kAnyVelParameters), "");
    // This file does hold a block, so the empty result is due to the mode 7 and not to the file.
    EXPECT_EQ(vel::readVelParameters(File("nd.tif"), 7), "");
}

} // namespace
