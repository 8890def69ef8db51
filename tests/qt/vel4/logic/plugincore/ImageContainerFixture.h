#pragma once

// An image container over generated files: the signals it emitted, files
// with and without stored corrections, and a rendered-looking Result buffer.

#include "LogicFakes.h"
#include "PluginCoreFixtures.h"
#include "SamePixels.h"

#include "ImageContainer.h"
#include "SmartCopyPasteDataHandler.h"
#include "testsupport/LogCapture.h"
#include "testsupport/TestRoot.h"

#include "orv/Image.h"
#include "orv/Testing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace containertest {

using namespace vel::plugin::logic;
using plugincoretest::ImageRef;
using Json = nlohmann::json;

// The product these tests play: its current name is "tamberapp".
inline constexpr const char* kProduct = "Tamber 3";

using logictest::samePixels;

// A one-entry-per-product block whose last entry is the last name given.
inline Json blockOf(const std::vector<std::pair<std::string, Json>>& entries)
{
    Json list = Json::array();
    for (const auto& [name, engine] : entries)
        list.push_back({{"Info", {{"pluginName", name}, {"Version", "7"}}}, {"Engine", engine}, {"UI", Json::object()}});
    return {{"LastProcessedIndex", entries.size() - 1}, {"OrvNonDestructiveData", list}};
}

// The "pluginName" of every entry of a block, in order.
inline std::vector<std::string> entryNames(const Json& block)
{
    std::vector<std::string> names;
    if (block.is_object() && block.contains("OrvNonDestructiveData"))
        for (const auto& entry : block["OrvNonDestructiveData"])
            names.push_back(entry["Info"]["pluginName"]);
    return names;
}

inline Json corrections(int contrast)
{
    return {{"TamberParams", {{"TamberContrast", contrast}}}, {"UIParams", {{"Panel", "Tone"}}}};
}

// What this product's handler makes of a stored block.
inline Json restoredCorrections(const Json& block)
{
    SmartCopyPasteDataHandler reference(kProduct, "7", "");
    reference.storeNonDestructiveData(block.dump());
    return reference.currentPluginParams();
}

inline std::shared_ptr<const Orv::Metadata::Metadata> metadataWith(
    const std::map<Orv::Metadata::TagId, Orv::Metadata::TagValue>& items)
{
    return Orv::Metadata::Metadata().CreateUpdatedMetadata({}, {}, items);
}

// A non-destructive TIFF: result page, source page and the block text.
inline std::string writeNondestructive(const std::filesystem::path& file, const Orv::Image& result,
                                       const Orv::Image& source, const std::string& blockText)
{
    Orv::ImageStatus status;
    Orv::Dictionary options;
    const bool ok = result.SaveAsTiffNondestructive(&source, metadataWith({{Orv::Metadata::kTagNonDestructiveData,
                                                                            blockText}}),
                                                    file.string(), options, status, nullptr);
    EXPECT_TRUE(ok) << status.message;
    return file.string();
}

inline std::string writeNondestructive(const std::filesystem::path& file, const Orv::Image& result,
                                       const Orv::Image& source, const Json& block)
{
    return writeNondestructive(file, result, source, block.dump());
}

// A plain TIFF that still carries a block (as a plain TIFF save writes it).
inline std::string writeTiffWithBlock(const std::filesystem::path& file, const Orv::Image& image, const Json& block)
{
    Orv::ImageStatus status;
    const bool ok = image.SaveAsTIFF(
        file.string(), metadataWith({{Orv::Metadata::kTagNonDestructiveData, block.dump()}}), {}, status, nullptr);
    EXPECT_TRUE(ok) << status.message;
    return file.string();
}

inline std::string tagText(const Orv::Image& image, Orv::Metadata::TagId tag)
{
    const auto item = image.GetMetadata()->GetTagItem(tag);
    return item && std::holds_alternative<std::string>(*item) ? std::get<std::string>(*item) : std::string();
}

inline ImageRef loadFull(const std::string& path)
{
    Orv::ImageStatus status;
    return ImageRef(Orv::LoadFullImage(path, Orv::Dictionary(), status, nullptr));
}

struct Announcement {
    std::string text;
    IImageContainer::LoadParams params;
};

template <typename Container = ImageContainer>
class ContainerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Orv::testing::Reset();
        container = std::make_shared<Container>(kProduct, "7", &context, "");
        container->imageAboutToLoad.connect([this] { ++aboutToLoad; });
        container->imageLoaded.connect([this](const std::string& text, const IImageContainer::LoadParams& params) {
            loaded.push_back({text, params});
        });
        container->imageSaved.connect([this] { ++saved; });
        container->storedCorrectionsDamaged.connect([this](const std::string& path, const std::string& why) {
            unreadable.push_back(path);
            damages.push_back(why);
        });
        folder = root.path() / "images";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { Orv::testing::Reset(); }

    std::string file(const std::string& name) const { return (folder / name).string(); }

    // The input's size, filled with a pattern that differs from the input.
    void renderResult(Orv::SampleType type = Orv::kSampleTypeNone)
    {
        container->allocateFullScaleOutputPixelData(type);
        const std::shared_ptr<Orv::PixelData> result = container->getPixelData(ImageType::Result);
        ASSERT_TRUE(result && result->IsValid());
        for (int y = 0; y < result->Height(); ++y)
            for (int i = 0; i < result->RowBytes(0); ++i)
                result->Buffer(0)[static_cast<std::size_t>(y) * result->RowBytes(0) + i] = static_cast<std::uint8_t>((i * 3 + y * 5) % 251);
        container->setOutputColorSpace(Orv::ColorSpace::sRGBColorSpace());
    }
    // The names in the test's folder, sorted: no temporary file stays behind.
    std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A copy of the Result buffer, for comparing with what a file holds.
    Orv::PixelData resultCopy() { return container->getPixelData(ImageType::Result)->Clone(); }

    testsupport::TestRoot root;
    testsupport::LogCapture log;
    logictest::TestContext context;
    std::shared_ptr<Container> container;
    std::filesystem::path folder;
    int aboutToLoad = 0;
    int saved = 0;
    std::vector<Announcement> loaded;
    std::vector<std::string> unreadable; // files whose stored corrections could not be read whole
    std::vector<std::string> damages;    // what of them, told with each
};

} // namespace containertest
